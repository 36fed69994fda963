// The playground's hold-to-exit button: 90 fixed steps on the button, a slide-off pauses.
#include "controls/HoldButtons.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] HoldButtonTest
// [SECTION] OtherHoldButtons

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;

class HoldButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics outlive a single test, so they are reset before the harness and the scene can read
    // what an earlier test left.
    sg::GameManager::ResetStatics();
    h = std::make_unique<test::Harness>();
    // Both preferences are stored before the load, so the playground starts with them.
    // "TricycleMode" also has to exist for its removal on exit to be visible.
    Prefs::SetInt("DynamicGameModeKey", 4);
    Prefs::SetString("TricycleMode", "True");
    h->Load("Playground");
    h->Frames(1);
    // A plain pointer into the loaded scene: valid until another screen replaces the playground,
    // so it must not be used after the change to "MainMenu".
    button = h->Find("ButtonMainMenuPlayGround");
  }
  void Send(const char* m) { button->SendMessage(m, eng::MessageArg::Of(eng::Touch{})); }
  void Steps(int n) {  // exactly n fixed steps
    // The target is a time, not a number of frames, since a frame need not contain a fixed step.
    // The tiny subtraction keeps rounding in the sum from costing one step too many. The count is
    // exact as long as a frame carries at most one fixed step.
    double target = eng::Time::fixedTime() + n * eng::Time::kFixedDelta - 1e-9;
    while (eng::Time::fixedTime() < target) h->Frames(1);
  }
  sg::ButtonMainMenuPlayGround& b() { return *button->GetComponent<sg::ButtonMainMenuPlayGround>(); }
  std::unique_ptr<test::Harness> h;
  eng::GameObject* button = nullptr;
};

// [SECTION] HoldButtonTest

TEST_F(HoldButtonTest, NinetyStepsOnTheButtonLeaveForTheMainMenu) {
  Send("FingerBegin");
  // 89 steps bring the count one short of the limit; the single step after it makes 90 and fires
  // the action, so the pair pins the limit exactly.
  Steps(89);
  EXPECT_FALSE(h->Logged("START NOW"));
  Steps(1);
  EXPECT_TRUE(h->Logged("START NOW"));
  EXPECT_TRUE(h->Logged("ButtonMainMenu.ButtonAction"));
  EXPECT_FALSE(Prefs::HasKey("TricycleMode"));
  EXPECT_EQ(Prefs::GetString("FromMainMenu"), "True");
  EXPECT_EQ(h->scene().name(), "Playground");  // the routine's one-second wait
  // Just over the second the routine waits, which leaves room for the frame that performs the
  // load.
  h->Seconds(1.05);
  EXPECT_EQ(h->scene().name(), "MainMenu");
}

TEST_F(HoldButtonTest, ASlideOffPausesTheCountAndALiftEndsIt) {
  Send("FingerBegin");
  Steps(60);
  Send("FingerCancel");
  // 100 steps would pass the limit of 90 on their own if the count ran on while the finger is off
  // the button.
  Steps(100);
  EXPECT_FLOAT_EQ(b().myTimer, 60);
  EXPECT_FALSE(h->Logged("START NOW"));
  Send("FingerBegin");  // continues from the kept count
  // 60 kept steps and 30 new ones make 90.
  Steps(30);
  EXPECT_TRUE(h->Logged("START NOW"));
}

// The pressed cell shows while a finger is on the button, and only then.
TEST_F(HoldButtonTest, ItLooksPressedWhileHeldAndNotOnceTheFingerSlidesOff) {
  auto shown = [&] { return button->GetComponent<sg::SpriteGlue>()->sprite->animation()->name; };
  // The second FingerBegin puts the button back into its pressed look, so that FingerEnd has
  // something to undo.
  const std::pair<const char*, const char*> steps[] = {{"FingerBegin", "ButtonMainMenuFrameActive"},
                                                       {"FingerCancel", "ButtonMainMenuFrame"},
                                                       {"FingerBegin", "ButtonMainMenuFrameActive"},
                                                       {"FingerEnd", "ButtonMainMenuFrame"}};
  for (auto [message, cell] : steps) {
    SCOPED_TRACE(message);
    Send(message);
    // This sprite button changes its cell in a fixed step, not in the message itself, so one step
    // must pass before the look is read.
    Steps(1);
    EXPECT_EQ(shown(), cell);
  }
}

TEST_F(HoldButtonTest, ALiftEndsTheCount) {
  Send("FingerBegin");
  Steps(60);
  Send("FingerEnd");
  // The lift clears the count at once, before another fixed step runs.
  EXPECT_FLOAT_EQ(b().myTimer, 0);
  Send("FingerBegin");  // starts again from nothing
  // 60 and 50 would make 110 if the lift had kept the count, enough to act; starting from 0, these
  // 50 stay short of 90.
  Steps(50);
  Send("FingerEnd");
  Steps(100);
  EXPECT_FALSE(h->Logged("START NOW"));
  EXPECT_EQ(h->scene().name(), "Playground");
  EXPECT_FLOAT_EQ(b().myTimer, 0);
}

}  // namespace

namespace {

// [SECTION] OtherHoldButtons

// The other hold buttons, on a screen of their own.
class OtherHoldButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    sg::GameManager::ResetStatics();
    h = std::make_unique<test::Harness>();
    // The order matters: index 0 is the look at rest and index 1 the pressed one, and Look returns
    // these same numbers.
    skins = {eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/skin_plus.png"),
             eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/skin_plus_down.png")};
    // The scene is built when "HoldBench" loads, not here. The lambda reads the fixture's skins
    // through this, so they must be filled before the load and the fixture must still exist then.
    eng::SceneManager::Register(99, "HoldBench", [this](eng::Scene& s) {
      auto& menu = s.CreateObject("ButtonMainMenu2Secs");
      menu.AddComponent<eng::MeshRenderer>();
      menu.AddComponent<sg::ButtonMainMenu2Secs>().skins = skins;
      auto& o = s.CreateObject("ButtonLoadLevelSkins2Secs");
      o.AddComponent<eng::MeshRenderer>();
      auto& load = o.AddComponent<sg::ButtonLoadLevelSkins2Secs>();
      load.skins = skins;
      load.levelToLoad = "CreatePlaylistPreset";
      load.actionToPerform = "Save";
    });
    h->Load("HoldBench");
    h->Frames(1);
  }
  void Send(const char* object, const char* m) { h->Find(object)->SendMessage(m, eng::MessageArg::Of(eng::Touch{})); }
  void Steps(int n) {
    double target = eng::Time::fixedTime() + n * eng::Time::kFixedDelta - 1e-9;
    while (eng::Time::fixedTime() < target) h->Frames(1);
  }
  int Look(const char* object) const {
    // Compares texture pointers, so the buttons must show the very objects held in skins. -1 means
    // neither of them, as before the first touch.
    auto t = h->Find(object)->GetComponent<eng::MeshRenderer>()->material.mainTexture;
    return t == skins[0] ? 0 : t == skins[1] ? 1 : -1;
  }
  std::unique_ptr<test::Harness> h;
  std::vector<std::shared_ptr<eng::Texture>> skins;
};

TEST_F(OtherHoldButtons, TheSkinHoldButtonsLookPressedOnlyWhileTouched) {
  for (const char* object : {"ButtonMainMenu2Secs", "ButtonLoadLevelSkins2Secs"}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(Look(object), -1) << "no look before the first touch";
    const std::pair<const char*, int> steps[] = {
        {"FingerBegin", 1}, {"FingerCancel", 0}, {"FingerBegin", 1}, {"FingerEnd", 0}};
    for (auto [message, look] : steps) {
      Send(object, message);
      // No step runs between the message and the check: the skin buttons swap their texture inside
      // the message, unlike the playground's sprite button.
      EXPECT_EQ(Look(object), look) << message;
    }
  }
}

TEST_F(OtherHoldButtons, TheSkinMainMenuButtonActsAtNinetyStepsOnItOnly) {
  Prefs::SetString("TricycleMode", "True");
  Send("ButtonMainMenu2Secs", "FingerBegin");
  Steps(89);
  Send("ButtonMainMenu2Secs", "FingerEnd");  // lifted one step early: nothing, and back to 0
  // With the count kept at 89, the first of these ten steps would already have acted.
  Steps(10);
  EXPECT_FALSE(h->Logged("START NOW"));
  EXPECT_FLOAT_EQ(h->Find("ButtonMainMenu2Secs")->GetComponent<sg::ButtonMainMenu2Secs>()->myTimer, 0);
  Send("ButtonMainMenu2Secs", "FingerBegin");
  Steps(50);
  Send("ButtonMainMenu2Secs", "FingerCancel");  // slid off: the count waits
  Steps(30);
  Send("ButtonMainMenu2Secs", "FingerBegin");
  // 50 steps before the slide-off and 39 after it make 89, one short of the limit; the 30 steps in
  // between do not count.
  Steps(39);
  EXPECT_FALSE(h->Logged("START NOW"));
  Steps(1);  // the 40th step of the new touch
  EXPECT_TRUE(h->Logged("START NOW"));
  EXPECT_FALSE(Prefs::HasKey("TricycleMode"));
  EXPECT_FALSE(Prefs::HasKey("FromMainMenu")) << "only the playground's says it left";
  h->Seconds(1.05);
  EXPECT_EQ(h->scene().name(), "MainMenu");
}

TEST_F(OtherHoldButtons, TheLoadButtonActsNinetyStepsAfterAnyTouchBegan) {
  Send("ButtonLoadLevelSkins2Secs", "FingerBegin");
  Steps(2);
  Send("ButtonLoadLevelSkins2Secs", "FingerEnd");  // a short tap: the count goes on
  // 2 steps under the finger and 87 after the lift make 89. Neither a lift nor a slide-off is
  // needed to keep or stop this count: one FingerBegin is enough, and the next step is the 90th.
  Steps(87);
  EXPECT_FALSE(Prefs::HasKey("ActionToPerform"));
  Steps(1);
  EXPECT_EQ(Prefs::GetString("ActionToPerform"), "Save");
  // One frame is enough for the new screen here, where the main menu button needs its full second.
  h->Frames(1);
  EXPECT_EQ(h->scene().name(), "CreatePlaylistPreset") << "it asks for the screen before its wait";
}

}  // namespace
