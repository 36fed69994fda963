// The custom-song screens: the list compacted and sorted with its rows and total, a row
// touched, the song screen's delete with its rules, and the delete warning's flag.
#include "library/ManageCustomAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/SongSlots.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] ManageCustomAudio

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;

// Fills one slot with the three keys of a song. The path need not exist unless the song is to be
// played. CustomSongTotal is not touched, so a test that needs the counter sets it itself.
void Put(int n, const std::string& title, const std::string& path = "") {
  Prefs::SetString(sg::SlotKey(sg::SlotFamily::Custom, n, "Title"), title);
  Prefs::SetString(sg::SlotKey(sg::SlotFamily::Custom, n, "Name"), title + ".mp3");
  Prefs::SetString(sg::SlotKey(sg::SlotFamily::Custom, n, "Path"), path.empty() ? "/m/" + title + ".mp3" : path);
}

class ManageCustomAudio : public test::AppTest {
 protected:
  // Finger 0 down on the object's collider, `frames` later up again.
  void Tap(const std::string& name, int frames = 1) {
    eng::GameObject* o = h.scene().Find(name);
    // This stops Tap alone; the calling test goes on.
    ASSERT_NE(o, nullptr) << name;
    // Aims at the middle of the collider, as that is what a touch has to hit; the object's own
    // position may lie elsewhere.
    eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(o->GetComponent<eng::BoxCollider>()->worldCenter());
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
    h.Frames(frames);
    // The lift is only queued here. The caller must run at least one more frame before the button
    // can react to it.
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
  }
  // Rows are numbered from 1. FindAny is used because a row without a song is switched off and
  // still has to be found.
  std::string RowText(int row) {
    return h.scene().FindAny("SongText" + std::to_string(row))->GetComponent<eng::TextMesh>()->text;
  }
  bool RowOn(int row) { return h.scene().FindAny("SongButton" + std::to_string(row))->activeSelf(); }
};

// [SECTION] ManageCustomAudio

TEST_F(ManageCustomAudio, TheListIsCompactedSortedAndItsTotalCountsTheSongsListed) {
  // The slots have a gap at 26 and are out of order. After loading, A, B and C must stand in 24,
  // 25 and 26, so B moves from 27 to 25 and the selection with it.
  Put(24, "C");
  Put(25, "A");
  Put(27, "B");
  Prefs::SetInt("CustomSongTotal", 4);
  Prefs::SetInt("TrackSelectedKey", 27);  // B is the song the play screens play
  Prefs::SetString("SongTitleForGUI", "B");
  h.Load("ManageCustomAudio");
  h.Frames(1);
  EXPECT_EQ(RowText(1), "A");
  EXPECT_EQ(RowText(2), "B");
  EXPECT_EQ(RowText(3), "C");
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(RowOn(r), r <= 3) << r;
  // The path must move together with its title, or a row would play another song than it names.
  EXPECT_EQ(Prefs::GetString("CustomSong24Path"), "/m/A.mp3");
  EXPECT_EQ(Prefs::GetString("CustomSong25Path"), "/m/B.mp3");
  EXPECT_FALSE(Prefs::HasKey("CustomSong27Title"));
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 25) << "the selection moved with B";
  // Three songs listed, whatever the stored counter (one ahead after imports) holds.
  EXPECT_EQ(h.scene().FindAny("CustomSongTotalGUI")->GetComponent<eng::TextMesh>()->text, "3");
  // The screen shows its own count of 3 and leaves the stored 4 as it is.
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 4);
  EXPECT_TRUE(h.Logged("CustomSongTotal = 4"));
  EXPECT_FALSE(h.scene().FindAny("NoSongsNote")->activeSelf());
}

TEST_F(ManageCustomAudio, TitlesAreCutToEighteenCharactersNeverHalfALetter) {
  struct Case {
    const char* title;
    const char* shown;
  };
  // The cut counts letters, not bytes: the 18 umlauts shown in the fourth case take 36 bytes in
  // UTF-8, and a cut by bytes could split one. A line break turns into a space, so a title stays
  // on one line of its row.
  const Case cases[] = {
      {"Exactly 18 letters", "Exactly 18 letters"},
      {"Nineteen characters",
       "Nineteen characte"
       "r"},
      {"Über den Wolken, ja, ja", "Über den Wolken, j"},
      {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß", "ÄÖÜäöüßÄÖÜäöüßÄÖÜä"},
      {"Two\nlines", "Two lines"},
  };
  int n = 24;
  for (const Case& c : cases) Put(n++, c.title);
  h.Load("ManageCustomAudio");
  h.Frames(1);
  std::vector<std::string> shown;
  for (int r = 1; r <= 5; ++r) shown.push_back(RowText(r));
  // The list is sorted, so a title's row is not its slot's. Each one is looked for among all five
  // rows, which leaves the order out of this test.
  for (const Case& c : cases)
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(c.shown)), shown.end()) << c.title;
}

TEST_F(ManageCustomAudio, WithoutSongsTheListSaysSo) {
  h.Load("ManageCustomAudio");
  h.Frames(1);
  EXPECT_TRUE(h.scene().FindAny("NoSongsNote")->activeSelf());
  EXPECT_EQ(h.scene().FindAny("CustomSongTotalGUI")->GetComponent<eng::TextMesh>()->text, "0");
  for (int r = 1; r <= 24; ++r) EXPECT_FALSE(RowOn(r));
}

TEST_F(ManageCustomAudio, ATouchedRowChoosesItsSongAndOpensTheSongScreenInWholeSeconds) {
  // Puts A, B and C into slots 24 to 26, already in order and without a gap, so row r holds slot
  // 23 + r and row 3 stands for 26.
  for (int n = 24; n <= 26; ++n) Put(n, std::string(1, static_cast<char>('A' + n - 24)));
  h.Load("ManageCustomAudio");
  h.Frames(1);
  auto* row = h.scene().Find("SongButton3")->GetComponent<sg::CustomSongButton>();
  auto* lit = h.scene().Find("SongButton3")->GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(row->trackSelected, 26);
  EXPECT_FALSE(lit->enabled());
  Tap("SongButton3");
  EXPECT_TRUE(lit->enabled()) << "the row lights up under the finger";
  h.Frames(1);  // the lift: 0.5 s counts as 0 whole seconds
  EXPECT_EQ(Prefs::GetInt("CustomSongSelectedManage"), 26);
  EXPECT_TRUE(h.Logged("CustomSongButton Touched: 26"));
  EXPECT_TRUE(h.Logged("CustomSongSelected from Custom SongSelected = 26"));
  // The lift stores the choice at once, but the new screen comes a frame later, even with a delay
  // of 0 whole seconds.
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio2");

  h.Load("ManageCustomAudio");
  h.Frames(1);
  // Set after the load, which builds new buttons. The 2.7 seconds count as 2: after 1.95 seconds
  // the list is still open, and 0.1 seconds later the song screen is there.
  h.scene().Find("SongButton1")->GetComponent<sg::CustomSongButton>()->buttonActionDelay = 2.7f;
  Tap("SongButton1");
  h.Frames(1);
  h.Seconds(1.95);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
  h.Seconds(0.1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio2");
  EXPECT_EQ(Prefs::GetInt("CustomSongSelectedManage"), 24);
}

TEST_F(ManageCustomAudio, AFingerThatSlidesOffLeavesTheRowDark) {
  Put(24, "A");
  h.Load("ManageCustomAudio");
  h.Frames(1);
  auto* lit = h.scene().Find("SongButton1")->GetComponent<eng::MeshRenderer>();
  eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(h.scene().Find("SongButton1")->transform().position());
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
  h.Frames(1);
  // Moves the finger 300 pixels up, away from the row, before it is lifted.
  eng::Input::QueueTouch(0, eng::TouchPhase::Moved, {p.x, p.y + 300});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y + 300});
  // After a proper touch the song screen opens on the second frame, so two frames are enough to
  // see that it does not open here.
  h.Frames(2);
  EXPECT_FALSE(lit->enabled());
  EXPECT_FALSE(Prefs::HasKey("CustomSongSelectedManage"));
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
}

TEST_F(ManageCustomAudio, DeleteRemovesOnlyAChosenSongAndLowersTheTotalOnlyThen) {
  struct Case {
    const char* what;
    int slot;      // where "Zed" is
    int selected;  // 0: no key
    int total, totalAfter;
  };
  // The custom slots run from 24 to 47, so 30 is a slot without a song and 99 is no slot at all.
  // With a total of 0 the song is still deleted, but the counter does not go below 0.
  const Case cases[] = {
      {"the chosen song", 25, 25, 3, 2},      {"the chosen song in the last slot", 47, 47, 3, 2},
      {"a total at 0 stays 0", 25, 25, 0, 0}, {"nothing chosen", 25, 0, 3, 3},
      {"an empty slot", 25, 30, 3, 3},        {"a slot that is none", 25, 99, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prefs last through the whole test, so songs and keys from the case before have to go first.
    Prefs::DeleteAll();
    Put(24, "Abc");
    Put(c.slot, "Zed");
    Prefs::SetInt("CustomSongTotal", c.total);
    if (c.selected) Prefs::SetInt("CustomSongSelectedManage", c.selected);
    const bool deletes = c.selected == c.slot;
    h.Load("ManageCustomAudio2");
    h.Frames(1);
    // The song screen also opens without a valid choice and then shows an empty name.
    EXPECT_EQ(h.scene().FindAny("SongNameText")->GetComponent<eng::TextMesh>()->text, deletes ? "Zed" : "");
    Tap("DeleteMusicButton");
    // The first frame takes the lift, the second brings the list back, which happens whether or
    // not a song was deleted.
    h.Frames(2);
    EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
    EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), c.totalAfter);
    EXPECT_EQ(Prefs::GetString("CustomSong24Title"), "Abc");
    // The list has closed up: what is left of Zed stands in slot 25.
    EXPECT_EQ(Prefs::HasKey("CustomSong25Title"), !deletes);
    EXPECT_EQ(Prefs::HasKey("CustomSong25Path"), !deletes);
    // The key keeps the file name from the slot's Name entry, not its path, and is written only
    // when a song was really deleted.
    EXPECT_EQ(Prefs::HasKey("FileToDelete"), deletes);
    if (deletes) { EXPECT_EQ(Prefs::GetString("FileToDelete"), "Zed.mp3"); }
  }
}

TEST_F(ManageCustomAudio, DeletingTheCurrentSongForgetsItAsTheSelection) {
  for (bool current : {true, false}) {
    SCOPED_TRACE(current ? "the current song" : "another song");
    Prefs::DeleteAll();
    // Without this, the deletion logged in the first pass would still be found in the second,
    // where nothing of the kind may be logged.
    h.ClearLog();
    Put(24, "Abc");
    Prefs::SetInt("CustomSongTotal", 2);
    Prefs::SetInt("CustomSongSelectedManage", 24);
    Prefs::SetString("SongTitleForGUI", current ? "Abc" : "Jingle Bells");
    // The selection is stored under three keys, which must go or stay together. Track 8 lies below
    // the custom slots, so deleting slot 24 must leave it alone.
    Prefs::SetInt("TrackSelectedKey", current ? 24 : 8);
    Prefs::SetInt("ChoosenTrack", current ? 24 : 8);
    h.Load("ManageCustomAudio2");
    h.Frames(1);
    EXPECT_TRUE(h.Logged(std::string("currentlySelectedSong = ") + (current ? "Abc" : "Jingle Bells")));
    Tap("DeleteMusicButton");
    h.Frames(1);
    EXPECT_EQ(Prefs::HasKey("SongTitleForGUI"), !current);
    EXPECT_EQ(Prefs::HasKey("TrackSelectedKey"), !current);
    EXPECT_EQ(Prefs::HasKey("ChoosenTrack"), !current);
    EXPECT_EQ(h.Logged("SongTitleForGUI deleted"), current);
    EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 1);
    h.Frames(1);
    // The only song is gone, so the list that opens next must show its note, although the stored
    // total still says 1.
    EXPECT_TRUE(h.scene().FindAny("NoSongsNote")->activeSelf());
  }
}

// The two titles are 36 and 37 characters long: the first stays whole, the second loses just its
// full stop.
TEST_F(ManageCustomAudio, TheSongScreenCutsItsTitleToThirtySixCharacters) {
  Put(24, "A title of exactly thirty-six chars!");
  Put(25, "A title that is thirty-seven letters.");
  for (int slot : {24, 25}) {
    Prefs::SetInt("CustomSongSelectedManage", slot);
    h.Load("ManageCustomAudio2");
    h.Frames(1);
    EXPECT_EQ(h.scene().FindAny("SongNameText")->GetComponent<eng::TextMesh>()->text,
              slot == 24 ? "A title of exactly thirty-six chars!" : "A title that is thirty-seven letters");
  }
}

TEST_F(ManageCustomAudio, OnlyALowerCaseTrueShowsTheDeleteWarning) {
  struct Case {
    const char* flag;  // nullptr: no key
    bool warns;
  };
  const Case cases[] = {{nullptr, false}, {"True", false}, {"true", true}, {"TRUE", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag ? c.flag : "(no key)");
    // The flag set by one case lasts into the next, so the case without a key has to delete it.
    if (c.flag) Prefs::SetString("HasDeletedSlotOpen", c.flag);
    else Prefs::DeleteKey("HasDeletedSlotOpen");
    h.Load("ManageCustomAudio2");
    h.Frames(1);
    EXPECT_EQ(h.scene().FindAny("DeleteWarning")->activeSelf(), c.warns);
    // The warning takes the place of the delete button, so the two are never shown together.
    EXPECT_EQ(h.scene().FindAny("DeleteMusicButton")->activeSelf(), !c.warns);
  }
}

TEST_F(ManageCustomAudio, TheSongScreenLabelStandsWhereTheScreenSays) {
  h.Load("ManageCustomAudio2");
  h.Frames(2);
  bool found = false;
  // Looks through everything drawn in the last frame; one label with this style and rectangle is
  // enough. Its left edge is 512 - 80 = 432.
  for (const auto& d : eng::Gui::LastFrame())
    found |= d.kind == eng::Gui::Kind::Label && d.style == "SongLabel" && d.rect.x == 512 - 80 && d.rect.y == 200 &&
             d.rect.width == 240 && d.rect.height == 30;
  EXPECT_TRUE(found);
}

TEST_F(ManageCustomAudio, ThePlayButtonPlaysTheChosenSongAsACustomSongUnderItsOwnTitle) {
  const std::string song = test::WriteTone(h.home() + "/zed tune #1.wav", 1);
  Put(24, "Zed", song);
  Prefs::SetInt("CustomSongSelectedManage", 24);
  Prefs::SetInt("whichLevel", 1);  // the last choice screen was the recordings'
  // Left over from another song, so the check below proves that pressing play replaces the title
  // with the chosen song's own.
  Prefs::SetString("SongTitleForGUI", "Jingle Bells");
  h.Load("ManageCustomAudio2");
  h.Frames(1);
  Tap("ButtonPlayCustomSongManage");
  h.Frames(3);
  EXPECT_TRUE(h.Logged("nameToPlayWithPath = file://" + song));
  EXPECT_TRUE(h.Logged("Should be playing "));
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 24);
  EXPECT_EQ(Prefs::GetInt("whichLevel"), 2);
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), "Zed");
  // Play and stop share one place in turn: the stop button must be on before it can be tapped
  // below, and stopping brings the play button back.
  EXPECT_TRUE(h.scene().FindAny("ButtonStopMusic")->activeSelf());
  EXPECT_FALSE(h.scene().FindAny("ButtonPlayCustomSongManage")->activeSelf());
  Tap("ButtonStopMusic");
  h.Frames(2);
  EXPECT_TRUE(h.Logged("Music Stopped GM"));
  EXPECT_TRUE(h.scene().FindAny("ButtonPlayCustomSongManage")->activeSelf());
}

}  // namespace
