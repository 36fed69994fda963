// The decorations on the game clock: where they are, how they turn and how bright they are
// at a given clock value, and that they stand still without a game manager.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/sprites/Decorations.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PingPongTest
// [SECTION] DecorationTest

namespace {

// [SECTION] Fixtures and helpers

class DecorationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sg::GameManager::ResetStatics();
    eng::SceneManager::Register(
        0, "Decor", [](eng::Scene& s) { s.CreateObject("SpriteManager").AddComponent<eng::SpriteManager>(); });
    h.Load("Decor");
  }
  void TearDown() override { sg::GameManager::ResetStatics(); }
  // Runs one frame with the clock held at t (no game manager here advances it).
  void At(float t) {
    sg::GameManager::time = t;
    h.Frames(1);
  }
  test::Harness h{false};
};

// [SECTION] PingPongTest

TEST(PingPongTest, RisesFallsAndRepeats) {
  struct Case {
    float t, length, expected;
  } cases[] = {{0, 1, 0},         {0.25f, 1, 0.25f}, {1, 1, 1},        {1.5f, 1, 0.5f}, {2, 1, 0},
               {2.25f, 1, 0.25f}, {3, 2, 1},         {-0.5f, 1, 0.5f}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(sg::PingPong(c.t, c.length), c.expected, 1e-5f) << c.t << " / " << c.length;
}

// [SECTION] DecorationTest

TEST_F(DecorationTest, TheDecorationsFollowTheClock) {
  auto& mover = h.scene().CreateObject("Mover");
  auto& move = mover.AddComponent<sg::AnimatePosition>();
  move.startPosition = {0, 0, 0};
  move.endPosition = {100, 40, 0};
  auto& spinner = h.scene().CreateObject("Spinner");
  auto& spin = spinner.AddComponent<sg::RotateObject>();
  auto& swing = spinner.AddComponent<sg::AnimateRotate>();
  swing.pingPongAngle = {0, 0, 30};
  swing.duration = 2;
  auto& pulser = h.scene().CreateObject("Pulser");
  pulser.AddComponent<sg::SpriteGlue>();
  auto& pulse = pulser.AddComponent<sg::PulseObject>();  // the defaults: 0 .. 0.25
  auto& ambient = h.scene().CreateObject("Ambient").AddComponent<sg::PulseObject>();
  ambient.pulseAmbient = true;
  ambient.baseAmbient = {1, 1, 1, 1};
  ambient.fadeAmbient = {1, 0, 0, 1};
  h.Frames(3);  // started, and past the first fixed step

  struct Case {
    float t;
    float x;         // AnimatePosition: x of the blend from 0 to 100
    float spinZ;     // AnimateRotate with duration 2: the spin it sets
    float alpha;     // PulseObject defaults
    float ambientG;  // ambient pulse between 0.8 white and 0.4 red
  } cases[] = {
      {0, 0, -30, 0, 0.8f},         {0.25f, 25, -30, 0.0625f, 0.6f},  // a quarter of the way
      {0.5f, 50, 30, 0.125f, 0.4f}, {1, 100, 30, 0.25f, 0},
      {1.5f, 50, 30, 0.125f, 0.4f},  // halfway, on the way back
      {3.6f, 40, -30, 0.1f, 0.48f},  // the rotation's period is 4 s, the others' 2 s
  };
  for (const Case& c : cases) {
    At(c.t);
    At(c.t);  // a frame with a fixed step in it at this clock value
    EXPECT_NEAR(mover.transform().localPosition.x, c.x, 1e-3f) << c.t;
    EXPECT_NEAR(mover.transform().localPosition.y, c.x * 0.4f, 1e-3f) << c.t;
    EXPECT_NEAR(spin.rotate.z, c.spinZ, 1e-5f) << c.t;
    EXPECT_NEAR(pulse.glue->GetColor().a, c.alpha, 1e-5f) << c.t;
    EXPECT_NEAR(eng::Render::ambientLight().g, c.ambientG, 1e-5f) << c.t;
  }
}

TEST_F(DecorationTest, WithoutAGameManagerTheClockStandsStillButASpinKeepsTurning) {
  auto& mover = h.scene().CreateObject("Mover");
  auto& move = mover.AddComponent<sg::AnimatePosition>();
  move.endPosition = {100, 0, 0};
  auto& spinner = h.scene().CreateObject("Spinner");
  spinner.AddComponent<sg::RotateObject>().rotate = {0, 0, 90};
  sg::GameManager::time = 0.5f;
  h.Seconds(1);
  EXPECT_FLOAT_EQ(sg::GameManager::time, 0.5f);
  EXPECT_NEAR(mover.transform().localPosition.x, 50, 1e-3f);
  EXPECT_NEAR(spinner.transform().localRotation.AngleZDegrees(), 90, 2);  // about a second at 90 a second
}

TEST_F(DecorationTest, APulseMakesItsSpriteFirstWhenTheGlueHasNotStarted) {
  // A glue that starts after the pulse, as one on a later-made object could.
  struct LateGlue : sg::SpriteGlue {
    int ExecutionOrder() const override { return 50; }
  };
  auto& o = h.scene().CreateObject("Pulse");
  auto& glue = o.AddComponent<LateGlue>();
  glue.useCustomColor = true;
  glue.customColor = {0.2f, 0.4f, 0.6f, 1};
  auto& pulse = o.AddComponent<sg::PulseObject>();
  pulse.startAlpha = 1;
  pulse.endAlpha = 1;
  h.Frames(1);
  ASSERT_NE(glue.sprite, nullptr);
  EXPECT_EQ(pulse.spriteColor, (eng::Color{0.2f, 0.4f, 0.6f, 1}));  // the glue's own colour, not white
  h.Frames(1);
  EXPECT_EQ(glue.GetColor(), (eng::Color{0.2f, 0.4f, 0.6f, 1}));
  pulse.TurnOff();
  h.Frames(2);
  EXPECT_EQ(glue.GetColor().a, 0);
  // A pulse without any glue does nothing, quietly.
  h.scene().CreateObject("Bare").AddComponent<sg::PulseObject>();
  h.Frames(2);
  EXPECT_FALSE(h.LoggedContaining("error"));
}

TEST_F(DecorationTest, SetSpriteColorTintsAfterTheGlue) {
  struct Case {
    bool custom;
    eng::Color expected;
  } cases[] = {{false, {1, 1, 0, 1}}, {true, {0, 0.5f, 1, 1}}};
  for (const Case& c : cases) {
    auto& o = h.scene().CreateObject("Tinted");
    auto& glue = o.AddComponent<sg::SpriteGlue>();
    glue.useCustomColor = true;
    glue.customColor = {1, 1, 1, 1};
    auto& tint = o.AddComponent<sg::SetSpriteColor>();
    tint.useCustomColor = c.custom;
    tint.customColor = {0, 0.5f, 1, 1};
    h.Frames(1);
    EXPECT_EQ(glue.GetColor(), c.expected) << c.custom;
  }
}

TEST_F(DecorationTest, AZeroDurationStaysAtTheStartAndSaysSo) {
  auto& o = h.scene().CreateObject("Stuck");
  auto& move = o.AddComponent<sg::AnimatePosition>();
  move.startPosition = {5, 5, 0};
  move.endPosition = {100, 0, 0};
  move.duration = 0;
  At(0.7f);
  At(0.7f);
  EXPECT_EQ(o.transform().localPosition, (eng::Vec3{5, 5, 0}));
  EXPECT_TRUE(h.LoggedContaining("AnimatePosition needs a duration above 0"));
}

}  // namespace
