// The press protocol as a user meets it, for each way a button shows its look: the
// pressed look while touched, the normal look after, and the action's two halves around
// the wait, including what a screen change does to a waiting action.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls/ButtonArt.h"
#include "controls/ButtonPress.h"
#include "controls/LookOnlyButtons.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PressProtocol
// [SECTION] PressProtocolWait
// [SECTION] PressProtocolSprite
// [SECTION] LookOnlyButtons

namespace {

// [SECTION] Fixtures and helpers

using sg::ButtonAct;
using sg::ButtonLook;

// Counts what the steps did; lives outside the button, which ends with its screen.
struct Steps {
  int before = 0, after = 0;
  double afterAt = -1;
};
Steps g_steps;

class ProbeButton : public sg::PressButton {
 public:
  explicit ProbeButton(const sg::ButtonTraits& traits) : PressButton(traits) {}

 protected:
  void StepsBeforeWait() override { ++g_steps.before; }
  void StepsAfterWait() override {
    ++g_steps.after;
    g_steps.afterAt = eng::Time::timeDouble();
  }
};

enum class Look { Normal, Pressed, Unchanged };

struct Kind {
  const char* name;
  sg::ButtonTraits traits;
  int frames;  // the frame after the release in which the steps after the wait run (60 a second)
};

const Kind kKinds[] = {
    {"sprite", {"ProbeSprite", ButtonLook::Sprite, ButtonAct::Routine, 1, "ProbeSprite.ButtonAction"}, 60},
    {"skin", {"ProbeSkin", ButtonLook::Skin, ButtonAct::Routine, 0.5f, "ProbeSkin.ButtonAction"}, 30},
    {"plain", {"ProbePlain", ButtonLook::Plain, ButtonAct::Routine, 0.1f, "ProbePlain.ButtonAction"}, 6},
    {"nodelay", {"ProbeNoDelay", ButtonLook::Sprite, ButtonAct::Routine, 0, "ProbeNoDelay.ButtonAction"}, 1},
    {"immediate", {"ProbeImmediate", ButtonLook::Skin, ButtonAct::Immediate}, 0},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

const sg::ButtonTraits* g_traits = nullptr;

void BuildBench(eng::Scene& s) {
  using sg::cells::Pair;
  if (g_traits->look == ButtonLook::Sprite) {
    eng::GameObject& o =
        sg::AddSpriteButtonObject(s, "Button", sg::cells::FaceOf(Pair::ButtonCancelFrame), {512, 384}, 300);
    o.AddComponent<ProbeButton>(*g_traits);
  } else if (g_traits->look == ButtonLook::Skin) {
    std::vector<std::shared_ptr<eng::Texture>> skins;
    eng::GameObject& o = sg::AddSkinButtonObject(s, "Button", sg::skins::Skin::MainMenu, {512, 384}, skins);
    o.AddComponent<ProbeButton>(*g_traits).skins = skins;
  } else {
    s.CreateObject("Button").AddComponent<ProbeButton>(*g_traits);
  }
}

class PressProtocol : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    g_steps = {};
    g_traits = &GetParam().traits;
    eng::SceneManager::Register(1, "Bench", BuildBench);
    eng::SceneManager::Register(2, "Elsewhere", [](eng::Scene&) {});
    h.Load("Bench");
    h.Frames(2);
  }

  eng::GameObject& object() { return *h.Find("Button"); }
  ProbeButton& button() { return *object().GetComponent<ProbeButton>(); }
  void Send(const char* message) { object().SendMessage(message, eng::MessageArg::Of(eng::Touch{})); }

  // What the user sees now.
  Look Shown() {
    if (auto* glue = object().GetComponent<sg::SpriteGlue>()) {
      const auto* anim = glue->sprite ? glue->sprite->animation() : nullptr;
      if (!anim) return Look::Unchanged;
      return anim->name == "ButtonCancelFrameActive" ? Look::Pressed : Look::Normal;
    }
    if (auto* quad = object().GetComponent<eng::MeshRenderer>()) {
      const auto& skins = button().skins;
      if (quad->material.mainTexture == skins.at(1)) return Look::Pressed;
      if (quad->material.mainTexture == skins.at(0)) return Look::Normal;
    }
    return Look::Unchanged;
  }
  // A sprite look changes at the next fixed step; the others at once.
  Look ShownSoon() {
    if (GetParam().traits.look == ButtonLook::Sprite) h.Frames(2);
    return Shown();
  }
  Look Expected(Look when) const { return GetParam().traits.look == ButtonLook::Plain ? Look::Unchanged : when; }
  bool Routine() const { return GetParam().traits.act == ButtonAct::Routine; }
  std::string LogLine() const { return std::string(GetParam().traits.name) + ".ButtonAction"; }

  test::Harness h{false};
};

// [SECTION] PressProtocol

TEST_P(PressProtocol, PressedLookWhileTouchedAndNothingStartsOnASlideOff) {
  EXPECT_EQ(Shown(), Expected(Look::Normal));
  Send("FingerBegin");
  EXPECT_EQ(ShownSoon(), Expected(Look::Pressed));
  Send("FingerCancel");
  EXPECT_EQ(ShownSoon(), Expected(Look::Normal));
  h.Seconds(1.5);
  EXPECT_EQ(g_steps.before, 0);
  EXPECT_EQ(g_steps.after, 0);
  EXPECT_FALSE(h.Logged(LogLine()));
}

TEST_P(PressProtocol, ReleaseLogsAndDoesTheFirstStepsAtOnceTheRestInTheFirstFrameAfterTheDelay) {
  Send("FingerBegin");
  h.Frames(2);
  h.ClearLog();
  Send("FingerEnd");
  EXPECT_EQ(g_steps.before, 1);
  EXPECT_EQ(g_steps.after, 0) << "never inside the release, not even with no delay";
  EXPECT_EQ(h.log(), Routine() ? std::vector<std::string>{LogLine()} : std::vector<std::string>{})
      << "only a routine writes the line";
  if (!Routine()) {
    h.Seconds(1.5);
    EXPECT_EQ(g_steps.after, 0) << "an immediate button has nothing after";
    EXPECT_EQ(ShownSoon(), Expected(Look::Normal));
    return;
  }
  const int due = GetParam().frames;
  h.Frames(due - 1);
  EXPECT_EQ(g_steps.after, 0) << "ran before frame " << due;
  h.Frames(1);
  EXPECT_EQ(g_steps.after, 1) << "not yet in frame " << due;
  EXPECT_EQ(g_steps.before, 1);
  h.Frames(70);
  EXPECT_EQ(g_steps.after, 1);
  EXPECT_EQ(Shown(), Expected(Look::Normal)) << "the release restores the look";
}

TEST_P(PressProtocol, EveryReleaseStartsItsOwnActionUnlessTheScreenGoesFirst) {
  Send("FingerEnd");  // without a touch-down: a release all the same
  h.Frames(3);
  Send("FingerEnd");
  EXPECT_EQ(g_steps.before, 2);
  if (!Routine()) return;
  h.Seconds(GetParam().traits.delay + 0.1);
  EXPECT_EQ(g_steps.after, 2);

  Send("FingerEnd");
  eng::SceneManager::LoadScene("Elsewhere");
  h.Frames(1);
  ASSERT_EQ(h.scene().name(), "Elsewhere");
  h.Seconds(1.5);
  EXPECT_EQ(g_steps.before, 3);
  // with no delay the steps run in the frame that also switches the screen
  EXPECT_EQ(g_steps.after, GetParam().frames == 1 ? 3 : 2) << "a waiting action ends with its screen";
}

// [SECTION] PressProtocolWait

// Only the kinds with a routine wait.
using PressProtocolWait = PressProtocol;

TEST_P(PressProtocolWait, ADelayChangedDuringAWaitCountsFromTheNextPress) {
  Send("FingerEnd");
  button().buttonActionDelay = 0.05f;  // 3 frames
  h.Frames(GetParam().frames - 1);
  EXPECT_EQ(g_steps.after, 0);
  h.Frames(1);
  EXPECT_EQ(g_steps.after, 1);
  Send("FingerEnd");
  h.Frames(2);
  EXPECT_EQ(g_steps.after, 1);
  h.Frames(1);
  EXPECT_EQ(g_steps.after, 2);
}

// [SECTION] PressProtocolSprite

auto KindName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Kinds, PressProtocol, ::testing::ValuesIn(kKinds), KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, PressProtocolWait, ::testing::Values(kKinds[0], kKinds[1], kKinds[2], kKinds[3]),
                         KindName);

// A tap that begins and ends between two fixed steps: the step stops the animation
// and plays the normal cell, so the pressed cell never shows.
TEST(PressProtocolSprite, ATapBetweenTwoFixedStepsNeverShowsThePressedCell) {
  g_steps = {};
  static const sg::ButtonTraits traits{"ProbeSprite", ButtonLook::Sprite, ButtonAct::Routine};
  g_traits = &traits;
  test::Harness h(false);
  eng::SceneManager::Register(1, "Bench", BuildBench);
  h.Load("Bench");
  h.Frames(2);
  eng::GameObject& o = *h.Find("Button");
  auto& glue = *o.GetComponent<sg::SpriteGlue>();
  const double fixedBefore = eng::Time::fixedTime();
  o.SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  o.SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
  ASSERT_EQ(eng::Time::fixedTime(), fixedBefore);
  for (int i = 0; i < 6; ++i) {
    h.Frames(1);
    ASSERT_NE(glue.sprite->animation(), nullptr);
    EXPECT_EQ(glue.sprite->animation()->name, "ButtonCancelFrame") << "frame " << i;
  }
  EXPECT_GT(eng::Time::fixedTime(), fixedBefore);
  EXPECT_EQ(g_steps.before, 1);
}

// [SECTION] LookOnlyButtons

// The buttons with nothing beyond a look or a log line, against the table of what each
// is meant to do.
TEST(LookOnlyButtons, ShowTheirLookAndStartNothingButTheirOwnLogLine) {
  enum class Drawn { Sprite, Skin, PlainWithGlue };
  struct Case {
    const char* name;
    void (*add)(eng::GameObject&);
    Drawn drawn;
    bool pressedLook;   // touch-down shows the pressed look
    const char* log;    // written at each release
    int routineFrames;  // frames from the release to the end of its routine; 0: no routine
  };
  const Case cases[] = {
      {"ButtonDeleteMusicAnim", [](eng::GameObject& o) { o.AddComponent<sg::ButtonDeleteMusicAnim>(); }, Drawn::Sprite,
       true, nullptr, 0},
      {"ButtonMediaPicker", [](eng::GameObject& o) { o.AddComponent<sg::ButtonMediaPicker>(); }, Drawn::Sprite, true,
       nullptr, 0},
      {"ButtonPlayMusicAnim", [](eng::GameObject& o) { o.AddComponent<sg::ButtonPlayMusicAnim>(); }, Drawn::Sprite,
       true, nullptr, 0},
      {"ButtonSwitchSkinsOnly", [](eng::GameObject& o) { o.AddComponent<sg::ButtonSwitchSkinsOnly>(); }, Drawn::Skin,
       true, nullptr, 0},
      {"ButtonTeacherOptions", [](eng::GameObject& o) { o.AddComponent<sg::ButtonTeacherOptions>(); }, Drawn::Skin,
       true, nullptr, 6},
      {"ButtonRecord", [](eng::GameObject& o) { o.AddComponent<sg::ButtonRecord>(); }, Drawn::PlainWithGlue, false,
       "ButtonRecord.ButtonAction", 60},
      {"ButtonVexaSwitchInput", [](eng::GameObject& o) { o.AddComponent<sg::ButtonVexaSwitchInput>(); },
       Drawn::PlainWithGlue, false, "ButtonVexaSwitchInput.ButtonAction", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h(false);
    static const Case* current;
    current = &c;
    eng::SceneManager::Register(1, "Bench", [](eng::Scene& s) {
      if (current->drawn != Drawn::Skin) {
        current->add(sg::AddSpriteButtonObject(s, "Button", sg::cells::FaceOf(sg::cells::Pair::ButtonCancelFrame),
                                               {512, 384}, 300));
      } else {
        std::vector<std::shared_ptr<eng::Texture>> skins;
        eng::GameObject& o = sg::AddSkinButtonObject(s, "Button", sg::skins::Skin::MainMenu, {512, 384}, skins);
        current->add(o);
        o.GetComponent<sg::PressButton>()->skins = skins;
      }
    });
    h.Load("Bench");
    h.Frames(2);
    eng::GameObject& o = *h.Find("Button");
    auto& b = *o.GetComponent<sg::PressButton>();
    auto pressed = [&] {
      if (auto* glue = o.GetComponent<sg::SpriteGlue>())
        return glue->sprite->animation()->name == "ButtonCancelFrameActive";
      return o.GetComponent<eng::MeshRenderer>()->material.mainTexture == b.skins.at(1);
    };
    auto send = [&](const char* m) { o.SendMessage(m, eng::MessageArg::Of(eng::Touch{})); };
    const std::vector<std::string> logged = c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{};
    h.ClearLog();

    // a slide-off: the look comes back, nothing starts
    send("FingerBegin");
    if (c.drawn == Drawn::Skin) { EXPECT_TRUE(pressed()) << "a skin changes at once"; }
    h.Frames(2);
    EXPECT_EQ(pressed(), c.pressedLook);
    send("FingerCancel");
    h.Frames(2);
    EXPECT_FALSE(pressed());
    EXPECT_EQ(b.RoutineCount(), 0u);
    EXPECT_TRUE(h.log().empty());

    // a tap between two fixed steps never shows the pressed cell
    if (c.drawn == Drawn::Sprite) {
      send("FingerBegin");
      send("FingerEnd");
      for (int f = 0; f < 4; ++f) {
        h.Frames(1);
        EXPECT_FALSE(pressed()) << "frame " << f;
      }
    }

    // a release over it: the normal look, its line, a routine that only waits
    h.ClearLog();
    send("FingerBegin");
    h.Frames(2);
    send("FingerEnd");
    EXPECT_EQ(h.log(), logged);
    EXPECT_EQ(b.RoutineCount(), c.routineFrames ? 1u : 0u);
    h.Frames(2);
    EXPECT_FALSE(pressed());
    if (c.routineFrames) {
      send("FingerEnd");  // while the first still waits
      EXPECT_EQ(h.CountLogged(c.log ? c.log : "-"), c.log ? 2 : 0);
      EXPECT_EQ(b.RoutineCount(), 2u);
      h.Frames(c.routineFrames - 3);
      EXPECT_EQ(b.RoutineCount(), 2u) << "the first ended early";
      h.Frames(1);
      EXPECT_EQ(b.RoutineCount(), 1u) << "the first waits too long";
      h.Frames(2);
      EXPECT_EQ(b.RoutineCount(), 0u);
    }
    h.Seconds(1.1);
    EXPECT_EQ(h.log().size(), logged.size() * (c.routineFrames ? 2 : 1)) << "nothing else happened";
    EXPECT_EQ(h.scene().name(), "Bench");
  }
}

}  // namespace
