// The microphone through SDL's real capture path (the disk driver reading a file): the
// position follows the frames, the clip holds what was captured, a full clip keeps its
// length; a plain headless run has no microphone. Clips made from samples.
#include "engine/microphone.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/scene.h"
#include "support/harness.h"
#include "support/recording.h"

namespace {

TEST(Microphone, APlainHeadlessRunHasNone) {
  test::Harness h(false);
  EXPECT_TRUE(eng::Microphone::devices().empty());
  // Starting at -1 shows that GetDeviceCaps really writes the zeros.
  int lo = -1, hi = -1;
  eng::Microphone::GetDeviceCaps(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(eng::Microphone::Start(false, 60, 44100), nullptr);
  EXPECT_TRUE(h.Logged("error: Microphone.Start: there is no microphone"));
  EXPECT_FALSE(eng::Microphone::IsRecording());
  EXPECT_EQ(eng::Microphone::GetPosition(), 0);
}

TEST(Microphone, CapturesTheFileFrameByFrame) {
  const std::string file = test::CaptureFilePath("microphone");
  std::vector<float> tone = test::Tone(0.5);
  test::WriteCaptureFile(file, tone);
  test::DiskMicrophone mic(file);
  test::Harness h(false);
  ASSERT_EQ(eng::Microphone::devices().size(), 1u);
  auto clip = eng::Microphone::Start(false, 2, 44100);
  ASSERT_NE(clip, nullptr);
  // The clip has its full size from the start, 2 s x 44100 = 88200, however little has been
  // captured.
  EXPECT_EQ(clip->samples(), 88200);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_TRUE(eng::Microphone::IsRecording());
  EXPECT_EQ(eng::Microphone::GetPosition(), 0);
  h.Frames(1);
  // 44100 / 60 = 735 samples for one frame.
  EXPECT_EQ(eng::Microphone::GetPosition(), 735);
  h.Frames(59);
  EXPECT_EQ(eng::Microphone::GetPosition(), 44100);
  std::vector<float> got(44100);
  ASSERT_TRUE(clip->GetData(got, 0));
  // Half a second of tone is 22050 samples, so 22049 is its last and 30000 below lies past it.
  for (std::size_t i : {0u, 1u, 100u, 22049u}) EXPECT_FLOAT_EQ(got[i], tone[i]) << i;
  EXPECT_FLOAT_EQ(got[30000], 0.0f) << "silence after the file";
  eng::Microphone::End();
  EXPECT_FALSE(eng::Microphone::IsRecording());
  // End puts the position back to 0, while a clip that fills up by itself leaves it at the clip's
  // length.
  EXPECT_EQ(eng::Microphone::GetPosition(), 0);
}

TEST(Microphone, AFullClipStopsWithItsWholeLength) {
  const std::string file = test::CaptureFilePath("microphone");
  test::WriteCaptureFile(file, test::Tone(1.5));
  test::DiskMicrophone mic(file);
  test::Harness h(false);
  auto clip = eng::Microphone::Start(false, 1, 44100);
  ASSERT_NE(clip, nullptr);
  // 90 frames are 1.5 s, half a second more than the clip can hold.
  h.Frames(90);
  EXPECT_FALSE(eng::Microphone::IsRecording());
  EXPECT_EQ(eng::Microphone::GetPosition(), 44100);
  EXPECT_TRUE(h.Logged("Microphone clip is full: 44100 frames"));
  std::vector<float> last(1);
  clip->GetData(last, 44099);
  EXPECT_FLOAT_EQ(last[0], test::Tone(1.5)[44099]);
}

TEST(AudioClip, MadeFromSamplesHoldsThemAndPlays) {
  test::Harness h(false);
  EXPECT_EQ(eng::AudioClip::Create("bad", 0, 1, 44100), nullptr);
  EXPECT_EQ(eng::AudioClip::Create("bad", 10, 0, 44100), nullptr);
  auto clip = eng::AudioClip::Create("take", 4410, 2, 44100);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->loadState(), eng::AudioClip::LoadState::Loaded);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  const float data[] = {0.1f, 0.2f, 0.3f, 0.4f};
  // Offsets count frames, not floats: the data is two stereo frames, and from 4409 of 4410 only
  // 0.1 and 0.2 are stored.
  EXPECT_TRUE(clip->SetData(data, 4409));  // only the last frame fits
  EXPECT_FALSE(clip->SetData(data, 4410));
  float back[4] = {9, 9, 9, 9};
  EXPECT_TRUE(clip->GetData(back, 4409));
  EXPECT_FLOAT_EQ(back[0], 0.1f);
  EXPECT_FLOAT_EQ(back[1], 0.2f);
  EXPECT_FLOAT_EQ(back[2], 9.0f) << "nothing past the end";
  auto file = eng::AudioClip::FromFile("/nowhere.wav", "file");
  EXPECT_FALSE(file->GetData(back, 0));
  EXPECT_EQ(file->samples(), 0);

  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  auto& src = h.scene().CreateObject("Player").AddComponent<eng::AudioSource>();
  src.SetClip(clip);
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  // The clip lasts 6 frames (0.1 s x 60): it still plays after 5 and has ended after 7.
  h.Frames(5);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_TRUE(clip->decoded()) << "the mixer's copy was made";
  h.Frames(2);
  EXPECT_FALSE(src.isPlaying()) << "0.1 s has gone by";
}

}  // namespace
