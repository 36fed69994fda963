// The save-name button of the name screen: the name stored, the screen turned to
// recording at once, the look at the next fixed step, and the routine's 1 s wait.
#include "controls/ButtonSaveRecordName.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "support/harness.h"
#include "support/recording.h"

namespace {

using eng::Prefs;

class SaveRecordName : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The two frames after the load let the screen's components start and draw once, so the first
    // checks see the field and the header already in place.
    h.Load("_6RecordName");
    h.Frames(2);
  }
  // Looks the button up on each call instead of keeping a pointer, because the naming test reloads
  // the screen for each case and the earlier button goes with its scene. at(0) throws if the
  // screen carries none.
  sg::ButtonSaveRecordName& button() { return *h.scene().FindComponents<sg::ButtonSaveRecordName>().at(0); }
  bool Shown(const char* name) { return h.Find(name)->activeSelf(); }
  std::string Header() { return h.Find("InstructionsHeader")->GetComponent<eng::TextMesh>()->text; }
};

TEST_F(SaveRecordName, NamesAreStoredAsTypedAndAnEmptyOneGetsTheDefault) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Three spaces count as a name and are stored untrimmed; just the empty text is replaced by the
  // default.
  for (const Case& c : {Case{"", "Cutomsong1"}, Case{"   ", "   "}, Case{"Grandma's Song", "Grandma's Song"}}) {
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    // A fresh load per case starts the field empty, so the text typed for one case is not added to
    // the next.
    h.Load("_6RecordName");
    h.Frames(2);
    if (*c.typed) eng::Input::QueueText(c.typed);
    h.Frames(1);
    EXPECT_EQ(button().recording1Name, c.typed);
    button().gameObject().SendMessage("FingerEnd");
    EXPECT_EQ(Prefs::GetString("RecordingName"), c.stored);
  }
}

TEST_F(SaveRecordName, APressTurnsTheScreenToRecordingAtOnceAndWaitsASecond) {
  EXPECT_EQ(Header(), "Choose a name for your recording.");
  EXPECT_TRUE(button().showGUI);
  EXPECT_FALSE(Shown("ButtonRecordSounds"));
  EXPECT_TRUE(Shown("ButtonSaveRecordName"));
  bool field = false;
  for (const auto& d : eng::Gui::LastFrame())
    if (d.kind == eng::Gui::Kind::Field) {
      field = true;
      // The rectangle is that of the field as drawn in the last frame; FieldRect below asks the
      // same layout for a wider screen, where x moves from 428 to 556.
      EXPECT_EQ(d.rect.x, 428);
      EXPECT_EQ(d.rect.y, 212);
      EXPECT_EQ(d.rect.width, 250);
      EXPECT_EQ(d.rect.height, 44);
    }
  EXPECT_TRUE(field);
  EXPECT_EQ(sg::ButtonSaveRecordName::FieldRect(1280).x, 556);

  eng::Input::QueueText("Lullaby");
  h.Frames(1);
  button().gameObject().SendMessage("FingerBegin");
  EXPECT_TRUE(button().animStateChanged);
  h.Frames(2);  // a fixed step has shown the pressed look
  EXPECT_FALSE(button().animStateChanged);
  EXPECT_EQ(button().animState, sg::PressButton::ON);
  button().gameObject().SendMessage("FingerEnd");
  EXPECT_TRUE(h.Logged("ButtonRecord.ButtonAction"));
  // Everything happens before the wait.
  EXPECT_EQ(Prefs::GetString("RecordingName"), "Lullaby");
  EXPECT_FALSE(button().showGUI);
  EXPECT_TRUE(Shown("ButtonRecordSounds"));
  EXPECT_FALSE(Shown("TouchAbove"));
  EXPECT_EQ(Header(), "Touch \"Record\" to start recording.");
  EXPECT_TRUE(button().sprite->IsHidden());
  // LastFrame still holds the draws made before the press, so one more frame has to run before the
  // field's absence can be seen.
  h.Frames(1);
  bool drawn = false;
  for (const auto& d : eng::Gui::LastFrame()) drawn |= d.kind == eng::Gui::Kind::Field;
  EXPECT_FALSE(drawn) << "the field is gone";
  // A second press stores the same name again; nothing else changes.
  Prefs::SetString("RecordingName", "changed");
  // Runs the steps directly, without a touch. The preference was overwritten just before, so
  // reading "Lullaby" again proves a new write and not a leftover.
  button().StepsBeforeWaitForTests();
  EXPECT_EQ(Prefs::GetString("RecordingName"), "Lullaby");
}

TEST(SaveRecordNameRoutine, WaitsOneSecondAfterItsSteps) {
  test::Harness h;
  // The scene holds nothing but the button, so its steps also have to get through without the
  // header and the other buttons of the real screen.
  eng::SceneManager::Register(40, "Bare",
                              [](eng::Scene& s) { s.CreateObject("B").AddComponent<sg::ButtonSaveRecordName>(); });
  h.Load("Bare");
  h.Frames(1);
  auto* b = h.Find("B")->GetComponent<sg::ButtonSaveRecordName>();
  b->FingerEnd();
  EXPECT_EQ(b->RoutineCount(), 1u);
  // 0.95 s and then 0.06 s put the checks on either side of the one-second wait: the routine is
  // alive at 0.95 s and gone by 1.01 s.
  h.Seconds(0.95);
  EXPECT_EQ(b->RoutineCount(), 1u);
  h.Seconds(0.06);
  EXPECT_EQ(b->RoutineCount(), 0u);
}

}  // namespace
