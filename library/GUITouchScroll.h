// A touch-scrolled list window: a still finger chooses the row under it, a moving one
// drags the list, and a flick coasts on for a quarter of a second. Lists that draw
// their own rows (the music picker's files) derive from it and take the chosen row
// through RowPicked.
#pragma once
#include <memory>

#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"

namespace sg {

class GUITouchScroll : public eng::Component {
 public:
  // The two builds of the list: the first a layout window at `windowMargin` whose
  // rectangle is kept, the second a fixed window 200 right and 40 down of it that coasts
  // at a whole number of pixels per second.
  enum class Variant { First, Second };

  std::shared_ptr<const eng::GuiSkin> optionsSkin;  // scene
  eng::GuiStyle rowSelectedStyle;                   // scene
  int selected = -1;
  float scrollVelocity = 0;       // pixels per second
  float timeTouchPhaseEnded = 0;  // seconds
  float previousDelta = 0;        // pixels
  static constexpr float kInertiaDuration = 0.5f;
  static inline float inertiaDuration = kInertiaDuration;
  eng::Vec2 scrollPosition{};
  int numRows = 0;           // scene
  eng::Vec2 rowSize{};       // scene
  eng::Vec2 windowMargin{};  // scene
  eng::Vec2 listMargin{};    // scene
  eng::Rect windowRect{};
  Variant variant = Variant::First;  // scene

  GUITouchScroll() { useGUILayout = false; }
  void Update() override;
  void OnGUI() override;
  // The row under a screen position (origin bottom-left); numRows when below the last.
  int TouchToRowIndex(eng::Vec2 touchPos) const;
  virtual void DoWindow(int windowID);

 protected:
  // A still finger lifted over row `row`.
  virtual void RowPicked(int row) { (void)row; }
  virtual const char* WindowTitle() const { return "Touch a Song Title to manage"; }
  // The list area inside the window, in the window's coordinates.
  eng::Rect ListArea() const;
  // Whether row i (at i * rowSize.y) shows in the list area at the current scroll.
  bool RowVisible(int i, float areaHeight) const;
  // The window's rectangle on the screen for this pass.
  eng::Rect WindowOnScreen() const;

 private:
  float Coast(float t) const;
};

}  // namespace sg
