// What gives the menus their life: the backgrounds, the menu music's restarts, the info
// panel's slide and its "Activate", and the countdown.
#include "controls/MainMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "controls/SettingButtons.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "support/harness.h"

// Index:
// [SECTION] Music and backgrounds
// [SECTION] The info panel
// [SECTION] The countdown

namespace {

using sg::InfoController;
using sg::MainMenuBackgroundSelector;

// Counts the "Activate" messages that reach it, and the flag they carried.
class ActivateProbe : public eng::Component {
 public:
  // The count tells a missing message from a repeated one, and last shows that the flag itself
  // arrived and not just the call.
  int count = 0;
  bool last = false;
  void Activate(const bool& on) {
    ++count;
    last = on;
  }
  std::span<const eng::MessageEntry> Messages() const override {
    // The table is static because the returned span merely points at it; a local array would be
    // gone once the function returns.
    static constexpr eng::MessageEntry t[] = {eng::On<&ActivateProbe::Activate>("Activate")};
    return t;
  }
};

class MainMenuLife : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    h.Load("_2ChooseLearner");  // a quiet screen to build on
    h.Frames(1);
  }
  // Builds a selector whose n backgrounds are child objects named after it, "Backgrounds0",
  // "Backgrounds1" and so on. With n at 0 the list stays empty, which is the case of the warning.
  MainMenuBackgroundSelector& Selector(int n, const char* name = "Backgrounds") {
    eng::GameObject& o = h.scene().CreateObject(name);
    auto& selector = o.AddComponent<MainMenuBackgroundSelector>();
    for (int i = 0; i < n; ++i) {
      eng::GameObject& bg = h.scene().CreateObject(std::string(name) + std::to_string(i), &o);
      selector.backgrounds.push_back(&bg);
    }
    return selector;
  }
  // Returns the index of the one active background, or -1 when none or several are active; several
  // also fail the test here, so a caller need not check for that itself.
  static int Shown(const MainMenuBackgroundSelector& s) {
    int shown = -1, count = 0;
    for (std::size_t i = 0; i < s.backgrounds.size(); ++i)
      if (s.backgrounds[i]->activeSelf()) {
        shown = static_cast<int>(i);
        ++count;
      }
    EXPECT_LE(count, 1) << "more than one background shows";
    return count == 1 ? shown : -1;
  }
};

// [SECTION] Music and backgrounds

TEST_F(MainMenuLife, EachChangeShowsOneOtherBackgroundWhateverTheirNumber) {
  struct Case {
    int backgrounds;
    int distinct;  // how many different ones 60 changes show
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    SCOPED_TRACE(std::to_string(c.backgrounds) + " backgrounds");
    auto& selector = Selector(c.backgrounds, ("Set" + std::to_string(c.backgrounds)).c_str());
    std::set<int> seen;
    // -1 is no valid index, so the first change passes the comparison with the previous one
    // whatever it picks.
    int previous = -1;
    for (int i = 0; i < 60; ++i) {
      selector.SetRandomBackground();
      const int shown = Shown(selector);
      ASSERT_GE(shown, 0);
      EXPECT_EQ(shown, selector.selected);
      // A single background has no other to change to, so the rule against repeats starts at two.
      if (c.backgrounds > 1) { EXPECT_NE(shown, previous) << "change " << i; }
      // With two backgrounds the rule leaves no choice, and they must alternate: after 0 comes 1 -
      // 0 = 1, and after 1 comes 0.
      if (c.backgrounds == 2 && previous >= 0) { EXPECT_EQ(shown, 1 - previous); }
      previous = shown;
      seen.insert(shown);
    }
    // Avoiding the previous background is not enough: a selector swapping between the same two of
    // five would pass the checks above and fail here with 2 seen instead of 5.
    EXPECT_EQ(static_cast<int>(seen.size()), c.distinct);
  }
  // None: nothing to show, one warning, no draw from an empty range.
  auto& none = Selector(0, "Empty");
  // Called twice so that the log can show the warning is given once per selector and not once per
  // call.
  none.SetRandomBackground();
  none.SetRandomBackground();
  EXPECT_EQ(none.selected, -1);
  EXPECT_EQ(h.CountLogged("warning: MainMenuBackgroundSelector on Empty has no backgrounds to show"), 1);
}

// A 10-second menu clip: it starts on the first frame with a background, plays out, and
// the menu stays silent until 30 seconds after the start; then both change again.
TEST_F(MainMenuLife, TheMenuMusicRestartsOverAnotherBackgroundThirtySecondsAfterItsStart) {
  auto& selector = Selector(3);
  eng::GameObject& o = h.scene().CreateObject("Music");
  auto& source = o.AddComponent<eng::AudioSource>();
  source.SetClip(eng::AudioClip::FromFile(test::WriteTone(h.home() + "/tune.wav", 10), "tune"));
  auto& menu = o.AddComponent<sg::MainMenu>();
  EXPECT_FALSE(menu.useGUILayout);
  EXPECT_FALSE(selector.useGUILayout);
  // Taken before the first frame, which starts the tune. The waits below subtract the time already
  // passed since then, so they aim at 10.2, 29.8 and 30.2 s after the start and do not add up
  // their rounding.
  const double start = eng::Time::timeDouble();
  h.Frames(1);
  EXPECT_TRUE(source.isPlaying()) << "the first frame starts it";
  EXPECT_TRUE(menu.insideSetBackground);
  const int first = Shown(selector);
  EXPECT_GE(first, 0);
  h.Seconds(10.2 - (eng::Time::timeDouble() - start));
  EXPECT_FALSE(source.isPlaying());
  h.Seconds(29.8 - (eng::Time::timeDouble() - start));
  EXPECT_FALSE(source.isPlaying()) << "20 seconds of silence";
  EXPECT_EQ(Shown(selector), first);
  h.Seconds(30.2 - (eng::Time::timeDouble() - start));
  EXPECT_TRUE(source.isPlaying());
  // The check comes about 0.2 s after the restart, so a source playing from its beginning stands
  // near 0.2 s.
  EXPECT_LT(source.time(), 0.3f) << "from the beginning";
  EXPECT_NE(Shown(selector), first);
}

TEST_F(MainMenuLife, TheMainMenuPlaysItsTuneOverOneOfItsBackgrounds) {
  h.Load("MainMenu");
  h.Frames(1);
  auto* source = h.Find("MainMenuMusic")->GetComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), "menu");
  auto* selector = h.Find("Backgrounds")->GetComponent<MainMenuBackgroundSelector>();
  ASSERT_EQ(selector->backgrounds.size(), 4u);
  EXPECT_GE(Shown(*selector), 0);
  EXPECT_FALSE(h.Find("Background")->activeSelf()) << "the still background gives way";
  EXPECT_EQ(h.Find("ButtonBackStart"), nullptr) << "Choose Learner is not on the main menu";
  h.Load("TimedSwitchPlay");
  h.Frames(1);
  EXPECT_EQ(h.scene().FindAny("MainMenuMusic"), nullptr);
}

// [SECTION] The info panel

class InfoPanel : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    h.Load("MainMenu");
    h.Frames(1);
    panel = h.Find("InfoPanel")->GetComponent<InfoController>();
    // The probe sits under "Buttons" because the panel's message goes to that object's children;
    // elsewhere it would count nothing.
    probe = &h.scene().CreateObject("Probe", h.Find("Buttons")).AddComponent<ActivateProbe>();
    sound = h.Find("ButtonSound")->GetComponent<sg::ButtonSound>();
    // One more frame lets the probe, added after the screen's first frame, start before a test
    // touches the panel.
    h.Frames(1);
  }
  float X() const { return panel->transform().position().x; }
  // Runs a frame for the press but merely queues the lift, which is delivered in the next frame
  // the test runs. A test has to run at least one more frame before it sees the effect of the
  // release.
  void Touch() {
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, {40, 148});  // the tab
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {40, 148});
  }
  InfoController* panel = nullptr;
  ActivateProbe* probe = nullptr;
  sg::ButtonSound* sound = nullptr;
};

// Touched with the default delay it slides from -50 to 50 in half a second, and then
// "Activate" with true reaches the buttons under "Buttons": the sound toggle wakes.
TEST_F(InfoPanel, ATouchSlidesThePanelOutInHalfASecondAndThenActivatesItsButtons) {
  EXPECT_FLOAT_EQ(X(), -50);
  EXPECT_FLOAT_EQ(panel->buttonActionDelay, 0);
  EXPECT_FALSE(sound->_activate);
  const float y = panel->transform().position().y, z = panel->transform().position().z;
  Touch();
  // The touch time just bounds the loop to one second. The slide's length is measured from the
  // panel's own time stamp, because the slide starts after the lift has been handled.
  const double touched = eng::Time::timeDouble();
  double began = -1, ended = -1;
  float last = X();
  while (eng::Time::timeDouble() - touched < 1.0) {
    h.Frames(1);
    const float x = X();
    EXPECT_GE(x, last) << "it only moves out";
    if (began < 0 && panel->insideMoveMenu) began = panel->_timeStamp;
    // An exact comparison on purpose: the slide has to end on 50 itself, not close to it, or ended
    // stays -1 and the length check fails.
    if (ended < 0 && x == 50) ended = eng::Time::timeDouble();
    if (x < 50) { EXPECT_EQ(probe->count, 0) << "nothing is switched on before the panel is out"; }
    last = x;
  }
  EXPECT_FLOAT_EQ(X(), 50);
  EXPECT_FLOAT_EQ(panel->transform().position().y, y);
  EXPECT_FLOAT_EQ(panel->transform().position().z, z);
  ASSERT_GE(began, 0);
  // The arrival is noticed at a frame, up to one sixtieth of a second after the half second is
  // over, hence the tolerance.
  EXPECT_NEAR(ended - began, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(probe->count, 1);
  EXPECT_TRUE(probe->last);
  EXPECT_TRUE(sound->_activate);
  EXPECT_FALSE(panel->insideMoveMenu);
}

TEST_F(InfoPanel, ATouchDuringTheSlideIsIgnoredAndOneAfterItActivatesAgain) {
  Touch();
  h.Seconds(0.2);
  ASSERT_TRUE(panel->insideMoveMenu);
  const float during = X();
  EXPECT_GT(during, -50);
  EXPECT_LT(during, 50);
  const std::size_t routines = panel->RoutineCount();
  Touch();
  EXPECT_EQ(panel->RoutineCount(), routines);
  h.Seconds(1);
  // One activation after the whole slide: the touch made on the way neither started a second slide
  // nor queued one for later.
  EXPECT_EQ(probe->count, 1);
  // Out already: it slides to where it is and switches its buttons on again.
  Touch();
  h.Seconds(1);
  EXPECT_FLOAT_EQ(X(), 50);
  EXPECT_EQ(probe->count, 2);
}

TEST_F(InfoPanel, ADelayComesBeforeTheSlideAndActiveInfoMenuSlidesFromRestWithoutActivating) {
  panel->buttonActionDelay = 1;
  Touch();
  // 0.9 s lies inside the one-second delay, so the panel must not have moved. The further second
  // reaches about 1.9 s, past the delay and the half-second slide together.
  h.Seconds(0.9);
  EXPECT_FLOAT_EQ(X(), -50);
  EXPECT_FALSE(panel->insideMoveMenu);
  h.Seconds(1);
  EXPECT_FLOAT_EQ(X(), 50);
  EXPECT_EQ(probe->count, 1);
  // Called directly with the panel out at 50, so the jump back to -50 is visible at once. This
  // slide ends at 0, not at 50, and the probe's count stays at 1.
  panel->ActiveInfoMenu();
  EXPECT_FLOAT_EQ(X(), -50) << "back to rest, then the slide's first step";
  h.Seconds(0.6);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(probe->count, 1);
}

// [SECTION] The countdown

TEST_F(MainMenuLife, TheCountdownShowsTheWholeSecondsLeftOfSix) {
  eng::GameObject& timer = h.scene().CreateObject("Timer");
  auto& text = timer.AddComponent<eng::TextMesh>();
  timer.AddComponent<sg::CountdownTimer>();
  h.Frames(1);
  // The first frame shows the full 6. By the second a little time has passed, and the whole
  // seconds left, say 5.98, are 5.
  EXPECT_EQ(text.text, "6");
  h.Frames(1);
  EXPECT_EQ(text.text, "5");
  // Roughly 4.5 of the 6 seconds are gone, so about 1.5 are left and the text reads 1; a second
  // later about 0.5 is left and it reads 0.
  h.Seconds(4.5);
  EXPECT_EQ(text.text, "1");
  h.Seconds(1);
  EXPECT_EQ(text.text, "0");
  // Three seconds further the time is well past the end, and the text has to stay at 0 and not go
  // negative.
  h.Seconds(3);
  EXPECT_EQ(text.text, "0");
}

}  // namespace
