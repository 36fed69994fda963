// Audio load states: a quick load comes back settled; a slow one moves only at a frame boundary.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>

#include <filesystem>

#include "TestSongs.h"
#include "engine/audio.h"
#include "engine/loop.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "support/harness.h"
#include "support/song_fixtures.h"

// Index:
// [SECTION] Files from outside

namespace {

using eng::Audio;
using eng::AudioClip;
using State = eng::AudioClip::LoadState;

// A load that opens at once comes back settled, so a press on the song is heard in its
// own frame; headless always, a window run within its wait.
TEST(AudioLoadState, AQuickLoadComesBackSettledAndHeadlessAlways) {
  test::Harness h(false);
  const std::string song = test::WriteTone(h.home() + "/song.wav", 1.0);
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "readable" : "missing");
    auto clip = AudioClip::LoadFromURL("file://" + (exists ? song : h.home() + "/none.wav"));
    EXPECT_EQ(clip->loadState(), exists ? State::Loaded : State::Failed);
    EXPECT_NEAR(clip->length(), exists ? 1.0f : 0.0f, 0.01f);
  }
  Audio::SetDeterministicLoads(false);
  auto clip = AudioClip::LoadFromURL("file://" + song);
  const State returned = clip->loadState();
  EXPECT_NE(returned, State::Failed);
  Audio::WaitForDecodes();  // settled or not, what the caller saw holds until the frame ends
  EXPECT_EQ(clip->loadState(), returned);
  eng::Engine::Frame();
  EXPECT_EQ(clip->loadState(), State::Loaded);
  Audio::SetDeterministicLoads(true);
}

// A window run's load that takes longer than its wait moves only at a frame boundary.
TEST(AudioLoadState, ASlowLoadChangesOnlyAtTheNextFrameBoundaryHoweverFastTheWorkerIs) {
  test::Harness h(false);
  const std::string song = test::WriteTone(h.home() + "/song.wav", 1.0);
  Audio::SetDeterministicLoads(false);
  Audio::SetLoadWait(0);  // every load is slow
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "readable" : "missing");
    auto clip = AudioClip::LoadFromURL("file://" + (exists ? song : h.home() + "/none.wav"));
    EXPECT_EQ(clip->loadState(), State::Loading);
    Audio::WaitForDecodes();  // the worker is done, the frame is not
    EXPECT_EQ(clip->loadState(), State::Loading);
    EXPECT_EQ(clip->length(), 0.0f);
    eng::Engine::Frame();
    EXPECT_EQ(clip->loadState(), exists ? State::Loaded : State::Failed);
    if (exists) { EXPECT_NEAR(clip->length(), 1.0f, 0.01f); }
    eng::Engine::Frame();
    EXPECT_EQ(clip->loadState(), exists ? State::Loaded : State::Failed);
  }
  Audio::SetLoadWait(Audio::kLoadWaitSeconds);
  Audio::SetDeterministicLoads(true);
}

TEST(AudioLoadState, AHeadlessFrameAlwaysFinishesTheLoadsOfEarlierFrames) {
  test::Harness h(false);
  std::string song = test::WriteTone(h.home() + "/song.wav", 3.0);
  auto clip = AudioClip::LoadFromURL("file://" + song);
  eng::Engine::Frame();  // no wait for the worker by hand
  EXPECT_EQ(clip->loadState(), State::Loaded);
  EXPECT_NEAR(clip->length(), 3.0f, 0.01f);
}

TEST(AudioLoadState, OnlyFileURLsAreReadAndARefusalIsImmediate) {
  test::Harness h(false);
  auto clip = AudioClip::LoadFromURL("http://example.org/song.ogg");
  EXPECT_EQ(clip->loadState(), State::Failed);
  EXPECT_TRUE(h.LoggedContaining("only file:// URLs are read"));
}

TEST(AudioDevice, OpensAt48kHzWith128FrameBuffersAndSaysSo) {
  test::Harness h(false);
  ASSERT_TRUE(Audio::IsAudioDeviceReady());
  EXPECT_EQ(Audio::frequency(), 48000);
  EXPECT_EQ(Audio::bufferFrames(), 128);
  EXPECT_TRUE(h.Logged("Audio device: 48000 Hz, 2 channels, 128-frame buffers (2.6666667 ms), driver dummy"));
}

TEST(AudioClipLength, AnOggClipIsMeasuredFromItsPagesAsItsDecoderWouldCountIt) {
  test::Harness h(false);
  const std::string path = std::string(SG_ASSET_DIR) + "/audio/song00.ogg";
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  sf_close(f);
  const double expected = static_cast<double>(info.frames) / info.samplerate;
  EXPECT_NEAR(AudioClip::FromFile(path, "song")->length(), expected, 0.001);
  // A WAV is measured by its header.
  EXPECT_NEAR(AudioClip::FromFile(test::WriteTone(h.home() + "/tone.wav", 2.5), "tone")->length(), 2.5, 0.001);
  EXPECT_EQ(AudioClip::FromFile(h.home() + "/none.ogg", "none")->length(), 0.0f);
}

// What the mixer hands to the device, seen from its own thread.
std::atomic<int> g_loudBuffers{0};
void CountLoud(void*, unsigned char* stream, int bytes) {
  const auto* s = reinterpret_cast<const short*>(stream);
  for (int i = 0; i < bytes / 2; ++i)
    if (s[i] > 1000 || s[i] < -1000) {
      ++g_loudBuffers;
      return;
    }
}

// Waits (at most a few seconds, however slow the machine) for the mixer to have handed
// over `n` more loud buffers; the test asserts on what arrived, never on how soon.
bool LoudBuffersArrive(int n) {
  const int from = g_loudBuffers.load();
  for (int i = 0; i < 500 && g_loudBuffers.load() < from + n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return g_loudBuffers.load() >= from + n;
}

TEST(AudioStreaming, ALongClipPlaysFromItsFileWithoutBeingDecodedAndStopsWhenStopped) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "Sound",
                              [](eng::Scene& s) { s.CreateObject("Player").AddComponent<eng::AudioSource>(); });
  h.Load("Sound");
  // Long enough to be streamed; 22.05 kHz mono, so it is also converted to the device's rate.
  auto song = AudioClip::FromFile(test::WriteTone(h.home() + "/song.wav", 8.0), "song");
  auto* src = h.Find("Player")->GetComponent<eng::AudioSource>();
  src->SetClip(song);
  Audio::SetPostMix(CountLoud, nullptr);
  src->Play();
  EXPECT_TRUE(LoudBuffersArrive(20));
  EXPECT_FALSE(song->decoded());  // nothing but a small ring is held
  EXPECT_EQ(Audio::DecodedBytes(), 0u);
  src->Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // buffers mixed before the stop
  const int afterStop = g_loudBuffers.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(g_loudBuffers.load(), afterStop);
  // Paused and played again, it goes on from its file.
  src->Play();
  EXPECT_TRUE(LoudBuffersArrive(5));
  src->Pause();
  src->Play();
  EXPECT_TRUE(LoudBuffersArrive(5));
  Audio::SetPostMix(nullptr, nullptr);
}

// While nothing sounds the mixer does not run (the device plays SDL's own silence); a
// song, a clip, a one-shot or a paused source played again starts it at once and is heard.
TEST(AudioRest, TheMixerRestsWhileNothingSoundsAndWakesForWhatStarts) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "Sound",
                              [](eng::Scene& s) { s.CreateObject("Player").AddComponent<eng::AudioSource>(); });
  h.Load("Sound");
  auto* src = h.Find("Player")->GetComponent<eng::AudioSource>();
  auto song = AudioClip::FromFile(test::WriteTone(h.home() + "/song.wav", 8.0), "song");
  auto clip = AudioClip::FromFile(test::WriteTone(h.home() + "/clip.wav", 0.2), "clip");
  clip->Preload();
  h.Frames(1);
  EXPECT_FALSE(Audio::mixerRunning()) << "a screen with nothing playing";
  Audio::SetPostMix(CountLoud, nullptr);
  const auto restsAgain = [&] {
    for (int i = 0; i < 120 && Audio::mixerRunning(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the mixer's own time to finish a clip
      h.Frames(1);
    }
    return !Audio::mixerRunning();
  };
  src->SetClip(song);
  src->Play();
  EXPECT_TRUE(Audio::mixerRunning());
  EXPECT_TRUE(LoudBuffersArrive(5));
  src->Pause();
  EXPECT_TRUE(restsAgain()) << "a paused song sounds nothing";
  src->UnPause();
  EXPECT_TRUE(Audio::mixerRunning());
  EXPECT_TRUE(LoudBuffersArrive(5));
  h.Frames(1);
  EXPECT_TRUE(Audio::mixerRunning()) << "a song playing keeps it running";
  src->Stop();
  EXPECT_TRUE(restsAgain());
  src->SetClip(clip);  // a clip that ends by itself
  src->Play();
  EXPECT_TRUE(LoudBuffersArrive(5));
  EXPECT_TRUE(restsAgain());
  src->PlayOneShot(clip);
  EXPECT_TRUE(Audio::mixerRunning());
  h.Frames(1);  // the mixer has 200 ms of it still to play
  EXPECT_TRUE(Audio::mixerRunning()) << "a one-shot still sounding keeps it running";
  EXPECT_TRUE(LoudBuffersArrive(5));
  EXPECT_TRUE(restsAgain());
  Audio::SetPostMix(nullptr, nullptr);
}

}  // namespace

namespace {

TEST(AudioDecodedTune, ALongTuneDecodedWholeIsHeardFromMemoryAndDroppedWhenNoSourceHoldsIt) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "Tune",
                              [](eng::Scene& s) { s.CreateObject("Player").AddComponent<eng::AudioSource>(); });
  eng::SceneManager::Register(1, "Quiet", [](eng::Scene& s) { s.CreateObject("Nothing"); });
  h.Load("Tune");
  // Long enough that it would otherwise stream.
  auto tune = AudioClip::FromFile(test::WriteTone(h.home() + "/tune.wav", 8.0), "tune", AudioClip::LoadType::Decoded);
  auto* src = h.Find("Player")->GetComponent<eng::AudioSource>();
  src->SetClip(tune);
  src->loop = true;
  Audio::SetPostMix(CountLoud, nullptr);
  src->Play();
  h.Frames(3);
  EXPECT_TRUE(tune->decoded());
  EXPECT_GT(Audio::DecodedBytes(), 0u);
  EXPECT_TRUE(LoudBuffersArrive(20));
  EXPECT_EQ(tune->loadState(), State::Loaded);
  EXPECT_FLOAT_EQ(tune->length(), 8.0f);
  // The screen goes, and its source with it: the samples go at the next frame.
  h.Load("Quiet");
  h.Frames(2);
  EXPECT_FALSE(tune->decoded());
  EXPECT_EQ(Audio::DecodedBytes(), 0u);
  Audio::SetPostMix(nullptr, nullptr);
}

}  // namespace

// [SECTION] Files from outside
namespace {

using eng::SoundTrouble;

std::string Tone(const std::string& path, double seconds) {
  std::string why;
  EXPECT_TRUE(testsongs::WriteTone(path, seconds, why)) << why;
  return path;
}

eng::AudioSource* Player(test::Harness& h) {
  eng::SceneManager::Register(0, "Sound",
                              [](eng::Scene& s) { s.CreateObject("Player").AddComponent<eng::AudioSource>(); });
  h.Load("Sound");
  return h.Find("Player")->GetComponent<eng::AudioSource>();
}

TEST(AudioFromOutside, AClipIsLoadedOnlyOnceItsDecoderGaveSoundAndIsRefusedAtOnceOtherwise) {
  test::Harness h(false);
  const std::string& home = h.home();
  test::ZeroVorbisSetup(Tone(home + "/long.ogg", 6), home + "/no setup.ogg");
  ASSERT_EQ(mkfifo((home + "/pipe.ogg").c_str(), 0600), 0);
  test::CutFile(Tone(home + "/tone.wav", 1), home + "/header only.wav", 44);
  struct Case {
    std::string path;
    State state;
    SoundTrouble trouble;
    bool decodedWhole;
    float seconds;
  };
  const Case cases[] = {
      {home + "/long.ogg", State::Loaded, SoundTrouble::None, false, 6},
      {Tone(home + "/long.m4a", 6), State::Loaded, SoundTrouble::None, false, 6},
      {Tone(home + "/short.m4a", 2), State::Loaded, SoundTrouble::None, true, 2},
      {test::MutatedTestMp3(home), State::Loaded, SoundTrouble::None, true, 2},
      // Its pages say six seconds; no sound comes of it.
      {home + "/no setup.ogg", State::Failed, SoundTrouble::NotSound, false, 0},
      {home + "/header only.wav", State::Failed, SoundTrouble::NotSound, false, 0},
      {"/dev/zero", State::Failed, SoundTrouble::NotAFile, false, 0},
      {home + "/pipe.ogg", State::Failed, SoundTrouble::NotAFile, false, 0},
      {home + "/moved.ogg", State::Failed, SoundTrouble::Missing, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t held = Audio::DecodedBytes();
    auto clip = AudioClip::LoadFromURL("file://" + c.path);
    eng::Engine::Frame();  // a headless frame finishes the loads of the one before
    EXPECT_EQ(clip->loadState(), c.state);
    EXPECT_EQ(clip->trouble(), c.trouble) << clip->troubleDetail();
    EXPECT_EQ(clip->decoded(), c.decodedWhole);
    EXPECT_NEAR(clip->length(), c.seconds, 0.05);
    if (c.state == State::Failed) { EXPECT_LE(Audio::DecodedBytes(), held) << "nothing was read into memory"; }
  }
}

TEST(AudioFromOutside, AnM4aIsHeardWholeOrStreamed) {
  test::Harness h(false);
  auto* src = Player(h);
  Audio::SetPostMix(CountLoud, nullptr);
  for (double seconds : {2.0, 6.0}) {
    SCOPED_TRACE(seconds);
    auto clip =
        AudioClip::LoadFromURL("file://" + Tone(h.home() + "/tune" + std::to_string(seconds) + ".m4a", seconds));
    eng::Engine::Frame();
    ASSERT_EQ(clip->loadState(), State::Loaded) << clip->troubleDetail();
    src->SetClip(clip);
    src->Play();
    EXPECT_TRUE(LoudBuffersArrive(10));
    src->Stop();
  }
  Audio::SetPostMix(nullptr, nullptr);
}

// An M4A of 12 s whose header says 1 s: a whole decode stops at its limit and the song
// streams instead, for as long as it really lasts.
TEST(AudioFromOutside, AFileLongerThanItsHeaderSaysStreamsInsteadOfFillingMemory) {
  test::Harness h(false);
  const std::string path = Tone(h.home() + "/long.m4a", 12);
  std::vector<char> b = test::ReadBytes(path);
  const std::string box = "mdhd";
  auto at = std::search(b.begin(), b.end(), box.begin(), box.end());
  ASSERT_NE(at, b.end());
  ASSERT_EQ(at[4], 0) << "a version 0 box: 32-bit times";
  const unsigned scale = static_cast<unsigned char>(at[16]) << 24 | static_cast<unsigned char>(at[17]) << 16 |
                         static_cast<unsigned char>(at[18]) << 8 | static_cast<unsigned char>(at[19]);
  for (int i = 0; i < 4; ++i) at[20 + i] = static_cast<char>((scale >> (24 - 8 * i)) & 0xff);  // one second
  test::WriteBytes(path, b);
  auto clip = AudioClip::LoadFromURL("file://" + path);
  eng::Engine::Frame();
  ASSERT_EQ(clip->loadState(), State::Loaded) << clip->troubleDetail();
  EXPECT_FALSE(clip->decoded());
  EXPECT_EQ(Audio::DecodedBytes(), 0u);
  EXPECT_EQ(clip->length(), 0.0f) << "its header's length is no length";
  auto* src = Player(h);
  src->SetClip(clip);
  src->Play();
  h.Seconds(2);
  EXPECT_TRUE(src->isPlaying()) << "played past the second its header gave";
}

TEST(AudioFromOutside, AClipWhoseFileGoesBetweenTwoPlaysStopsItsSourceAndSaysWhy) {
  test::Harness h(false);
  auto* src = Player(h);
  const std::string song = Tone(h.home() + "/song.ogg", 8);
  auto clip = AudioClip::LoadFromURL("file://" + song);
  eng::Engine::Frame();
  ASSERT_EQ(clip->loadState(), State::Loaded);
  src->SetClip(clip);
  Audio::SetPostMix(CountLoud, nullptr);
  src->Play();
  EXPECT_TRUE(LoudBuffersArrive(5));
  src->Stop();
  std::filesystem::rename(song, h.home() + "/elsewhere.ogg");
  src->Play();
  for (int i = 0; i < 300 && src->isPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    eng::Engine::Frame();
  }
  Audio::SetPostMix(nullptr, nullptr);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(clip->loadState(), State::Failed);
  EXPECT_EQ(clip->trouble(), SoundTrouble::Missing);
  EXPECT_TRUE(h.LoggedContaining("Audio clip 'song.ogg' stopped: " + song));
  src->Play();
  EXPECT_FALSE(src->isPlaying()) << "a song that failed stays stopped";
}

}  // namespace
