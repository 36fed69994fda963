// A fresh home with no music folder: the import scene's picker opens on the XDG music
// folder's path, made now, says in words where songs go, and never lists the program's
// own folders as music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

TEST(PickerOnAFreshHome, OpensOnTheMusicFolderItMakesAndSaysWhereSongsGo) {
  char tmpl[] = "/tmp/sg-fresh-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string home = tmpl;
  const std::string script = home + "/run.sgs";
  std::ofstream(script) << "scene StartUp\nframes 3\nscene SongPicker\nframes 3\ndump gui\n";
  const test::ProgramOutput out = test::RunProgram(SG_PROGRAM, home, script, [&] {
    setenv("HOME", home.c_str(), 1);
    for (const char* v : {"XDG_MUSIC_DIR", "XDG_CONFIG_HOME"}) unsetenv(v);
  });
  ASSERT_EQ(out.rc, 0) << out.All();
  EXPECT_TRUE(fs::is_directory(home + "/Music"));
  EXPECT_TRUE(fs::is_directory(home + "/ozrik-media")) << "the program's own folders are there";
  bool note = false;
  for (const std::string& l : out.lines) {
    note |= l.find(" PickerNote No songs here yet. Put songs into " + home + "/Music, then come back.") !=
            std::string::npos;
    EXPECT_EQ(l.find("PickerFolder"), std::string::npos) << l;
    EXPECT_EQ(l.find("PickerSong"), std::string::npos) << l;
  }
  EXPECT_TRUE(note) << out.All();
  fs::remove_all(home);
}

}  // namespace
