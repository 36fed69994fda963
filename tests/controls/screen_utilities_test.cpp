// The small screen utilities: their edge cases as tables.
#include "controls/ScreenUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/prefs.h"
#include "support/harness.h"

// Index:
// [SECTION] MovingAverage
// [SECTION] RandomStringArrayTool
// [SECTION] Utilities

namespace {

// [SECTION] MovingAverage

TEST(MovingAverage, AveragesOverTheWholeWindowFromTheFirstValue) {
  // Both lists run in step: averages[i] is expected right after data[i] goes in, so they must have
  // the same length.
  struct Case {
    int window;
    std::vector<float> data;
    std::vector<float> averages;
  };
  // The sum is divided by the whole window even while it is still filling: window 4 gives 4/4 = 1,
  // then (4+8)/4 = 3. Once full, window 2 drops the 2 when the 6 arrives: (4+6)/2 = 5.
  const Case cases[] = {
      {4, {4, 8}, {1, 3}},
      {1, {5, 7}, {5, 7}},
      {2, {2, 4, 6, 8}, {1, 3, 5, 7}},  // the oldest value leaves the window
      {3, {3, 3, 3, 0}, {1, 2, 3, 2}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no value of an earlier window counts in the next.
    sg::MovingAverage m;
    m.Init(c.window);
    for (std::size_t i = 0; i < c.data.size(); ++i) {
      m.NewData(c.data[i]);
      EXPECT_FLOAT_EQ(m.movingAverage, c.averages[i]) << "window " << c.window << " value " << i;
    }
  }
}

// [SECTION] RandomStringArrayTool

TEST(RandomStringArrayTool, KeepsEveryEntryAndLeavesTheInputAlone) {
  EXPECT_TRUE(sg::RandomStringArrayTool::RandomizeStrings({}).empty());
  const std::vector<std::string> in = {"a", "b", "c", "d", "e", "f"};
  auto out = sg::RandomStringArrayTool::RandomizeStrings(in);
  // The input is compared with a literal, not with a copy, to show that the shuffle left its order
  // alone. The output's order is random, so it is sorted before it is compared.
  EXPECT_EQ(in, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, in);
  // The result is random, so only its range is checked, over 20 draws; no draw within it can fail
  // the test.
  for (int i = 0; i < 20; ++i) {
    int r = sg::RandomShuffle::RandomSort("x", "y");
    EXPECT_TRUE(r >= -1 && r <= 1);
  }
}

// [SECTION] Utilities

class Utilities : public test::AppTest {
 protected:
  // Puts a T on a new object of an empty scene. The scene is loaded only when it is not the active
  // one, so a second call within a test keeps the objects already there.
  template <class T>
  T& Add(const char* object = "Thing") {
    eng::SceneManager::Register(40, "Utilities", [](eng::Scene&) {});
    if (!eng::SceneManager::active() || eng::SceneManager::active()->name() != "Utilities") h.Load("Utilities");
    return h.scene().CreateObject(object).AddComponent<T>();
  }
};

TEST_F(Utilities, FontSetsItsColourAtStartOnceMoreAndThenOnlyOnAChange) {
  auto& font = Add<sg::Font>();
  auto& text = font.gameObject().AddComponent<eng::TextMesh>();
  font.color = {1, 0, 0, 1};
  h.Frames(1);
  EXPECT_EQ(text.color, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(font.prevColor, (eng::Color{1, 0, 0, 1})) << "applied again on the first frame";
  text.color = {0, 0, 1, 1};  // someone else's change stays while `color` does
  h.Frames(1);
  EXPECT_EQ(text.color, (eng::Color{0, 0, 1, 1}));
  font.color = {0, 1, 0, 1};
  h.Frames(1);
  EXPECT_EQ(text.color, (eng::Color{0, 1, 0, 1}));
  // Colours compare with a tolerance: blue differs here by 0.000001 and still counts as the same.
  EXPECT_TRUE(sg::Font::SameColor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.500001f, 1}));
}

TEST_F(Utilities, DemoAnimShowsEachTextureAQuarterSecondAndStartsAgainAfterTwo) {
  auto& anim = Add<sg::Demo_Anim>();
  auto& look = anim.gameObject().AddComponent<eng::MeshRenderer>();
  std::vector<std::shared_ptr<eng::Texture>> frames;
  // Eight entries from four files: entry 5 loads microphone_1. Eight quarter seconds make the
  // round of two seconds.
  for (int i = 0; i < 8; ++i)
    frames.push_back(
        eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/microphone_" + std::to_string(i % 4) + ".png"));
  anim.myTextures = frames;
  h.Frames(1);
  EXPECT_EQ(look.material.mainTexture, nullptr) << "nothing until it is started";
  anim.StartRoutine(anim.PlayAnim());
  EXPECT_EQ(anim.i, 0);
  // At 0.25 s the second texture is up; at 0.25 + 1.75 = 2 s all eight have had their turn, and
  // the next frame begins again at 0.
  h.Seconds(0.25);
  EXPECT_EQ(anim.i, 1);
  h.Seconds(1.75);
  EXPECT_TRUE(anim.notPlaying);
  h.Frames(1);
  EXPECT_EQ(anim.i, 0) << "started again";
  EXPECT_FALSE(anim.notPlaying);
  anim.StopAnim();
  // Three seconds are a round and a half: a routine still running would be near entry 4, not at 0
  // by chance.
  h.Seconds(3);
  EXPECT_EQ(anim.i, 0);
  EXPECT_EQ(look.material.mainTexture, frames[0]) << "the texture last shown stays";
}

TEST_F(Utilities, RandomNumLogsAndStoresItsDraw) {
  auto& r = Add<sg::Random_Num>();
  h.Frames(1);
  // The draw can't be foreseen, so the test checks its range, 0 to 7, and that the field, the log
  // and the stored key agree on it.
  EXPECT_GE(r.A, 0);
  EXPECT_LT(r.A, 8);
  EXPECT_TRUE(h.Logged("RANDOM NUMBER Each Time = " + std::to_string(r.A)));
  EXPECT_EQ(eng::Prefs::GetInt("RandomNumber"), r.A);
}

TEST_F(Utilities, PlayLabelPlaysFromTheSongsFolderOrThePickersPath) {
  auto& label = Add<sg::PlayLabel>();
  label.myAudioSource = &label.gameObject().AddComponent<eng::AudioSource>();
  // The instance is set as soon as the component is added, before a frame has run.
  EXPECT_EQ(sg::PlayLabel::Instance, &label);
  const std::string songs = h.home() + "/ozrik-media-an/Songs/";
  test::WriteTone(songs + "song.wav", 0.2);
  const std::string picked = test::WriteTone(h.home() + "/Music/a.wav", 0.2);
  struct Case {
    std::string sound, url;
    bool android;
  };
  // A plain name is looked up in the Songs folder. A name ending in "|A" is a full path: the
  // ending is cut off and the Android flag set. The last row repeats the first to show that the
  // flag goes back to false.
  const Case cases[] = {{"song.wav", "file://" + songs + "song.wav", false},
                        {picked + "|A", "file://" + picked, true},
                        {"song.wav", "file://" + songs + "song.wav", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    label.PlayLabelSound(c.sound);
    EXPECT_TRUE(h.Logged("PlayLabelSound soundToPlay = " + c.sound));
    EXPECT_EQ(label.nameToPlayWithPath, c.url);
    EXPECT_EQ(label.isAndroidSound, c.android);
    h.Frames(2);
    EXPECT_TRUE(h.Logged("About To Play = " + c.url));
    EXPECT_TRUE(label.myAudioSource->isPlaying());
    // Without this the third row would find the log lines of the first, which has the same name.
    h.ClearLog();
  }
  // Longer than the 0.2 s tone, so the song has run out.
  h.Seconds(0.3);
  EXPECT_TRUE(h.Logged("sound has ended"));
  label.PlayLabelSound("../../etc/passwd");
  EXPECT_TRUE(h.LoggedContaining("is not a file in the Songs folder"));
}

TEST_F(Utilities, RandomShuffleLogsSixtyThreeItems) {
  auto& s = Add<sg::RandomShuffle>();
  h.Frames(1);
  std::vector<std::string> items(s.myArray.begin(), s.myArray.end());
  // Sorting brings equal items side by side, which is where adjacent_find looks for duplicates.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items.size(), 63u);
  EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());
  for (const std::string& item : s.myArray) EXPECT_TRUE(h.Logged(item));
}

}  // namespace
