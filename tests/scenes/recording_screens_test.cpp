// The recording screens as a teacher meets them: in each step the buttons shown are big,
// on the screen and apart, and the ways out lead where they say.
#include <gtest/gtest.h>

#include "controls/ButtonPress.h"
#include "core/GameManager.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "support/harness.h"
#include "support/recording.h"

namespace {

// CheckShownButtons looks only at the buttons active at the moment of the call, so a test calls it
// again after each step that changes them.
class RecordingScreens : public test::AppTest {
 protected:
  // Every button shown now: at least 250 x 90, on the screen below the title, apart.
  void CheckShownButtons() {
    // Boxes already checked: comparing each new one with these tests every pair once and never a
    // button with itself.
    std::vector<eng::BoxCollider*> shown;
    for (auto* b : h.scene().FindComponents<sg::PressButton>()) {
      if (!b->gameObject().activeInHierarchy()) continue;
      auto* box = b->gameObject().GetComponent<eng::BoxCollider>();
      ASSERT_NE(box, nullptr);
      const std::string& n = b->gameObject().name;
      eng::Vec3 c = box->worldCenter();
      EXPECT_GE(box->size.x, 250) << n;
      EXPECT_GE(box->size.y, 90) << n;
      EXPECT_GE(c.x - box->size.x / 2, 0) << n;
      EXPECT_LE(c.x + box->size.x / 2, 1024) << n;
      EXPECT_GE(c.y - box->size.y / 2, 0) << n;
      // World y grows upward, so 668 keeps the top 100 of the 768 pixels free for the title.
      EXPECT_LE(c.y + box->size.y / 2, 668) << n;
      for (auto* o : shown) {
        eng::Vec3 d = o->worldCenter();
        // Two boxes overlap only if their centres are closer than half their summed sizes on both
        // axes. Two 250 wide buttons at x 300 and 550 are exactly 250 apart, so they touch and
        // still pass.
        EXPECT_FALSE(std::abs(c.x - d.x) < (box->size.x + o->size.x) / 2 &&
                     std::abs(c.y - d.y) < (box->size.y + o->size.y) / 2)
            << n << " overlaps " << o->gameObject().name;
      }
      shown.push_back(box);
    }
    // Without this a screen showing no button at all would pass, since the loop would have checked
    // nothing.
    EXPECT_FALSE(shown.empty());
  }
};

TEST_F(RecordingScreens, EveryStepShowsBigButtonsApart) {
  h.Load("RecordSongForSwitchPlay");
  h.Frames(2);
  CheckShownButtons();  // naming
  eng::Input::QueueText("Song");
  h.Frames(1);
  ASSERT_TRUE(test::Tap(h, "ButtonSaveName"));
  CheckShownButtons();  // ready
  ASSERT_TRUE(test::Tap(h, "ButtonRecord"));
  CheckShownButtons();  // recording (no microphone here)
  h.Load("_6RecordName");
  h.Frames(2);
  CheckShownButtons();
  ASSERT_TRUE(test::Tap(h, "ButtonSaveRecordName"));
  h.Frames(1);
  CheckShownButtons();
}

TEST_F(RecordingScreens, TheWaysOutLeadWhereTheySay) {
  struct Link {
    const char* screen;
    const char* button;
    const char* leadsTo;
  };
  const Link links[] = {
      {"RecordSongForSwitchPlay", "ButtonCancel", "MainMenu"},
      {"RecordSongForSwitchPlay", "ButtonManageRecordedHome", "_ManageRecorded"},
      {"RecordSongForSwitchPlay", "ButtonNewSong", "_6RecordName"},
      {"_6RecordName", "ButtonCancel", "MainMenu"},
      {"_ManageRecorded", "ButtonRecordSounds", "RecordSongForSwitchPlay"},
  };
  for (const Link& l : links) {
    SCOPED_TRACE(std::string(l.screen) + " / " + l.button);
    // Each link starts without a stored name, whatever an earlier row left behind.
    eng::Prefs::DeleteKey("RecordingName");
    h.Load(l.screen);
    h.Frames(2);
    ASSERT_TRUE(test::Tap(h, l.button));
    h.Seconds(1.1);
    EXPECT_EQ(h.scene().name(), l.leadsTo);
  }
  // Screens can also be loaded by number, and 30 has to stay the number of this one.
  EXPECT_TRUE(eng::SceneManager::LoadImmediately(30));
  EXPECT_EQ(h.scene().name(), "_6RecordName");
}

}  // namespace
