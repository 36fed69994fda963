/*
 * Takes the teacher from a typed name to a stored recording: the buttons call the recorder's
 * operations, and these show and hide the controls for the next step. SaveRecordingName fixes
 * title, file name and path; StartRecording refuses to begin without a name; StopRecording passes
 * the microphone's position to SaveAndPlay, which trims the clip to that length, picks a slot,
 * writes the file and then the slot's keys. Start has to run before these operations, because it
 * reads the folder, the total and the audio source they use. A failed save still leaves the take
 * in memory to be heard.
 */
#include "library/RecordSound4SavWav.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "library/RecordingFiles.h"
#include "library/SavWav.h"
#include "library/SongSlots.h"

// Index:
// [SECTION] Name field
// [SECTION] Scene start
// [SECTION] Naming
// [SECTION] Recording
// [SECTION] Playing the take
// [SECTION] Controls

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {
// A reference that yields no object is skipped, so the operations still work on a screen that
// lacks some of these controls.
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
constexpr const char* kSecondCopy = "Recordings can't be saved here: please record in the other window.";
}  // namespace

bool RecordSound4SavWav::MayRecord() { return eng::Platform::OwnsDataFolder(); }

// [SECTION] Name field
void TitleInputField::Start() {
  useGUILayout = false;
  keyboard_ = eng::OnScreenKeyboard::Open(text);
  eng::Gui::FocusControl(controlName);  // typing goes to the field without a touch first
}

void TitleInputField::OnGUI() {
  if (guiSkin) eng::Gui::SetSkin(guiSkin.get());
  // The only field on its screen: typing goes back to it after a touch elsewhere.
  if (eng::Gui::GetNameOfFocusedControl().empty()) eng::Gui::FocusControl(controlName);
  // The name applies to the next control drawn, so this call must come directly before TextField;
  // both FocusControl calls find the field by it.
  eng::Gui::SetNextControlName(controlName);
  eng::Gui::TextField(rect, text);
}

void TitleInputField::CloseKeyboard() {
  if (keyboard_) keyboard_->SetActive(false);
  // Dropping the pointer makes a second call do nothing.
  keyboard_.reset();
}

// [SECTION] Scene start
void RecordSound4SavWav::Start() {
  recordedSongTotal = Prefs::GetInt("RecordedSongTotal", 0);
  // Fixed here for the whole visit. With 5 stored recordings it is 6, and a repeated take writes 6
  // again, so recording twice does not count the song twice.
  newRecordedSongTotal = recordedSongTotal + 1;
  if (auto* mic = theMic.get()) micImage = mic->GetComponent<eng::MeshRenderer>();
  audioSource = gameObject().GetComponent<eng::AudioSource>();
  if (btnText) btnText->text = "Start Recording";
  songFilesLocation = RecordingsFolder();
  nameToPlayWithPath = songFilesLocation + recordingName;
  if (!MayRecord()) Tell(kSecondCopy);
  if (eng::Microphone::devices().empty()) {
    eng::LogWarning("Microphone not connected!");
    return;
  }
  micConnected = true;
  eng::Microphone::GetDeviceCaps(minFreq, maxFreq);
  // When both limits are reported as 0, maxFreq becomes 44100. The take itself is recorded at
  // kFrequency whatever the limits are.
  if (minFreq == 0 && maxFreq == 0) maxFreq = kFrequency;
}

// An empty message also hides the message object, so Tell("") takes an old notice off the screen.
void RecordSound4SavWav::Tell(const std::string& message) {
  if (messageText) {
    messageText->text = message;
    messageText->gameObject().SetActive(!message.empty());
  }
}

// [SECTION] Naming
void RecordSound4SavWav::SaveRecordingName() {
  // A missing or empty field ends the call without a message, and the naming controls stay up.
  std::string title = recordingNameFromInput ? recordingNameFromInput->text : std::string();
  if (title.empty()) return;
  const std::string file = RecordingFileName(title);
  // A name in use would replace a recording that keeps its own slot.
  for (int n = kFirstSlot; n <= kLastSlot; ++n) {
    // A slot counts as used when it has a Title key; a Name without a title does not block a new
    // recording.
    if (!Prefs::HasKey(SlotKey(SlotFamily::Recorded, n, "Title"))) continue;
    // File names are compared, not titles, because the file is what a second recording of that
    // name would overwrite.
    if (Prefs::GetString(SlotKey(SlotFamily::Recorded, n, "Name")) == file) {
      Log("A recording named " + file + " is in slot " + Str(n) + "; the name is refused");
      Tell("There is already a recording called \"" + title + "\". Choose another name.");
      // The refused name is selected, so the next name typed replaces it.
      if (recordingNameFromInput) eng::Gui::FocusControl(recordingNameFromInput->controlName, true);
      return;
    }
  }
  // Reached only after the scan finds no clash, so a refused name changes none of these fields.
  // StartRecording takes a non-empty recordingName as the sign that naming is done.
  recordingTitle = title;
  recordingName = file;
  nameToPlayWithPath = songFilesLocation + recordingName;
  Tell("");
  if (recordingNameFromInput) recordingNameFromInput->CloseKeyboard();
  Show(recordingNameFromInputGO, false);
  Show(saveNameGO, false);
  Show(theMic, true);
  Show(recordButton, true);
}

// [SECTION] Recording
void RecordSound4SavWav::StartRecording() {
  // The control is hidden in these cases; a take forced anyway is not begun.
  if (recordedSongTotal >= kMostRecordings) {
    // recordedSongTotal keeps its value from scene start. A visit that began with 23 and filed the
    // 24th can therefore still replace that take, while one that began with 24 is stopped here.
    Log("24 recordings are stored; no take is begun");
    Tell("There are 24 recordings, the most there can be. Delete one on Recorded Songs first.");
    return;
  }
  if (!MayRecord()) {
    Log("Another copy owns the home folder; no take is begun");
    Tell(kSecondCopy);
    return;
  }
  if (recordingName.empty()) {
    Log("No name is saved yet; no take is begun");
    Tell("Choose a name for your recording first.");
    return;
  }
  Tell("");
  // This has to come before the controls are switched, because StopPlayback shows the play button
  // again and the next line hides it for the take.
  if (audioSource && audioSource->isPlaying()) StopPlayback();
  Show(playButtonGO, false);
  Show(backButton, false);
  Show(recordButton, false);
  Show(stopRecordingButton, true);
  Show(recordingText, true);
  StartRoutine(StartRecordingIE());
}

eng::Routine RecordSound4SavWav::StartRecordingIE() {
  if (micConnected) {
    if (!eng::Microphone::IsRecording()) {
      if (btnText) btnText->text = "Recording...";
      if (auto clip = eng::Microphone::Start(false, kTakeSeconds, kFrequency)) currentClip = clip;
    }
    if (audioSource) audioSource->SetClip(currentClip);
  } else if (btnText) {
    btnText->text = "No Microphone Detected";
  }
  co_await eng::Seconds(30);
}

void RecordSound4SavWav::StopRecording() {
  // Read before End, so the length of the take does not depend on what ending the capture does to
  // the position.
  const int position = eng::Microphone::GetPosition();
  eng::Microphone::End();
  SaveAndPlay(position);
}

// Leaves the play button alone: SaveAndPlay decides on it, since there may be no take to play.
void RecordSound4SavWav::ResetControls() {
  Show(backButton, true);
  Show(recordingText, false);
  Show(recordButton, true);
  Show(stopRecordingButton, false);
}

void RecordSound4SavWav::SaveAndPlay(int position) {
  if (!currentClip || currentClip->samples() <= 0) {
    // No take was begun (no microphone): the screen goes back to ready.
    ResetControls();
    return;
  }
  if (btnText) btnText->text = "Start Recording";
  if (auto* b = myButton.get()) b->layer = eng::Layers::Default;
  ResetControls();
  Show(playButtonGO, true);
  Prefs::SetString("HasRecorded", "True");

  const int channels = currentClip->channels();
  // The capture clip has room for 60 s, and only the part up to the position holds sound. Stopping
  // after 10 s at 44100 Hz gives 441000 frames out of 2646000; the min keeps the copy inside the
  // clip.
  const int frames = std::min(position, currentClip->samples());
  if (frames <= 0) {
    Log("The take is empty; nothing is saved");
    Tell("Nothing was recorded. Touch Record to try again.");
    Show(playButtonGO, false);
    return;
  }
  // Samples are stored per channel, so 441000 frames need 441000 floats in mono and 882000 in
  // stereo.
  std::vector<float> take(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  currentClip->GetData(take, 0);
  auto clip = eng::AudioClip::Create(currentClip->name(), frames, channels, currentClip->frequency());
  if (!clip) return;
  clip->SetData(take, 0);
  if (audioSource) audioSource->SetClip(nullptr);
  currentClip = clip;

  // The slot first: a file no slot names would be one no screen lists or deletes.
  takeKept = false;
  const int n = filedSlot_ >= 0 ? filedSlot_ : SlotForNewSong(SlotFamily::Recorded, slot(), recordingTitle);
  // With no slot (n below 0) the && skips Save, so no file is written that nothing refers to.
  const bool saved = n >= 0 && SavWav::Save(nameToPlayWithPath, *currentClip);  // refused in a second copy
  // Set before the result is checked, so the teacher can play the take even when it was not kept.
  if (audioSource) audioSource->SetClip(currentClip);
  Log("nameToPlayWithPath = " + nameToPlayWithPath);
  if (!saved) {
    if (!MayRecord()) Tell(kSecondCopy);
    else if (n < 0) Tell("All 24 places for recordings are taken. Delete one on Recorded Songs first.");
    else Tell("The recording could not be saved. It can be heard, but it is not kept.");
    return;
  }
  // Remembered only after a successful write: a failed first save lets the next take look for a
  // slot again, while a kept take holds its slot for the visit. The keys follow the file, so a
  // failed write files nothing new.
  filedSlot_ = n;
  Prefs::SetInt("RecordedSongTotal", newRecordedSongTotal);
  Prefs::SetString(SlotKey(SlotFamily::Recorded, n, "Name"), recordingName);
  Prefs::SetString(SlotKey(SlotFamily::Recorded, n, "Title"), recordingTitle);
  // The delete controls read this key, so the take just made becomes the recording they act on.
  Prefs::SetInt("CustomSongSelectedManage", n);
  Prefs::SetString("RecordingName", recording1Name);
  Log("CustomSongSelectedManage from RecordSound4SavWav = " + Str(Prefs::GetInt("CustomSongSelectedManage")));
  takeKept = true;
  Tell("");
}

// [SECTION] Playing the take
void RecordSound4SavWav::PlayRecordedName() {
  isStopPlayShowing = true;
  Show(playButtonGO, false);
  Show(stopPlayButtonGO, true);
  if (audioSource) audioSource->Play();
}

void RecordSound4SavWav::StopPlayback() {
  // Cleared along with the controls, so Update does not treat this stop as playback that ran out
  // and switch them again.
  isStopPlayShowing = false;
  Show(stopPlayButtonGO, false);
  Show(playButtonGO, true);
  if (audioSource) audioSource->Stop();
}

void RecordSound4SavWav::Update() {
  // Notices playback that reached its end by itself. The flag limits this to playback begun by
  // PlayRecordedName; without it the play button would reappear during naming or recording, when
  // the source is silent.
  if (isStopPlayShowing && audioSource && !audioSource->isPlaying()) {
    isStopPlayShowing = false;
    Show(stopPlayButtonGO, false);
    Show(playButtonGO, true);
  }
}

void RecordSound4SavWav::OnDestroy() {
  // Leaving the screen during a take ends it; nothing is filed.
  if (eng::Microphone::IsRecording()) eng::Microphone::End();
}

// [SECTION] Controls
namespace {
constexpr ButtonTraits kRecorderSprite{"RecorderButton", ButtonLook::Sprite, ButtonAct::Immediate};
constexpr ButtonTraits kRecorderSkin{"RecorderSkinButton", ButtonLook::Skin, ButtonAct::Immediate};
}  // namespace

RecorderButton::RecorderButton() : PressButton(kRecorderSprite) {}
// Passes its own traits through the protected constructor; the operations and their dispatch are
// the same for both looks.
RecorderSkinButton::RecorderSkinButton() : RecorderButton(kRecorderSkin) {}

// Runs the chosen operation as the press protocol's step before its wait. A button without a
// recorder does nothing.
void RecorderButton::StepsBeforeWait() {
  if (!recorder) return;
  switch (op) {
    case Op::SaveName: recorder->SaveRecordingName(); break;
    case Op::Record: recorder->StartRecording(); break;
    case Op::Stop: recorder->StopRecording(); break;
    case Op::Play: recorder->PlayRecordedName(); break;
    case Op::StopPlay: recorder->StopPlayback(); break;
  }
}

void RecordingClock::Update() {
  if (!text) return;
  if (!eng::Microphone::IsRecording()) {
    // Either the 60 s are full, or there is no microphone to record from.
    const bool full = eng::Microphone::GetPosition() > 0;
    // shown_ holds either the seconds left (0 to 60) or one of these two states. The negative
    // values cannot clash with a countdown or with the initial -1, so the text is set once per
    // change and not on each update.
    const int state = full ? -3 : -2;
    if (shown_ != state)
      text->text = full ? "60 seconds recorded: touch Stop to keep it" : "No microphone: nothing is being recorded";
    shown_ = state;
    return;
  }
  const int frames = eng::Microphone::GetPosition();
  // Whole seconds by integer division: 44099 frames still show 60, 44100 show 59 and 441000 show
  // 50. The max stops the countdown at 0.
  const int left = std::max(0, RecordSound4SavWav::kTakeSeconds - frames / RecordSound4SavWav::kFrequency);
  if (left == shown_) return;
  shown_ = left;
  text->text = "Recording...  " + Str(left) + " s left";
}

}  // namespace sg
