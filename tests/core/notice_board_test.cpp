// The teacher's notices on the main menu and the playground: shown as they come, gone
// when cleared, never in the way of a touch.
#include "core/NoticeBoard.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/notices.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "support/harness.h"

namespace {

// Adds nothing to AppTest, whose harness loads the screens by name.
class NoticeBoardTest : public test::AppTest {};

TEST_F(NoticeBoardTest, TheMainMenuAndThePlaygroundShowEachNoticeOnItsOwnPlate) {
  eng::Prefs::SetInt("DynamicGameModeKey", 4);
  for (const char* screen : {"MainMenu", "Playground"}) {
    SCOPED_TRACE(screen);
    // Notices are kept outside the scene, and the first round leaves one posted, so each round has
    // to clear them before it loads.
    eng::Notices::ClearAll();
    h.Load(screen);
    h.Frames(1);
    auto line = [&](int n) { return h.Find("Notice" + std::to_string(n)); };
    // Checked before anything is posted: with no notices, all three lines are hidden.
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(line(n)->activeSelf());
    eng::Notices::Post("audio", "No sound: no audio device was found.");
    eng::Notices::Post("prefs", "Settings can't be saved right now, so changes will be lost when the app closes.");
    h.Frames(1);
    ASSERT_TRUE(line(1)->activeSelf());
    EXPECT_EQ(line(1)->GetComponent<eng::TextMesh>()->text, "No sound: no audio device was found.");
    EXPECT_EQ(line(2)->GetComponent<eng::TextMesh>()->text,
              "Settings can't be saved right now, so changes will be lost when the app closes.");
    EXPECT_FALSE(line(3)->activeSelf());
    for (int n = 1; n <= 2; ++n) {
      auto* t = line(n)->GetComponent<eng::TextMesh>();
      auto* plate = h.Find("NoticePlate" + std::to_string(n))->GetComponent<eng::MeshRenderer>();
      EXPECT_TRUE(plate->gameObject().activeSelf());
      EXPECT_GT(plate->size.x, t->drawnSize().x);  // the whole text stands on its plate
      EXPECT_GT(plate->size.y, t->drawnSize().y);
      eng::Vec3 p = plate->transform().position();
      // The position is the plate's centre, so half its width on either side must stay within the
      // 1024 units of the screen.
      EXPECT_TRUE(p.x - plate->size.x / 2 >= 0 && p.x + plate->size.x / 2 <= 1024) << "cut off";
      // On this layer a touch passes through the text to the button behind it.
      EXPECT_EQ(line(n)->layer, eng::Layers::IgnoreRaycast);
    }
    eng::Notices::Clear("audio");
    h.Frames(1);
    EXPECT_EQ(line(1)->GetComponent<eng::TextMesh>()->text,
              "Settings can't be saved right now, so changes will be lost when the app closes.");
    EXPECT_FALSE(line(2)->activeSelf());
    EXPECT_FALSE(h.Find("NoticePlate2")->activeSelf());
  }
  // Leaves nothing posted for the tests that follow.
  eng::Notices::ClearAll();
}

}  // namespace
