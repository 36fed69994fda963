/*
 * Each component copies its preferences into fields in Start and draws from those fields in OnGUI,
 * so a preference changed later is not seen until Start runs again. The overlays keep their state
 * in the showGUI flags, which OnGUI tests from top to bottom. A button press flips the flags, and
 * a block further down can therefore already run in the same call.
 */
#include "library/RecordingScreens.h"

#include "controls/ScreenUtilities.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

using eng::Gui;
using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {
// Whole-number division comes before the cast, so a width of 1025 gives 512, not 512.5.
float HalfWidth() { return static_cast<float>(Gui::screenWidth() / 2); }
// A reference that resolves to no object is skipped, so callers need no null test.
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
}  // namespace

// [SECTION] Counter and labels
void SongCounterRecorded::Start() {
  // A missing key counts as 0 and leaves the button shown; 23 still shows it, 24 hides it.
  recordedSongTotal = Prefs::GetInt("RecordedSongTotal", 0);
  Show(recordButton, recordedSongTotal < 24);
}

void RecordedSongNameGuiText::Start() {
  songName = Prefs::GetString("RecordingName");
  if (auto* t = gameObject().GetComponent<eng::TextMesh>()) t->text = songName;
}

void RecordedSongNameText::Start() {
  useGUILayout = false;
  songName = Prefs::GetString("RecordingName");
}
void RecordedSongNameText::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  Gui::Label({HalfWidth() - 90, 260, 562, 30}, songName, "SongTitleBlue");
}

std::span<const eng::MessageEntry> PlayRecordingButton::Messages() const {
  // Static because the returned span only points at the table, which must outlive the call.
  static constexpr eng::MessageEntry table[] = {eng::On<&PlayRecordingButton::FingerEnd>("FingerEnd")};
  return table;
}
void PlayRecordingButton::Start() {
  useGUILayout = false;
  songTitle = Prefs::GetString("RecordingName");
  // The label keeps the bare title and only the file name gets the ending: "Rain" gives
  // "Rain.caf".
  songName = songTitle + ".caf";
}
void PlayRecordingButton::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  Gui::Label({HalfWidth() - 60, 260, 512, 30}, songTitle, "SongTitleBlue");
}
void PlayRecordingButton::PlayMusic() {
  recordingName = songName;
  Log("songName About to play: " + songName);
}

// [SECTION] Overlays
void RecordFromOzrik::Start() {
  useGUILayout = false;
  learnerID = Prefs::GetInt("ActiveLearnerID", 0);
  activeLearnerName = Prefs::GetString("LearnerName" + Str(learnerID));
  Log("activeLearnerName = " + activeLearnerName);
  showGUIRecord = true;
}

void RecordFromOzrik::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  // 107.5 is half the button width of 215, which centres it: on a 1024 wide screen it runs from
  // 404.5 to 619.5.
  const float x = HalfWidth() - 107.5f;
  if (showGUIRecord) {
    Show(backButton, true);
    if (Gui::Button({x, 445, 215, 53}, "", "btnBeginRecording")) {
      showGUIRecord = false;
      showGUIRecording = true;
    }
  }
  // After a press on Begin this block runs in the same call and hides the back button that the
  // block above has just shown.
  if (showGUIRecording) {
    Show(backButton, false);
    animisPlaying = true;
    if (Gui::Button({x, 445, 215, 53}, "", "btnRecord")) {
      showGUIRecord = false;
      showGUIRecording = false;
      showGUIPlay = true;
      Prefs::SetString("HasRecorded", "True");
    }
  }
  if (showGUIPlay) {
    Show(backButton, true);
    animisPlaying = false;
    if (auto* mic = theMic.get())
      if (auto* r = mic->GetComponent<eng::MeshRenderer>(); r && !materials.empty())
        r->material.mainTexture = materials[0];
    Gui::Button({HalfWidth() - 225, 445, 215, 53}, "", "btnPlayName");
    // Starting over loads a scene instead of turning the flags back.
    if (Gui::Button({HalfWidth() + 20, 445, 215, 53}, "Record Again", "btnReRecord"))
      eng::SceneManager::LoadScene("_6RecordName");
  }
}

void RecordMyName::Start() {
  useGUILayout = false;
  // Without the key both names stay empty, so recordingName never becomes a bare ".caf" for that
  // reason.
  if (Prefs::HasKey("RecordingName")) {
    recordingTitle = Prefs::GetString("RecordingName");
    recordingName = recordingTitle + ".caf";
  }
  recordedSongTotal = Prefs::GetInt("RecordedSongTotal", 0);
  // Held in the field only; the stored total is not changed here.
  newRecordedSongTotal = recordedSongTotal + 1;
  showGUIRecord = true;
}

void RecordMyName::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  Gui::Label({HalfWidth() - 96, 200, 562, 30}, recordingTitle, "SongTitleBlue");
  if (showGUIRecord) {
    Show(backButton, true);
    Show(theMic, true);
    if (Gui::Button({HalfWidth() + 60, 554, 256, 43}, "Begin Recording", "btnRecord")) {
      showGUIRecord = false;
      showGUIRecording = true;
      Show(backButton, false);
    }
  }
  if (showGUIRecording) {
    Show(backButton, false);
    if (instructionsHeader) instructionsHeader->text = "Touch \"Stop Recording\" to end recording.";
    // OnGUI runs again and again while recording. The flag lets the routine start once instead of
    // once per call, and it is set even when otherScript is null.
    if (!animisPlaying) {
      animisPlaying = true;
      if (otherScript) otherScript->StartRoutine(otherScript->PlayAnim());
    }
  }
}

void RecordGUI::Start() {
  recording1Name = Prefs::GetString("RecordingName");
  customSongTotal = Prefs::GetInt("CustomSongTotal", 0);
  // The same offset as FileCustomSong: a total of 1 reads "CustomSong24Name", while 0 gives 23,
  // which lies below the first slot.
  const int n = customSongTotal + 23;
  songName = Prefs::GetString("CustomSong" + Str(n) + "Name");
  songTitle = Prefs::GetString("CustomSong" + Str(n) + "Title");
}

void RecordGUI::OnGUI() {
  const float x = HalfWidth() + 200;
  if (Gui::Button({x, 260, 200, 32}, "Prepare Audio Player")) Log("playing: " + songName);
  if (Gui::Button({x, 360, 200, 32}, "Stop Music")) Log("AudioPlayerBinding Stopped");
}

}  // namespace sg
