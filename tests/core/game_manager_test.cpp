// The game manager's start-up, per-frame dispatch and clock.
#include "core/GameManager.h"

#include "engine/platform.h"
#include "gm_fixture.h"

// Index:
// [SECTION] GameManagerTest

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

// [SECTION] GameManagerTest

TEST_F(GameManagerTest, StartReloadsPlaylistAndCustomSongsClosingGaps) {
  Prefs::SetString("PlaylistSong2Title", "Bingo");
  Prefs::SetString("PlaylistSong2Name", "3");
  Prefs::SetString("PlaylistSong5Title", "My Song");
  Prefs::SetString("PlaylistSong5Name", "MySong.wav");
  Prefs::SetString("CustomSong24Title", "Imported");
  Prefs::SetString("CustomSong24Name", "Imported.mp3");
  Prefs::SetString("CustomSong30Title", "Other");
  Prefs::SetString("CustomSong31Name", "no title: not a song");
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  EXPECT_EQ(GameManager::myPlayListTitle, (std::vector<std::string>{"Bingo", "My Song"}));
  EXPECT_EQ(GameManager::myPlayListName, (std::vector<std::string>{"3", "MySong.wav"}));
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 2);
  EXPECT_EQ(GameManager::playlistCountGM, 2);
  EXPECT_TRUE(Prefs::HasKey("PlaylistSong5Title"));  // the load does not rewrite the keys
  EXPECT_EQ(GameManager::myCustomSongTitle, (std::vector<std::string>{"Imported", "Other"}));
  EXPECT_EQ(GameManager::myCustomSongName, (std::vector<std::string>{"Imported.mp3", ""}));
  EXPECT_EQ(Prefs::GetInt("customSongCountGM"), 2);
  EXPECT_TRUE(h->Logged("customSongCountGM = 2"));
  EXPECT_TRUE(h->Logged("Music Stopped GM"));
  EXPECT_TRUE(eng::Platform::screenKeptAwake());
  EXPECT_TRUE(eng::Platform::autoRotation());
  EXPECT_EQ(gm()->songFilesLocation, h->home() + "/ozrik-media-an/Songs/");
}

TEST_F(GameManagerTest, SwitchIntervalIsKeptInHundredthsRoundedHalfToEven) {
  struct Case {
    const char* stored;
    float hundredths;
    const char* line;
  };
  const Case cases[] = {{"0.125", 12, "switchIntervalTimeFrom Prefs GM = 12"},
                        {"0.375", 38, "switchIntervalTimeFrom Prefs GM = 38"},
                        {"0.5", 50, "switchIntervalTimeFrom Prefs GM = 50"},
                        {nullptr, 50, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetFloat("SwitchIntervalTime", std::stof(c.stored));
    h->ClearLog();
    auto& g = Open(GameManager::GM_MAIN_MENU);
    h->Frames(1);
    EXPECT_EQ(g.switchIntervalTime, c.hundredths);
    if (c.line) {
      EXPECT_TRUE(h->Logged(c.line));
    } else {
      EXPECT_FALSE(h->LoggedContaining("switchIntervalTimeFrom"));
    }
  }
}

TEST_F(GameManagerTest, MenuModesRecordTheirPlayModeOnTheFirstFrame) {
  struct Case {
    int mode;
    int stored;
    const char* line;
    bool plays;
  };
  const Case cases[] = {
      {GameManager::GM_CHOOSE_SONG_SWITCH_PLAY, 1, "SetDynamicGameMode called", true},
      {GameManager::GM_SWITCH_USER_CHOOSES_SONGS, 2, "SetDynamicGameMode called", false},
      {GameManager::GM_MOMENTARY_SWITCH_PLAY, 3,
       "UpdateMenuMomentarySwitchPlay Called gameMode = GM_MOMENTARY_SWITCH_PLAY", false},
      {GameManager::GM_TIMED_SWITCH_PLAY, 4, "UpdateMenuTimedSwitchPlay Called gameMode = GM_TIMED_SWITCH_PLAY", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Prefs::DeleteAll();
    h->ClearLog();
    auto& g = Open(c.mode);
    EXPECT_FALSE(Prefs::HasKey("DynamicGameModeKey"));
    h->Frames(1);
    EXPECT_EQ(Prefs::GetInt("DynamicGameModeKey"), c.stored);
    EXPECT_TRUE(h->Logged(c.line));
    EXPECT_EQ(source().isPlaying(), c.plays);
    EXPECT_EQ(g.updateDelegate, &GameManager::UpdateNothing);
    if (c.mode == GameManager::GM_TIMED_SWITCH_PLAY) { EXPECT_FALSE(h->Logged("SetDynamicGameMode called")); }
  }
}

TEST_F(GameManagerTest, DynamicScreenStartsTheStoredModeOnceOnItsFirstFrame) {
  struct Case {
    int stored;  // -1: absent
    bool plays;
    const char* line;
  };
  const Case cases[] = {{4, true, "UpdateTimedSwitchPlayStart"},
                        {3, true, "UpdateMomentarySwitchPlayStart"},
                        {1, false, nullptr},
                        {0, false, nullptr},
                        {-1, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::DeleteAll();
    if (c.stored >= 0) Prefs::SetInt("DynamicGameModeKey", c.stored);
    h->ClearLog();
    auto& g = Open(GameManager::GM_DYNAMIC);
    h->Frames(1);
    EXPECT_EQ(source().isPlaying(), c.plays);
    if (c.plays) {
      EXPECT_EQ(clipName(), "Song 14");
      EXPECT_TRUE(source().loop);
      EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 14);
      EXPECT_EQ(h->CountLogged(c.line), 1);
    }
    EXPECT_EQ(g.dynamicGameMode, c.stored < 0 ? 0 : c.stored);
    EXPECT_EQ(g.updateDelegate, &GameManager::UpdateNothing);  // disarmed after one run
    h->Frames(3);
    if (c.line) { EXPECT_EQ(h->CountLogged(c.line), 1); }
  }
}

TEST_F(GameManagerTest, ClockAdvancesUnlessPausedAndRestartsAtSceneStart) {
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(60);
  EXPECT_NEAR(GameManager::time, 1.0f, 1e-4);
  GameManager::PauseGame(true);
  h->Frames(30);
  EXPECT_NEAR(GameManager::time, 1.0f, 1e-4);
  GameManager::dontPause = true;
  GameManager::PauseGame(false);  // ignored while dontPause is set
  EXPECT_TRUE(GameManager::IsGamePaused());
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  EXPECT_FALSE(GameManager::paused);
  EXPECT_FALSE(GameManager::dontPause);
  EXPECT_NEAR(GameManager::time, 1.0f / 60, 1e-5);  // 0 at start, then one frame
}

TEST_F(GameManagerTest, TricycleEndsOneHundredFramesAfterTheLastReport) {
  auto& g = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  source().SetClip(clips[3]);  // the selected song that the screen holds
  g.TricycleMode();
  EXPECT_TRUE(source().isPlaying());
  for (int i = 0; i < 300; ++i) {  // a held switch reports every frame: play goes on
    g.TricycleMode();
    h->Frames(1);
  }
  EXPECT_TRUE(g.inTricycleMode);
  EXPECT_EQ(h->CountLogged("Tricycle Mode Started"), 1);
  h->Frames(98);  // with the loop's last frame: 99 frames since the last report
  EXPECT_TRUE(g.inTricycleMode);
  h->Frames(1);
  EXPECT_FALSE(g.inTricycleMode);
  EXPECT_TRUE(h->Logged("End Tricycle Mode"));
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(source().isPaused());
}

TEST_F(GameManagerTest, FindsDancersByNameAndLeavesThemAloneWithout) {
  auto& g = Open(GameManager::GM_MAIN_MENU, [](eng::Scene& s) {
    auto& d = s.CreateObject("Dancers");
    auto& dancers = d.AddComponent<sg::Dancers>();
    dancers.groups.push_back(&s.CreateObject("group0", &d));
    dancers.groups.push_back(&s.CreateObject("group1", &d));
  });
  h->Frames(1);
  ASSERT_NE(g.dancers, nullptr);
  auto& g2 = Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  EXPECT_EQ(g2.dancers, nullptr);
  source().SetClip(clips[3]);
  g2.TouchMode();  // no dancers: only the music
  EXPECT_TRUE(source().isPlaying());
}

}  // namespace
