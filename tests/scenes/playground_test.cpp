// The playground as the app builds it: the switch the mode needs, the scan list hand-over.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/ScanByListGUI.h"
#include "core/input/SwitchInputs.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "scenes/PlayVisuals.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlaygroundTest

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;

class PlaygroundTest : public ::testing::Test {
 protected:
  void SetUp() override { GameManager::ResetStatics(); }
  void TearDown() override { GameManager::ResetStatics(); }
  static void StorePlaylist(int entries) {
    for (int k = 1; k <= entries; ++k) {
      Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", std::string(1, 'T').append(std::to_string(k)));
      Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k));
    }
  }
  // The middle of the big switch, where a learner presses.
  static void Touch(eng::TouchPhase phase, eng::Vec2 at = {512, 384}) { eng::Input::QueueTouch(0, phase, at); }
  std::vector<std::string> ActiveSwitches(test::Harness& h) {
    std::vector<std::string> out;
    for (const char* n :
         {"SwitchTimed", "SwitchScanByList", "SwitchReleaseTimed", "SwitchMomentary", "SwitchUserChoosesSong"})
      if (h.Find(n)->activeSelf()) out.push_back(n);
    return out;
  }
};

// [SECTION] PlaygroundTest

TEST_F(PlaygroundTest, ShowsTheSwitchOfTheStoredMode) {
  struct Case {
    int mode;
    int gameState;
    bool scan;
    const char* shown;
  };
  const Case cases[] = {{4, 0, false, "SwitchTimed"},        {4, 2, false, "SwitchReleaseTimed"},
                        {3, 0, false, "SwitchMomentary"},    {2, 0, false, "SwitchUserChoosesSong"},
                        {2, 0, true, "SwitchScanByList"},    {2, 2, true, "SwitchScanByList"},
                        {2, 2, false, "SwitchReleaseTimed"}, {0, 0, false, "SwitchTimed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test::Harness h;
    Prefs::SetInt("DynamicGameModeKey", c.mode);
    Prefs::SetInt("GameStateKey", c.gameState);
    if (c.scan) Prefs::SetString("ScanByListMode", "True");
    h.Load("Playground");
    h.Frames(1);
    EXPECT_EQ(ActiveSwitches(h), (std::vector<std::string>{c.shown}));
  }
}

TEST_F(PlaygroundTest, APressStepsUserChoosesSongPlay) {
  test::Harness h;
  Prefs::SetInt("DynamicGameModeKey", 2);
  for (int k = 1; k <= 3; ++k) {
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", std::string(1, 'T').append(std::to_string(k)));
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k));
  }
  h.Load("Playground");
  h.Frames(1);
  EXPECT_EQ(GameManager::currentPlaylistSong, 1);
  h.KeyDown("space");
  h.Frames(2);
  h.KeyUp("space");
  EXPECT_EQ(GameManager::currentPlaylistSong, 2);
  auto* o = h.Find("SwitchUserChoosesSong");
  o->SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  h.Frames(1);
  EXPECT_EQ(GameManager::currentPlaylistSong, 3);
}

TEST_F(PlaygroundTest, ScanListStartsAtThePlayingEntryMovesOnAndHandsThePickBack) {
  test::Harness h;
  for (int k = 1; k <= 10; ++k) {
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", "Song " + std::to_string(k));
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k));
  }
  Prefs::SetInt("CurrentPlayingSong", 8);
  Prefs::SetFloat("ScanByListScanSpeed", 1.5f);
  h.Load("_ScanByListGUI");
  h.Frames(1);
  auto* list = h.Find("ScanByList")->GetComponent<sg::ScanByListGUI>();
  EXPECT_EQ(list->current, 8);
  h.Seconds(1.6);
  EXPECT_EQ(list->current, 9);
  h.Seconds(1.5);
  EXPECT_EQ(list->current, 0);  // wraps to the first entry
  // every visible row names a real entry and the highlighted one is among them
  bool shown = false;
  for (int r = 0; r < 7; ++r) shown = shown || list->PositionOfRow(r) == list->current;
  EXPECT_TRUE(shown);
  h.KeyDown("space");
  h.Frames(1);
  EXPECT_EQ(Prefs::GetInt("SongFromScan"), 0);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "Playground");
}

TEST_F(PlaygroundTest, ScanListOnAnEmptyPlaylistSaysSoAndReturnsWithoutAPick) {
  test::Harness h;
  h.Load("_ScanByListGUI");
  h.Frames(1);
  EXPECT_TRUE(h.Find("EmptyPlaylist")->activeSelf());
  h.KeyDown("space");
  h.Frames(2);
  EXPECT_FALSE(Prefs::HasKey("SongFromScan"));
  EXPECT_EQ(h.scene().name(), "Playground");
}

// A learner's switch and a helper's touch in the same frame are one press, whatever
// the play mode.
TEST_F(PlaygroundTest, AKeyAndATouchInOneFrameAreOnePressInEveryPlayMode) {
  struct Case {
    const char* name;
    int mode, gameState;
    bool switchAttached;
    double settle;         // seconds before the press: past the mode's automatic start
    const char* reaction;  // the log line of one press
    int before;            // that line's count before the press
  };
  const Case cases[] = {
      {"user chooses song", 2, 0, false, 0.5, "PLAYRANDOMSONG", 1},
      {"timed", 4, 0, false, 0.5, "UpdateTimedSwitchPlay ran", 0},
      {"timed, release required", 4, 2, false, 0.5, "GameManager SwitchUp says releaseRequired", 0},
      {"momentary", 3, 0, false, 6.5, "playing click", 0},
      {"momentary with a switch", 3, 0, true, 6.5, "playing click", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::ResetStatics();
    test::Harness h;
    Prefs::SetInt("DynamicGameModeKey", c.mode);
    Prefs::SetInt("GameStateKey", c.gameState);
    if (c.switchAttached) Prefs::SetString("Switch", "True");
    StorePlaylist(3);
    h.Load("Playground");
    h.Seconds(c.settle);
    EXPECT_EQ(h.CountLogged(c.reaction), c.before);
    h.KeyDown("space");
    Touch(eng::TouchPhase::Began);
    h.Frames(10);
    h.KeyUp("space");
    Touch(eng::TouchPhase::Ended);
    h.Seconds(6);  // long enough for a release switch's own report to come, were it due
    EXPECT_EQ(h.CountLogged(c.reaction), c.before + 1);
    if (c.mode == 2) { EXPECT_EQ(GameManager::currentPlaylistSong, 2); }
  }
}

TEST_F(PlaygroundTest, TheBigSwitchLooksPressedWhileTheKeyOrAFingerHoldsIt) {
  test::Harness h;
  Prefs::SetInt("DynamicGameModeKey", 4);
  h.Load("Playground");
  h.Frames(2);
  auto* o = h.Find("SwitchTimed");
  auto& look = *o->GetComponent<sg::SwitchPressedLook>();
  auto shown = [&] { return o->GetComponent<eng::MeshRenderer>()->material.mainTexture; };
  ASSERT_TRUE(look.up && look.down && look.up != look.down);
  EXPECT_EQ(shown(), look.up);
  h.KeyDown("space");
  h.Frames(1);
  EXPECT_EQ(shown(), look.down);
  h.Frames(20);
  EXPECT_EQ(shown(), look.down);  // as long as it is held
  h.KeyUp("space");
  h.Frames(1);
  EXPECT_EQ(shown(), look.up);
  Touch(eng::TouchPhase::Began);
  h.Frames(1);
  EXPECT_EQ(shown(), look.down);
  Touch(eng::TouchPhase::Ended);
  h.Frames(1);
  EXPECT_EQ(shown(), look.up);
  Touch(eng::TouchPhase::Began);
  Touch(eng::TouchPhase::Moved, {40, 740});  // slid off: a cancel lets go too
  Touch(eng::TouchPhase::Ended, {40, 740});
  h.Frames(2);
  EXPECT_EQ(shown(), look.up);
}

// The please-wait sign opens the recording screen when touched; a learner's press on the
// switch never ends on it.
TEST_F(PlaygroundTest, ThePleaseWaitSignStandsClearOfTheSwitch) {
  test::Harness h;
  Prefs::SetInt("DynamicGameModeKey", 4);
  h.Load("Playground");
  h.Frames(1);
  auto* wait = h.Find("LoadingPleaseWait");
  wait->SetActive(true);
  h.Frames(1);
  auto* box = wait->GetComponent<eng::BoxCollider>();
  eng::Vec3 c = box->worldCenter();
  auto* area = h.Find("SwitchTimed")->GetComponent<eng::BoxCollider>();
  eng::Vec3 a = area->worldCenter();
  EXPECT_TRUE(c.x - box->size.x / 2 >= a.x + area->size.x / 2 || c.x + box->size.x / 2 <= a.x - area->size.x / 2 ||
              c.y - box->size.y / 2 >= a.y + area->size.y / 2 || c.y + box->size.y / 2 <= a.y - area->size.y / 2);
  EXPECT_TRUE(c.x + box->size.x / 2 <= 1024 && c.y + box->size.y / 2 <= 768);  // all of it on screen
  // Presses anywhere on the switch's touch area, lifted there.
  for (float dx : {-0.49f, 0.0f, 0.49f})
    for (float dy : {-0.49f, 0.0f, 0.49f}) {
      eng::Vec2 at{a.x + dx * area->size.x, a.y + dy * area->size.y};
      Touch(eng::TouchPhase::Began, at);
      h.Frames(1);
      Touch(eng::TouchPhase::Ended, at);
      h.Frames(1);
    }
  h.Seconds(1.5);
  EXPECT_EQ(h.scene().name(), "Playground");
  EXPECT_FALSE(h.Logged("PleaseWaitAnim.ButtonAction"));
}

// Timing values that never end (or end after an age) give way to the reader's default:
// the reward period, the release switch's wait, the scan list's pace.
TEST_F(PlaygroundTest, TimingValuesThatWouldLockALearnerOutGiveWayToTheDefault) {
  for (float bad : {1e38f, 86401.0f}) {
    SCOPED_TRACE(bad);
    {
      GameManager::ResetStatics();
      test::Harness h;
      Prefs::SetInt("DynamicGameModeKey", 4);
      Prefs::SetFloat("ReinforcementTimeKey", bad);
      h.Load("Playground");
      h.Seconds(9.9);
      EXPECT_TRUE(h.Find("GameManager")->GetComponent<GameManager>()->inTimedSwitchPlayMode);
      h.Seconds(0.2);  // the default 10 s period has ended: the learner can press again
      EXPECT_FALSE(h.Find("GameManager")->GetComponent<GameManager>()->inTimedSwitchPlayMode);
      EXPECT_TRUE(h.Logged("warning: ReinforcementTimeKey = " + eng::Str(bad) + " is not a usable time; using 10"));
      EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), bad);  // the stored value is left as it is
    }
    {
      GameManager::ResetStatics();
      test::Harness h;
      Prefs::SetInt("DynamicGameModeKey", 4);
      Prefs::SetInt("GameStateKey", 2);
      Prefs::SetFloat("SwitchIntervalTime", bad);
      h.Load("Playground");
      h.Frames(1);
      h.KeyDown("space");
      h.Frames(1);
      EXPECT_TRUE(h.Logged("Waiting for 3"));  // twice the default 1.5 s
      EXPECT_TRUE(h.Logged("warning: SwitchIntervalTime = " + eng::Str(bad) + " is not a usable time; using 1.5"));
    }
    {
      GameManager::ResetStatics();
      test::Harness h;
      StorePlaylist(3);
      Prefs::SetFloat("ScanByListScanSpeed", bad);
      h.Load("_ScanByListGUI");
      h.Frames(1);
      auto* list = h.Find("ScanByList")->GetComponent<sg::ScanByListGUI>();
      h.Seconds(3.1);
      EXPECT_EQ(list->current, 1);  // moved on at the default pace
    }
  }
}

}  // namespace
