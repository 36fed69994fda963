// The playlist editors' buttons as a teacher uses them: add a song, the refused duplicate
// and the full playlist, remove a row, clear; every time the 48 stored keys, the count
// and the lists agree. And the rows that exist are the only ones drawn and removed.
#include "playlists/PlaylistButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "engine/gui.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlaylistButtons

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Begin and end go out back to back with no frame between them, so whatever waits for a GUI pass
// shows after the caller's h.Frames(1). A null object ends this helper alone; the calling test
// runs on.
void Press(eng::GameObject* o) {
  ASSERT_NE(o, nullptr);
  o->SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  o->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
}

// All 48 keys: entries 1..n hold the playlist, the rest are absent; the count and the
// store's lists say the same.
void ExpectStored(const Entries& want) {
  // Keys count from 1 and the vector from 0: with two wanted entries, k = 2 is compared with
  // want[1], and entries 3 to 24 must have neither key.
  for (int k = 1; k <= 24; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    const std::string t = "PlaylistSong" + std::to_string(k) + "Title", n = "PlaylistSong" + std::to_string(k) + "Name";
    if (k <= static_cast<int>(want.size())) {
      // The default text tells a missing key from one stored as an empty string.
      EXPECT_EQ(Prefs::GetString(t, "(absent)"), want[static_cast<std::size_t>(k - 1)].first);
      EXPECT_EQ(Prefs::GetString(n, "(absent)"), want[static_cast<std::size_t>(k - 1)].second);
    } else {
      EXPECT_FALSE(Prefs::HasKey(t));
      EXPECT_FALSE(Prefs::HasKey(n));
    }
  }
  // The default of -1 makes a missing count fail even for an empty playlist, where a stored 0 is
  // wanted.
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal", -1), static_cast<int>(want.size()));
  Entries lists;
  // The title and name lists are parallel, so one index gives both halves of an entry.
  for (std::size_t i = 0; i < GameManager::myPlayListTitle.size(); ++i)
    lists.push_back({GameManager::myPlayListTitle[i], GameManager::myPlayListName[i]});
  EXPECT_EQ(lists, want);
}

// Writes the entry keys and leaves "PlaylistTotal" and the lists alone; opening an editor
// afterwards fills those from the keys. Entries above n from an earlier call stay, so a test that
// needs fewer must clear the store first.
void StoreCustomEntries(int n) {
  for (int k = 1; k <= n; ++k) {
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", "Custom " + std::to_string(k));
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", "custom" + std::to_string(k) + ".mp3");
  }
}

class PlaylistButtons : public test::AppTest {
 protected:
  void Open(const char* editor) {
    h.Load(editor);
    h.Frames(2);
  }
  // Looked up on each call, because loading another editor replaces the scene's objects and a kept
  // pointer would go stale.
  eng::GameObject* highLight() { return h.Find("HighLight"); }
};

const Entries kNone{};
// A preset entry's name is its track number as text, one less than its button's number:
// PresetSong15 adds track "14".
const std::pair<std::string, std::string> kOldMacDonald{"Old MacDonald Had a Farm", "14"};
const std::pair<std::string, std::string> kFrere{"Frère Jacques", "5"};
const std::pair<std::string, std::string> kBlindMice{"Three Blind Mice", "20"};
const std::pair<std::string, std::string> kDucklings{"All My Little Ducklings", "0"};

// [SECTION] PlaylistButtons

TEST_F(PlaylistButtons, AddRefuseRemoveAndClearKeepTheStoreWhole) {
  // Each step starts from the playlist the step before it left, so the order of the table matters.
  struct Step {
    const char* what;  // the object touched
    bool highlightMoves;
    Entries after;
  };
  const Step steps[] = {
      {"PresetSong15", true, {kOldMacDonald}},
      {"PresetSong15", true, {kOldMacDonald}},  // already there: refused, the highlight moves anyway
      {"PresetSong6", true, {kOldMacDonald, kFrere}},
      {"PresetSong21", true, {kOldMacDonald, kFrere, kBlindMice}},
      {"DeleteButton2", false, {kOldMacDonald, kBlindMice}},  // row 1 goes; the rows behind move up
      {"DeleteButton2", false, {kOldMacDonald}},
      {"ButtonClearPlaylistPreset", false, kNone},
      {"PresetSong1", true, {kDucklings}},
  };
  Open("CreatePlaylistPreset");
  ExpectStored(kNone);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Turned off before every press, so an active highlight afterwards can come from this press
    // and not from an earlier step.
    highLight()->SetActive(false);
    Press(h.Find(s.what));
    h.Frames(1);
    ExpectStored(s.after);
    EXPECT_EQ(highLight()->activeSelf(), s.highlightMoves);
    // The delete and clear buttons are not looked up as preset buttons, since the position is
    // compared just for the steps that move the highlight.
    if (s.highlightMoves) {
      auto* b = h.Find(s.what)->GetComponent<sg::PresetPlaylistSongButton>();
      EXPECT_EQ(highLight()->transform().position(), b->highLightPosition);
    }
  }
  // The flag is static and the second step's refusal concerned a duplicate; a later accepted title
  // must leave it false again.
  EXPECT_FALSE(GameManager::duplicateFound) << "the last add was a new title";
}

TEST_F(PlaylistButtons, TheTwentyFourthSongIsTheLastTheFullPlaylistTakesNoMore) {
  // With 23 entries one place of the 24 is free: PresetSong3 takes it, and PresetSong4 must find
  // none.
  StoreCustomEntries(23);
  Open("CreatePlaylistPreset");
  Entries full;
  for (int k = 1; k <= 23; ++k) full.push_back({"Custom " + std::to_string(k), "custom" + std::to_string(k) + ".mp3"});
  Press(h.Find("PresetSong3"));
  h.Frames(1);
  full.push_back({"Brahms' Lullaby", "2"});
  ExpectStored(full);
  EXPECT_TRUE(highLight()->activeSelf());
  // Hidden again so the refused press can be told from the accepted one. A refused duplicate does
  // move the highlight; a full playlist does not.
  highLight()->SetActive(false);
  Press(h.Find("PresetSong4"));
  h.Frames(1);
  ExpectStored(full);
  EXPECT_FALSE(highLight()->activeSelf()) << "a full playlist moves no highlight";
}

TEST_F(PlaylistButtons, SlotButtonsAddTheirSlotsSongAndRefreshTheirEditor) {
  // Slot 24 is the one filled slot of each family here, so it lands on the first row and
  // SongButton1 adds it.
  Prefs::SetString("RecordedSong24Title", "Hello Song");
  Prefs::SetString("RecordedSong24Name", "Hello Song.wav");
  Prefs::SetString("CustomSong24Title", "Banana");
  Prefs::SetString("CustomSong24Name", "Banana.mp3");
  Open("CreatePlaylistRecorded");
  h.ClearLog();
  Press(h.Find("SongButton1"));
  h.Frames(1);
  ExpectStored({{"Hello Song", "Hello Song.wav"}});
  EXPECT_TRUE(h.Logged("RECORDED GeneratePlaylistForGUI says playlistCountCPM  1"));
  // The second editor opens on the playlist the first one built, so its add makes the count 2, not
  // 1.
  Open("CreatePlaylist");
  h.ClearLog();
  Press(h.Find("SongButton1"));
  h.Frames(1);
  ExpectStored({{"Hello Song", "Hello Song.wav"}, {"Banana", "Banana.mp3"}});
  EXPECT_TRUE(h.Logged("CUSTOM GeneratePlaylistForGUI says playlistCountCPM  2"));
  // The recorded editor was opened earlier in this test, yet an add in the custom editor must not
  // refresh it.
  EXPECT_FALSE(h.LoggedContaining("RECORDED GeneratePlaylistForGUI"));
}

TEST_F(PlaylistButtons, RemovalRefreshesTheEditorItIsOnThePresetOneByItsOwnPass) {
  struct Case {
    const char* editor;
    const char* refreshLine;  // none: code 8
  };
  const Case cases[] = {{"CreatePlaylistPreset", nullptr},
                        {"CreatePlaylist", "CUSTOM GeneratePlaylistForGUI says playlistCountCPM  1"},
                        {"CreatePlaylistRecorded", "RECORDED GeneratePlaylistForGUI says playlistCountCPM  1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    StoreCustomEntries(2);
    Open(c.editor);
    h.ClearLog();
    Press(h.Find("DeleteButton1"));
    h.Frames(1);
    ExpectStored({{"Custom 2", "custom2.mp3"}});
    // The log counts rows from 0, the buttons from 1: DeleteButton1 removes index 0, and "Custom
    // 2" moves into entry 1.
    EXPECT_TRUE(h.Logged("myPlayListTitle.RemoveAt = 0"));
    EXPECT_FALSE(h.LoggedContaining("PRESET GeneratePlaylistForGUI"));
    if (c.refreshLine) {
      EXPECT_TRUE(h.Logged(c.refreshLine));
    } else {
      EXPECT_FALSE(h.LoggedContaining("GeneratePlaylistForGUI"));
    }
    EXPECT_EQ(h.Find("DeleteButton1")->GetComponent<sg::DeletePlaylistPresetSongButton>()->lestLevelLoaded, c.editor);
    // Empties the store before the next editor opens; code 8 names no editor to refresh.
    GameManager::DeletePlaylistArray(8);
  }
}

// Each GUI pass draws, and turns on the delete buttons of, the rows that exist: the
// stored count, never more than the lists hold.
TEST_F(PlaylistButtons, OnlyRowsThatExistAreDrawnAndHaveTheirDeleteButton) {
  struct Case {
    int stored;      // the entries in the store
    int totalAfter;  // "PlaylistTotal" set behind the store's back; -1: leave it
    int rows;
  };
  // The rows are the smaller of count and list length, and not below 0: a total of 9 over 3
  // entries gives 3, a total of 2 over 5 gives 2, and -4 gives none.
  const Case cases[] = {{0, -1, 0}, {3, -1, 3}, {24, -1, 24}, {3, 9, 3}, {5, 2, 2}, {2, -4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored, total " + std::to_string(c.totalAfter));
    // Without this, entries of a larger case would survive into a smaller one, such as the 24
    // before the 3.
    Prefs::DeleteAll();
    StoreCustomEntries(c.stored);
    Open("CreatePlaylistPreset");
    // Set after the open, because opening derives the count from the entries. The frame that
    // follows is the first pass to see the new total.
    if (c.totalAfter != -1) Prefs::SetInt("PlaylistTotal", c.totalAfter);
    h.Frames(1);
    int drawn = 0;
    // The comparison adds 1 for each row label and 0 for anything else drawn.
    for (const eng::Gui::Drawn& d : eng::Gui::LastFrame()) drawn += d.style == "PlaylistLabel";
    EXPECT_EQ(drawn, c.rows);
    for (int i = 1; i <= 24; ++i)
      EXPECT_EQ(h.Find("DeleteButton" + std::to_string(i))->activeSelf(), i <= c.rows) << "delete button " << i;
  }
}

TEST_F(PlaylistButtons, ASecondRemovalOfARowAlreadyGoneIsIgnored) {
  StoreCustomEntries(3);
  Open("CreatePlaylistPreset");
  // The last row is used because nothing moves up into its place, so the second press points at an
  // empty row.
  eng::GameObject* last = h.Find("DeleteButton3");
  Press(last);
  Press(last);  // a second finger on the same row, in the same frame
  h.Frames(1);
  ExpectStored({{"Custom 1", "custom1.mp3"}, {"Custom 2", "custom2.mp3"}});
  // The third button stands for index 2; after the first press the lists hold indexes 0 and 1.
  EXPECT_TRUE(h.Logged("Playlist row 2 is empty; nothing to remove"));
  // The ignored press must not lower the total a second time, to 1.
  EXPECT_EQ(last->GetComponent<sg::DeletePlaylistPresetSongButton>()->newPlaylistTotal, 2);
  EXPECT_FALSE(last->activeSelf()) << "the next pass turns it off";
}

TEST_F(PlaylistButtons, TheRowDeleteButtonShowsItsPictureOnlyWhileTouched) {
  StoreCustomEntries(1);
  Open("CreatePlaylistPreset");
  eng::GameObject* b = h.Find("DeleteButton1");
  // The release also removes the row, but the object and its renderer stay in the scene, so this
  // pointer can still be read at the end.
  auto* look = b->GetComponent<eng::MeshRenderer>();
  EXPECT_FALSE(look->enabled());
  b->SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  EXPECT_TRUE(look->enabled());
  b->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
  EXPECT_FALSE(look->enabled());
}

// The older delete button removes the first row after its wait: two quick releases, or
// an empty playlist, never read outside the lists nor leave the count above them.
TEST_F(PlaylistButtons, TheOlderDeleteButtonRemovesOnlyWhatIsThere) {
  // A small scene with the store and the older button, registered once and loaded anew for each
  // case.
  eng::SceneManager::Register(98, "OlderDelete", [](eng::Scene& s) {
    s.CreateObject("GameManager").AddComponent<GameManager>();
    s.CreateObject("Delete").AddComponent<sg::DeletePlaylistSongButton>();
  });
  struct Case {
    int stored, releases;
    Entries after;
  };
  // Each release takes the row that is first when its wait ends: with 3 stored and 2 releases,
  // "Custom 1" and then "Custom 2" go. With 1 stored, the second release finds nothing.
  const Case cases[] = {{0, 1, kNone}, {1, 2, kNone}, {3, 2, {{"Custom 3", "custom3.mp3"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.releases) + " releases");
    Prefs::DeleteAll();
    StoreCustomEntries(c.stored);
    Entries before;
    for (int k = 1; k <= c.stored; ++k)
      before.push_back({"Custom " + std::to_string(k), "custom" + std::to_string(k) + ".mp3"});
    h.Load("OlderDelete");
    h.Frames(1);
    h.ClearLog();
    eng::GameObject* del = h.Find("Delete");
    // No frame runs between the releases, so the second comes while the first is still waiting.
    for (int i = 0; i < c.releases; ++i) del->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
    // The title is taken at the release, before anything is removed, so it is still "Custom 1"
    // after two releases.
    EXPECT_EQ(del->GetComponent<sg::DeletePlaylistSongButton>()->songTitle, c.stored ? "Custom 1" : "");
    ExpectStored(before);  // nothing goes before the wait
    // Long enough for every pending wait to end before the store is checked.
    h.Seconds(0.2);
    ExpectStored(c.after);
    // The message is wanted exactly when a release has no row left: 1 over 0 and 2 over 1 log it,
    // 2 over 3 does not.
    EXPECT_EQ(h.Logged("The playlist is empty; nothing to remove"), c.releases > c.stored);
  }
}

}  // namespace
