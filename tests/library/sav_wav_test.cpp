// The recorded-song file: the header's fields, the samples truncated toward zero and
// held to full scale, read back by libsndfile; a write that fails leaves what was there.
#include "library/SavWav.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Saves short clips of known samples with SavWav and checks the resulting files byte by byte, then
// once more through libsndfile. Clip makes the take, Save writes it, Bytes reads the whole file
// back, and U16, U32 and S16 pick fields out at fixed offsets: a 44-byte header, then 16-bit
// samples. The readers do no bounds check, so a test asserts the file size before it uses them.
std::vector<unsigned char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Lowest byte first, as WAV stores numbers. The top byte is cast before the shift because a value
// of 128 or more shifted by 24 does not fit a signed int.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Reads the same 16 bits as a signed number: 0x8001 gives -32767.
std::int16_t S16(const std::vector<unsigned char>& b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }

// Samples are interleaved and the clip's length counts frames, so 6 samples in 2 channels make 3
// frames. The sample count has to be a multiple of the channels, or the division drops the rest.
std::shared_ptr<eng::AudioClip> Clip(std::vector<float> samples, int channels, int frequency) {
  auto c = eng::AudioClip::Create("take", static_cast<int>(samples.size()) / channels, channels, frequency);
  c->SetData(samples, 0);
  return c;
}

TEST(SavWav, AKnownTakeGivesTheHeaderAndTheSamplesOfTheTable) {
  test::Harness h(false);
  const std::string path = h.home() + "/Songs/My Song.wav";
  // 2.0 is past full scale; 0.99999994f x 32767 is 32766.998, which is cut, not rounded.
  auto clip = Clip({1.0f, -1.0f, 0.5f, 2.0f, 0.99999994f, -0.5f, 0.0f, -3.0f}, 1, 44100);
  ASSERT_TRUE(sg::SavWav::Save(path, *clip));
  EXPECT_TRUE(h.Logged("filepath = " + path));
  auto b = Bytes(path);
  const std::uint32_t frames = 8;
  ASSERT_EQ(b.size(), 44u + 2 * frames);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // Counts everything after the first 8 bytes: 8 mono frames take 16 bytes, the file is 60 long,
  // and the field holds 52.
  EXPECT_EQ(U32(b, 4), 36 + 2 * frames);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1);
  EXPECT_EQ(U16(b, 22), 1);
  EXPECT_EQ(U32(b, 24), 44100u);
  // Bytes per second: 44100 frames x 1 channel x 2 bytes.
  EXPECT_EQ(U32(b, 28), 88200u);
  EXPECT_EQ(U16(b, 32), 2);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(U32(b, 40), 2 * frames);
  // 0.5 x 32767 is 16383.5, cut to 16383; -0.5 gives -16383, where rounding down would give
  // -16384. -3.0 is held to -32767, so -32768 is not reached.
  const std::int16_t want[] = {32767, -32767, 16383, 32767, 32766, -16383, 0, -32767};
  for (std::size_t i = 0; i < frames; ++i) EXPECT_EQ(S16(b, 44 + 2 * i), want[i]) << "sample " << i;
  // The temporary file beside the target must be gone after a successful save.
  EXPECT_FALSE(fs::exists(path + ".part"));

  // Zeroed because libsndfile expects the format field to be 0 when it opens a WAV for reading.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.frames, 8);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  short back[8];
  EXPECT_EQ(sf_read_short(f, back, 8), 8);
  EXPECT_EQ(back[2], 16383);
  sf_close(f);
}

TEST(SavWav, TwoChannelsAndTheNamesItIsGiven) {
  test::Harness h(false);
  struct Case {
    const char* given;
    const char* written;
  };
  // A name without the ending gets ".wav"; one that has it, in either case, is kept as given, even
  // when doubled.
  const Case cases[] = {{"stereo", "stereo.wav"}, {"Loud.WAV", "Loud.WAV"}, {"song.wav.wav", "song.wav.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    auto clip = Clip({0.5f, -0.5f, 0.25f, -0.25f, 0, 0}, 2, 22050);
    ASSERT_TRUE(sg::SavWav::Save(h.home() + "/" + c.given, *clip));
    auto b = Bytes(h.home() + "/" + c.written);
    ASSERT_EQ(b.size(), 44u + 12);
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), 22050u);
    EXPECT_EQ(U32(b, 28), 4u * 22050);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U32(b, 40), 3u * 4);
    // Offset 46 is the second sample of the first frame, so this shows that the channels stay
    // interleaved.
    EXPECT_EQ(S16(b, 46), -16383);
  }
}

TEST(SavWav, AFailedWriteSaysSoAndLeavesTheOldFile) {
  test::Harness h(false);
  const std::string dir = h.home() + "/Songs";
  auto clip = Clip({0.5f, 0.5f}, 1, 44100);
  ASSERT_TRUE(sg::SavWav::Save(dir + "/Keep.wav", *clip));
  const auto before = Bytes(dir + "/Keep.wav");
  // A folder where the file's folder should be; a folder where the temporary file goes.
  std::ofstream(h.home() + "/NotAFolder") << "x";
  EXPECT_FALSE(sg::SavWav::Save(h.home() + "/NotAFolder/x.wav", *clip));
  EXPECT_TRUE(h.LoggedContaining("error: The recording " + h.home() + "/NotAFolder/x.wav was not written"));
  fs::create_directory(dir + "/Keep.wav.part");
  // Keeps the blocking folder from being empty, so a plain remove cannot clear it out of the way.
  fs::create_directory(dir + "/Keep.wav.part/inside");
  // Differs from the first clip in length and value, so any overwrite would show in the
  // comparison.
  auto other = Clip({-0.5f}, 1, 44100);
  EXPECT_FALSE(sg::SavWav::Save(dir + "/Keep.wav", *other));
  EXPECT_EQ(Bytes(dir + "/Keep.wav"), before);
}

}  // namespace
