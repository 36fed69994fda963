// Importing: the picker's answer, filing into the next custom slot up to the limit, the
// import scene's road to the list, the import control's limit and the confirmation screen.
#include "library/SongPicker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "library/SongSlots.h"
#include "support/harness.h"

// Index:
// [SECTION] SongPickerAnswer
// [SECTION] SongPickerFiling
// [SECTION] SongPickerScene

namespace {

using eng::Prefs;

std::string Slot(int n, const char* suffix) { return sg::SlotKey(sg::SlotFamily::Custom, n, suffix); }

// [SECTION] SongPickerAnswer

TEST(SongPickerAnswer, PathAndTitleAreSplitAndExtensionsTakenOut) {
  struct Case {
    const char* answer;
    bool used;
    const char* path;
    const char* name;   // the title as picked
    const char* title;  // as the list shows it
  };
  const Case cases[] = {
      {"/storage/x/Music/a.mp3|a.mp3", true, "/storage/x/Music/a.mp3", "a.mp3", "a"},
      {"p|my.mp3 mix.wav", true, "p", "my.mp3 mix.wav", "my mix"},
      {"p|Live.MP3", true, "p", "Live.MP3", "Live.MP3"},
      {"p|t|z", true, "p", "t", "t"},
      {"p|x.m4a.wav.mp3", true, "p", "x.m4a.wav.mp3", "x"},
      {"p|a.mp3.mp3", true, "p", "a.mp3.mp3", "a"},
      {"p|", true, "p", "", ""},
      {"/m/no bar at all.mp3", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    sg::PickedSong p;
    ASSERT_EQ(sg::ParsePickerAnswer(c.answer, p), c.used);
    if (!c.used) continue;
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.title, c.name);
    EXPECT_EQ(sg::ImportedSongTitle(p.title), c.title);
  }
}

// [SECTION] SongPickerFiling

TEST(SongPickerFiling, SongsGoToTheNextSlotUpToTheLastAndNeverOverAnother) {
  test::Harness h(false);
  const std::string path = "/m/a.mp3";
  // The first import (no total: 1) fills slot 24; the total 24 fills 47, the last.
  EXPECT_EQ(sg::FileCustomSong(1, "a.mp3", "a", &path), 24);
  EXPECT_EQ(Prefs::GetString(Slot(24, "Path")), "/m/a.mp3");
  EXPECT_EQ(sg::FileCustomSong(24, "z.mp3", "z", &path), 47);
  // A total out of step with the slots (naming no slot, or one that holds a song): the
  // songs there stay, the new one takes the first free slot.
  const struct { int total, slot; } outOfStep[] = {{25, 25}, {40, 26}, {0, 27}, {-3, 28}, {1, 29}, {24, 30}};
  for (const auto& c : outOfStep) {
    SCOPED_TRACE(c.total);
    h.ClearLog();
    EXPECT_EQ(sg::FileCustomSong(c.total, "late.mp3", "late", &path), c.slot);
    EXPECT_TRUE(h.LoggedContaining("is filed into slot " + std::to_string(c.slot) + " instead"));
  }
  EXPECT_EQ(Prefs::GetString(Slot(24, "Title")), "a");
  EXPECT_EQ(Prefs::GetString(Slot(24, "Path")), "/m/a.mp3");
  for (int n = 31; n <= 46; ++n) EXPECT_EQ(sg::FileCustomSong(1, "c", "c", nullptr), n);
  h.ClearLog();
  EXPECT_EQ(sg::FileCustomSong(1, "d", "d", nullptr), -1) << "every slot holds a song";
  EXPECT_TRUE(h.LoggedContaining("All custom slots hold songs; d is not filed"));
  EXPECT_EQ(Prefs::GetString(Slot(47, "Title")), "z");
  EXPECT_FALSE(Prefs::HasKey(Slot(31, "Path"))) << "filed without a path";
}

TEST(SongPickerFiling, LineBreaksInTitlesBecomeSpaces) {
  test::Harness h(false);
  const std::string path = "/m/line\nbreak.mp3";  // a path is the file's own: kept as it is
  EXPECT_EQ(sg::FileCustomSong(1, "Rainy\nDay.mp3", "Rainy\r\nDay", &path), 24);
  EXPECT_EQ(Prefs::GetString(Slot(24, "Name")), "Rainy Day.mp3");
  EXPECT_EQ(Prefs::GetString(Slot(24, "Title")), "Rainy Day");
  EXPECT_EQ(Prefs::GetString(Slot(24, "Path")), "/m/line\nbreak.mp3");
}

// [SECTION] SongPickerScene

class SongPickerScene : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    music = h.home() + "/Music";
    std::filesystem::create_directories(music);
    setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    // Answers name files of the music folder, as the picker's do.
    for (const char* f : {"a.mp3", "early.mp3", "late.mp3"}) std::ofstream(music + "/" + f) << "x";
  }
  void TearDown() override {
    unsetenv("XDG_MUSIC_DIR");
    test::AppTest::TearDown();
  }
  void Answer(const std::string& text) {
    h.Find("SongPicker")->SendMessage("SongPickerDidFinishWithResult", eng::MessageArg::Of(text));
  }
  std::string music;
};

TEST_F(SongPickerScene, AnAnswerIsFiledAndTheListOpens) {
  h.Load("SongPicker");
  h.Frames(1);
  EXPECT_TRUE(h.Logged("CustomSongTotal = 1"));
  Answer(music + "/a.mp3|a.mp3");
  EXPECT_TRUE(h.Logged("pathAndTitleFromAndroid = " + music + "/a.mp3|a.mp3"));
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 2);
  EXPECT_EQ(Prefs::GetString("CustomSong24Name"), "a.mp3");
  EXPECT_EQ(Prefs::GetString("CustomSong24Title"), "a");
  EXPECT_EQ(Prefs::GetString("CustomSong24Path"), music + "/a.mp3");
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
}

TEST_F(SongPickerScene, AnAnswerWithoutABarIsIgnoredAndAFullListRefusesTheSong) {
  h.Load("SongPicker");
  h.Frames(1);
  Answer(music + "/a.mp3");
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "SongPicker");
  EXPECT_FALSE(Prefs::HasKey("CustomSongTotal"));
  EXPECT_FALSE(Prefs::HasKey("CustomSong24Title"));

  // A total that names no slot still files into the first free one.
  Prefs::SetInt("CustomSongTotal", 25);
  h.Load("SongPicker");
  h.Frames(1);
  Answer(music + "/early.mp3|early.mp3");
  EXPECT_EQ(Prefs::GetString(Slot(24, "Title")), "early");
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 26);
  h.Frames(1);
  // Every slot holds a song: refused, nothing changed.
  for (int n = 25; n <= 47; ++n) Prefs::SetString(Slot(n, "Title"), "song " + std::to_string(n));
  h.Load("SongPicker");
  h.Frames(1);
  h.ClearLog();
  Answer(music + "/late.mp3|late.mp3");
  EXPECT_TRUE(h.LoggedContaining("All custom slots hold songs; late is not filed"));
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 26);
  EXPECT_EQ(Prefs::GetString(Slot(24, "Title")), "early");
  for (int n = 25; n <= 47; ++n) EXPECT_EQ(Prefs::GetString(Slot(n, "Title")), "song " + std::to_string(n)) << n;
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio") << "the import is over either way";
}

// Every answer passes the pickers' one check: a regular file of the music folder, links
// followed. Whatever fails it files nothing, leaves the total alone and stays on the screen.
TEST_F(SongPickerScene, OnlyARegularFileOfTheMusicFolderIsFiled) {
  namespace fs = std::filesystem;
  const std::string outside = h.home() + "/elsewhere";
  fs::create_directories(outside);
  std::ofstream(outside + "/secret.mp3") << "x";
  fs::create_directories(music + "/Sub");
  std::ofstream(music + "/Sub/in.mp3") << "x";
  ASSERT_EQ(mkfifo((music + "/pipe.mp3").c_str(), 0600), 0);
  fs::create_symlink(outside + "/secret.mp3", music + "/out.mp3");
  fs::create_symlink(music + "/Sub/in.mp3", music + "/in-link.mp3");
  fs::create_symlink("/dev/zero", music + "/zero.mp3");
  struct Case {
    std::string path;
    bool filed;
  };
  const Case cases[] = {
      {music + "/in-link.mp3", true},  // a link to a song of the folder: the path as picked
      {music + "/Sub/in.mp3", true},  {outside + "/secret.mp3", false}, {music + "/../elsewhere/secret.mp3", false},
      {music + "/out.mp3", false},                                   // a link leading out
      {"/dev/zero", false},           {music + "/zero.mp3", false},  // a link to a device
      {music + "/pipe.mp3", false},                                  // a FIFO would hang the decoder
      {music + "/Sub", false},        {music + "/none.mp3", false},     {"Music/a.mp3", false},  // not absolute
      {music + "2/a.mp3", false},  // a sibling folder named like it
  };
  fs::create_directories(music + "2");
  std::ofstream(music + "2/a.mp3") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Prefs::DeleteAll();
    h.Load("SongPicker");
    h.Frames(1);
    h.ClearLog();
    Answer(c.path + "|Title");
    h.Frames(1);
    EXPECT_EQ(Prefs::HasKey("CustomSong24Path"), c.filed);
    EXPECT_EQ(Prefs::HasKey("CustomSongTotal"), c.filed);
    EXPECT_EQ(h.scene().name(), c.filed ? "ManageCustomAudio" : "SongPicker");
    EXPECT_EQ(h.LoggedContaining("Music picker answer ignored: " + c.path), !c.filed);
    if (c.filed) { EXPECT_EQ(Prefs::GetString("CustomSong24Path"), c.path); }
  }
}

TEST_F(SongPickerScene, TheImportControlGoesAtTwentyFour) {
  for (int total : {0, 1, 23, 24, 30}) {
    SCOPED_TRACE(total);
    if (total) Prefs::SetInt("CustomSongTotal", total);
    h.Load("ManageCustomAudio");
    h.Frames(1);
    ASSERT_NE(h.scene().FindAny("ImportAudioButton"), nullptr);
    EXPECT_EQ(h.scene().FindAny("ImportAudioButton")->activeSelf(), total < 24);
    EXPECT_EQ(h.scene().FindAny("FullNote")->activeSelf(), total >= 24);
  }
}

TEST_F(SongPickerScene, TheConfirmationScreenFilesANamedSongWithoutRaisingTheTotal) {
  Prefs::SetInt("CustomSongTotal", 3);
  h.Load("MediaPickerPlaySong");
  h.Frames(1);
  EXPECT_FALSE(Prefs::HasKey("CustomSong26Title")) << "no song named: nothing filed";
  auto* screen = h.scene().FindComponents<sg::MediaPickerPlaySong>().at(0);
  EXPECT_EQ(screen->songTitle, "No song selected");
  EXPECT_TRUE(h.Logged("CustomSongTotal = 3"));

  Prefs::SetString("MediaPickerName", "b.mp3");
  Prefs::SetString("MediaPickerTitle", "Bee");
  h.Load("MediaPickerPlaySong");
  h.Frames(2);
  EXPECT_EQ(Prefs::GetString("CustomSong26Name"), "b.mp3");
  EXPECT_EQ(Prefs::GetString("CustomSong26Title"), "Bee");
  EXPECT_FALSE(Prefs::HasKey("CustomSong26Path"));
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 3);
  bool shown = false;
  for (const auto& d : eng::Gui::LastFrame())
    shown |= d.style == "SongTitleBlue" && d.text == "Bee" && d.rect.x == 512 - 60 && d.rect.y == 260 &&
             d.rect.width == 512 && d.rect.height == 30;
  EXPECT_TRUE(shown);
}

}  // namespace
