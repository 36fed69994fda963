// The screens where the teacher manages imported songs: the list ("ManageCustomAudio",
// compacted and sorted each time it opens, with the import control), a song row that
// chooses its song and opens the song screen ("ManageCustomAudio2"), the song screen's
// label and delete control, and the warning shown instead of the delete control while
// a flag says so.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
}

namespace sg {

// The list screen and its import control: "FingerEnd" on it opens "SongPicker".
class ImportAudioButton : public eng::Component {
 public:
  std::array<eng::Ref<eng::GameObject>, 24> SongButton{};  // scene: row i, on when song i exists
  std::array<eng::Ref<eng::TextMesh>, 24> songText{};      // scene: row i's title
  eng::Ref<eng::TextMesh> customSongTotalGUI;              // scene
  int customSongTotal = 0;
  std::vector<std::string> mySongTitleArray, mySongNameArray, mySongPathArray;
  // What the compaction read from slots 24 .. 47, by slot.
  std::array<std::string, 24> customSongTitle{}, customSongName{};

  static constexpr std::size_t kRowTitleChars = 18;

  void Start() override;
  void FingerBegin() {}
  void FingerEnd();
  std::span<const eng::MessageEntry> Messages() const override;
};

// One row of a manage list: lights up under the finger, and on the lift stores its slot
// as the chosen song and opens the song screen of its family.
class CustomSongButton : public eng::Component {
 public:
  float buttonActionDelay = 0.5f;       // scene; waited in whole seconds
  int trackSelected = 0;                // scene: the slot, 24 .. 47
  eng::Ref<eng::GameObject> highLight;  // scene
  eng::Vec3 highLightPosition{};        // scene
  int whichLevel = 0;                   // scene: 0 the custom list, else the recorded one

  void FingerBegin();
  void FingerCancel();
  void FingerEnd();
  eng::Routine ButtonAction(int wholeSeconds);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void ShowOwnRenderer(bool on);
};

// The song screen's label.
class ManageCustomAudio2 : public eng::Component {
 public:
  int customSongTotal = 0;
  std::string songTitle;                        // scene
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene: "SongLabel"

  ManageCustomAudio2() { useGUILayout = false; }
  void Start() override;
  void OnGUI() override;
};

// Deletes the chosen song's slot keys on "FingerEnd" and goes back to the list.
class DeleteMusicButton : public eng::Component {
 public:
  std::string currentlySelectedSong;
  int customSongSelected = 0;
  std::string songName, songTitle;
  int customSongTotal = 0;
  eng::Ref<eng::TextMesh> theSongNameText;  // scene

  static constexpr std::size_t kTitleChars = 36;

  void Start() override;
  void FingerEnd();
  void DeleteSong(const std::string& name);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  bool hasSong_ = false;  // a song was chosen and its slot holds one
};

// Shows `warningPopUp` instead of `deleteButton` while "HasDeletedSlotOpen" is "true".
class CheckForPreviousDeleted : public eng::Component {
 public:
  std::string hasPreviousDeletedTrack;  // scene
  eng::Ref<eng::GameObject> warningPopUp, deleteButton;

  void Start() override;
};

}  // namespace sg
