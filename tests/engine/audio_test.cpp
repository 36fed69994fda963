// Audio load states: what a caller sees moves only at a frame boundary.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/loop.h"
#include "support/harness.h"

namespace {

using eng::Audio;
using eng::AudioClip;
using State = eng::AudioClip::LoadState;

struct Case {
  const char* name;
  bool deterministic;  // headless runs wait for the worker at the frame boundary
  bool fileExists;
  State after;
};

TEST(AudioLoadState, ChangesOnlyAtTheNextFrameBoundaryHoweverFastTheWorkerIs) {
  test::Harness h(false);
  std::string song = test::WriteTone(h.home() + "/song.wav", 1.0);
  const Case cases[] = {
      {"headless, readable", true, true, State::Loaded},
      {"headless, missing", true, false, State::Failed},
      {"window, readable", false, true, State::Loaded},
      {"window, missing", false, false, State::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Audio::SetDeterministicLoads(c.deterministic);
    auto clip = AudioClip::LoadFromURL("file://" + (c.fileExists ? song : h.home() + "/none.wav"));
    EXPECT_EQ(clip->loadState(), State::Loading);
    EXPECT_EQ(clip->length(), 0.0f);
    Audio::WaitForDecodes();  // the worker is done, the frame is not
    EXPECT_EQ(clip->loadState(), State::Loading);
    EXPECT_EQ(clip->length(), 0.0f);
    eng::Engine::Frame();
    EXPECT_EQ(clip->loadState(), c.after);
    if (c.after == State::Loaded) {
      EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
    }
    eng::Engine::Frame();
    EXPECT_EQ(clip->loadState(), c.after);
  }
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

}  // namespace
