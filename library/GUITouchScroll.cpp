/*
 * Turns a single finger into a row choice, a drag or a flick, and draws the list at the resulting
 * scroll position. Update handles the touch and the coasting; OnGUI opens the window and DoWindow
 * draws the rows in view. They meet in `selected` and `scrollPosition`, which the scroll view also
 * writes.
 */
#include "library/GUITouchScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"

namespace sg {

using eng::Gui;
using eng::Input;
using eng::TouchPhase;

void GUITouchScroll::Update() {
  // One finger exactly: with none, or with two or more, the selection is dropped and any coasting
  // goes on below.
  if (Input::touchCount() == 1) {
    const eng::Touch& touch = Input::GetTouch(0);
    switch (touch.phase) {
      case TouchPhase::Began:
        selected = TouchToRowIndex(touch.position);
        previousDelta = 0;
        // Touching the list stops a coast that is still running.
        scrollVelocity = 0;
        break;
      case TouchPhase::Moved:
        // Any movement gives up the row, so lifting the finger after a drag picks nothing.
        selected = -1;
        previousDelta = touch.deltaPosition.y;
        scrollPosition.y += touch.deltaPosition.y;
        break;
      case TouchPhase::Ended:
        // A finger below the last row has `selected` equal to numRows, which passes this test too,
        // so RowPicked can receive numRows.
        if (selected >= 0) {
          eng::Log("Player selected row " + std::to_string(selected));
          RowPicked(selected);
        } else if (std::fabs(previousDelta) >= 10) {
          // A touch that does not know its own step time moved within this frame.
          const float dt = touch.deltaTime > 0 ? touch.deltaTime : eng::Time::deltaTime();
          if (dt > 0) {
            // The last movement sets the speed: 12 pixels in 0.016 s give 750 pixels per second.
            // Under 10 pixels the speed stays at the 0 set when the touch began.
            scrollVelocity = previousDelta / dt;
            if (variant == Variant::Second) scrollVelocity = std::trunc(scrollVelocity);
          }
          timeTouchPhaseEnded = eng::Time::time();
        }
        break;
      case TouchPhase::Canceled:
        selected = -1;
        previousDelta = 0;
        break;
      case TouchPhase::Stationary: break;
    }
    return;
  }
  selected = -1;
  if (scrollVelocity != 0) {
    const float duration = variant == Variant::Second ? 0.5f : inertiaDuration;
    const float t = duration > 0 ? std::clamp((eng::Time::time() - timeTouchPhaseEnded) / duration, 0.0f, 1.0f) : 1.0f;
    // Coast works from the starting speed on each frame, so scrollVelocity must stay unchanged
    // until the coast ends.
    scrollPosition.y += Coast(t) * eng::Time::deltaTime();
    // Stops halfway through the fade: from 1000 pixels per second over 0.5 s, the list halts after
    // 0.25 s, when the speed is down to 500.
    if (t >= 0.5f) scrollVelocity = 0;
  }
}

float GUITouchScroll::Coast(float t) const { return scrollVelocity + (0 - scrollVelocity) * t; }

int GUITouchScroll::TouchToRowIndex(eng::Vec2 touchPos) const {
  if (!(rowSize.y > 0)) return numRows;  // rows of no height: none is under any finger
  // Touches count up from the bottom and rows down from the top, hence the flip. With height 800,
  // touch y 600, scroll 100 and margins 20 and 30, y is 100 + 200 - 50 = 250, row 5 at 50 pixels
  // each.
  const float y =
      scrollPosition.y + (static_cast<float>(Gui::screenHeight()) - touchPos.y) - windowMargin.y - listMargin.y;
  const float row = std::trunc(y / rowSize.y);
  // Written negated so that NaN is caught as well, before the cast to int.
  if (!(row < static_cast<float>(numRows))) return numRows;
  return static_cast<int>(row);
}

eng::Rect GUITouchScroll::WindowOnScreen() const {
  const float w = static_cast<float>(Gui::screenWidth()) - 2 * windowMargin.x;
  const float h = static_cast<float>(Gui::screenHeight()) - 2 * windowMargin.y;
  if (variant == Variant::Second) return {windowMargin.x + 200, windowMargin.y + 40, w, h};
  return {windowMargin.x, windowMargin.y, w, h};
}

eng::Rect GUITouchScroll::ListArea() const {
  const eng::Rect win = WindowOnScreen();
  return {listMargin.x, listMargin.y, win.width - 2 * listMargin.x, win.height - 2 * listMargin.y};
}

bool GUITouchScroll::RowVisible(int i, float areaHeight) const {
  const float top = static_cast<float>(i) * rowSize.y;
  // Rows that merely touch an edge count as visible.
  return top + rowSize.y >= scrollPosition.y && top <= scrollPosition.y + areaHeight;
}

void GUITouchScroll::OnGUI() {
  Gui::SetSkin(optionsSkin.get());
  windowRect = {windowMargin.x, windowMargin.y, static_cast<float>(Gui::screenWidth()) - 2 * windowMargin.x,
                static_cast<float>(Gui::screenHeight()) - 2 * windowMargin.y};
  // DoWindow is virtual, so a derived list draws its own rows in this window.
  const eng::Rect shown = Gui::Window(
      0, WindowOnScreen(), [this](int id) { DoWindow(id); }, WindowTitle());
  if (variant == Variant::First) windowRect = shown;
}

void GUITouchScroll::DoWindow(int) {
  const eng::Rect area = ListArea();
  // The view returns the position after its own scrolling; the visibility test below must use that
  // new value.
  scrollPosition =
      Gui::BeginScrollView(area, scrollPosition, {0, 0, rowSize.x, static_cast<float>(numRows) * rowSize.y});
  for (int i = 0; i < numRows; ++i) {
    if (!RowVisible(i, area.height)) continue;
    const eng::Rect row{0, static_cast<float>(i) * rowSize.y, rowSize.x, rowSize.y};
    const std::string label = "Row Number " + std::to_string(i);
    const bool clicked = i == selected ? Gui::Button(row, label, rowSelectedStyle) : Gui::Button(row, label);
    // A mouse click is only logged; RowPicked comes from touches in Update.
    if (clicked) eng::Log("Player mouse-clicked on row " + std::to_string(i));
  }
  Gui::EndScrollView();
}

}  // namespace sg
