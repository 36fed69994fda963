#include "core/SongTitle.h"

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/render.h"

namespace sg {

int SongTitle::CharacterCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;  // continuation bytes belong to the character before
  return n;
}

void SongTitle::FixedUpdate() {
  if (newTitle) {
    if (GameManager* gm = GameManager::Find()) {
      theSongName = gm->GetSongTitle();
      useGUI1 = CharacterCount(theSongName) <= kSmallTitleMaxCharacters;
      newTitle = false;
    } else if (!toldNoGameManager_) {
      // Keep the flag raised: the next screen with a game manager reads the title.
      eng::LogWarning(gameObject().name + ": SongTitle finds no game manager on this screen");
      toldNoGameManager_ = true;
    }
  }
  eng::TextMesh* mesh = useGUI1 ? txtSongTitleSmall : txtSongTitleLarge;
  if (mesh) mesh->text = theSongName;
}

}  // namespace sg
