// The playlist of up to 24 entries, in memory and under its preference keys.
#include "gm_fixture.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlaylistStoreTest

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

// Reads the playlist back from its preference keys, independent of the lists in memory. The scan
// runs to slot 30, past the limit of 24, so an entry written beyond the limit or left behind by a
// shorter rewrite shows up in the result. A slot counts if either of its two keys exists, so half
// an entry is seen as well. Slots with neither key are skipped: the result gives entries in slot
// order but not their slot numbers.
std::vector<std::pair<std::string, std::string>> StoredPlaylist() {
  std::vector<std::pair<std::string, std::string>> out;
  for (int k = 1; k <= 30; ++k) {
    std::string t = "PlaylistSong" + std::to_string(k) + "Title", n = "PlaylistSong" + std::to_string(k) + "Name";
    if (Prefs::HasKey(t) || Prefs::HasKey(n)) out.push_back({Prefs::GetString(t), Prefs::GetString(n)});
  }
  return out;
}

// Adds an entry the way a screen does, passing the total the playlist would have afterwards: with
// 2 stored it passes 3. That number comes from the stored preference and not from the lists, which
// is what lets the stale-total tests hand in a wrong one. whichScene picks the playlistRefresh
// callback that an accepted entry calls.
void Add(const std::string& title, const std::string& name, int whichScene = 0) {
  GameManager::CheckSongListForDuplicates(title, name, Prefs::GetInt("PlaylistTotal") + 1, whichScene);
}

// Refresh calls counted per callback index. It lives at namespace scope so that the lambdas in
// SetUp can reach it without a capture, and since it outlives each test, SetUp has to zero it.
int g_refreshed[3] = {};

// Opens the main menu with a counting callback in each of the three refresh slots, so a test can
// tell which screen was refreshed and how often.
class PlaylistStoreTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    for (int i = 0; i < 3; ++i) g_refreshed[i] = 0;
    GameManager::playlistRefresh[0] = [] { ++g_refreshed[0]; };
    GameManager::playlistRefresh[1] = [] { ++g_refreshed[1]; };
    GameManager::playlistRefresh[2] = [] { ++g_refreshed[2]; };
    Open(GameManager::GM_MAIN_MENU);
    h->Frames(1);
  }
  void TearDown() override {
    // The callbacks are static members of GameManager and outlive the fixture, so they are emptied
    // here; otherwise later tests in the same program would still call these.
    for (auto& f : GameManager::playlistRefresh) f = nullptr;
    GameManagerTest::TearDown();
  }
};

// [SECTION] PlaylistStoreTest

TEST_F(PlaylistStoreTest, AddRefusesADuplicateTitleThenAcceptsANewOne) {
  h->ClearLog();
  Add("Bingo", "2");
  Add("Baa Baa", "5", 1);
  EXPECT_EQ(StoredPlaylist(), (std::vector<std::pair<std::string, std::string>>{{"Bingo", "2"}, {"Baa Baa", "5"}}));
  // One add went to screen 0 and one to screen 1; each refreshes only the screen that asked for
  // it.
  EXPECT_EQ(g_refreshed[0], 1);
  EXPECT_EQ(g_refreshed[1], 1);
  // The whole log is compared, so both the order of the messages and the absence of others matter:
  // an accepted entry logs the check, the verdict and the new total.
  EXPECT_EQ(h->log(), (std::vector<std::string>{"Checking for duplicates GM myPlayListTitle = Bingo 2",
                                                "Add the Song duplicateFound = False", "newPlaylistTotal = 1",
                                                "Checking for duplicates GM myPlayListTitle = Baa Baa 5",
                                                "Add the Song duplicateFound = False", "newPlaylistTotal = 2"}));
  h->ClearLog();
  // The name differs from the stored "2", yet the entry is refused: the title alone decides what a
  // duplicate is.
  Add("Bingo", "7");
  EXPECT_EQ(h->log(), (std::vector<std::string>{"Checking for duplicates GM myPlayListTitle = Bingo 7"}))
      << "a refusal says only that it looked";
  EXPECT_TRUE(GameManager::duplicateFound);
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 2);
  EXPECT_EQ(GameManager::myPlayListName, (std::vector<std::string>{"2", "5"}));
  EXPECT_EQ(g_refreshed[0], 1);  // a refusal refreshes nothing
  Add("bingo", "7");             // titles compare case-sensitively
  EXPECT_FALSE(GameManager::duplicateFound);
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 3);
  EXPECT_TRUE(h->Logged("Add the Song duplicateFound = False"));
  EXPECT_TRUE(h->Logged("newPlaylistTotal = 3"));
}

TEST_F(PlaylistStoreTest, AFullPlaylistRefusesTheTwentyFifth) {
  // Titles T0 to T23 with names 0 to 23. All titles must differ, or the duplicate check would
  // refuse some and the playlist would never fill.
  for (int i = 0; i < 24; ++i) Add(std::string(1, 'T').append(std::to_string(i)), std::to_string(i % 24));
  auto before = StoredPlaylist();
  ASSERT_EQ(before.size(), 24u);
  Add("One more", "3");
  EXPECT_EQ(StoredPlaylist(), before);
  EXPECT_EQ(GameManager::myPlayListTitle.size(), 24u);
  // Add passed 25 as the new total, but a refused entry must leave the stored 24 alone.
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 24);
}

TEST_F(PlaylistStoreTest, RemovingARowRewritesTheBlockWithoutAGap) {
  for (const char* t : {"A", "B", "C", "D", "E"}) Add(t, t);
  // what a row's delete button does
  GameManager::myPlayListTitle.erase(GameManager::myPlayListTitle.begin() + 2);
  // Titles and names are parallel lists joined by index. Both lose index 2, here "C"; erasing from
  // only one would pair "D" with the wrong name.
  GameManager::myPlayListName.erase(GameManager::myPlayListName.begin() + 2);
  Prefs::SetInt("PlaylistTotal", Prefs::GetInt("PlaylistTotal") - 1);
  GameManager::UpdatePlaylistArray(8);  // no screen to refresh
  EXPECT_EQ(StoredPlaylist(),
            (std::vector<std::pair<std::string, std::string>>{{"A", "A"}, {"B", "B"}, {"D", "D"}, {"E", "E"}}));
  // Five entries had filled slots 1 to 5. The rewrite with four must also delete the keys of the
  // old last slot, or a later load would find an extra entry.
  EXPECT_FALSE(Prefs::HasKey("PlaylistSong5Title"));
  // The five adds account for all the calls. Index 8 lies outside the three callbacks, so the
  // rewrite adds none.
  EXPECT_EQ(g_refreshed[0], 5);
}

TEST_F(PlaylistStoreTest, RemovingEveryRowAfterARefusalThenAddingStartsAtEntryOne) {
  Add("A", "1");
  Add("A", "1");
  // Makes sure the refusal has left the static flag set, since the point is that the later add of
  // "B" is not held back by it.
  ASSERT_TRUE(GameManager::duplicateFound);
  GameManager::myPlayListTitle.clear();
  GameManager::myPlayListName.clear();
  Prefs::SetInt("PlaylistTotal", 0);
  GameManager::UpdatePlaylistArray(0);
  Add("B", "2");
  EXPECT_EQ(StoredPlaylist(), (std::vector<std::pair<std::string, std::string>>{{"B", "2"}}));
}

TEST_F(PlaylistStoreTest, ClearLeavesNoKeysAndAZeroTotal) {
  Add("A", "1");
  Add("B", "2", 2);
  GameManager::DeletePlaylistArray(2);
  EXPECT_TRUE(StoredPlaylist().empty());
  // The default of -1 tells a stored 0 from a missing key: clearing the playlist writes the total
  // and does not delete it.
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal", -1), 0);
  EXPECT_TRUE(GameManager::myPlayListTitle.empty());
  EXPECT_EQ(GameManager::playlistCountGM, 0);
  // One call from adding "B" for screen 2 and one from the clear itself. Adding "A" went to screen
  // 0.
  EXPECT_EQ(g_refreshed[2], 2);
  EXPECT_TRUE(h->Logged("playlistCountGM = 0"));
}

TEST_F(PlaylistStoreTest, StoredGapsLoadContiguouslyAndTheNextAddRewritesWithoutThem) {
  Prefs::SetString("PlaylistSong1Title", "A");
  Prefs::SetString("PlaylistSong1Name", "1");
  Prefs::SetString("PlaylistSong3Title", "C");
  Prefs::SetString("PlaylistSong3Name", "3");
  // SetUp opened the menu before these keys existed, so it is opened again to load them. Slot 2 is
  // the gap, and the lists become A, C with nothing between them.
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  Add("D", "4");
  EXPECT_EQ(StoredPlaylist(), (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"C", "3"}, {"D", "4"}}));
}

// The lists in memory are the playlist: a stored total out of step with them, above or
// below, or deleted, is replaced by their length when the block is written.
TEST_F(PlaylistStoreTest, AStaleTotalGivesWayToTheListsInBothDirections) {
  using Playlist = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    int storedTotal;  // -1: the key is gone
  };
  // None of the four values gives the right total of 5 when one is added: 9 passes 10, 1 passes 2,
  // and both the deleted key and 0 pass 1. So each case has to warn.
  for (Case c : {Case{"above", 9}, Case{"below", 1}, Case{"deleted", -1}, Case{"zero", 0}}) {
    SCOPED_TRACE(c.name);
    // Empties the lists and keys left by the previous case; without it the adds below would be
    // refused as duplicates. Index 8 refreshes no screen.
    GameManager::DeletePlaylistArray(8);
    for (const char* t : {"A", "B", "C", "D"}) Add(t, t);
    if (c.storedTotal < 0) Prefs::DeleteKey("PlaylistTotal");
    else Prefs::SetInt("PlaylistTotal", c.storedTotal);
    h->ClearLog();
    Add("E", "E");  // passes the stale total + 1
    EXPECT_EQ(StoredPlaylist(), (Playlist{{"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}}));
    EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 5);
    EXPECT_EQ(GameManager::playlistCountGM, 5);
    // The warning quotes the total that was passed in, not the one stored. For "deleted", max(0,
    // -1) + 1 gives 1, since a missing key reads as 0.
    EXPECT_TRUE(h->Logged("warning: PlaylistTotal was " + std::to_string(std::max(0, c.storedTotal) + 1) +
                          " but the playlist holds 5 entries; storing 5"));

    // a rewrite after a row was taken out without lowering the total
    GameManager::myPlayListTitle.erase(GameManager::myPlayListTitle.begin());
    // The stored total is still 5 while both lists now hold four entries; the rewrite has to count
    // the lists and store 4.
    GameManager::myPlayListName.erase(GameManager::myPlayListName.begin());
    GameManager::UpdatePlaylistArray(8);
    EXPECT_EQ(StoredPlaylist(), (Playlist{{"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}}));
    EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 4);
  }
  // The warnings logged by the cases above would otherwise satisfy the search for "warning:"
  // below.
  h->ClearLog();
  GameManager::ResetGameState();  // every key gone, the lists too
  // With the total gone, Add passes 0 + 1 = 1, which matches the single entry, so no warning is
  // due.
  Add("F", "4");
  EXPECT_EQ(StoredPlaylist(), (Playlist{{"F", "4"}}));
  EXPECT_FALSE(h->LoggedContaining("warning:")) << "totals in step say nothing";
}

TEST_F(PlaylistStoreTest, AStaleTotalLosesNoEntryAcrossARestart) {
  for (const char* t : {"A", "B", "C", "D"}) Add(t, t);
  // The next Add passes 1 while five entries exist. The corrected total is what has to be in the
  // store when the app starts again, with all five titles loading.
  Prefs::DeleteKey("PlaylistTotal");
  Add("E", "E");
  h->Frames(1);
  h->Restart();
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  EXPECT_EQ(GameManager::myPlayListTitle, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 5);
}

TEST_F(PlaylistStoreTest, RewritingTheBlockSurvivesARestart) {
  // Fills the playlist to its limit, so the last slot, 24, takes part in the reload; it comes back
  // as index 23.
  for (int i = 0; i < 24; ++i) Add("Song " + std::to_string(i), std::to_string(i));
  h->Frames(1);
  h->Restart();
  Open(GameManager::GM_MAIN_MENU);
  h->Frames(1);
  ASSERT_EQ(GameManager::myPlayListTitle.size(), 24u);
  EXPECT_EQ(GameManager::myPlayListTitle[23], "Song 23");
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 24);
}

}  // namespace
