// Two copies of the real program on one home: the second one (the first holds the data
// folder's lock) goes through every screen that writes a file and writes nothing, and
// each of those screens says so in its own words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& home) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(home)) {
    const std::string rel = fs::relative(e.path(), home).string();
    if (rel == "run.sgs" || rel.rfind("shots", 0) == 0) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[rel] = e.is_directory() ? "<folder>" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

constexpr const char* kScript = R"(# The playlist: saved under the first copy's name.
scene CreatePlaylistPreset
frames 3
touch down @PresetSong9
frames 2
touch up @PresetSong9
frames 2
touch down @ButtonSavePlaylist
frames 2
touch up @ButtonSavePlaylist
frames 3
type Monday Circle
frames 2
touch down @SavePlaylistGUI
frames 2
touch up @SavePlaylistGUI
frames 3
dump scene
dump texts
screenshot {shots}/save.png
# A recording.
scene RecordSongForSwitchPlay
frames 3
type Tone Song
frames 2
touch down @ButtonSaveName
frames 2
touch up @ButtonSaveName
frames 2
touch down @ButtonRecord
frames 1
touch up @ButtonRecord
seconds 1
touch down @ButtonStopRecording
frames 1
touch up @ButtonStopRecording
frames 2
dump texts
screenshot {shots}/recorder.png
# The first copy's recording, deleted here.
pref set int CustomSongSelectedManage 24
scene ManageRecorded2
frames 3
touch down @DeleteRecordingButton
frames 2
touch up @DeleteRecordingButton
frames 3
dump scene
dump texts
screenshot {shots}/delete.png
# The pictures.
scene PellumMediaPicker
frames 3
touch down @SaveToPicturesButton
frames 2
touch up @SaveToPicturesButton
frames 3
dump texts
)";

TEST(SecondCopyRun, WritesNoFileAndEachScreenSaysSo) {
  char tmpl[] = "/tmp/sg-copy-XXXXXX";
  const fs::path home = mkdtemp(tmpl);
  // What the first copy made: a 5-song playlist, a recording in its slot.
  fs::create_directories(home / "data");
  fs::create_directories(home / "ozrik-media");
  fs::create_directories(home / "ozrik-media-an/Songs");
  std::ofstream(home / "ozrik-media/Monday Circle_title.txt") << "A\nB\nC\nD\nE\n";
  std::ofstream(home / "ozrik-media/Monday Circle_name.txt") << "0\n1\n2\n3\n4\n";
  std::ofstream(home / "ozrik-media-an/Songs/Old Song.wav") << "RIFF";
  const std::string shots = std::getenv("SG_SHOTS") ? std::getenv("SG_SHOTS") : (home / "shots").string();
  fs::create_directories(shots);
  std::string script = kScript;
  for (std::size_t at; (at = script.find("{shots}")) != std::string::npos;) script.replace(at, 7, shots);
  std::ofstream(home / "run.sgs") << "pref set string RecordedSong24Title Old Song\n"
                                     "pref set string RecordedSong24Name Old Song.wav\n"
                                     "pref set int RecordedSongTotal 1\n"
                                  << script;
  const int lock = open((home / "data/running.lock").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);  // the first copy
  const auto before = Snapshot(home);
  test::ProgramOutput r = test::RunProgram(SG_PROGRAM, home.string(), (home / "run.sgs").string(), [] {
    setenv("SDL_DISKAUDIOFILEIN", "/dev/zero", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  });
  close(lock);
  ASSERT_EQ(r.rc, 0) << r.All();
  EXPECT_TRUE(r.HasStart("error: Another copy is already running with the folder ")) << r.All();
  // Saving the playlist: the field stays and says why; the first copy's pair is whole.
  EXPECT_TRUE(r.Has("text Message This app is already open in another window, so playlists can't be saved here."))
      << r.All();
  EXPECT_TRUE(r.Has("scene SavePlaylist 51")) << r.All();
  // The recorder begins no take, and never says one is kept.
  EXPECT_TRUE(r.Has("text RecorderMessage Recordings can't be saved here: please record in the other window."))
      << r.All();
  EXPECT_TRUE(r.Has("text Instructions This app is already open in another window.")) << r.All();
  EXPECT_FALSE(r.HasStart("text Instructions \"Tone Song\" is kept")) << r.All();
  // The delete keeps the recording, its file and its slot.
  EXPECT_TRUE(
      r.Has("text DeleteMessage This app is already open in another window, so recordings can't be deleted "
            "here."))
      << r.All();
  EXPECT_TRUE(r.Has("scene ManageRecorded2 32")) << r.All();
  EXPECT_TRUE(r.Has("text StatusText This app is already open in another window, so pictures can't be saved here."))
      << r.All();
  // Nothing under the home changed: no file, no folder, no side file.
  EXPECT_EQ(Snapshot(home), before);
  std::error_code ec;
  if (!std::getenv("SG_SHOTS")) fs::remove_all(home, ec);
}

}  // namespace
