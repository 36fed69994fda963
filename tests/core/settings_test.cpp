// Settings kept under fixed keys with their defaults.
#include "engine/audio.h"
#include "gm_fixture.h"

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

// The state is one integer used as a bit mask, with SOUND_OFF as 1 and REQUIRE_RELEASED as 2. The
// stored value goes 2, then 2 + 1 = 3, then 1 once the release bit is cleared, so each setter has
// to read the old mask before it writes.
TEST_F(GameManagerTest, StateBitsChangeOnlyTheirOwnBit) {
  GameManager::SetGameState(GameManager::REQUIRE_RELEASED, true);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 2);
  GameManager::SetGameState(GameManager::SOUND_OFF, true);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 3);
  GameManager::SetReleaseRequired(false);
  EXPECT_EQ(Prefs::GetInt("GameStateKey"), 1);
  EXPECT_FALSE(GameManager::GetReleaseRequired());
  EXPECT_TRUE(GameManager::GetGameState(GameManager::SOUND_OFF));
  // This replaces the whole mask. 6 is 4 + 2, so release is required again, and the 4 is kept
  // although neither flag used here covers it.
  GameManager::SetGameStateValue(6);
  EXPECT_EQ(GameManager::GetGameStateValue(), 6);
  EXPECT_TRUE(GameManager::GetReleaseRequired());
}

TEST_F(GameManagerTest, VolumeIsStoredAsGivenAndAppliedClamped) {
  struct Case {
    int step;
    float listener;
  };
  // The listener volume is a tenth of the step, held between 0 and 1: 12 would give 1.2 and
  // becomes 1, -3 becomes 0, and 4 gives 0.4. The key and the getter keep the unclamped step.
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
  // No volume is stored here, so sound comes back at 1.0, which is also what the default step of
  // 10 amounts to.
  GameManager::SetSoundOff(false);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 1.0f);
}

// The stored sound settings hold from the first screen of a run on, and only then: a
// later screen leaves the listener volume as the settings screens last set it.
TEST_F(GameManagerTest, StoredVolumeAndSoundOffApplyWhenTheRunStarts) {
  struct Case {
    const char* name;
    int volume;     // -1: not stored
    int stateBits;  // "GameStateKey"
    float listener;
  };
  // Volume 14 is clamped to 1.0, and its state bits of 2 show that the release bit alone does not
  // mute. With bits 1 or 3 the sound bit is set and wins over the stored volume 6.
  for (Case c : {Case{"nothing stored", -1, 0, 1.0f}, Case{"volume 3", 3, 0, 0.3f}, Case{"volume 14", 14, 2, 1.0f},
                 Case{"sound off", 6, 1, 0.0f}, Case{"sound off, release required", 6, 3, 0.0f}}) {
    SCOPED_TRACE(c.name);
    // Without this reset only the first case would count as the start of a run, and the later ones
    // would keep the 0.5 set below.
    GameManager::ResetStatics();  // a new run
    Prefs::DeleteAll();
    if (c.volume >= 0) Prefs::SetInt("VolumeKey", c.volume);
    Prefs::SetInt("GameStateKey", c.stateBits);
    // No case expects 0.5, so a start that applies nothing cannot pass by chance.
    eng::Audio::SetListenerVolume(0.5f);
    Open(GameManager::GM_MAIN_MENU);
    EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), c.listener);
    eng::Audio::SetListenerVolume(0.8f);  // as a settings screen leaves it
    Open(GameManager::GM_MAIN_MENU);
    EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.8f) << "applied once a run";
  }
}

// The first read of the track or of the reinforcement time also stores the default, so the key
// exists afterwards. The dynamic game mode reads as 0 and leaves its key absent until it is set.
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
  // The playlist is checked only after a frame has run on the loaded screen. The one Title and
  // Name pair stored above gives one entry.
  h->Frames(1);
  ASSERT_EQ(GameManager::myPlayListTitle.size(), 1u);
  GameManager::ResetGameState();
  EXPECT_FALSE(Prefs::HasKey("VolumeKey"));
  EXPECT_FALSE(Prefs::HasKey("CustomSong24Title"));
  EXPECT_TRUE(GameManager::myPlayListTitle.empty());
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  // The fallback of -1 tells a total that was written as 0 from a key that is missing.
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal", -1), 0);
}

TEST_F(GameManagerTest, SettingsSurviveARestart) {
  // The volume, time and track values differ from their defaults (10, 10.0 and 14), so a setting
  // lost in the restart would show up as its default.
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
