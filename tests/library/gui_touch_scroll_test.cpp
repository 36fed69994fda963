// The touch-scrolled list: the row under a finger, dragging, the short coast after a
// flick, and the guards for rows of no height and touches that do not know their time.
#include "library/GUITouchScroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene.h"

#include "engine/input.h"
#include "engine/time.h"
#include "support/harness.h"

namespace {

struct Scroller {
  test::Harness h{false};
  sg::GUITouchScroll* list = nullptr;
  Scroller() {
    eng::SceneManager::Register(0, "List", [](eng::Scene&) {});
    h.Load("List");
    list = &h.scene().CreateObject("List").AddComponent<sg::GUITouchScroll>();
    list->numRows = 10;
    list->rowSize = {400, 50};
    list->windowMargin = {20, 30};
    list->listMargin = {10, 20};
    h.Frames(1);
  }
  void Touch(eng::TouchPhase phase, float x, float y) {
    eng::Input::QueueTouch(0, phase, {x, y});
    h.Frames(1);
  }
};

TEST(GUITouchScroll, TheRowUnderAFingerCountsFromTheTopOfTheList) {
  Scroller s;
  struct Case {
    float scrollY, touchY;  // touch positions from the bottom of the 768-pixel screen
    int row;
  };
  // The list's top is 30 + 20 = 50 pixels below the screen's top: screen y 718.
  const Case cases[] = {
      {0, 718, 0},  {0, 669, 0},  {0, 668, 1},  {0, 219, 9},  {0, 218, 10},  // the last row, then none
      {0, 100, 10}, {75, 718, 1}, {75, 694, 1}, {75, 693, 2}, {0, 740, 0},   // just above the list: cut toward 0
      {0, 770, -1},
  };
  for (const Case& c : cases) {
    s.list->scrollPosition.y = c.scrollY;
    EXPECT_EQ(s.list->TouchToRowIndex({100, c.touchY}), c.row) << "scroll " << c.scrollY << ", touch at " << c.touchY;
  }
  s.list->scrollPosition.y = 0;
  EXPECT_EQ(s.list->TouchToRowIndex({100, 820}), -2) << "not held at 0";
  s.list->rowSize.y = 0;
  EXPECT_EQ(s.list->TouchToRowIndex({100, 700}), 10) << "rows of no height: no row";
}

TEST(GUITouchScroll, AStillFingerChoosesItsRowAMovingOneDragsTheList) {
  Scroller s;
  s.list->numRows = 40;  // longer than the window, so it can scroll
  s.Touch(eng::TouchPhase::Began, 100, 660);
  EXPECT_EQ(s.list->selected, 1);
  s.Touch(eng::TouchPhase::Ended, 100, 660);
  EXPECT_TRUE(s.h.Logged("Player selected row 1"));
  EXPECT_EQ(s.list->scrollVelocity, 0);
  s.h.Frames(1);
  EXPECT_EQ(s.list->selected, -1) << "no finger, no row";

  s.h.ClearLog();
  s.Touch(eng::TouchPhase::Began, 100, 500);
  s.Touch(eng::TouchPhase::Moved, 100, 530);
  EXPECT_EQ(s.list->selected, -1);
  EXPECT_EQ(s.list->previousDelta, 30);
  EXPECT_EQ(s.list->scrollPosition.y, 30);
  s.Touch(eng::TouchPhase::Canceled, 100, 530);
  EXPECT_EQ(s.list->previousDelta, 0);
  EXPECT_FALSE(s.h.LoggedContaining("Player selected row"));
}

TEST(GUITouchScroll, OnlyAFlickOfTenPixelsCoastsAndOnlyForAQuarterSecond) {
  for (float flick : {9.0f, 10.0f, -10.0f}) {
    SCOPED_TRACE(flick);
    Scroller s;
    s.list->numRows = 40;
    s.list->scrollPosition.y = 500;  // room both ways
    s.Touch(eng::TouchPhase::Began, 100, 400);
    s.Touch(eng::TouchPhase::Moved, 100, 400 + flick);
    const float dragged = s.list->scrollPosition.y;
    // The touch knows no step time of its own here: the frame's is taken.
    s.Touch(eng::TouchPhase::Ended, 100, 400 + flick);
    if (std::fabs(flick) < 10) {
      EXPECT_EQ(s.list->scrollVelocity, 0);
      s.h.Frames(10);
      EXPECT_EQ(s.list->scrollPosition.y, dragged);
      continue;
    }
    EXPECT_FLOAT_EQ(s.list->scrollVelocity, flick * 60);
    s.h.Seconds(0.2);
    EXPECT_NE(s.list->scrollVelocity, 0) << "still coasting";
    const float coasted = s.list->scrollPosition.y - dragged;
    EXPECT_GT(coasted * flick, 0) << "on in the flick's direction";
    s.h.Seconds(0.1);
    EXPECT_EQ(s.list->scrollVelocity, 0) << "stopped at half speed";
    const float stopped = s.list->scrollPosition.y;
    s.h.Frames(5);
    EXPECT_EQ(s.list->scrollPosition.y, stopped);
    // From full speed down to half over 0.25 s: three eighths of a second at full speed.
    EXPECT_NEAR(stopped - dragged, flick * 60 * 0.1875, std::fabs(flick) * 60 * 0.02);
  }
}

TEST(GUITouchScroll, TheSecondBuildCoastsAtWholePixelsAndStandsOffset) {
  Scroller s;
  s.list->variant = sg::GUITouchScroll::Variant::Second;
  s.list->windowMargin = {20, 30};
  s.h.Frames(1);
  bool offset = false;
  for (const auto& d : eng::Gui::LastFrame())
    offset |= d.kind == eng::Gui::Kind::Window && d.rect.x == 220 && d.rect.y == 70 && d.rect.width == 984 &&
              d.rect.height == 708 && d.text == "Touch a Song Title to manage";
  EXPECT_TRUE(offset);
  EXPECT_EQ(s.list->windowRect.x, 20) << "the offset window's rectangle is not kept";
  s.Touch(eng::TouchPhase::Began, 100, 400);
  s.Touch(eng::TouchPhase::Moved, 100, 410.3f);
  s.Touch(eng::TouchPhase::Ended, 100, 410.3f);
  EXPECT_EQ(s.list->scrollVelocity, std::trunc(s.list->scrollVelocity));
  EXPECT_GT(s.list->scrollVelocity, 600);
}

}  // namespace
