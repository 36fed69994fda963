// Settings kept under fixed keys with their defaults.
#include "engine/audio.h"
#include "gm_fixture.h"

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

TEST_F(GameManagerTest, StateBitsChangeOnlyTheirOwnBit) {
  GameManager::SetGameState(GameManager::REQUIRE_RELEASED, true);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 2);
  GameManager::SetGameState(GameManager::SOUND_OFF, true);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 3);
  GameManager::SetReleaseRequired(false);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 1);
  EXPECT_FALSE(GameManager::GetReleaseRequired());
  EXPECT_TRUE(GameManager::GetGameState(GameManager::SOUND_OFF));
  GameManager::SetGameStateValue(6);
  EXPECT_EQ(GameManager::GetGameStateValue(), 6);
  EXPECT_TRUE(GameManager::GetReleaseRequired());
}

TEST_F(GameManagerTest, VolumeIsStoredAsGivenAndAppliedClamped) {
  struct Case {
    int step;
    float listener;
  };
  for (Case c : {Case{12, 1.0f}, Case{-3, 0.0f}, Case{4, 0.4f}}) {
    GameManager::SetVolume(c.step);
    EXPECT_EQ(Prefs::GetInt("VolumeKey"), c.step);
    EXPECT_EQ(GameManager::GetVolume(), c.step);
    EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), c.listener);
    EXPECT_TRUE(h->Logged("Set volume: " + std::to_string(c.step)));
  }
  Prefs::DeleteKey("VolumeKey");
  EXPECT_EQ(GameManager::GetVolume(), 10);
  EXPECT_FALSE(Prefs::HasKey("VolumeKey"));  // the default is not written
}

TEST_F(GameManagerTest, SoundOffMutesWithoutTouchingTheStateBits) {
  GameManager::SetSoundOff(true);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.0f);
  EXPECT_FALSE(Prefs::HasKey("GameStateKey"));
  GameManager::SetSoundOff(false);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 1.0f);
}

TEST_F(GameManagerTest, FirstReadsWriteTheirDefaultsOthersDoNot) {
  EXPECT_EQ(GameManager::GetTrackSelected(), 14);
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 14);
  EXPECT_FLOAT_EQ(GameManager::GetReinforcementTime(), 10.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 10.0f);
  EXPECT_EQ(GameManager::GetDynamicGameMode(), 0);
  EXPECT_FALSE(Prefs::HasKey("DynamicGameModeKey"));
  GameManager::SetDynamicGameMode(GameManager::GM_TIMED_SWITCH_PLAY);
  EXPECT_TRUE(h->Logged("SetDynamicGameMode called"));
  EXPECT_EQ(GameManager::GetDynamicGameMode(), GameManager::GM_TIMED_SWITCH_PLAY);
}

TEST_F(GameManagerTest, ResetRemovesEverythingAndTheNextStartFindsNoPlaylist) {
  GameManager::SetVolume(3);
  Prefs::SetString("PlaylistSong1Title", "Bingo");
  Prefs::SetString("PlaylistSong1Name", "2");
  Prefs::SetString("CustomSong24Title", "Mine");
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  ASSERT_EQ(GameManager::myPlayListTitle.size(), 1u);
  GameManager::ResetGameState();
  EXPECT_FALSE(Prefs::HasKey("VolumeKey"));
  EXPECT_FALSE(Prefs::HasKey("CustomSong24Title"));
  EXPECT_TRUE(GameManager::myPlayListTitle.empty());
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal", -1), 0);
}

TEST_F(GameManagerTest, SettingsSurviveARestart) {
  GameManager::SetVolume(7);
  GameManager::SetReinforcementTime(4.5f);
  GameManager::SetTrackSelected(3);
  GameManager::SetReleaseRequired(true);
  h->Frames(1);
  h->Restart();
  EXPECT_EQ(GameManager::GetVolume(), 7);
  EXPECT_FLOAT_EQ(GameManager::GetReinforcementTime(), 4.5f);
  EXPECT_EQ(GameManager::GetTrackSelected(), 3);
  EXPECT_TRUE(GameManager::GetReleaseRequired());
}

}  // namespace
