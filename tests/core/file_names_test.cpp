// A typed title becomes one file name in the recordings folder, whatever it holds.
#include "core/FileNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(RecordingFiles, HostileTitlesStayOneFileInTheFolder) {
  struct Case {
    const char* title;
    const char* file;
  };
  const Case cases[] = {
      {"My Song", "My Song.wav"}, {"../x", "-x.wav"},           {"a/b", "a-b.wav"},
      {"..", "Cutomsong1.wav"},   {"", "Cutomsong1.wav"},       {"con\n", "con.wav"},
      {"a\\b", "a-b.wav"},        {".hidden", "hidden.wav"},    {"  spaced  ", "spaced.wav"},
      {"nul\0x", "nulx.wav"},     {"song.wav", "song.wav.wav"}, {"Émile's Song", "Émile's Song.wav"},
  };
  for (const Case& c : cases) {
    const std::string title =
        std::string(c.title, c.title + (std::string_view(c.title) == "nul" ? 5 : std::strlen(c.title)));
    SCOPED_TRACE(title);
    const std::string file = sg::RecordingFileName(title);
    EXPECT_EQ(file, c.file);
    EXPECT_TRUE(sg::IsSafeFileName(file));
    EXPECT_EQ(fs::path(file).filename().string(), file);
  }
  // A long title is cut on a character boundary and stays a file name.
  std::string longTitle;
  for (int i = 0; i < 150; ++i) longTitle += "é";
  const std::string cut = sg::SafeFileName(longTitle);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.size() % 2, 0u);
  for (const char* unsafe : {"", "../x.wav", "a/b.wav", "..", ".", " x.wav", "x\n.wav"})
    EXPECT_FALSE(sg::IsSafeFileName(unsafe)) << unsafe;
}

}  // namespace
