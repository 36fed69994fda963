/*
 * Fills the song lists' labels as the scene starts, and answers a finger's lift on a custom song.
 * Both Start methods skip labels that are not set and end by showing the title GameManager holds
 * as chosen. The slot lists and ButtonAction build the same Prefs keys, such as CustomSong24Title,
 * so a change of key has to reach both.
 */
#include "playlists/SongChoice.h"

#include "core/GameManager.h"
#include "core/input/FingerMessages.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"

namespace sg {

using eng::Prefs;
using eng::Str;

// [SECTION] Preset songs

void ChooseSongPresetManager::Start() {
  for (std::size_t i = 0; i < 24; ++i) {
    presetSongName[i] = Str(static_cast<int>(i));
    if (buttonText[i]) buttonText[i]->text = presetSongTitle[i];
  }
  if (theTextMesh) theTextMesh->text = GameManager::ChosenSongTitle();
}

// [SECTION] Custom and recorded songs

void ChooseSongSlotManager::Start() {
  for (std::size_t i = 0; i < 24; ++i) {
    // Slot numbers carry on after the presets' 0 to 23: entry 0 reads slot 24 and entry 23 reads
    // slot 47.
    const std::string slot = prefix_ + Str(static_cast<int>(i) + 24);
    if (Prefs::HasKey(slot + "Title")) {
      titles_[i] = Prefs::GetString(slot + "Title");
      names_[i] = Prefs::GetString(slot + "Name");
      if (SongButtonText[i]) SongButtonText[i]->text = titles_[i];
    } else {
      titles_[i].clear();
      names_[i].clear();
      if (auto* b = SongButton[i].get()) b->SetActive(false);
    }
  }
  if (theTextMesh) theTextMesh->text = GameManager::ChosenSongTitle();
}

// [SECTION] The custom song's highlight

std::span<const eng::MessageEntry> ChooseCustomSongButton::Messages() const {
  return FingerMessages<ChooseCustomSongButton>();
}

void ChooseCustomSongButton::FingerEnd(const eng::Touch&) {
  // The cast drops the fraction, so the default 0.5 waits 0 seconds and 1.9 would wait 1.
  StartRoutine(ButtonAction(static_cast<int>(buttonActionDelay)));
}

eng::Routine ChooseCustomSongButton::ButtonAction(int wholeSeconds) {
  if (auto* h = highLight.get()) {
    h->transform().SetPosition(highLightPosition);
    h->SetActive(true);
  }
  songName = Prefs::GetString("CustomSong" + Str(trackSelected) + "Name");
  songTitle = Prefs::GetString("CustomSong" + Str(trackSelected) + "Title");
  co_await eng::Seconds(static_cast<float>(wholeSeconds));
}

}  // namespace sg
