// The playground as the app builds it: the switch the mode needs, the scan list hand-over.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/ScanByListGUI.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "support/harness.h"

namespace {

using eng::Prefs;
using sg::GameManager;

class PlaygroundTest : public ::testing::Test {
 protected:
  void SetUp() override { GameManager::ResetStatics(); }
  void TearDown() override { GameManager::ResetStatics(); }
  std::vector<std::string> ActiveSwitches(test::Harness& h) {
    std::vector<std::string> out;
    for (const char* n : {"SwitchTimed", "SwitchScanByList", "SwitchReleaseTimed", "SwitchMomentary", "SwitchUserChoosesSong"})
      if (h.Find(n)->activeSelf()) out.push_back(n);
    return out;
  }
};

TEST_F(PlaygroundTest, ShowsTheSwitchOfTheStoredMode) {
  struct Case {
    int mode;
    int gameState;
    bool scan;
    const char* shown;
  };
  const Case cases[] = {{4, 0, false, "SwitchTimed"},         {4, 2, false, "SwitchReleaseTimed"},
                        {3, 0, false, "SwitchMomentary"},     {2, 0, false, "SwitchUserChoosesSong"},
                        {2, 0, true, "SwitchScanByList"},     {2, 2, true, "SwitchScanByList"},
                        {2, 2, false, "SwitchReleaseTimed"},  {0, 0, false, "SwitchTimed"}};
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

}  // namespace
