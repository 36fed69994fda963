// The song-title display of the play screens: two text meshes, chosen by the title's length.
#pragma once
#include <string>
#include <string_view>

#include "engine/object.h"

namespace eng {
class TextMesh;
}

namespace sg {

class SongTitle : public eng::Component {
 public:
  static constexpr int kSmallTitleMaxCharacters = 30;

  eng::TextMesh* txtSongTitleSmall = nullptr;  // scene: titles of at most 30 characters
  eng::TextMesh* txtSongTitleLarge = nullptr;  // scene: longer titles
  std::string theSongName;
  bool useGUI1 = false;
  // Raised by the game manager when another song or entry starts; starts raised.
  static inline bool newTitle = true;

  void FixedUpdate() override;

  // Characters (UTF-8 code points), not bytes: "Frère Jacques" is 13.
  static int CharacterCount(std::string_view utf8);

 private:
  bool toldNoGameManager_ = false;
};

}  // namespace sg
