// The song-choice screens, where the teacher picks the song timed and momentary play
// start with. The song-list entries (ButtonSong, controls/SongButtons.h) do the
// choosing; a manager per song family labels them and hides those of empty slots at
// scene start, and shows the chosen song's title. ChooseCustomSongButton marks the
// custom song touched last with a highlight.
//
// Index:
// [SECTION] Preset songs
// [SECTION] Custom and recorded songs
// [SECTION] The custom song's highlight
#pragma once
#include <array>
#include <span>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
class GuiSkin;
}  // namespace eng

namespace sg {

// [SECTION] Preset songs

class ChooseSongPresetManager : public eng::Component {
 public:
  // The choice table: row k - 1 holds song k's title (scene: the preset clips' titles,
  // the one list every screen names the preset songs by) and the track number k - 1.
  std::array<std::string, 24> presetSongTitle{};
  std::array<std::string, 24> presetSongName{};
  std::array<eng::TextMesh*, 24> buttonText{};  // scene: the labels of the 24 entries
  eng::TextMesh* theTextMesh = nullptr;         // scene: the chosen song's title
  int playlistTotal = 0;                        // not used
  std::string vexaSongsPresent;                 // not used

  void Start() override;
};

// [SECTION] Custom and recorded songs

// Entry k - 1 stands for slot k + 23: labelled with its song, or hidden when the slot
// holds none (nothing moves up, so an empty slot leaves a gap).
class ChooseSongSlotManager : public eng::Component {
 public:
  std::array<eng::Ref<eng::GameObject>, 24> SongButton{};  // scene
  std::array<eng::TextMesh*, 24> SongButtonText{};         // scene
  eng::TextMesh* theTextMesh = nullptr;                    // scene
  int playlistTotal = 0;                                   // not used

  void Start() override;

 protected:
  explicit ChooseSongSlotManager(const char* prefix) : prefix_(prefix) {}
  std::array<std::string, 24> titles_{}, names_{};

 private:
  const char* prefix_;
};

class ChooseSongCustomManager : public ChooseSongSlotManager {
 public:
  ChooseSongCustomManager() : ChooseSongSlotManager("CustomSong") {}
  // Slot k + 23's title and name, or empty.
  const std::array<std::string, 24>& customSongTitle() const { return titles_; }
  const std::array<std::string, 24>& customSongName() const { return names_; }
};

class ChooseSongRecordedManager : public ChooseSongSlotManager {
 public:
  ChooseSongRecordedManager() : ChooseSongSlotManager("RecordedSong") {}
  const std::array<std::string, 24>& recordedSongTitle() const { return titles_; }
  const std::array<std::string, 24>& recordedSongName() const { return names_; }
  bool hasPicked = false;  // not used
};

// [SECTION] The custom song's highlight

// On a release moves the highlight to its own place and reads its slot's song; it
// chooses nothing (the entry's ButtonSong does). Its wait is whole seconds.
class ChooseCustomSongButton : public eng::Component {
 public:
  float buttonActionDelay = 0.5f;       // scene
  int trackSelected = 0;                // scene: the custom slot
  eng::Ref<eng::GameObject> highLight;  // scene
  eng::Vec3 highLightPosition{};        // scene
  std::string songName, songTitle;      // the slot's, read at the touch

  void FingerBegin(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  eng::Routine ButtonAction(int wholeSeconds);
  std::span<const eng::MessageEntry> Messages() const override;
};

}  // namespace sg
