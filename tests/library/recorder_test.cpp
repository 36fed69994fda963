// The recorder on its screen, with the disk driver as the microphone: a name, a take,
// the WAV file and the slot; the re-take, same-title, 24-recording, empty-take and
// failed-write rules; no microphone.
#include "library/RecordSound4SavWav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "library/RecordingFiles.h"
#include "support/harness.h"
#include "support/recording.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] Recorder
// [SECTION] RecorderWithoutMicrophone
// [SECTION] RecorderNameScreen

namespace {

// [SECTION] Fixtures and helpers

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

// [SECTION] Recorder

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
  screen.Name("../up");  // typed over the refused name, which is selected
  EXPECT_EQ(screen.rec().recordingTitle, "../up");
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
  EXPECT_TRUE(
      h.LoggedContaining("error: The recording " + h.home() + "/ozrik-media-an/Songs/Quick.wav was not written"));
  EXPECT_EQ(screen.Text("RecorderMessage"), "The recording could not be saved. It can be heard, but it is not kept.");
  EXPECT_FALSE(Prefs::HasKey("RecordedSong24Title"));
  EXPECT_FALSE(Prefs::HasKey("RecordedSongTotal"));
}

// The total names a slot that holds a song: the take goes to the
// first free slot, the song there stays with its file, and a second take on the visit
// keeps to the slot the first one took.
TEST_F(Recorder, ATotalOutOfStepFilesIntoTheFirstFreeSlotAndNeverOverASong) {
  const std::string songs = h.home() + "/ozrik-media-an/Songs/";
  const struct {
    int total;
    std::vector<std::string> songs;  // from slot 24 on
    int slot;
  } cases[] = {{0, {"Old Song"}, 25}, {1, {"Old Song", "Other Song"}, 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    Prefs::DeleteAll();
    fs::remove_all(songs);
    fs::create_directories(songs);
    for (std::size_t i = 0; i < c.songs.size(); ++i) {
      std::ofstream(songs + c.songs[i] + ".wav") << "RIFF";
      Prefs::SetString("RecordedSong" + std::to_string(24 + i) + "Title", c.songs[i]);
      Prefs::SetString("RecordedSong" + std::to_string(24 + i) + "Name", c.songs[i] + ".wav");
    }
    Prefs::SetInt("RecordedSongTotal", c.total);
    h.Load("RecordSongForSwitchPlay");
    h.Frames(2);
    screen.Name("New Song");
    screen.Take(10);
    const std::string at = "RecordedSong" + std::to_string(c.slot);
    for (std::size_t i = 0; i < c.songs.size(); ++i) {
      EXPECT_EQ(Prefs::GetString("RecordedSong" + std::to_string(24 + i) + "Title"), c.songs[i]);
      EXPECT_EQ(Prefs::GetString("RecordedSong" + std::to_string(24 + i) + "Name"), c.songs[i] + ".wav");
      EXPECT_TRUE(fs::exists(songs + c.songs[i] + ".wav"));
    }
    EXPECT_EQ(Prefs::GetString(at + "Title"), "New Song");
    EXPECT_EQ(Prefs::GetString(at + "Name"), "New Song.wav");
    EXPECT_EQ(Prefs::GetInt("CustomSongSelectedManage"), c.slot);
    EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), c.total + 1);
    EXPECT_EQ(screen.Text("Instructions"), "\"New Song\" is kept. Play it, or touch Record to try again.");
    screen.Take(10);
    EXPECT_EQ(Prefs::GetString(at + "Title"), "New Song");
    EXPECT_FALSE(Prefs::HasKey("RecordedSong" + std::to_string(c.slot + 1) + "Title"));
  }
  // Every slot holds a song whatever the total says: no file, no slot, and it says so.
  for (int n = 25; n <= 47; ++n) Prefs::SetString("RecordedSong" + std::to_string(n) + "Title", std::to_string(n));
  Prefs::SetInt("RecordedSongTotal", 3);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  screen.Name("No Room");
  screen.Take(10);
  EXPECT_FALSE(fs::exists(songs + "No Room.wav"));
  EXPECT_EQ(screen.Text("RecorderMessage"),
            "All 24 places for recordings are taken. Delete one on Recorded Songs first.");
  EXPECT_EQ(screen.Text("Instructions"), "\"No Room\" was not saved. Touch Record to try again.");
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 3);
}

// Long titles, typed on the screen: the take is filed, plays from its slot and is
// deleted with its file.
TEST_F(Recorder, ALongTitlePlaysAndDeletes) {
  std::string accents;
  while (accents.size() < 260) accents += "\xC3\xA9";  // é
  for (const std::string& title : {std::string(250, 'x'), accents}) {
    SCOPED_TRACE(title.size());
    h.Load("RecordSongForSwitchPlay");
    h.Frames(2);
    screen.Name(title);
    screen.Take(10);
    const int slot = Prefs::GetInt("CustomSongSelectedManage");
    const std::string name = Prefs::GetString("RecordedSong" + std::to_string(slot) + "Name");
    EXPECT_EQ(Prefs::GetString("RecordedSong" + std::to_string(slot) + "Title"), title);
    ASSERT_TRUE(fs::exists(sg::RecordingsFolder() + name)) << name;
    h.Load("ManageRecorded2");
    h.Frames(2);
    h.ClearLog();
    ASSERT_TRUE(test::Tap(h, "ButtonPlayRecording"));
    h.Frames(3);
    EXPECT_TRUE(h.Logged("About To Play = file://" + sg::RecordingsFolder() + name));
    ASSERT_TRUE(test::Tap(h, "DeleteRecordingButton"));
    h.Frames(1);
    EXPECT_FALSE(fs::exists(sg::RecordingsFolder() + name));
    EXPECT_FALSE(Prefs::HasKey("RecordedSong" + std::to_string(slot) + "Title"));
    EXPECT_EQ(h.scene().name(), "_ManageRecorded");
  }
}

// A second copy on the home begins no take, writes no file, files no slot and never
// says a take is kept.
TEST_F(Recorder, ASecondCopyRecordsNothingAndSaysSo) {
  eng::Platform::SetOwnsDataFolderForTests(false);
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  EXPECT_EQ(screen.Text("RecorderMessage"), "Recordings can't be saved here: please record in the other window.");
  screen.Name("Tone");
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  h.Frames(10);
  EXPECT_FALSE(screen.Shown("ButtonStopRecording"));
  EXPECT_EQ(screen.Text("Instructions"), "This app is already open in another window.");
  // The stop, forced, keeps nothing either.
  screen.rec().SaveAndPlay(100);
  eng::Platform::SetOwnsDataFolderForTests(true);
  EXPECT_FALSE(fs::exists(h.home() + "/ozrik-media-an"));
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

// [SECTION] RecorderWithoutMicrophone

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

// [SECTION] RecorderNameScreen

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
