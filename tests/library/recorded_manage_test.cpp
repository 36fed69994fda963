// Managing recordings: the lists compact the slots, a row opens the song screen, and a
// delete removes the file and the slot from the recordings folder, or nothing at all.
#include "library/RecordedSongManage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GameManager.h"
#include "engine/gui.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/ManageCustomAudio.h"
#include "library/RecordingFiles.h"
#include "library/WholeFile.h"
#include "support/harness.h"
#include "support/recording.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] RecordedManage

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using eng::Prefs;

// Puts recordings straight into prefs and the recordings folder, drives the delete and list
// screens frame by frame, then checks prefs, files, scene names and the log. A recording is a
// title key, a name key and a file; its slot lies between 24 and 47, and RecordedSongTotal is a
// separate count that has to be set apart from it. The chosen slot travels through
// CustomSongSelectedManage, which is written before Delete() loads the song screen. Prefs, files
// and the log outlive a loop round, so the rounds rewrite or clear what they depend on.
class RecordedManage : public test::AppTest {
 protected:
  // Leaves RecordedSongTotal alone, so a test can make the count and the filled slots disagree.
  // The file holds just four bytes: enough to exist and be removed, not to be played.
  void Put(int slot, const std::string& title) {
    Prefs::SetString("RecordedSong" + std::to_string(slot) + "Title", title);
    Prefs::SetString("RecordedSong" + std::to_string(slot) + "Name", title + ".wav");
    fs::create_directories(sg::RecordingsFolder());
    std::ofstream(sg::RecordingsFolder() + title + ".wav") << "RIFF";
  }
  bool File(const std::string& title) { return fs::exists(sg::RecordingsFolder() + title + ".wav"); }
  // The slot must be chosen before this call. A failed ASSERT here returns from this helper only,
  // and the calling test runs on to its own checks.
  void Delete() {
    h.Load("ManageRecorded2");
    h.Frames(2);
    ASSERT_TRUE(test::Tap(h, "DeleteRecordingButton"));
    // The scene change takes effect in a later frame than the tap, so one more frame runs before
    // the scene name is checked.
    h.Frames(1);
  }
};

// [SECTION] RecordedManage

TEST_F(RecordedManage, DeletingSlot25TakesItsFileAndKeysAndTheListClosesUp) {
  Put(24, "A");
  Put(25, "B");
  Put(26, "C");
  Prefs::SetInt("RecordedSongTotal", 3);
  Prefs::SetInt("CustomSongSelectedManage", 25);
  Delete();
  EXPECT_FALSE(File("B"));
  EXPECT_TRUE(File("A"));
  EXPECT_TRUE(File("C"));
  EXPECT_EQ(Prefs::GetString("FileToDelete"), "B.wav");
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 2);
  EXPECT_EQ(h.scene().name(), "_ManageRecorded");
  // C moves from slot 26 down to 25 by its keys alone; its file is still C.wav, so the name key
  // has to move together with the title.
  EXPECT_EQ(Prefs::GetString("RecordedSong25Title"), "C");
  EXPECT_EQ(Prefs::GetString("RecordedSong25Name"), "C.wav");
  EXPECT_FALSE(Prefs::HasKey("RecordedSong26Title"));
  EXPECT_TRUE(h.Find("SongButton2")->activeSelf());
  EXPECT_FALSE(h.Find("SongButton3")->activeSelf());
}

TEST_F(RecordedManage, TheLastSlotIsDeletedAndATotalAtZeroStaysZero) {
  struct Case {
    const char* what;
    int slot, total, totalAfter;
  };
  // The total is stepped down, not recounted: slot 47 is the only one filled, yet 2 becomes 1. At
  // 0 it stops, although a song was deleted, so it can't turn negative.
  for (const Case& c : {Case{"the last slot", 47, 2, 1}, Case{"a total at 0", 24, 0, 0}}) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    Put(c.slot, "Song");
    Prefs::SetInt("RecordedSongTotal", c.total);
    Prefs::SetInt("CustomSongSelectedManage", c.slot);
    Delete();
    EXPECT_FALSE(File("Song"));
    EXPECT_FALSE(Prefs::HasKey("RecordedSong" + std::to_string(c.slot) + "Title"));
    EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), c.totalAfter);
    EXPECT_EQ(h.scene().name(), "_ManageRecorded");
  }
}

TEST_F(RecordedManage, NothingChosenOrAnEmptySlotDeletesNothing) {
  struct Case {
    const char* what;
    int selected;  // -1: no key
  };
  // Three ways to point at no recording: the key is absent, slot 30 has no title, and 3 lies below
  // 24, where the recording slots begin.
  for (const Case& c : {Case{"nothing chosen", -1}, Case{"an empty slot", 30}, Case{"a custom slot number", 3}}) {
    SCOPED_TRACE(c.what);
    Put(24, "Only");
    Prefs::SetInt("RecordedSongTotal", 1);
    if (c.selected < 0) Prefs::DeleteKey("CustomSongSelectedManage");
    else Prefs::SetInt("CustomSongSelectedManage", c.selected);
    Delete();
    EXPECT_TRUE(File("Only"));
    EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 1);
    EXPECT_TRUE(Prefs::HasKey("RecordedSong24Title"));
  }
}

TEST_F(RecordedManage, AMissingFileOrAFolderIsNoFailureAndUnsafeNamesTouchNothingOutside) {
  Put(24, "Gone");
  fs::remove(sg::RecordingsFolder() + "Gone.wav");
  Prefs::SetString("RecordedSong25Title", "Folder");
  Prefs::SetString("RecordedSong25Name", "Folder.wav");
  // create_directory makes one level only; the recordings folder above it exists because Put() has
  // already created it.
  fs::create_directory(sg::RecordingsFolder() + "Folder.wav");
  Prefs::SetString("RecordedSong26Title", "Escape");
  Prefs::SetString("RecordedSong26Name", "../../outside.wav");
  // The recordings folder lies two levels below the home, so the name ../../outside.wav in slot 26
  // leads to exactly this file.
  std::ofstream(h.home() + "/outside.wav") << "keep";
  Prefs::SetInt("RecordedSongTotal", 3);
  // The deletes take Gone, Folder and Escape in that order. Each one must free its slot even
  // though no file was removed, leaving 2, 1 and then 0 titles.
  for (int left = 2; left >= 0; --left) {
    Prefs::SetInt("CustomSongSelectedManage", 24);  // the list has closed up what is left
    Delete();
    h.Frames(1);
    int titles = 0;
    // HasKey gives a bool, which adds 1 for each title present in slots 24 to 47.
    for (int n = 24; n <= 47; ++n) titles += Prefs::HasKey("RecordedSong" + std::to_string(n) + "Title");
    EXPECT_EQ(titles, left);
  }
  EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 0);
  EXPECT_TRUE(fs::is_directory(sg::RecordingsFolder() + "Folder.wav"));
  EXPECT_TRUE(fs::exists(h.home() + "/outside.wav"));
}

// A file that cannot be removed (a failed removal), or a second copy on the home: the
// recording keeps its file, its slot and the total, the screen stays and says why.
TEST_F(RecordedManage, ADeleteThatCannotRemoveTheFileKeepsTheSlotAndSaysSo) {
  for (const bool secondCopy : {false, true}) {
    SCOPED_TRACE(secondCopy ? "second copy" : "removal fails");
    Put(24, "Stays");
    Prefs::SetInt("RecordedSongTotal", 1);
    Prefs::SetInt("CustomSongSelectedManage", 24);
    h.Load("ManageRecorded2");
    h.Frames(2);
    // Set after the screen has loaded, so that only the tap on the delete button meets the
    // failure.
    if (secondCopy) eng::Platform::SetOwnsDataFolderForTests(false);
    else sg::SetFileStepHookForTests([](std::string_view step, const std::string&) { return step != "remove"; });
    ASSERT_TRUE(test::Tap(h, "DeleteRecordingButton"));
    h.Frames(2);
    // Both switches are global. They are put back in either round, before the checks, so the next
    // round and later tests start from the normal state.
    sg::SetFileStepHookForTests(nullptr);
    eng::Platform::SetOwnsDataFolderForTests(true);
    EXPECT_TRUE(File("Stays"));
    EXPECT_EQ(Prefs::GetString("RecordedSong24Title"), "Stays");
    EXPECT_EQ(Prefs::GetString("RecordedSong24Name"), "Stays.wav");
    EXPECT_EQ(Prefs::GetInt("RecordedSongTotal"), 1);
    EXPECT_EQ(h.scene().name(), "ManageRecorded2");
    EXPECT_EQ(h.Find("DeleteMessage")->GetComponent<eng::TextMesh>()->text,
              secondCopy ? "This app is already open in another window, so recordings can't be deleted here."
                         : "The recording could not be deleted (Input/output error). It is still there.");
  }
}

// The list delete forgets the current song with the recording and shows its title whole;
// the manage delete leaves the current song's keys alone, even when both titles are
// empty, and cuts the title to 36 characters.
TEST_F(RecordedManage, TheCurrentSongsKeysGoOnlyWithTheListDelete) {
  const std::string longTitle = "The song we sang at the lake, and more";  // 38 characters
  struct Case {
    bool manage;
    std::string title;
  };
  for (const Case& c : {Case{false, longTitle}, Case{true, longTitle}, Case{true, ""}}) {
    const bool manage = c.manage;
    SCOPED_TRACE((manage ? "DeleteRecordingButtonManage, " : "DeleteRecordingButton, ") + c.title);
    Put(24, c.title);
    Prefs::SetInt("RecordedSongTotal", 1);
    Prefs::SetInt("CustomSongSelectedManage", 24);
    Prefs::SetString("SongTitleForGUI", c.title);
    Prefs::SetInt("TrackSelectedKey", 24);
    Prefs::SetInt("ChoosenTrack", 24);
    // The scene is built when it is loaded, so manage is captured by value. Each round registers
    // number 40 again, with the button that round needs.
    eng::SceneManager::Register(40, "DeleteTest", [manage](eng::Scene& s) {
      auto& o = s.CreateObject("Delete");
      auto& text = o.AddComponent<eng::TextMesh>();
      if (manage) {
        o.AddComponent<sg::DeleteRecordingButtonManage>().theSongNameText = &text;
      } else {
        o.AddComponent<sg::DeleteRecordingButton>().theSongNameText = &text;
      }
    });
    h.Load("DeleteTest");
    h.Frames(1);
    // The 38-character title loses its last two and ends in "mo". An empty title is fine for
    // substr, because position 0 equals its size.
    EXPECT_EQ(h.Find("Delete")->GetComponent<eng::TextMesh>()->text, manage ? c.title.substr(0, 36) : c.title);
    h.Find("Delete")->SendMessage("FingerEnd");
    h.Frames(1);
    // The expected value is manage itself: true means the key survived the delete, false means it
    // was removed with the recording.
    EXPECT_EQ(Prefs::HasKey("SongTitleForGUI"), manage);
    EXPECT_EQ(Prefs::HasKey("TrackSelectedKey"), manage);
    EXPECT_EQ(Prefs::HasKey("ChoosenTrack"), manage);
    EXPECT_EQ(h.Logged("SongTitleForGUI deleted"), !manage);
    EXPECT_EQ(h.scene().name(), manage ? "ManageRecorded" : "_ManageRecorded");
    EXPECT_EQ(h.Logged("songName from DeleteMusicButton = " + c.title + ".wav"), manage);
    // Without this, the "SongTitleForGUI deleted" line from the first round would still be found
    // in the later ones, which expect it to be absent.
    h.ClearLog();
  }
}

TEST_F(RecordedManage, TheGuiListKeepsSlotOrderInTwoColumnsAndTheOtherSortsAndCuts) {
  const char* titles[] = {"m", "l", "k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "A twenty-one chars!!!"};
  // i from 0 to 6 fills slots 24 to 30, and i from 7 to 12 fills 33 to 38, so 31 and 32 stay
  // empty.
  for (int i = 0; i < 13; ++i) Put(24 + 2 * (i / 7) + i, titles[i]);  // with gaps
  Prefs::SetInt("RecordedSongTotal", 13);
  h.Load("_ManageRecorded");
  h.Frames(2);
  EXPECT_TRUE(h.Logged("RecordedSongTotal = 13"));
  std::vector<eng::Gui::Drawn> labels;
  for (const auto& d : eng::Gui::LastFrame())
    if (d.style == "SongLabel") labels.push_back(d);
  ASSERT_EQ(labels.size(), 13u);
  EXPECT_EQ(labels[0].text, "m");
  // The steps between rows vary from 40 to 44, so the positions are listed, not computed. Twelve
  // rows fill the left column and the thirteenth label starts the right one at the first row's
  // height.
  const float rowY[] = {150, 190, 232, 274, 316, 358, 400, 444, 486, 529, 570, 612};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(labels[static_cast<std::size_t>(i)].rect.x, 430) << i;
    EXPECT_EQ(labels[static_cast<std::size_t>(i)].rect.y, rowY[i]) << i;
    EXPECT_EQ(labels[static_cast<std::size_t>(i)].rect.height, 28) << i;
  }
  EXPECT_EQ(labels[12].rect.x, 730);
  EXPECT_EQ(labels[12].rect.y, 150);
  EXPECT_EQ(labels[12].text, "A twenty-one chars!!!") << "whole, not cut";
  EXPECT_EQ(labels[12].rect.width, 240);
  EXPECT_EQ(h.Find("RecordedSongTotal")->GetComponent<eng::TextMesh>()->text, "13");
  EXPECT_EQ(eng::Platform::requestedResolution().width, 1024);
  EXPECT_TRUE(eng::Platform::requestedResolution().fullscreen);

  h.Load("ManageRecorded");
  h.Frames(1);
  // The capital A sorts ahead of "b", and the 21-character title is cut to 20 on the row.
  EXPECT_EQ(h.Find("RowText1")->GetComponent<eng::TextMesh>()->text, "A twenty-one chars!!");
  EXPECT_EQ(h.Find("RowText2")->GetComponent<eng::TextMesh>()->text, "b");
  // The sort is written back to the slots: 24 held "m" before. The cut is for display only, as the
  // stored name is whole.
  EXPECT_EQ(Prefs::GetString("RecordedSong24Name"), "A twenty-one chars!!!.wav");
  // The count is in characters, not bytes: each é takes two bytes in UTF-8, so the result is four
  // bytes long.
  EXPECT_EQ(sg::CutToChars("ééé", 2), "éé");
}

TEST_F(RecordedManage, ARowOpensTheSongScreenAfterItsWholeSeconds) {
  Put(24, "One");
  Put(25, "Two");
  h.Load("_ManageRecorded");
  h.Frames(2);
  auto* row = h.Find("SongButton2");
  row->SendMessage("FingerBegin");
  EXPECT_TRUE(row->GetComponent<eng::MeshRenderer>()->enabled()) << "the row lights up";
  row->SendMessage("FingerEnd");
  // The choice is stored at once on the lift, before the delay runs out; the second row stands for
  // slot 25.
  EXPECT_EQ(Prefs::GetInt("CustomSongSelectedManage"), 25);
  EXPECT_TRUE(h.Logged("CustomSongButton Touched: 25"));
  EXPECT_TRUE(h.Logged("CustomSongSelected from Custom SongSelected = 25"));
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "ManageRecorded2") << "0.5 s counts as 0 whole seconds";
  h.Frames(1);
  EXPECT_EQ(h.Find("SongName")->GetComponent<eng::TextMesh>()->text, "Two");
  // A delay of 2.7 waits 2 whole seconds; the custom list opens the custom song screen.
  eng::SceneManager::Register(41, "RowTest", [](eng::Scene& s) {
    auto& b = s.CreateObject("Row").AddComponent<sg::CustomSongButton>();
    b.buttonActionDelay = 2.7f;
    b.trackSelected = 26;
  });
  eng::SceneManager::Register(42, "ManageCustomAudio2", [](eng::Scene&) {});
  h.Load("RowTest");
  h.Frames(1);
  h.Find("Row")->SendMessage("FingerEnd");
  // The two checks bracket the 2 second mark, at 1.95 s and 2.05 s. A delay rounded up to 3, or
  // kept at 2.7, would still show RowTest at the second one.
  h.Seconds(1.95);
  EXPECT_EQ(h.scene().name(), "RowTest");
  h.Seconds(0.1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio2") << ::testing::PrintToString(h.log());
}

}  // namespace
