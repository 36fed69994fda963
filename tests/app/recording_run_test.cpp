// One recording through the real program, headless, with SDL's disk driver reading a
// known tone as the microphone: the name typed, 2 s recorded and kept, the WAV file's
// length and first samples, the song in the recorded playlist editor and playing on the
// playground, then deleted with its file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> RunRecording(const std::string& home, const std::string& script, const std::string& capture) {
  test::ProgramOutput r = test::RunProgram(SG_PROGRAM, home, script, [&capture] {
    setenv("SDL_DISKAUDIOFILEIN", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  });
  EXPECT_EQ(r.rc, 0) << r.All();
  return r.lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (auto& l : lines)
    if (l == line) return true;
  return false;
}

TEST(RecordingRun, RecordKeepFindPlayAndDeleteASong) {
  char tmpl[] = "/tmp/sg-recording-run-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string home = dir + "/home";
  fs::create_directories(home);
  // 2 s of a 440 Hz tone at half scale, then the driver gives silence.
  std::vector<float> tone(88200);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * i / 44100.0));
  std::ofstream(dir + "/tone.raw", std::ios::binary)
      .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size() * sizeof(float)));

  // The file is looked at before it is deleted: the script stops there the first time.
  std::ifstream full(SG_RECORDING_SCRIPT);
  std::string script((std::istreambuf_iterator<char>(full)), {});
  const std::string kept = script.substr(0, script.find("scene CreatePlaylistRecorded"));
  std::ofstream(dir + "/keep.sgs") << kept;
  auto lines = RunRecording(home, dir + "/keep.sgs", dir + "/tone.raw");
  EXPECT_TRUE(Has(lines, "pref RecordedSong24Title string Tone Song"));
  EXPECT_TRUE(Has(lines, "pref RecordedSong24Name string Tone Song.wav"));
  EXPECT_TRUE(Has(lines, "pref RecordedSongTotal int 1"));
  const std::string wav = home + "/ozrik-media-an/Songs/Tone Song.wav";
  ASSERT_TRUE(fs::exists(wav));
  // Recording starts in the frame of the lift over Record and ends in the frame of the
  // lift over Stop: 121 frames of 735 samples.
  const std::size_t frames = 121 * 735;
  EXPECT_EQ(fs::file_size(wav), 44 + 2 * frames);
  std::ifstream in(wav, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  for (std::size_t i = 0; i < 50; ++i) {
    const auto s = static_cast<std::int16_t>(b[44 + 2 * i] | (b[45 + 2 * i] << 8));
    EXPECT_EQ(s, static_cast<std::int16_t>(std::trunc(tone[i] * 32767.0f))) << "sample " << i;
  }

  fs::remove_all(home);
  fs::create_directories(home);
  lines = RunRecording(home, SG_RECORDING_SCRIPT, dir + "/tone.raw");
  EXPECT_TRUE(Has(lines, "gui label 50,150,240,28 SongLabel Tone Song"));
  EXPECT_TRUE(Has(lines, "gui label 676,232,146,28 PlaylistLabel Tone Song"));
  EXPECT_TRUE(Has(lines, "audio GameManager clip=Tone Song.wav playing=True loop=False"));
  EXPECT_TRUE(Has(lines, "scene ManageRecorded2 32"));
  EXPECT_TRUE(Has(lines, "pref RecordedSongTotal int 0"));
  EXPECT_TRUE(Has(lines, "scene _ManageRecorded 16"));
  EXPECT_FALSE(fs::exists(wav));
  for (auto& l : lines) EXPECT_EQ(l.rfind("error:", 0), std::string::npos) << l;
  fs::remove_all(dir);
}

}  // namespace
