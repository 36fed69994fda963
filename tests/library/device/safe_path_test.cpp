// Names from outside joined to their folder: a name that would leave it is refused, and a
// ":" is an ordinary character of a file name. The pickers' one check of a picked file,
// and the folder lists that must agree with it: a regular file inside the folder it came
// from, links followed.
#include "library/device/SafePath.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "library/device/FolderList.h"
#include "support/harness.h"

// Index:
// [SECTION] SafePath
// [SECTION] PickableFiles
// [SECTION] PathInside

namespace {

namespace fs = std::filesystem;

// [SECTION] SafePath

TEST(SafePath, ANameLeavesItsFolderOnlyByASeparatorInFrontOrAParentStep) {
  const fs::path folder = fs::path(::testing::TempDir()) / "safe-path-folder";
  fs::create_directories(folder);
  const std::string f = folder.string();
  struct Case {
    const char* name;
    std::optional<std::string> path;  // below the folder; none: refused
  };
  const Case cases[] = {
      {"a:b", "a:b"},
      {"C:x.png", "C:x.png"},
      {"C:\\x.png", "C:/x.png"},  // a backslash is a separator: "C:" is a folder name
      {"sub/fine.png", "sub/fine.png"},
      {"a/./b", "a/./b"},
      {"/etc/passwd", std::nullopt},
      {"\\evil", std::nullopt},
      {"../evil", std::nullopt},
      {"..\\evil", std::nullopt},
      {"a/../../evil", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> got = sg::PathInside(f, c.name);
    ASSERT_EQ(got.has_value(), c.path.has_value());
    if (got) { EXPECT_EQ(*got, f + "/" + *c.path); }
  }
}

// [SECTION] PickableFiles

constexpr std::string_view kSongs[] = {"mp3", "ogg"};

// A music folder with what a user's may hold: songs, a subfolder, links in and out, a
// link to "..", a FIFO, a device link, and a sibling folder named like it.
class PickableFiles : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    music = h.home() + "/Music";
    outside = h.home() + "/elsewhere";
    fs::create_directories(music + "/Sub");
    fs::create_directories(outside + "/Folder");
    fs::create_directories(h.home() + "/Music2");
    for (const std::string& f : {music + "/song.ogg", music + "/Sub/in.mp3", music + "/a\\..\\..\\b.mp3",
                                 outside + "/secret.mp3", h.home() + "/Music2/sibling.mp3"})
      std::ofstream(f) << "x";
    fs::create_symlink(music + "/Sub/in.mp3", music + "/in-link.mp3");
    fs::create_symlink(outside + "/secret.mp3", music + "/out-link.mp3");
    fs::create_symlink("Sub", music + "/sub-link");
    fs::create_symlink("..", music + "/up");
    fs::create_symlink(".", music + "/self");
    fs::create_symlink(outside + "/Folder", music + "/folder-out");
    fs::create_symlink("/dev/zero", music + "/zero.mp3");
    fs::create_symlink(music + "/gone.mp3", music + "/dangling.mp3");
    ASSERT_EQ(mkfifo((music + "/pipe.ogg").c_str(), 0600), 0);
  }
  std::string music, outside;
};

TEST_F(PickableFiles, OnlyARegularFileInsideTheFolderPasses) {
  struct Case {
    std::string path;
    bool passes;
    const char* why;  // the start of the reason given
  };
  const Case cases[] = {
      {music + "/song.ogg", true, ""},
      {music + "/Sub/in.mp3", true, ""},
      {music + "/in-link.mp3", true, ""},                             // a link to a song of the folder
      {music + "/sub-link/in.mp3", true, ""},                         // through a linked subfolder of its own
      {music + "/a\\..\\..\\b.mp3", true, ""},                        // backslashes are a name's characters here
      {music + "/Sub/..\\..\\secret.mp3", false, "cannot be found"},  // never a way up
      {music + "/out-link.mp3", false, "is not in"},                  // a link leading out
      {music + "/up/elsewhere/secret.mp3", false, "is not in"},
      {music + "/../elsewhere/secret.mp3", false, "is not in"},
      {outside + "/secret.mp3", false, "is not in"},
      {h.home() + "/Music2/sibling.mp3", false, "is not in"},  // "Music2" is not inside "Music"
      {"/dev/zero", false, "is not in"},
      {music + "/zero.mp3", false, "is not in"},
      {music + "/pipe.ogg", false, "is not a regular file"},
      {music + "/Sub", false, "is not a regular file"},
      {music, false, "is not in"},
      {music + "/dangling.mp3", false, "cannot be found"},
      {"Music/song.ogg", false, "is not an absolute path"},
      {"", false, "is not an absolute path"},
      {music + "/song.ogg" + std::string(1, '\0') + "x", false, "holds a NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_EQ(sg::IsPickableFile(music, c.path, &why), c.passes);
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

TEST_F(PickableFiles, AFolderListShowsExactlyWhatAPickWouldTake) {
  std::set<std::string> listed;
  for (const sg::FolderEntry& e : sg::ListFolder(music, kSongs)) listed.insert(e.name + (e.folder ? "/" : ""));
  EXPECT_EQ(listed, (std::set<std::string>{"Sub/", "sub-link/", "song.ogg", "in-link.mp3", "a\\..\\..\\b.mp3"}))
      << "no way up, no loop, no link out, no FIFO, no device";
  // Listing and picking agree on every entry with a song's extension.
  for (const auto& e : fs::directory_iterator(music)) {
    const std::string name = e.path().filename().string();
    if (!sg::HasExtension(name, kSongs)) continue;
    EXPECT_EQ(listed.count(name) == 1, sg::IsPickableFile(music, e.path().string())) << name;
  }
  // In a subfolder the root still rules: its links out stay out.
  fs::create_symlink(outside + "/secret.mp3", music + "/Sub/out2.mp3");
  fs::create_symlink("../..", music + "/Sub/upup");
  std::set<std::string> sub;
  for (const sg::FolderEntry& e : sg::ListFolder(music + "/Sub", kSongs, music)) sub.insert(e.name);
  EXPECT_EQ(sub, (std::set<std::string>{"in.mp3"}));
  EXPECT_TRUE(sg::IsFolderWithin(music, music + "/Sub"));
  for (const std::string& d : {music + "/up", music + "/self", music + "/folder-out", music, music + "/none"})
    EXPECT_FALSE(sg::IsFolderWithin(music, d)) << d;
}

// [SECTION] PathInside

// Names joined to their folder (stored picture names, ZIP entries): a backslash is a
// separator there, and a sibling named like the folder is not the folder.
TEST(PathInside, BackslashesAndSiblingFoldersNeverLeadOut) {
  test::Harness h(false);
  const std::string photos = h.home() + "/Photos";
  fs::create_directories(photos + "/sub");
  fs::create_directories(h.home() + "/Photos2");
  fs::create_directories(h.home() + "/Photos-old");
  struct Case {
    const char* name;
    bool inside;
  };
  for (const Case& c : {Case{"sub\\a.png", true}, Case{"..\\Photos2\\a.png", false}, Case{"sub\\..\\..\\a.png", false},
                        Case{"\\a.png", false}, Case{"a\\b\\c.png", true}}) {
    const auto p = sg::PathInside(photos, c.name);
    EXPECT_EQ(p.has_value(), c.inside) << c.name;
    if (p) { EXPECT_EQ(p->find('\\'), std::string::npos) << "joined with '/': " << *p; }
  }
  for (const char* sibling : {"/Photos2/a.png", "/Photos-old/a.png", "/Photos"}) {
    EXPECT_FALSE(sg::IsInsideFolder(photos, h.home() + sibling)) << sibling;
    EXPECT_FALSE(sg::IsInsideFolder(photos + "/", h.home() + sibling)) << sibling << ", the folder given with its '/'";
  }
  EXPECT_TRUE(sg::IsInsideFolder(photos, photos + "/sub/a.png"));
}

}  // namespace
