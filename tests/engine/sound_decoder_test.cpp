// The sound decoders that read every file from outside: each format the music picker
// lists gives its tone back, and what is no sound file (a device, a FIFO, a damaged or
// mutated file) is refused at once or played, never a crash or a hang.
#include "engine/sound_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <vector>

#include "TestSongs.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "support/harness.h"
#include "support/song_fixtures.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] SoundDecoder

namespace {

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;
using eng::SoundDecoder;
using eng::SoundError;
using eng::SoundTrouble;

struct Heard {
  long frames = 0;
  long firstLoud = -1;            // the first frame past a tenth of the tone's height
  double rms = 0;                 // over the whole file
  double crossingsPerSecond = 0;  // twice the tone's pitch
};

// Every frame the decoder gives, as the tone it should be.
Heard Listen(SoundDecoder& d) {
  Heard h;
  std::vector<short> block(4096 * static_cast<std::size_t>(d.channels()));
  double squares = 0;
  long crossings = 0;
  short last = 0;
  for (long got; (got = d.Read(block.data(), 4096, nullptr)) > 0;) {
    for (long i = 0; i < got; ++i) {
      const short s = block[static_cast<std::size_t>(i * d.channels())];
      if (h.firstLoud < 0 && std::abs(s) > 820) h.firstLoud = h.frames + i;
      squares += static_cast<double>(s) * s;
      if ((s >= 0) != (last >= 0)) ++crossings;
      last = s;
    }
    h.frames += got;
  }
  if (h.frames > 0) {
    h.rms = std::sqrt(squares / static_cast<double>(h.frames));
    h.crossingsPerSecond = static_cast<double>(crossings) * d.rate() / static_cast<double>(h.frames);
  }
  return h;
}

// [SECTION] SoundDecoder

TEST(SoundDecoder, EveryFormatTheMusicPickerListsGivesItsToneBack) {
  test::Harness env(false);
  for (std::string_view ext : sg::kSongFileExtensions) {
    SCOPED_TRACE(std::string(ext));
    const std::string path = env.home() + "/tone." + std::string(ext);
    std::string why;
    ASSERT_TRUE(testsongs::WriteTone(path, 1.0, why, 440)) << why;
    SoundError error;
    auto d = SoundDecoder::Open(path, &error);
    ASSERT_NE(d, nullptr) << error.detail;
    EXPECT_EQ(d->channels(), 1);
    EXPECT_EQ(d->rate(), 48000);
    // A bare AAC stream does not say how long it is; every other file does.
    if (ext == "aac") EXPECT_EQ(d->frames(), 0);
    else EXPECT_NEAR(d->seconds(), 1.0, 0.05);
    const Heard h = Listen(*d);
    EXPECT_NEAR(static_cast<double>(h.frames) / 48000, 1.0, 0.05);
    // A sine of a quarter of full scale: 0.25 / sqrt(2) of 32767.
    EXPECT_NEAR(h.rms, 5792, 600);
    EXPECT_NEAR(h.crossingsPerSecond, 880, 25);
    // From its first millisecond: what an encoder put before the sound (an MP3's padding,
    // bare AAC's priming) is not played, or a press would be heard late.
    EXPECT_GE(h.firstLoud, 0);
    EXPECT_LE(h.firstLoud, 48);
    // Played again from the top, as a looping song is.
    ASSERT_TRUE(d->Rewind(&error)) << error.detail;
    EXPECT_NEAR(static_cast<double>(Listen(*d).frames) / 48000, 1.0, 0.05);
  }
}

TEST(SoundDecoder, MoreThanTwoChannelsFoldIntoTwo) {
  test::Harness env(false);
  const std::string path = env.home() + "/six.wav";
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 6;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<short> frames;
  for (int i = 0; i < 100; ++i)
    for (short c : {100, 1000, 200, 2000, 300, 3000}) frames.push_back(c);
  sf_writef_short(f, frames.data(), 100);
  sf_close(f);
  auto d = SoundDecoder::Open(path, nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->channels(), 2);
  short out[2 * 100];
  ASSERT_EQ(d->Read(out, 100, nullptr), 100);
  EXPECT_EQ(out[0], 200);   // channels 1, 3, 5 (from one) to the left
  EXPECT_EQ(out[1], 2000);  // 2, 4, 6 to the right
  EXPECT_EQ(out[198], 200);
}

// Each thing that is no song file is refused before any sample is read, at once.
TEST(SoundDecoder, WhatIsNoSoundFileIsRefusedAtOnceAndSaysWhy) {
  test::Harness env(false);
  const std::string& home = env.home();
  std::string why;
  ASSERT_TRUE(testsongs::WriteTone(home + "/long.ogg", 6.0, why)) << why;
  test::ZeroVorbisSetup(home + "/long.ogg", home + "/no setup.ogg");
  std::ofstream(home + "/notes.mp3") << "These bytes are no song.\n";
  std::ofstream(home + "/empty.wav");
  ASSERT_TRUE(testsongs::WriteTone(home + "/whole.m4a", 1.0, why)) << why;
  test::CutFile(home + "/whole.m4a", home + "/cut.m4a", 300);
  fs::create_directories(home + "/Folder.mp3");
  ASSERT_EQ(mkfifo((home + "/pipe.mp3").c_str(), 0600), 0);
  struct Case {
    std::string path;
    SoundTrouble trouble;
  };
  const Case cases[] = {
      {home + "/gone.mp3", SoundTrouble::Missing},
      {home + "/gone/deeper.mp3", SoundTrouble::Missing},
      {"", SoundTrouble::Missing},
      {home + "/Folder.mp3", SoundTrouble::NotAFile},
      {"/dev/zero", SoundTrouble::NotAFile},
      {"/dev/urandom", SoundTrouble::NotAFile},
      {home + "/pipe.mp3", SoundTrouble::NotAFile},
      {home + "/notes.mp3", SoundTrouble::NotSound},
      {home + "/empty.wav", SoundTrouble::NotSound},
      {home + "/no setup.ogg", SoundTrouble::NotSound},
      {home + "/cut.m4a", SoundTrouble::NotSound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A FIFO with no writer would block a plain open forever: a refusal must come first.
    auto opened = std::async(std::launch::async, [&] {
      SoundError error;
      auto d = SoundDecoder::Open(c.path, &error);
      return std::make_pair(d != nullptr, error);
    });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the open waits";
      const int unblock = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
      if (unblock >= 0) ::close(unblock);
      opened.wait();
      continue;
    }
    auto [decoded, error] = opened.get();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(error.trouble, c.trouble) << error.detail;
    EXPECT_FALSE(error.detail.empty());
  }
}

// The test song with one byte changed in its title tag (the first ID3v2 frame's size,
// 00 09 made ff 09): once enough to crash a tag reader. Played or refused, never a crash.
TEST(SoundDecoder, AnMp3WithAMutatedTagIsPlayedOrRefusedNeverACrash) {
  test::Harness env(false);
  const std::string mutated = test::MutatedTestMp3(env.home());
  ASSERT_FALSE(mutated.empty());
  SoundError error;
  auto d = SoundDecoder::Open(mutated, &error);
  if (!d) {
    EXPECT_EQ(error.trouble, SoundTrouble::NotSound);
    return;
  }
  EXPECT_NEAR(static_cast<double>(Listen(*d).frames) / d->rate(), 2.0, 0.1);
}

}  // namespace
