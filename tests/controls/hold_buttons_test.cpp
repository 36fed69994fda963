// The playground's hold-to-exit button: 90 fixed steps on the button, a slide-off pauses.
#include "controls/HoldButtons.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "support/harness.h"

namespace {

using eng::Prefs;

class HoldButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sg::GameManager::ResetStatics();
    h = std::make_unique<test::Harness>();
    Prefs::SetInt("DynamicGameModeKey", 4);
    Prefs::SetString("TricycleMode", "True");
    h->Load("Playground");
    h->Frames(1);
    button = h->Find("ButtonMainMenuPlayGround");
  }
  void Send(const char* m) { button->SendMessage(m, eng::MessageArg::Of(eng::Touch{})); }
  void Steps(int n) {  // exactly n fixed steps
    double target = eng::Time::fixedTime() + n * eng::Time::kFixedDelta - 1e-9;
    while (eng::Time::fixedTime() < target) h->Frames(1);
  }
  sg::ButtonMainMenuPlayGround& b() { return *button->GetComponent<sg::ButtonMainMenuPlayGround>(); }
  std::unique_ptr<test::Harness> h;
  eng::GameObject* button = nullptr;
};

TEST_F(HoldButtonTest, NinetyStepsOnTheButtonLeaveForTheMainMenu) {
  Send("FingerBegin");
  Steps(89);
  EXPECT_FALSE(h->Logged("START NOW"));
  Steps(1);
  EXPECT_TRUE(h->Logged("START NOW"));
  EXPECT_TRUE(h->Logged("ButtonMainMenu.ButtonAction"));
  EXPECT_FALSE(Prefs::HasKey("TricycleMode"));
  EXPECT_EQ(Prefs::GetString("FromMainMenu"), "True");
  EXPECT_EQ(h->scene().name(), "Playground");  // the routine's one-second wait
  h->Seconds(1.05);
  EXPECT_EQ(h->scene().name(), "MainMenu");
}

TEST_F(HoldButtonTest, ASlideOffPausesTheCountAndALiftEndsIt) {
  Send("FingerBegin");
  Steps(60);
  Send("FingerCancel");
  Steps(100);
  EXPECT_FLOAT_EQ(b().myTimer, 60);
  EXPECT_FALSE(h->Logged("START NOW"));
  Send("FingerBegin");  // continues from the kept count
  Steps(30);
  EXPECT_TRUE(h->Logged("START NOW"));
}

TEST_F(HoldButtonTest, ALiftEndsTheCount) {
  Send("FingerBegin");
  Steps(60);
  Send("FingerEnd");
  EXPECT_FLOAT_EQ(b().myTimer, 0);
  Send("FingerBegin");  // starts again from nothing
  Steps(50);
  Send("FingerEnd");
  Steps(100);
  EXPECT_FALSE(h->Logged("START NOW"));
  EXPECT_EQ(h->scene().name(), "Playground");
  EXPECT_FLOAT_EQ(b().myTimer, 0);
}

}  // namespace
