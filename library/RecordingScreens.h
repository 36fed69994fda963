// The small components of the recording flow: the counter that hides the record
// control when the recorded slots are full, the labels of the name chosen for the next
// recording ("RecordingName"), and three overlays drawn in the GUI that step through
// their own states. The overlays capture no sound and write no file.
#pragma once
#include <memory>
#include <string>

#include "engine/gui.h"
#include "engine/object.h"
#include "engine/render.h"

namespace sg {

class Demo_Anim;

// Shows `recordButton` exactly while fewer than 24 recordings are stored.
class SongCounterRecorded : public eng::Component {
 public:
  eng::Ref<eng::GameObject> recordButton;
  int recordedSongTotal = 0;
  void Start() override;
};

// "RecordingName" on the screen text of its own object, once.
class RecordedSongNameGuiText : public eng::Component {
 public:
  std::string songName;
  void Start() override;
};

// "RecordingName" as a GUI label at (W/2 - 90, 260, 562, 30), style "SongTitleBlue".
class RecordedSongNameText : public eng::Component {
 public:
  std::string songName;
  std::shared_ptr<const eng::GuiSkin> guiSkin;
  void Start() override;
  void OnGUI() override;
};

// Shows "RecordingName" at (W/2 - 60, 260, 512, 30); a release logs the name it would play.
class PlayRecordingButton : public eng::Component {
 public:
  std::string songName, songTitle, recordingName;
  std::shared_ptr<const eng::GuiSkin> guiSkin;
  void Start() override;
  void OnGUI() override;
  void PlayMusic();
  void FingerEnd() { PlayMusic(); }
  std::span<const eng::MessageEntry> Messages() const override;
};

// Begin -> recording -> play, by its own three buttons (215 x 53 at y 445).
class RecordFromOzrik : public eng::Component {
 public:
  bool showGUIRecord = false, showGUIRecording = false, showGUIPlay = false;
  eng::Ref<eng::GameObject> theMic;
  std::vector<std::shared_ptr<eng::Texture>> materials;  // [0] goes on the microphone in the play state
  bool animisPlaying = false;
  eng::Ref<eng::GameObject> backButton;
  std::string activeLearnerName;
  int learnerID = 0;
  std::shared_ptr<const eng::GuiSkin> guiSkin;
  void Start() override;
  void OnGUI() override;
};

// Begin -> recording, where it stays: the flip-book runs and the way back is gone.
class RecordMyName : public eng::Component {
 public:
  bool showGUIRecord = false, showGUIRecording = false, showGUIPlay = false;
  eng::Ref<eng::GameObject> theMic, backButton;
  Demo_Anim* otherScript = nullptr;
  bool animisPlaying = false;
  std::string recordingName, recordingTitle;
  int recordedSongTotal = 0, newRecordedSongTotal = 0;
  eng::TextMesh* instructionsHeader = nullptr;
  std::shared_ptr<const eng::GuiSkin> guiSkin;
  void Start() override;
  void OnGUI() override;
};

// Two buttons that only write to the debug log.
class RecordGUI : public eng::Component {
 public:
  std::string recording1Name, songName, songTitle;
  int customSongTotal = 0;
  void Start() override;
  void OnGUI() override;
};

}  // namespace sg
