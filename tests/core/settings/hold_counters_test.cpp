// The hold-to-repeat counters and the switch-interval counter.
#include "core/settings/HoldCounters.h"

#include <string>

#include "engine/render.h"
#include "engine/time.h"
#include "widget_fixture.h"

// Index:
// [SECTION] The switch interval

namespace {

using eng::Prefs;
using test::WidgetTest;

// Builds a small scene around one counter and sends touches to its buttons. The counter and button
// types are template arguments, so the same helpers serve all four pairs.
class CounterTest : public WidgetTest {
 protected:
  // Kept as members so that Look() can be compared with them: the comparison is of shared
  // pointers, so it asks for the same texture object, not for equal pixels.
  std::shared_ptr<eng::Texture> normal, pressed;

  // The counter "Counter" with its text "Value" and its buttons "Up", "Down" and
  // "Other", whose text "up" is neither of the two.
  template <class C, class B>
  void OpenCounter() {
    normal = eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/skin_plus.png");
    pressed = eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/skin_plus_down.png");
    Open([this](eng::Scene& s) {
      auto& text = s.CreateObject("Value").AddComponent<eng::TextMesh>();
      auto& c = s.CreateObject("Counter").AddComponent<C>();
      c.timerText = &text;
      for (const char* dir : {"Up", "Down", "Other"}) {
        auto& o = s.CreateObject(dir);
        o.AddComponent<eng::MeshRenderer>().material.mainTexture = normal;
        auto& b = o.AddComponent<B>();
        b.upOrDown = std::string(dir) == "Other" ? "up" : dir;
        b.skins = {normal, pressed};
        // The button of the switch interval calls its pointer upDownCounterFloat, the others
        // upDownCounter. Since B is a template parameter, only the branch whose member exists is
        // compiled.
        if constexpr (requires { b.upDownCounterFloat; }) b.upDownCounterFloat = &c;
        else b.upDownCounter = &c;
      }
    });
    // Lets the new scene run once, as the tests read the shown value straight after opening.
    h->Frames(1);
  }
  std::string Shown() const { return h->Find("Value")->GetComponent<eng::TextMesh>()->text; }
  std::shared_ptr<eng::Texture> Look(const char* button) const {
    return h->Find(button)->GetComponent<eng::MeshRenderer>()->material.mainTexture;
  }
};

// A hold steps at once and then every 0.2 s; the store is written once, at the lift.
TEST_F(CounterTest, AHoldStepsEveryFifthOfASecondAndStoresAtTheLift) {
  Prefs::SetFloat("ReinforcementTimeKey", 10);
  OpenCounter<sg::ReinforcementTimeCounter, sg::ReinfrocementTimeCounterButton>();
  EXPECT_EQ(Shown(), "10");
  const double t0 = eng::Time::timeDouble();
  // Runs up to t seconds after t0. The remaining time is taken from the clock on each call, so any
  // overshoot of one wait is not carried into the next.
  auto until = [&](double t) { h->Seconds(t0 + t - eng::Time::timeDouble()); };
  Send("Up", "FingerBegin");
  EXPECT_EQ(Look("Up"), pressed);
  EXPECT_EQ(Shown(), "11");
  // For k = 1 the value is still 11 at 0.175 s and 12 at 0.21 s; for k = 5 it reaches 16 just
  // after 1.0 s.
  for (int k = 1; k <= 5; ++k) {
    until(0.2 * k - 0.025);  // the frame before
    EXPECT_EQ(Shown(), std::to_string(10 + k)) << "not before " << 0.2 * k << " s";
    until(0.2 * k + 0.01);
    EXPECT_EQ(Shown(), std::to_string(11 + k));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 10) << "nothing stored while held";
  }
  // Lifts between the step at 1.0 s and the one due at 1.2 s, so the stored value must be 16.
  until(1.1);
  Send("Up", "FingerEnd");
  EXPECT_EQ(Look("Up"), normal);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 16);
  h->Seconds(1);
  EXPECT_EQ(Shown(), "16") << "the repeat ended with the lift";
}

TEST_F(CounterTest, QuickTapsAndASecondFingerLoseNothingAndGoNoFaster) {
  Prefs::SetFloat("ReinforcementTimeKey", 10);
  OpenCounter<sg::ReinforcementTimeCounter, sg::ReinfrocementTimeCounterButton>();
  // Two taps 50 ms apart: two steps, both stored.
  Tap("Up");
  h->Seconds(0.05);
  Tap("Up");
  EXPECT_EQ(Shown(), "12");
  // Each lift stores, however short the touch, and neither tap may be dropped for coming within
  // the 0.2 s repeat time.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 12);
  h->Seconds(0.5);
  EXPECT_EQ(Shown(), "12");
  // A second finger while the first holds: its touch steps once, the pace stays.
  Send("Up", "FingerBegin");  // 13
  h->Seconds(0.1);
  Send("Up", "FingerBegin");  // 14
  h->Seconds(1.0);            // steps at 0.2, 0.4, 0.6, 0.8 and 1.0 s: 19
  EXPECT_EQ(Shown(), "19");
  // The store still has 12 from the taps, since only the lift of the last finger writes. The
  // counter therefore has to count its touches.
  Send("Up", "FingerEnd");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 12) << "a finger still holds";
  // A cancelled touch must count as a lift; otherwise the hold would never end and 19 would never
  // be stored.
  Send("Up", "FingerCancel");  // the other slid off and lifted elsewhere
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 19);
}

TEST_F(CounterTest, LeavingTheScreenDuringAHoldKeepsWhatItReached) {
  Prefs::SetInt("IgnoreSwitchTime", 2);
  OpenCounter<sg::UpDownCounter, sg::UpDownCounterButton>();
  Send("Up", "FingerBegin");
  // The touch steps from 2 to 3 and the repeat at 0.2 s makes it 4; the next would come at 0.4 s.
  h->Seconds(0.25);
  EXPECT_EQ(Shown(), "4");
  // The scene goes away with no FingerEnd sent, so the counter itself has to store the value as it
  // is torn down.
  eng::SceneManager::UnloadAll();
  EXPECT_EQ(Prefs::GetInt("IgnoreSwitchTime"), 4);
}

// Taps one button once per case and checks both the text and the stored value. Reinforcement time
// and ignore time stop at 0 going down, and scan speed stays within 0 to 10.
TEST_F(CounterTest, EachCounterKeepsItsLimitsAndItsType) {
  struct Case {
    const char* name;
    int counter;   // 0 reinforcement, 1 scan speed, 2 ignore time
    float stored;  // < 0: nothing stored
    const char* dir;
    const char* shown;
    float kept;
  };
  // Shown and kept differ in one case: 10.5 steps up to 11.5 on screen, but 11 is stored, without
  // the fraction. With nothing stored, reinforcement time starts from 10, so one step up gives 11.
  const Case cases[] = {
      {"reinforcement 2 down", 0, 2, "Down", "1", 1},
      {"reinforcement 1 down", 0, 1, "Down", "0", 0},
      {"reinforcement: any text but \"Up\" steps down", 0, 10, "Other", "9", 9},
      {"reinforcement 0 down", 0, 0, "Down", "0", 0},
      {"reinforcement 10.5 up", 0, 10.5f, "Up", "11.5", 11},
      {"reinforcement absent up", 0, -1, "Up", "11", 11},
      {"scan speed 10 up", 1, 10, "Up", "10", 10},
      {"scan speed 0 down", 1, 0, "Down", "0", 0},
      {"scan speed 4 up", 1, 4, "Up", "5", 5},
      {"scan speed 2 down", 1, 2, "Down", "1", 1},
      {"scan speed: any text but \"Up\" steps down", 1, 4, "Other", "3", 3},
      {"ignore time absent down", 2, -1, "Down", "0", 0},
      {"ignore time 99 up", 2, 99, "Up", "100", 100},
      {"ignore time 2 down", 2, 2, "Down", "1", 1},
      {"ignore time: any text but \"Up\" steps down", 2, 5, "Other", "4", 4},
  };
  // The order has to match the numbers in Case::counter, which index this array.
  const char* keys[] = {"ReinforcementTimeKey", "ScanByListScanSpeed", "IgnoreSwitchTime"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* key = keys[c.counter];
    // Removes what the previous case stored, so that a negative "stored" really means an absent
    // key.
    Prefs::DeleteKey(key);
    if (c.stored >= 0) {
      if (c.counter == 0) Prefs::SetFloat(key, c.stored);
      else Prefs::SetInt(key, static_cast<int>(c.stored));
    }
    if (c.counter == 0) OpenCounter<sg::ReinforcementTimeCounter, sg::ReinfrocementTimeCounterButton>();
    if (c.counter == 1) OpenCounter<sg::ScanSpeedCoumter, sg::ScanSpeedUpDownButton>();
    if (c.counter == 2) OpenCounter<sg::UpDownCounter, sg::UpDownCounterButton>();
    Tap(c.dir);
    EXPECT_EQ(Shown(), c.shown);
    // Reinforcement time is read as a float and the other two as ints, matching how each is
    // stored. The default of -1 makes a value that was never written fail the check.
    if (c.counter == 0) EXPECT_FLOAT_EQ(Prefs::GetFloat(key, -1), c.kept);
    else EXPECT_EQ(Prefs::GetInt(key, -1), static_cast<int>(c.kept));
  }
}

// Merely opening the screen writes the scan speed default of 3. The other two counters show a
// default but leave their keys absent until someone uses a button.
TEST_F(CounterTest, TheScanSpeedIsWrittenWhenTheScreenFindsNone) {
  OpenCounter<sg::ScanSpeedCoumter, sg::ScanSpeedUpDownButton>();
  EXPECT_EQ(Prefs::GetInt("ScanByListScanSpeed", -1), 3);
  EXPECT_EQ(Shown(), "3");
  OpenCounter<sg::UpDownCounter, sg::UpDownCounterButton>();
  EXPECT_FALSE(Prefs::HasKey("IgnoreSwitchTime"));
  OpenCounter<sg::ReinforcementTimeCounter, sg::ReinfrocementTimeCounterButton>();
  EXPECT_FALSE(Prefs::HasKey("ReinforcementTimeKey"));
  EXPECT_EQ(Shown(), "10");
}

// [SECTION] The switch interval

TEST_F(CounterTest, TheIntervalShowsTheWaitTheReleaseSwitchUsesAndStoresHalfOfIt) {
  // Nothing stored: the release switch waits 2 x 1.5 s, and that is what shows.
  OpenCounter<sg::UpDownCounterFloat, sg::UpDownCounterButtonFloat>();
  EXPECT_EQ(Shown(), "3.0");
  h->Frames(3);
  // Showing the default for a few frames must not store it.
  EXPECT_FALSE(Prefs::HasKey("SwitchIntervalTime"));
  Send("Up", "FingerBegin");
  EXPECT_EQ(Look("Up"), pressed);
  EXPECT_EQ(Shown(), "3.1");
  // Unlike the hold counters, this one stores at the touch and not at the lift. The shown 3.1 s is
  // halved to 1.55.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SwitchIntervalTime"), 1.55f);
  // Formats the same float product the log line is expected to hold, so the digits agree even
  // though 3.1 has no exact float form.
  EXPECT_TRUE(h->Logged("SwitchIntervalTime = " + eng::Str(3.1f * 0.5f)));
  h->Seconds(1);
  EXPECT_EQ(Shown(), "3.1") << "no repeat";
  Send("Up", "FingerEnd");
  EXPECT_EQ(Look("Up"), normal);

  struct Case {
    float stored;
    const char* dir;
    const char* shown;
    float kept;
  };
  // The shown value is twice the stored one and moves by 0.1 between 0.1 and 5.0. A stored 0.75
  // shows 1.5, steps to 1.6 and is kept as 0.8. The limits hold at both ends: 2.5 stays at 5.0
  // going up, and 0.05 stays at 0.1 going down.
  for (Case c : {Case{0.75f, "Up", "1.6", 0.8f}, Case{2.5f, "Up", "5.0", 2.5f}, Case{0.05f, "Down", "0.1", 0.05f},
                 Case{1.0f, "Down", "1.9", 0.95f}, Case{1.0f, "Other", "1.9", 0.95f}}) {
    SCOPED_TRACE(c.stored);
    Prefs::SetFloat("SwitchIntervalTime", c.stored);
    // Opened anew for each case so that the counter starts from the value just stored.
    OpenCounter<sg::UpDownCounterFloat, sg::UpDownCounterButtonFloat>();
    Tap(c.dir);
    EXPECT_EQ(Shown(), c.shown);
    // Steps of 0.1 are not exact in floats, so the halved result is compared within a small
    // tolerance.
    EXPECT_NEAR(Prefs::GetFloat("SwitchIntervalTime"), c.kept, 1e-6);
  }
}

}  // namespace
