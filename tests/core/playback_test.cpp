// Song playback: presets by index, slot songs from their files, titles.
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio.h"
#include "engine/notices.h"
#include "gm_fixture.h"

// Index:
// [SECTION] GameManagerTest

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

// [SECTION] GameManagerTest

TEST_F(GameManagerTest, PlaySelectedSongOnAFreshStorePlaysTrack14Looping) {
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySelectedSong();
  EXPECT_EQ(clipName(), "Song 14");
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(source().loop);
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 14);
  EXPECT_FALSE(GameManager::customTrackSelected);
}

TEST_F(GameManagerTest, PlaySongTogglesOffOnTheSelectedTrackAndStoresANewOne) {
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySelectedSong();
  g.PlaySong(14);  // already selected: stops and stays stopped
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FALSE(Prefs::HasKey("SongTitleForGUI"));
  g.PlaySong(5);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(clipName(), "Song 5");
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), "Song 5");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 5);
  g.PlaySong(-1);  // negative means 14
  EXPECT_EQ(clipName(), "Song 14");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 14);
}

TEST_F(GameManagerTest, TracksOutsideTheScreensClipsPlayNothingAndLog) {
  struct Case {
    int stored;
    const char* clip;
    bool plays;
  };
  // a negative stored track is the default song; 23 has no clip on a screen with 20
  for (Case c : {Case{-5, "Song 14", true}, Case{23, "none", false}}) {
    SCOPED_TRACE(c.stored);
    clips.resize(20);
    Prefs::SetInt("TrackSelectedKey", c.stored);
    h->ClearLog();
    auto& g = Open(GameManager::GM_MAIN_MENU);
    h->Frames(1);
    g.PlaySelectedSong();
    EXPECT_EQ(source().isPlaying(), c.plays);
    EXPECT_EQ(clipName(), c.clip);
    EXPECT_EQ(h->LoggedContaining("no preset song for track"), !c.plays);
  }
}

TEST_F(GameManagerTest, SlotSongsLoadFromTheirFilesWithLoadStates) {
  std::string recorded = test::WriteTone(h->home() + "/ozrik-media-an/Songs/Hello.wav", 1.0);
  std::string elsewhere = test::WriteTone(h->home() + "/Music/Imported.wav", 1.0);
  Prefs::SetString("RecordedSong24Name", "Hello.wav");
  Prefs::SetString("RecordedSong25Name", elsewhere + "|Imported");
  Prefs::SetString("CustomSong24Path", elsewhere);
  Prefs::SetString("CustomSong24Name", "Imported.wav");
  Prefs::SetString("CustomSong24Title", "Imported");
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  struct Case {
    int which;  // whichLevel
    int track;
    std::string url;
    bool androidSound;
  };
  const Case cases[] = {
      {1, 24, "file://" + recorded, false},
      {1, 25, "file://" + elsewhere, true},
      {1, 24, "file://" + recorded, false},  // a later plain name is in the recordings folder again
      {2, 24, "file://" + elsewhere, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Prefs::SetInt("whichLevel", c.which);
    Prefs::SetInt("TrackSelectedKey", c.track);
    g.PlaySelectedSong();
    EXPECT_EQ(g.nameToPlayWithPath, c.url);
    EXPECT_TRUE(GameManager::customTrackSelected);
    ASSERT_NE(source().clip(), nullptr);
    // The file opens at once: the song plays from the call on, as a preset does.
    EXPECT_EQ(source().clip()->loadState(), eng::AudioClip::LoadState::Loaded);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FALSE(h->Find("LoadingPleaseWait")->activeSelf());
    EXPECT_TRUE(h->Logged("About To Play = " + c.url));
    h->Frames(1);
    EXPECT_TRUE(source().isPlaying());
    if (c.which == 1) { EXPECT_EQ(g.isAndroidSound, c.androidSound); }
  }
}

// Hearing a custom song starts it from its stored path and leaves the selection alone.
TEST_F(GameManagerTest, PlaySongCustomLoadsTheSlotsPathWithoutSelectingIt) {
  std::string song = test::WriteTone(h->home() + "/Music/Imported.wav", 1.0);
  Prefs::SetString("CustomSong30Path", song);
  Prefs::SetString("CustomSong30Name", "Imported.wav");
  Prefs::SetString("CustomSong30Title", "Imported");
  Prefs::SetInt("TrackSelectedKey", 5);
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySongPreset(7);
  ASSERT_TRUE(source().isPlaying());
  h->ClearLog();
  g.PlaySongCustom(30);
  EXPECT_TRUE(source().isPlaying()) << "the file opened at once";
  EXPECT_EQ(h->log(), (std::vector<std::string>{"customSongWithPath = " + song, "nameToPlayWithPath = file://" + song,
                                                "About To Play = file://" + song, "Should be playing "}));
  EXPECT_EQ(g.customSongWithPath, song);
  EXPECT_EQ(GameManager::customSongToPlay, "Imported.wav");
  EXPECT_EQ(GameManager::customSongTitle, "Imported");
  EXPECT_EQ(g.nameToPlayWithPath, "file://" + song);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(clipName(), "Imported.wav");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 5);
  EXPECT_FALSE(Prefs::HasKey("SongTitleForGUI"));
}

TEST_F(GameManagerTest, AFailedLoadLogsAndHidesTheWaitSign) {
  Prefs::SetInt("whichLevel", 2);
  Prefs::SetInt("TrackSelectedKey", 30);  // an empty slot: no path
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySelectedSong();
  EXPECT_TRUE(h->Logged("No Audio Error"));
  EXPECT_FALSE(h->Find("LoadingPleaseWait")->activeSelf());
  EXPECT_FALSE(source().isPlaying());
}

// A file that takes longer to open than a window run waits for (a slow disk) shows the
// wait sign until the frame that has it, then plays; a failed one takes the sign down.
TEST_F(GameManagerTest, ASlowLoadShowsTheWaitSignUntilItsFrame) {
  const std::string song = test::WriteTone(h->home() + "/Music/Imported.wav", 1.0);
  Prefs::SetString("CustomSong30Path", song);
  Prefs::SetInt("whichLevel", 2);
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  eng::Audio::SetDeterministicLoads(false);
  eng::Audio::SetLoadWait(0);
  for (int track : {30, 31}) {  // 31: an empty slot, no path
    SCOPED_TRACE(track);
    Prefs::SetInt("TrackSelectedKey", track);
    g.PlaySelectedSong();
    eng::Audio::WaitForDecodes();  // however fast the worker, the frame still sees it loading
    EXPECT_EQ(source().clip()->loadState(), eng::AudioClip::LoadState::Loading);
    EXPECT_TRUE(h->Find("LoadingPleaseWait")->activeSelf());
    EXPECT_FALSE(source().isPlaying());
    h->Frames(1);
    EXPECT_EQ(source().isPlaying(), track == 30);
    EXPECT_FALSE(h->Find("LoadingPleaseWait")->activeSelf());
  }
  EXPECT_TRUE(h->Logged("About To Play = file://" + song));
  EXPECT_TRUE(h->Logged("No Audio Error"));
  eng::Audio::SetLoadWait(eng::Audio::kLoadWaitSeconds);
  eng::Audio::SetDeterministicLoads(true);
}

// The play screen's word when a song cannot be played: the notice, once per song.
std::string SongNotice() {
  for (const auto& n : eng::Notices::all())
    if (n.id == "song") return n.text;
  return "";
}

TEST_F(GameManagerTest, ASongMovedAwaySaysOnceWhichFileIsMissingUntilASongPlaysAgain) {
  const std::string song = test::WriteTone(h->home() + "/Music/Imported.wav", 1.0);
  std::filesystem::rename(song, h->home() + "/Imported.wav");
  Prefs::SetString("CustomSong30Path", song);
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySongCustom(30);
  h->Frames(5);
  EXPECT_EQ(h->CountLogged("No Audio Error"), 1);
  EXPECT_TRUE(h->LoggedContaining("The song at file://" + song + " could not be played ("));
  EXPECT_EQ(SongNotice(), "This song can't be played: its file \"Imported.wav\" is missing.");
  EXPECT_FALSE(h->Find("LoadingPleaseWait")->activeSelf());
  EXPECT_FALSE(source().isPlaying());
  // Back where it was, it plays, and the notice goes.
  std::filesystem::rename(h->home() + "/Imported.wav", song);
  g.PlaySongCustom(30);
  h->Frames(2);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(SongNotice(), "");
  eng::Notices::ClearAll();
}

TEST_F(GameManagerTest, ASongThatBreaksOffAfterItStartedStopsAndSaysSoAndLeavingTheScreenClearsIt) {
  // Long enough to stream: each play reads the file afresh.
  const std::string song = test::WriteTone(h->home() + "/Music/Long.wav", 8.0);
  Prefs::SetString("CustomSong30Path", song);
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySongCustom(30);
  h->Frames(2);
  ASSERT_TRUE(source().isPlaying());
  // The period ends; the file goes; the next press plays the same clip again.
  source().Stop();
  std::filesystem::remove(song);
  source().Play();
  for (int i = 0; i < 300 && source().isPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h->Frames(1);
  }
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(h->CountLogged("No Audio Error"), 1);
  EXPECT_EQ(SongNotice(), "This song can't be played: its file \"Long.wav\" is missing.");
  eng::SceneManager::Register(2, "Elsewhere", [](eng::Scene& s) { s.CreateObject("Nothing"); });
  h->Load("Elsewhere");
  h->Frames(1);
  EXPECT_EQ(SongNotice(), "") << "the notice belongs to the screen that played the song";
}

TEST_F(GameManagerTest, RecordedNamesNeverLeaveTheRecordingsFolder) {
  test::WriteTone(h->home() + "/secret.wav", 1.0);
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  for (const char* bad : {"../../secret.wav", "..", "sub/dir.wav", ""}) {
    SCOPED_TRACE(bad);
    h->ClearLog();
    Prefs::SetString("RecordedSong24Name", bad);
    g.PlaySongRecorded(24);
    h->Frames(2);
    EXPECT_TRUE(h->Logged("No Audio Error"));
    EXPECT_FALSE(source().isPlaying());
    EXPECT_FALSE(h->LoggedContaining("nameToPlayWithPath"));
  }
}

TEST_F(GameManagerTest, SongTitleComesFromTheKeyInTimedPlayAndThePlaylistOtherwise) {
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.dynamicGameMode = GameManager::GM_TIMED_SWITCH_PLAY;
  EXPECT_EQ(g.GetSongTitle(), "Song 14");  // the default names the default song
  Prefs::SetString("SongTitleForGUI", "Bingo");
  EXPECT_EQ(g.GetSongTitle(), "Bingo");
  g.dynamicGameMode = GameManager::GM_SWITCH_USER_CHOOSES_SONGS;
  GameManager::myPlayListTitle = {"One", "Two", "Three"};  // the start reloaded them
  struct Case {
    int position;
    const char* title;
  };
  for (Case c : {Case{3, "Three"}, Case{1, "One"}, Case{0, ""}, Case{4, ""}, Case{-2, ""}}) {
    GameManager::currentPlaylistSong = c.position;
    EXPECT_EQ(g.GetSongTitle(), c.title) << c.position;
  }
}

TEST_F(GameManagerTest, PresetHearingLoopsAndManagePlayWaitsForTheSelectedSong) {
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  g.PlaySongPreset(7);
  EXPECT_EQ(clipName(), "Song 7");
  EXPECT_TRUE(source().loop);
  g.PlaySongManage(30);  // a slot: selected, nothing starts
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 30);
  EXPECT_TRUE(GameManager::customTrackSelected);
  g.StopSong();
  EXPECT_TRUE(h->Logged("Music Stopped GM"));
}

}  // namespace
