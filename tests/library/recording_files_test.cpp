// A delete removes only a regular file of the recordings folder, and every name the
// recorder makes is one it plays and deletes.
#include "library/RecordingFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

TEST(RecordingFiles, DeleteRemovesOnlyARegularFileOfTheFolder) {
  test::Harness h(false);
  const std::string folder = sg::RecordingsFolder();
  EXPECT_EQ(folder, h.home() + "/ozrik-media-an/Songs/");
  std::string path, error;
  // No folder yet, no file: nothing to do, and no failure.
  EXPECT_EQ(sg::DeleteRecordingFile("None.wav", path, error), sg::DeleteResult::NoFile);
  fs::create_directories(folder);
  std::ofstream(folder + "Song.wav") << "RIFF";
  std::ofstream(h.home() + "/outside.wav") << "RIFF";
  fs::create_directory(folder + "Folder.wav");
  fs::create_symlink(h.home() + "/outside.wav", folder + "Link.wav");
  EXPECT_EQ(sg::DeleteRecordingFile("Song.wav", path, error), sg::DeleteResult::Deleted);
  EXPECT_EQ(path, folder + "Song.wav");
  EXPECT_FALSE(fs::exists(folder + "Song.wav"));
  EXPECT_EQ(sg::DeleteRecordingFile("Folder.wav", path, error), sg::DeleteResult::NotAFile);
  EXPECT_TRUE(fs::is_directory(folder + "Folder.wav"));
  EXPECT_EQ(sg::DeleteRecordingFile("Link.wav", path, error), sg::DeleteResult::NotAFile);
  EXPECT_EQ(sg::DeleteRecordingFile("../../outside.wav", path, error), sg::DeleteResult::Unsafe);
  EXPECT_TRUE(fs::exists(h.home() + "/outside.wav"));
}

// Titles of 190 to 300 bytes, in characters of one to four bytes: the whole file name
// passes the check the player and the delete use, its stem is the title's start cut on
// a character boundary, and the file it names is deleted.
TEST(RecordingFiles, LongTitlesGiveNamesThatPlayAndDelete) {
  test::Harness h(false);
  fs::create_directories(sg::RecordingsFolder());
  for (const char* ch : {"a", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5"}) {
    for (std::size_t bytes = 190; bytes <= 300; ++bytes) {
      std::string title;
      while (title.size() < bytes) title += ch;
      SCOPED_TRACE(std::to_string(std::strlen(ch)) + "-byte characters, " + std::to_string(title.size()) + " bytes");
      const std::string file = sg::RecordingFileName(title);
      ASSERT_TRUE(sg::IsSafeFileName(file)) << file;
      ASSERT_TRUE(sg::IsRecordingFileName(file));
      ASSERT_LE(file.size(), 200u);
      const std::string stem = file.substr(0, file.size() - 4);
      EXPECT_EQ(file.substr(stem.size()), ".wav");
      EXPECT_EQ(title.compare(0, stem.size(), stem), 0) << "the title's own start";
      EXPECT_EQ(stem.size() % std::strlen(ch), 0u) << "never half a character";
      EXPECT_GE(stem.size() + std::strlen(ch), std::min<std::size_t>(title.size(), 197))
          << "cut no shorter than needed";
      std::ofstream(sg::RecordingsFolder() + file) << "RIFF";
      std::string path, error;
      ASSERT_EQ(sg::DeleteRecordingFile(file, path, error), sg::DeleteResult::Deleted);
      EXPECT_FALSE(fs::exists(path));
    }
  }
  // What earlier runs filed for long titles (a 200-byte stem, then ".wav") still plays
  // and deletes; a name with a separator does neither.
  const std::string earlier = std::string(200, 'b') + ".wav";
  EXPECT_TRUE(sg::IsRecordingFileName(earlier));
  std::ofstream(sg::RecordingsFolder() + earlier) << "RIFF";
  std::string path, error;
  EXPECT_EQ(sg::DeleteRecordingFile(earlier, path, error), sg::DeleteResult::Deleted);
  for (const char* unsafe : {"../x.wav", "a/b.wav", ".wav", " x.wav", "x\n.wav"})
    EXPECT_FALSE(sg::IsRecordingFileName(unsafe)) << unsafe;
}

}  // namespace
