// The music picker of the desktop: which folder it opens, what it lists and with which
// titles, and a touch on a song that answers the import scene, on the test-time songs.
#include "library/device/MediaStoreMusicPicker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include "TestSongs.h"
#include "core/GetDocumentPath.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "library/device/FolderList.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] MusicFolder
// [SECTION] TestSongsFolder

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using eng::Prefs;

// Sets an environment variable for the test's length.
struct Env {
  std::string name;
  std::string old;
  // Tells a variable that was missing from one that was set to nothing: the destructor sets the
  // second back to an empty string, but must unset the first.
  bool had;
  // An empty value unsets the variable, so a test cannot use this to set one to an empty string.
  Env(std::string n, const std::string& v) : name(std::move(n)) {
    const char* o = std::getenv(name.c_str());
    had = o != nullptr;
    // The text is copied before the variable changes, because a later setenv or unsetenv may
    // invalidate the pointer getenv returned.
    if (had) old = o;
    if (v.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), v.c_str(), 1);
  }
  ~Env() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// [SECTION] MusicFolder

TEST(MusicFolder, TheXdgFolderThenMusicThenTheNamedOneButNeverTheProgramsOwn) {
  test::Harness h(false);
  const std::string home = h.home() + "/user";
  fs::create_directories(home + "/.config");
  fs::create_directories(home + "/Music");
  fs::create_directories(home + "/Songs Of Mine");
  fs::create_directories(h.home() + "/elsewhere");
  // With XDG_CONFIG_HOME unset, the XDG default applies, $HOME/.config, which is where userDirs
  // writes its file.
  Env homeVar("HOME", home), config("XDG_CONFIG_HOME", "");
  // Each call truncates the file, so a case sees its own line and none from the case before. The
  // stream is a temporary, closed at the end of the statement, so the text is on disk before
  // MusicFolder is asked.
  auto userDirs = [&](const std::string& line) {
    std::ofstream(home + "/.config/user-dirs.dirs") << "# made by hand\n" << line << "\n";
  };
  struct Case {
    const char* what;
    std::string env;       // XDG_MUSIC_DIR
    std::string userDirs;  // the line in user-dirs.dirs
    // False removes ~/Music for good, as nothing in the loop makes it again.
    bool musicThere;
    std::string expected;
  };
  // The order matters: the cases that need ~/Music come before the first one that removes it. The
  // missing folder "/none" appears twice: it loses to "Songs Of Mine", which exists, but is the
  // answer when neither a user-dirs line nor ~/Music offers a folder. The relative path is refused
  // although a folder of that name stands in the home.
  const Case cases[] = {
      {"the variable", h.home() + "/elsewhere", "XDG_MUSIC_DIR=\"$HOME/Songs Of Mine\"", true, h.home() + "/elsewhere"},
      {"the variable names no folder", h.home() + "/none", "XDG_MUSIC_DIR=\"$HOME/Songs Of Mine\"", true,
       home + "/Songs Of Mine"},
      {"user-dirs names the home", "", "XDG_MUSIC_DIR=\"$HOME/\"", true, home + "/Music"},
      {"user-dirs names a relative path", "", "XDG_MUSIC_DIR=\"Songs Of Mine\"", true, home + "/Music"},
      // None there: the XDG folder named, else ~/Music, to be made; never the documents folder.
      {"no music folder", "", "", false, home + "/Music"},
      {"a named folder not made yet", h.home() + "/none", "", false, h.home() + "/none"},
      {"the variable names the documents folder", sg::GetDocumentPath::GetiPhoneDocumentsPath(), "", false,
       home + "/Music"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one pass of the loop, so the variable is back at its old value before the next
    // case sets its own.
    Env music("XDG_MUSIC_DIR", c.env);
    userDirs(c.userDirs);
    if (!c.musicThere) fs::remove_all(home + "/Music");
    EXPECT_EQ(sg::MusicFolder(), c.expected);
  }
}

// [SECTION] TestSongsFolder

class TestSongsFolder : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    dir = h.home() + "/Music";
    std::string why;
    ASSERT_TRUE(testsongs::WriteTestSongs(dir, why)) << why;
    // Held by pointer because the folder's path is known only after the base SetUp. It must be set
    // before a test loads SongPicker, which lists this folder.
    music = std::make_unique<Env>("XDG_MUSIC_DIR", dir);
  }
  void TearDown() override {
    // The variable is restored first, while the harness whose home it points into is still up.
    music.reset();
    test::AppTest::TearDown();
  }
  // Finger 0 taps the middle of picker row i (rows are 76 pixels, the first at 170).
  void TapRow(int i) {
    // Rows are counted from the top of a 768 pixel high screen, touches from the bottom. Row 4 has
    // its middle at 170 + 304 + 38 = 512 from the top, so the touch is at y = 256.
    const eng::Vec2 at{500, 768 - (170 + 76.0f * static_cast<float>(i) + 38)};
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, at);
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, at);
    h.Frames(1);
  }
  // Reads what the last frame drew, in drawing order, so a test runs a frame after a tap that
  // changes the list. Notes have the style "PickerNote" and are left out.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& d : eng::Gui::LastFrame())
      if (d.style == "PickerSong" || d.style == "PickerFolder" || d.style == "PickerUp" || d.style == "PickerChosen")
        out.push_back(d.text);
    return out;
  }
  std::string dir;
  std::unique_ptr<Env> music;
};

TEST_F(TestSongsFolder, OnlyTheSongsTheAppPlaysAreListedFoldersFirst) {
  std::vector<std::string> names;
  for (const sg::FolderEntry& e : sg::ListFolder(dir, sg::kSongFileExtensions))
    names.push_back(e.name + (e.folder ? "/" : ""));
  // Names sort without regard to case: "broken.mp3" comes before "Live.MP3", which byte order
  // would turn round. The broken file is listed because the extension alone decides.
  EXPECT_EQ(names, (std::vector<std::string>{"More Songs/", "broken.mp3", "Live.MP3", "plain tone.wav", "track01.ogg",
                                             "Zoë's #1 100% mix.flac"}));
  EXPECT_TRUE(sg::HasExtension("a.OPUS", sg::kSongFileExtensions));
  for (const char* common : {"a.m4a", "a.AAC", "a.aiff", "a.wma"})
    EXPECT_TRUE(sg::HasExtension(common, sg::kSongFileExtensions)) << common;
  EXPECT_FALSE(sg::HasExtension("a.mp4", sg::kSongFileExtensions)) << "videos are the video picker's";
  // An extension needs a name before its dot, and a bare "ogg" has no dot at all.
  EXPECT_FALSE(sg::HasExtension(".ogg", sg::kSongFileExtensions));
  EXPECT_FALSE(sg::HasExtension("ogg", sg::kSongFileExtensions));
  EXPECT_TRUE(sg::ListFolder(dir + "/none", sg::kSongFileExtensions).empty());
}

TEST_F(TestSongsFolder, TitlesComeFromTheTagsElseTheFileName) {
  struct Case {
    const char* file;
    const char* title;
  };
  // A line break inside a tag is kept at this level; the picker's row and the saved title have a
  // blank in its place. A file without a title gets its whole name, extension included.
  const Case cases[] = {
      {"track01.ogg", "Sunny Morning"},
      {"More Songs/rainy.mp3", "Rainy\nDay"},
      {"More Songs/quiet.opus", "Quiet Time"},
      {"Live.MP3", "Live.MP3"},
      {"plain tone.wav", "plain tone.wav"},
      {"Zoë's #1 100% mix.flac", "Zoë's #1 100% mix.flac"},
      {"broken.mp3", "broken.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(sg::SongTitleOfFile(dir + "/" + c.file), c.title) << c.file;
  // A title tag of blanks is no title.
  fs::copy_file(dir + "/track01.ogg", dir + "/blank.ogg");
  // False skips reading the audio properties, as only the tag is needed.
  TagLib::FileRef f((dir + "/blank.ogg").c_str(), false);
  ASSERT_TRUE(!f.isNull() && f.tag());
  f.tag()->setTitle(" \t ");
  ASSERT_TRUE(f.save());
  EXPECT_EQ(sg::SongTitleOfFile(dir + "/blank.ogg"), "blank.ogg");
}

TEST_F(TestSongsFolder, ATouchOnASongImportsItWithItsTagTitle) {
  h.Load("SongPicker");
  h.Frames(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"More Songs", "broken.mp3", "Live.MP3", "plain tone.wav",
                                               "Sunny Morning", "Zoë's #1 100% mix.flac"}));
  // Row 4 is "Sunny Morning", counted from 0 with the folder as row 0.
  TapRow(4);
  EXPECT_TRUE(h.Logged("pathAndTitleFromAndroid = " + dir + "/track01.ogg|Sunny Morning"));
  EXPECT_EQ(Prefs::GetString("CustomSong24Title"), "Sunny Morning");
  EXPECT_EQ(Prefs::GetString("CustomSong24Path"), dir + "/track01.ogg");
  EXPECT_EQ(Prefs::GetInt("CustomSongTotal"), 2);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
}

TEST_F(TestSongsFolder, SubfoldersOpenAndCloseAndTheirSongsImportOnOneLine) {
  h.Load("SongPicker");
  h.Frames(2);
  TapRow(0);
  h.Frames(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Back to Music", "Quiet Time", "Rainy Day", "Whistle Tune"}));
  EXPECT_EQ(h.scene().name(), "SongPicker");
  // Inside a subfolder row 0 is the way back, so the same tap that opened the folder now leaves
  // it.
  TapRow(0);
  h.Frames(1);
  EXPECT_EQ(Shown().front(), "More Songs") << "back in the music folder, and no way above it";
  TapRow(0);
  // Row 0 is "Back to Music" and row 1 "Quiet Time", so this picks "Rainy Day".
  TapRow(2);
  EXPECT_EQ(Prefs::GetString("CustomSong24Title"), "Rainy Day");
  EXPECT_EQ(Prefs::GetString("CustomSong24Name"), "Rainy Day");
  EXPECT_EQ(Prefs::GetString("CustomSong24Path"), dir + "/More Songs/rainy.mp3");
}

TEST_F(TestSongsFolder, AFingerThatMovesScrollsInsteadOfPicking) {
  h.Load("SongPicker");
  h.Frames(2);
  // Row 3 is a song, so a still touch here would import it; the absence of an import below is due
  // to the movement alone.
  const eng::Vec2 at{500, 768 - (170 + 76.0f * 3 + 38)};
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, at);
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Moved, {at.x, at.y + 40});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {at.x, at.y + 40});
  h.Frames(3);
  EXPECT_FALSE(Prefs::HasKey("CustomSongTotal"));
  EXPECT_EQ(h.scene().name(), "SongPicker");
}

TEST_F(TestSongsFolder, AnEmptyFolderSaysSoAndAPathWithABarIsLeftOut) {
  fs::create_directories(dir + "/Empty");
  // The extension is a song's, so only the bar keeps it out. The answer joins path and title with
  // "|", and a bar in the path would make the split come too early.
  std::ofstream(dir + "/Empty/odd|name.ogg") << "x";
  h.Load("SongPicker");
  h.Frames(2);
  h.ClearLog();
  TapRow(0);  // "Empty" comes before "More Songs"
  h.Frames(1);
  EXPECT_TRUE(h.LoggedContaining("its path holds a '|'"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Back to Music"}));
  bool note = false;
  for (const auto& d : eng::Gui::LastFrame()) note |= d.style == "PickerNote";
  EXPECT_FALSE(note) << "the way back is a row";
}

TEST_F(TestSongsFolder, NamesWithSpacesHashPercentAndAccentsPlayAndABrokenFileSaysSo) {
  struct Case {
    const char* file;
    bool plays;
  };
  for (const Case& c :
       {Case{"Zoë's #1 100% mix.flac", true}, Case{"More Songs/quiet.opus", true}, Case{"More Songs/rainy.mp3", true},
        Case{"More Songs/whistle.m4a", true}, Case{"broken.mp3", false}}) {
    SCOPED_TRACE(c.file);
    // Clears what the previous case left, so each song is the only one stored.
    Prefs::DeleteAll();
    h.ClearLog();
    Prefs::SetString("CustomSong24Title", "Mine");
    Prefs::SetString("CustomSong24Name", "Mine");
    Prefs::SetString("CustomSong24Path", dir + "/" + c.file);
    // Names the slot whose CustomSong24 keys the screen plays, so it is set before the scene
    // loads.
    Prefs::SetInt("CustomSongSelectedManage", 24);
    h.Load("ManageCustomAudio2");
    h.Frames(1);
    eng::GameObject* play = h.scene().Find("ButtonPlayCustomSongManage");
    eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(play->GetComponent<eng::BoxCollider>()->worldCenter());
    // WorldToScreenPoint already counts from the bottom, so unlike TapRow there is no flip from
    // 768.
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
    h.Frames(4);
    EXPECT_TRUE(h.Logged("nameToPlayWithPath = file://" + dir + "/" + c.file)) << "the path as it is, not decoded";
    EXPECT_EQ(h.Logged("Should be playing "), c.plays);
    EXPECT_EQ(h.Logged("No Audio Error"), !c.plays);
    EXPECT_EQ(h.LoggedContaining("could not be decoded"), !c.plays);
    auto* src = h.scene().Find("GameManager")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(src->isPlaying(), c.plays);
  }
}

// The screen's way back lies below the picker's window: a touch there leaves the
// screen and picks no row, however long the list.
TEST_F(TestSongsFolder, ATouchOnTheWayBackBelowTheListPicksNoRow) {
  // Starting at 10 keeps every number at two digits.
  for (int i = 0; i < 12; ++i) test::WriteTone(dir + "/extra" + std::to_string(10 + i) + ".wav", 0.1);
  h.Load("SongPicker");
  h.Frames(2);
  // Row 7 already spans 702 to 778 from the top, past the 768 pixel screen, so with more than ten
  // rows the list runs on beneath the button.
  ASSERT_GT(sg::OpenPicker()->rows().size(), 10u) << "rows reach below the window";
  eng::GameObject* cancel = h.scene().Find("ButtonManageCustomAudioHome");
  const eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(cancel->GetComponent<eng::BoxCollider>()->worldCenter());
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
  h.Frames(80);
  // A picked song also ends in ManageCustomAudio, so the scene's name alone would not show the
  // difference; the log and the missing total do.
  EXPECT_FALSE(h.LoggedContaining("Music picker picked"));
  EXPECT_FALSE(Prefs::HasKey("CustomSongTotal"));
  EXPECT_EQ(h.scene().name(), "ManageCustomAudio");
}

}  // namespace
