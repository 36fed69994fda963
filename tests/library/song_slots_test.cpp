// Slot compaction: songs close up to 24.., keep their names and paths, and selections follow.
#include "library/SongSlots.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/prefs.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] SongSlots
// [SECTION] SongSlotTexts

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::SlotFamily;

void Put(SlotFamily f, int n, const std::string& title, const std::string& name, const char* path = nullptr) {
  Prefs::SetString(sg::SlotKey(f, n, "Title"), title);
  Prefs::SetString(sg::SlotKey(f, n, "Name"), name);
  if (path) Prefs::SetString(sg::SlotKey(f, n, "Path"), path);
}

// slot -> "title/name/path" of every slot key that exists
std::map<int, std::string> Slots(SlotFamily f) {
  std::map<int, std::string> out;
  for (int n = 20; n <= 50; ++n) {
    bool any = false;
    std::string row;
    for (const char* suffix : {"Title", "Name", "Path"}) {
      std::string k = sg::SlotKey(f, n, suffix);
      if (Prefs::HasKey(k)) any = true;
      if (!row.empty()) row += '/';
      row += Prefs::HasKey(k) ? Prefs::GetString(k) : std::string("-");
    }
    if (any) out[n] = row;
  }
  return out;
}

// [SECTION] SongSlots

TEST(SongSlots, CustomSongsCloseUpSortedByTitleWithTheirPaths) {
  test::Harness h(false);
  Put(SlotFamily::Custom, 24, "Zed", "Zed.mp3", "/music/zed.mp3");
  Put(SlotFamily::Custom, 26, "abc", "abc.mp3", "/music/abc.mp3");
  Put(SlotFamily::Custom, 27, "Émile", "e.mp3", "/music/e.mp3");
  Put(SlotFamily::Custom, 30, "Abc", "Abc2.mp3");  // filed without a path
  Prefs::SetString("CustomSong40Name", "orphan");  // no title: not a song, left alone
  auto songs = sg::CompactSongSlots(SlotFamily::Custom, true);
  ASSERT_EQ(songs.size(), 4u);
  // culture-aware: case and accents do not put "Émile" after "Zed"
  EXPECT_EQ(Slots(SlotFamily::Custom), (std::map<int, std::string>{{24, "abc/abc.mp3//music/abc.mp3"},
                                                                   {25, "Abc/Abc2.mp3/-"},
                                                                   {26, "Émile/e.mp3//music/e.mp3"},
                                                                   {27, "Zed/Zed.mp3//music/zed.mp3"},
                                                                   {40, "-/orphan/-"}}));
  EXPECT_TRUE(h.Logged("mySongTitleArray Count = 4"));
}

TEST(SongSlots, RecordedSongsKeepSlotOrderWhenUnsortedAndTheirOwnFiles) {
  test::Harness h(false);
  Put(SlotFamily::Recorded, 25, "B", "B.wav");
  Put(SlotFamily::Recorded, 30, "A", "A.wav");
  sg::CompactSongSlots(SlotFamily::Recorded, false);
  EXPECT_EQ(Slots(SlotFamily::Recorded), (std::map<int, std::string>{{24, "B/B.wav/-"}, {25, "A/A.wav/-"}}));
  Put(SlotFamily::Recorded, 26, "Song 2", "Song 2.wav");
  Put(SlotFamily::Recorded, 27, "Song", "Song.wav");
  Put(SlotFamily::Recorded, 28, "Song", "Song(1).wav");  // same title: both kept
  sg::CompactSongSlots(SlotFamily::Recorded, true);
  EXPECT_EQ(Slots(SlotFamily::Recorded), (std::map<int, std::string>{{24, "A/A.wav/-"},
                                                                     {25, "B/B.wav/-"},
                                                                     {26, "Song/Song.wav/-"},
                                                                     {27, "Song/Song(1).wav/-"},
                                                                     {28, "Song 2/Song 2.wav/-"}}));
}

TEST(SongSlots, TotalsAreNotRecounted) {
  test::Harness h(false);
  Prefs::SetInt("CustomSongTotal", 9);
  Put(SlotFamily::Custom, 31, "Only", "Only.mp3", "/m/only.mp3");
  sg::CompactSongSlots(SlotFamily::Custom, true);
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 9);
}

// Each stored track of the family follows its own song: "TrackSelectedKey" (with the
// title it names) and "ChoosenTrack" may stand at different slots, the last one too.
TEST(SongSlots, TheSelectedSongMovesWithItsSlotOrIsClearedWhenGone) {
  struct Case {
    const char* what;
    SlotFamily family;
    int whichLevel;
    std::vector<int> slots;          // where songs are, in order
    int selected, chosen;            // "TrackSelectedKey", "ChoosenTrack"
    int selectedAfter, chosenAfter;  // -1: key cleared
    bool titleKept;
  };
  const Case cases[] = {
      {"custom song moves", SlotFamily::Custom, 2, {30}, 30, 30, 24, 24, true},
      {"recorded song moves", SlotFamily::Recorded, 1, {30}, 30, 30, 24, 24, true},
      {"empty slot clears", SlotFamily::Custom, 2, {30}, 33, 33, -1, -1, false},
      {"other family stays", SlotFamily::Recorded, 2, {30}, 30, 30, 30, 30, true},
      {"preset stays", SlotFamily::Custom, 0, {30}, 5, 5, 5, 5, true},
      {"the last slot moves", SlotFamily::Recorded, 1, {47}, 47, 47, 24, 24, true},
      {"two slots, each its own song", SlotFamily::Custom, 2, {30, 35}, 35, 30, 25, 24, true},
      {"only the chosen track's song is gone", SlotFamily::Custom, 2, {30, 35}, 30, 33, 24, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Harness h(false);
    for (int slot : c.slots) Put(c.family, slot, "Mine", "Mine.wav", "/m/mine.wav");
    Prefs::SetInt("whichLevel", c.whichLevel);
    Prefs::SetInt("TrackSelectedKey", c.selected);
    Prefs::SetInt("ChoosenTrack", c.chosen);
    Prefs::SetString("SongTitleForGUI", "Mine");
    sg::CompactSongSlots(c.family, false);
    auto after = [](const char* key) { return Prefs::HasKey(key) ? Prefs::GetInt(key) : -1; };
    EXPECT_EQ(after("TrackSelectedKey"), c.selectedAfter);
    EXPECT_EQ(after("ChoosenTrack"), c.chosenAfter);
    // Without it the screen falls back to the default song and title.
    EXPECT_EQ(Prefs::HasKey("SongTitleForGUI"), c.titleKept);
  }
}

}  // namespace

namespace {

// [SECTION] SongSlotTexts

TEST(SongSlotTexts, CutsCountLettersAndLineBreaksBecomeSpaces) {
  struct Cut {
    const char* text;
    std::size_t count;
    const char* cut;
  };
  const Cut cuts[] = {
      {"abcdef", 3, "abc"},
      {"ab", 5, "ab"},
      {"", 2, ""},
      {"Zoë's", 3, "Zoë"},
      {"ÄÖÜ", 2, "ÄÖ"},
      {"日本語の歌", 2, "日本"},
      {"🎵🎶x", 1, "🎵"},
      {"a\xff"
       "bc",
       2, "a\xff"},             // a stray byte counts as one
      {"\xe2\x82", 1, "\xe2"},  // a sequence cut short by the end
  };
  for (const Cut& c : cuts) EXPECT_EQ(sg::CutToCharacters(c.text, c.count), c.cut) << c.text;
  EXPECT_EQ(sg::OneLineTitle("a\nb\r\nc\rd"), "a b c d");
  EXPECT_EQ(sg::OneLineTitle("plain"), "plain");
}

}  // namespace
