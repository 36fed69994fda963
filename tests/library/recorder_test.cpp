// The recorder on its screen, with the disk driver as the microphone: a name, a take,
// the WAV file and the slot; the re-take, same-title, 24-recording, empty-take and
// failed-write rules; no microphone.
#include "library/RecordSound4SavWav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "library/RecordingFiles.h"
#include "support/harness.h"
#include "support/recording.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;

const std::string kCapture = test::CaptureFilePath("recorder");

struct Screen {
  test::Harness& h;
  sg::RecordSound4SavWav& rec() { return *h.scene().FindComponents<sg::RecordSound4SavWav>().at(0); }
  bool Shown(const char* name) {
    eng::GameObject* o = h.Find(name);
    return o && o->activeInHierarchy();
  }
  std::string Text(const char* name) { return h.Find(name)->GetComponent<eng::TextMesh>()->text; }
  // Typed into the field (it has the focus), then saved.
  void Name(const std::string& title) {
    h.Frames(2);  // the field takes the focus back after a touch elsewhere
    if (!title.empty()) eng::Input::QueueText(title);
    h.Frames(1);
    ASSERT_TRUE(test::Tap(h, "ButtonSaveName"));
  }
  // Record for `frames` frames, then stop.
  void Take(int frames) {
    ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
    h.Frames(frames);
    ASSERT_TRUE(test::Tap(h, "ButtonStopRecording"));
  }
};

class Recorder : public ::testing::Test {
 protected:
  Recorder() : mic_((test::WriteCaptureFile(kCapture, test::Tone(3)), kCapture)) {}
  void SetUp() override {
    sg::GameManager::ResetStatics();
    h.Load("RecordSongForSwitchPlay");
    h.Frames(2);
  }
  test::DiskMicrophone mic_;
  test::Harness h;
  Screen screen{h};
};

TEST_F(Recorder, ATakeIsAWavFileAndTheNextSlot) {
  Prefs::SetInt("RecordedSongTotal", 2);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  EXPECT_TRUE(screen.Shown("RecordingNameField"));
  EXPECT_FALSE(screen.Shown("ButtonRecord"));
  EXPECT_EQ(screen.rec().maxFreq, 44100) << "the disk driver takes any rate";
  // An empty name is refused without a word: the field stays.
  screen.Name("");
  EXPECT_TRUE(screen.Shown("RecordingNameField"));
  screen.Name("My Song");
  EXPECT_FALSE(screen.Shown("RecordingNameField"));
  EXPECT_TRUE(screen.Shown("ButtonRecord"));
  EXPECT_TRUE(screen.Shown("Microphone"));
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  EXPECT_EQ(screen.Text("RecordControlLabel"), "Recording...");
  EXPECT_TRUE(screen.Shown("ButtonStopRecording"));
  EXPECT_FALSE(screen.Shown("ButtonManageRecordedHome")) << "no way out while recording";
  EXPECT_FALSE(screen.Shown("ButtonCancel"));
  h.Frames(59);
  EXPECT_EQ(screen.Text("RecordingNotice"), "Recording...  60 s left");
  h.Frames(1);
  EXPECT_EQ(screen.Text("RecordingNotice"), "Recording...  59 s left");
  ASSERT_TRUE(test::Tap(h, "ButtonStopRecording"));
  const int frames = 62 * 735;  // from the frame after the press to the frame of the lift
  const std::string file = h.home() + "/ozrik-media-an/Songs/My Song.wav";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 44u + 2u * frames);
  EXPECT_EQ(Prefs::GetString("RecordedSong26Name"), "My Song.wav");
  EXPECT_EQ(Prefs::GetString("RecordedSong26Title"), "My Song");
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 3);
  EXPECT_EQ(Prefs::GetInt("CustomSongSelectedManage"), 26);
  EXPECT_EQ(Prefs::GetString("HasRecorded"), "True");
  EXPECT_EQ(Prefs::GetString("RecordingName"), "");
  EXPECT_TRUE(h.Logged("CustomSongSelectedManage from RecordSound4SavWav = 26"));
  EXPECT_TRUE(h.Logged("nameToPlayWithPath = " + file));
  EXPECT_EQ(screen.Text("RecordControlLabel"), "Start Recording");
  EXPECT_TRUE(screen.Shown("ButtonPlayTake"));
  EXPECT_EQ(h.Find("ButtonPlayTake")->layer, eng::Layers::Default);
  EXPECT_TRUE(screen.Shown("ButtonManageRecordedHome"));
  // The take plays to its end and the play control comes back.
  ASSERT_TRUE(test::Tap(h, "ButtonPlayTake"));
  EXPECT_TRUE(screen.Shown("ButtonStopTake"));
  EXPECT_EQ(screen.rec().currentClip->samples(), frames);
  h.Seconds(1.1);
  EXPECT_FALSE(screen.Shown("ButtonStopTake"));
  EXPECT_TRUE(screen.Shown("ButtonPlayTake"));

  // A second take on this visit replaces the first one's file and slot.
  screen.Take(30);
  EXPECT_EQ(fs::file_size(file), 44u + 2u * 32 * 735);
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 3);
  EXPECT_FALSE(Prefs::HasKey("RecordedSong27Title"));
}

TEST_F(Recorder, ATitleBecomesOneFileOfTheFolderAndATitleInUseIsRefused) {
  Prefs::SetString("RecordedSong24Title", "a-b");
  Prefs::SetString("RecordedSong24Name", "a-b.wav");
  Prefs::SetInt("RecordedSongTotal", 1);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  screen.Name("a/b");  // the same file as the recording in slot 24
  h.Frames(1);
  EXPECT_TRUE(screen.Shown("RecordingNameField"));
  EXPECT_TRUE(screen.Shown("RecorderMessage"));
  EXPECT_EQ(screen.Text("RecorderMessage"), "There is already a recording called \"a/b\". Choose another name.");
  for (int i = 0; i < 3; ++i) eng::Input::QueueKey("backspace", true), h.Frames(1), eng::Input::QueueKey("backspace", false), h.Frames(1);
  screen.Name("../up");
  ASSERT_FALSE(screen.Shown("RecordingNameField"));
  screen.Take(10);
  EXPECT_TRUE(fs::exists(h.home() + "/ozrik-media-an/Songs/-up.wav"));
  EXPECT_FALSE(fs::exists(h.home() + "/ozrik-media-an/up.wav"));
  EXPECT_EQ(Prefs::GetString("RecordedSong25Name"), "-up.wav");
  EXPECT_EQ(Prefs::GetString("RecordedSong25Title"), "../up");
}

TEST_F(Recorder, With24RecordingsNoTakeIsFiled) {
  Prefs::SetInt("RecordedSongTotal", 24);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  screen.Name("One Too Many");
  EXPECT_FALSE(screen.Shown("ButtonRecord"));
  EXPECT_EQ(screen.Text("Instructions"), "There are 24 recordings: delete one on Recorded Songs first.");
  screen.rec().StartRecording();  // forced
  h.Frames(30);
  screen.rec().StopRecording();
  EXPECT_TRUE(h.Logged("24 recordings are stored; no take is begun"));
  EXPECT_EQ(screen.Text("RecorderMessage"),
            "There are 24 recordings, the most there can be. Delete one on Recorded Songs first.");
  EXPECT_FALSE(fs::exists(h.home() + "/ozrik-media-an/Songs/One Too Many.wav"));
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 24);
  EXPECT_FALSE(Prefs::HasKey("RecordedSong48Title"));
  // At 23 the control is there.
  Prefs::SetInt("RecordedSongTotal", 23);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  screen.Name("The Last One");
  EXPECT_TRUE(screen.Shown("ButtonRecord"));
}

TEST_F(Recorder, AnEmptyTakeOrAFailedWriteFilesNoSlot) {
  screen.Name("Quick");
  screen.rec().StartRecording();
  screen.rec().StopRecording();  // in the same frame: nothing captured
  EXPECT_TRUE(h.Logged("The take is empty; nothing is saved"));
  EXPECT_FALSE(Prefs::HasKey("RecordedSong24Title"));
  EXPECT_EQ(Prefs::GetString("HasRecorded"), "True");
  EXPECT_TRUE(screen.Shown("ButtonRecord"));
  EXPECT_FALSE(screen.Shown("ButtonStopRecording"));

  // The recordings folder cannot be made: a file is where it should be.
  fs::create_directories(h.home() + "/ozrik-media-an");
  std::ofstream(h.home() + "/ozrik-media-an/Songs") << "in the way";
  screen.Take(20);
  EXPECT_TRUE(h.LoggedContaining("error: The recording " + h.home() + "/ozrik-media-an/Songs/Quick.wav was not written"));
  EXPECT_EQ(screen.Text("RecorderMessage"), "The recording could not be saved. It can be heard, but it is not kept.");
  EXPECT_FALSE(Prefs::HasKey("RecordedSong24Title"));
  EXPECT_FALSE(Prefs::HasKey("RecordedSongTotal"));
}

TEST_F(Recorder, TheFullMinuteIsKeptWhole) {
  screen.Name("Long");
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  h.Seconds(61);
  EXPECT_EQ(screen.Text("RecordingNotice"), "60 seconds recorded: touch Stop to keep it");
  ASSERT_TRUE(test::Tap(h, "ButtonStopRecording"));
  EXPECT_EQ(fs::file_size(h.home() + "/ozrik-media-an/Songs/Long.wav"), 44u + 2u * 60 * 44100);
}

TEST(RecorderWithoutMicrophone, SaysSoAndNothingElseBreaks) {
  test::Harness h;
  sg::GameManager::ResetStatics();
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  Screen screen{h};
  EXPECT_TRUE(h.Logged("warning: Microphone not connected!"));
  EXPECT_FALSE(screen.rec().micConnected);
  screen.Name("Silent");
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  h.Frames(1);
  EXPECT_EQ(screen.Text("RecordControlLabel"), "No Microphone Detected");
  EXPECT_EQ(screen.Text("RecordingNotice"), "No microphone: nothing is being recorded");
  ASSERT_TRUE(test::Tap(h, "ButtonStopRecording"));
  EXPECT_FALSE(Prefs::HasKey("RecordedSong24Title"));
  EXPECT_FALSE(fs::exists(h.home() + "/ozrik-media-an/Songs/Silent.wav"));
  EXPECT_TRUE(screen.Shown("ButtonRecord"));
  EXPECT_TRUE(screen.Shown("ButtonManageRecordedHome"));
  EXPECT_FALSE(screen.Shown("ButtonPlayTake"));
  EXPECT_FALSE(h.LoggedContaining("error:"));
}

TEST(RecorderNameScreen, TheNameChosenThereIsTaken) {
  test::Harness h;
  sg::GameManager::ResetStatics();
  h.Load("_6RecordName");
  h.Frames(2);
  eng::Input::QueueText("Lullaby");
  h.Frames(2);
  ASSERT_TRUE(test::Tap(h, "ButtonSaveRecordName"));
  h.Frames(1);
  ASSERT_TRUE(test::Tap(h, "ButtonRecordSounds"));
  h.Seconds(1.1);
  ASSERT_EQ(h.scene().name(), "RecordSongForSwitchPlay");
  h.Frames(1);
  Screen screen{h};
  EXPECT_EQ(screen.rec().recordingTitle, "Lullaby");
  EXPECT_EQ(screen.rec().recordingName, "Lullaby.wav");
  EXPECT_FALSE(screen.Shown("RecordingNameField"));
  EXPECT_TRUE(screen.Shown("ButtonRecord"));
}

}  // namespace
