// The start of a run that owns its home: saves a stop cut short are finished or undone,
// side files older than the run go from the app's folders, and nothing else is touched;
// a second copy touches nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/platform.h"
#include "scenes/Scenes.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Lists files by path relative to home, so whole trees can be compared. Folders are left out, so
// an emptied one makes no difference, and so are paths with /data/ in them. The set sorts the
// names, as the iterator's order is unspecified.
std::set<std::string> Files(const fs::path& home) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(home))
    if (!e.is_directory() && e.path().string().find("/data/") == std::string::npos)
      out.insert(fs::relative(e.path(), home).string());
  return out;
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened reads as an empty string, so a missing one fails the comparison
  // instead of throwing.
  return {std::istreambuf_iterator<char>(in), {}};
}

void Lay(const fs::path& home) {
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const auto put = [&](const std::string& rel, const std::string& bytes, bool old = true) {
    fs::create_directories((home / rel).parent_path());
    // The temporary stream closes at the end of this statement; a later flush would overwrite the
    // back-dated time set next.
    std::ofstream(home / rel, std::ios::binary) << bytes;
    if (old) fs::last_write_time(home / rel, past);
  };
  // A save stopped between its renames (marked), one stopped before its marker.
  put("ozrik-media/Mon_title.txt", "New A\n");
  put("ozrik-media/Mon_name.txt", "1\n");
  // The title is already renamed and the name is not: finishing has to move 2 over 1 and drop the
  // .old file and the marker.
  put("ozrik-media/Mon_name.txt.part", "2\n");
  put("ozrik-media/Mon_title.txt.old", "Old A\n");
  put("ozrik-media/Mon.saving", "");
  put("ozrik-media/Tue_title.txt", "Old B\n");
  put("ozrik-media/Tue_name.txt", "5\n");
  put("ozrik-media/Tue_title.txt.part", "New B\n");
  put("Playlist1.txt.part", "half");
  put(".part-a1b2c3", "half");
  put("ozrik-media-an/Songs/Take.wav.part", "RIFF half");
  put("ozrik-media-an/Songs/Take.wav", "RIFF whole");
  put("ozrik-media-an/Photos/.part-Zz9Yy8", "PNG half");
  put("ozrik-media-an/Photos/My+Dog.png", "PNG whole");
  put("OzrikVideoThumbs/.part-Qq1Ww2", "PNG half");
  put("ozrik-media-an/Songs/Now.wav.part", "RIFF of this run", false);
}

TEST(TidyAppFolders, FinishesCutSavesAndRemovesOldSideFilesOnly) {
  test::Harness h(false);
  const fs::path home = h.home();
  // One minute back lies between the two ages Lay gives: files two hours old come before it,
  // Now.wav.part after it.
  const auto runStart = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  Lay(home);
  sg::TidyAppFolders(runStart);
  EXPECT_EQ(Files(home),
            (std::set<std::string>{"ozrik-media/Mon_title.txt", "ozrik-media/Mon_name.txt", "ozrik-media/Tue_title.txt",
                                   "ozrik-media/Tue_name.txt", "ozrik-media-an/Songs/Take.wav",
                                   "ozrik-media-an/Photos/My+Dog.png", "ozrik-media-an/Songs/Now.wav.part"}));
  EXPECT_EQ(Bytes(home / "ozrik-media/Mon_name.txt"), "2\n") << "the marked save is finished";
  EXPECT_EQ(Bytes(home / "ozrik-media/Tue_title.txt"), "Old B\n") << "the unmarked one is undone";
  EXPECT_TRUE(h.Logged("The playlist save of " + (home / "ozrik-media/Mon_title.txt").string() +
                       " that a stop cut short is finished"));
}

TEST(TidyAppFolders, ASecondCopyTouchesNothing) {
  test::Harness h(false);
  const fs::path home = h.home();
  Lay(home);
  const auto before = Files(home);
  eng::Platform::SetOwnsDataFolderForTests(false);
  // With the start set to now, even Now.wav.part is no newer than the run, so only the ownership
  // flag keeps the side files in place.
  sg::TidyAppFolders(fs::file_time_type::clock::now());
  // The setter is static, not tied to this harness, so the flag goes back for later tests in the
  // process.
  eng::Platform::SetOwnsDataFolderForTests(true);
  EXPECT_EQ(Files(home), before);
}

}  // namespace
