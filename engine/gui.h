// The immediate-mode GUI, over Dear ImGui: controls that a component draws in its
// OnGUI at pixel rectangles of the 1024 x 768 layout (origin at the top-left, through
// the same letterbox as touches), styled by named styles of a skin. Finger 0 and the
// mouse press them; typed text (SDL text input, or the script's `type`) goes to the
// focused text field. Drawn into the frame after the scene, in the window and headless
// alike, so screenshots show it.
//
//   void MyScreen::OnGUI() {
//     eng::Gui::SetSkin(guiSkin.get());
//     eng::Gui::Label({50, 150, 240, 28}, title, "TitleLabel");
//     if (eng::Gui::Button({412, 600, 200, 60}, "Save")) Save();
//     eng::Gui::SetNextControlName("Name");
//     eng::Gui::TextField({428, 212, 250, 44}, name);
//     eng::Gui::FocusControl("Name");
//   }
//
// Controls answer in the pass that draws them: Button returns true in the pass of the
// release over it; TextField edits its string in place. Every control drawn in a frame
// is listed by LastFrame() (the scripted driver's `dump gui`).
//
// Calls outside a GUI pass, or before Init, draw nothing and return the value given.
//
// Index:
// [SECTION] Styles and skins
// [SECTION] Controls
// [SECTION] The pass (the frame loop calls these)
// [SECTION] What the last frame drew
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

class Component;
class Texture;

// [SECTION] Styles and skins

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Edges of a rectangle, in pixels: padding inside it, overflow outside it.
struct Edges {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// How one kind of control looks. A style draws over the control's rectangle grown by
// `overflow`: its background colour (with `rounding` and `border`), its background
// picture stretched over it, then its text inside `padding` of it.
struct GuiStyle {
  std::string name;
  int fontSize = 20;  // pixel height of DejaVu Sans (engine/text.h); one font per size and weight
  bool bold = false;
  Color textColor{1, 1, 1, 1};
  Color background{0, 0, 0, 0};        // flat fill; alpha 0: none
  Color activeBackground{0, 0, 0, 0};  // while pressed or edited; alpha 0: `background`
  Color border{0, 0, 0, 0};
  float borderWidth = 0;
  float rounding = 0;
  std::shared_ptr<Texture> image;        // background picture, or none
  std::shared_ptr<Texture> activeImage;  // while pressed; none: `image`
  TextAnchor alignment = TextAnchor::UpperLeft;
  Edges padding{4, 4, 2, 2};
  Edges overflow{};
  bool wordWrap = false;  // break lines at the rectangle's width
  // A text too big for the rectangle gets a smaller font, down to `minFontSize` (0:
  // Fonts::ShrinkFloor of `fontSize`, engine/text.h); one still too big there is drawn
  // on one line, cut with an ellipsis.
  bool shrinkToFit = false;
  int minFontSize = 0;
};

// The styles of a screen: one per kind of control and any number of named ones.
class GuiSkin {
 public:
  explicit GuiSkin(std::string name = "default");

  std::string name;
  GuiStyle label, button, textField, textArea, window, horizontalSlider, horizontalSliderThumb;

  GuiStyle& AddStyle(GuiStyle style);
  // A named style, or one of the kinds by its name ("label", "button", "textfield",
  // "textarea", "window", "horizontalslider", "horizontalsliderthumb"); null if absent.
  const GuiStyle* FindStyle(std::string_view styleName) const;

 private:
  std::vector<std::unique_ptr<GuiStyle>> custom_;  // stable addresses
};

// [SECTION] Controls

class Gui {
 public:
  // [SECTION] The pass (the frame loop calls these)
  static bool Init();  // after Render::Init
  static void Shutdown();
  static bool initialized();
  // Forgets which style names were reported missing (kept over Shutdown, as the fonts
  // are), so each is reported again, as in a new process.
  static void ForgetWarnings();
  static void BeginFrame();  // before the GUI pass
  static void BeginComponent(Component& c);
  static void EndComponent();
  static void EndFrame();  // lists the frame's GUI for drawing over the scene
  // A control is being used (a field takes typing, a slider is dragged): the window loop
  // keeps its frames coming, as a text cursor blinks and a drag follows the finger.
  static bool wantsFrames();

  // The layout in GUI pixels.
  static int screenWidth();
  static int screenHeight();

  // The skin for the rest of the current component's pass; null: the built-in one.
  static void SetSkin(const GuiSkin* skin);
  static const GuiSkin& skin();

  // `style` names a style of the skin; empty: the control's own kind. A style can also
  // be given itself (one a component holds, say).
  static void Label(Rect r, std::string_view text, std::string_view style = {});
  static void Label(Rect r, std::string_view text, const GuiStyle& style);
  static bool Button(Rect r, std::string_view text, std::string_view style = {});
  static bool Button(Rect r, std::string_view text, const GuiStyle& style);
  // One line; Return ends the editing. Returns whether the text changed.
  static bool TextField(Rect r, std::string& text, std::string_view style = {});
  // Several lines; Return breaks the line.
  static bool TextArea(Rect r, std::string& text, std::string_view style = {});
  static float HorizontalSlider(Rect r, float value, float left, float right, std::string_view sliderStyle = {},
                                std::string_view thumbStyle = {});

  // Names the next control drawn; a named control can be given the keyboard focus.
  static void SetNextControlName(std::string_view name);
  // The named control takes the focus when it is next drawn. A field asked with
  // `selectAll` opens with its text selected, so typing replaces it; otherwise typing
  // goes on after the text.
  static void FocusControl(std::string_view name, bool selectAll = false);
  // The name of the control being edited, or "".
  static std::string_view GetNameOfFocusedControl();

  // A window at `r` whose contents, drawn between BeginWindow and EndWindow (or by
  // `contents(id)`), place their controls relative to its top-left corner. Windows
  // stand above the other controls. Returns the window's rectangle.
  static Rect BeginWindow(int id, Rect r, std::string_view title, std::string_view style = {});
  static void EndWindow();
  template <class F>
  static Rect Window(int id, Rect r, F&& contents, std::string_view title, std::string_view style = {}) {
    Rect out = BeginWindow(id, r, title, style);
    contents(id);
    EndWindow();
    return out;
  }

  // A view of `position` onto a content area the size of `viewRect`, scrolled by
  // `scrollPosition`; the controls inside are placed in the content's coordinates.
  // Returns the scroll position after this frame's scrolling (held to the content).
  static Vec2 BeginScrollView(Rect position, Vec2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal = false,
                              bool alwaysShowVertical = false);
  static void EndScrollView();

  // [SECTION] What the last frame drew
  enum class Kind { Label, Button, Field, Area, Window, Slider };
  static const char* KindName(Kind k);  // "label", "button", "field", "area", "window", "slider"
  struct Drawn {
    Kind kind;
    Rect rect;  // on the screen, after windows and scrolling
    std::string style;
    std::string text;  // a slider: its value
  };
  static std::span<const Drawn> LastFrame();

 private:
  friend class GuiLayout;
};

// The automatic layout: controls stack down an area, each as wide as the area. Only
// in components whose `useGUILayout` is on; elsewhere they draw nothing.
class GuiLayout {
 public:
  static void BeginArea(Rect r);
  static void EndArea();
  // As tall as its text needs at the area's width.
  static void Label(std::string_view text, std::string_view style = {});
  static bool Button(std::string_view text, std::string_view style = {});
  static float HorizontalSlider(float value, float left, float right);
};

// The on-screen keyboard of a touch screen. Here it is SDL's text input: while a
// keyboard is open and active (or a text field is being edited), typed text arrives.
class OnScreenKeyboard {
 public:
  static std::shared_ptr<OnScreenKeyboard> Open(std::string text);
  // Hides the keyboard's own input line (a touch screen's; the desktop has none).
  static inline bool hideInput = false;
  // Whether any open keyboard is active.
  static bool visible();

  std::string text;
  bool active() const { return active_; }
  void SetActive(bool on);
  ~OnScreenKeyboard();

 private:
  bool active_ = true;
};

}  // namespace eng
