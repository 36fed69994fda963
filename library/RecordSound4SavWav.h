// The recording screen's recorder: the teacher names a song, records it from the
// default microphone (up to 60 s), hears it; each take is written as a WAV file into the
// recordings folder and filed into the next recorded slot.
//
// Steps of a visit: naming (name field) -> ready (microphone and record control) ->
// recording (stop control and notice) -> saved (record, play and back controls) ->
// playing (stop-playing control) -> saved again. The slot, the file name and the total
// are fixed for the visit, so another take replaces the first one.
#pragma once
#include <memory>
#include <string>

#include "controls/ButtonPress.h"
#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/object.h"
#include "engine/render.h"

namespace sg {

// The name field of the recording screen: a one-line GUI text field with the on-screen
// keyboard open while it shows.
class TitleInputField : public eng::Component {
 public:
  std::string text;                             // what the teacher typed
  eng::Rect rect{412, 200, 300, 50};            // scene
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene
  std::string controlName = "RecordingTitle";

  void Start() override;
  void OnGUI() override;
  void CloseKeyboard();

 private:
  std::shared_ptr<eng::OnScreenKeyboard> keyboard_;
};

class RecordSound4SavWav : public eng::Component {
 public:
  static constexpr int kTakeSeconds = 60;
  static constexpr int kFrequency = 44100;
  static constexpr int kMostRecordings = 24;

  // [SECTION] Scene-set fields
  eng::TextMesh* btnText = nullptr;    // the record control's label
  eng::Ref<eng::GameObject> myButton;  // takes touches once a take is saved
  eng::Ref<eng::GameObject> theMic;
  eng::Ref<eng::GameObject> backButton, recordButton, stopRecordingButton, playButtonGO, stopPlayButtonGO,
      recordingText;
  TitleInputField* recordingNameFromInput = nullptr;
  eng::Ref<eng::GameObject> recordingNameFromInputGO, saveNameGO;
  std::string recording1Name;  // written to "RecordingName" after each take
  // Where the screen tells the teacher what went wrong (a name in use, a take not kept).
  eng::TextMesh* messageText = nullptr;

  // [SECTION] Own state
  eng::AudioSource* audioSource = nullptr;      // the own object's, taken at scene start
  std::shared_ptr<eng::AudioClip> currentClip;  // the capture clip, then the take
  eng::MeshRenderer* micImage = nullptr;
  int recordedSongTotal = 0;
  int newRecordedSongTotal = 0;
  std::string songFilesLocation;
  std::string nameToPlayWithPath;
  std::string recordingName;   // the file name
  std::string recordingTitle;  // the title as typed
  bool micConnected = false;
  int minFreq = 0, maxFreq = 0;
  bool isStopPlayShowing = false;
  bool takeKept = false;  // the last take is in its file and its slot

  // [SECTION] Operations bound to the controls
  void SaveRecordingName();
  void StartRecording();
  void StopRecording();
  void PlayRecordedName();
  void StopPlayback();
  void SaveAndPlay(int position);
  eng::Routine StartRecordingIE();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The slot the total names for this visit: R + 24.
  int slot() const { return recordedSongTotal + 24; }
  // Where this visit's takes go: R + 24 while it holds no song, else the first free
  // slot; taken at the first take and kept for the visit (-1 before).
  int filedSlot() const { return filedSlot_; }
  // False in a second copy of the app: it makes no files, so it records nothing.
  static bool MayRecord();

 private:
  void Tell(const std::string& message);
  void ResetControls();
  int filedSlot_ = -1;
};

// A button of the recording screen that calls one of the recorder's operations at
// once on release, with the press protocol's looks (its sprite cells, or two skins).
class RecorderButton : public PressButton {
 public:
  enum class Op { SaveName, Record, Stop, Play, StopPlay };
  Op op = Op::Record;
  RecordSound4SavWav* recorder = nullptr;  // scene
  RecorderButton();

 protected:
  explicit RecorderButton(const ButtonTraits& traits) : PressButton(traits) {}
  void StepsBeforeWait() override;
};
class RecorderSkinButton : public RecorderButton {
 public:
  RecorderSkinButton();
};

// The recording notice: "Recording... N s left" while the microphone records.
class RecordingClock : public eng::Component {
 public:
  eng::TextMesh* text = nullptr;  // scene
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace sg
