// The immediate-mode GUI as a user meets it: controls drawn where they are asked for,
// pressed by finger 0, edited by typing and editing keys, scrolled, windowed, styled.
#include "engine/gui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] GuiTest

namespace {

// [SECTION] Fixtures and helpers

using eng::Gui;
using eng::Rect;

// A component whose GUI pass is the test's.
class Probe : public eng::Component {
 public:
  std::function<void()> gui;
  void OnGUI() override {
    if (gui) gui();
  }
};

bool Near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SceneManager::Register(0, "Gui", [](eng::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      cam.transform().localPosition = {512, 384, -10};
      cam.AddComponent<eng::Camera>().backgroundColor = {0, 0, 0, 1};
      s.CreateObject("Probe").AddComponent<Probe>();
    });
    h.Load("Gui");
    probe = h.Find("Probe")->GetComponent<Probe>();
    red.name = "Red";
    red.background = {1, 0, 0, 1};
    red.activeBackground = {0, 0, 1, 1};
    red.textColor = {1, 1, 1, 1};
    skin.AddStyle(red);
  }
  // GUI pixels (origin top-left) as the layout's touch points (origin bottom-left).
  static void Touch(eng::TouchPhase ph, float gx, float gy) { eng::Input::QueueTouch(0, ph, {gx, 768 - gy}); }
  static eng::Color Pixel(int gx, int gy) {
    eng::Color c;
    EXPECT_TRUE(eng::Render::ReadPixel(gx, 767 - gy, c));
    return c;
  }
  static std::string Dump() {
    std::string out;
    for (const Gui::Drawn& d : Gui::LastFrame()) {
      out += std::string(Gui::KindName(d.kind)) + " " + eng::Str(d.rect.x) + "," + eng::Str(d.rect.y) + "," +
             eng::Str(d.rect.width) + "," + eng::Str(d.rect.height) + " " + d.style + " " + d.text + "\n";
    }
    return out;
  }
  static void Key(const char* name) {
    eng::Input::QueueKey(name, true);
    eng::Input::QueueKey(name, false);
  }

  test::Harness h{false};
  Probe* probe = nullptr;
  eng::GuiSkin skin{"test"};
  eng::GuiStyle red;
};

// [SECTION] GuiTest

TEST_F(GuiTest, ControlsAreDrawnAndListedWhereTheyAreAsked) {
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    Gui::Label({50, 150, 240, 28}, "Frère Jacques", "Red");
    Gui::Button({400, 300, 200, 60}, "Für Elise");
    Gui::Label({0, 0, 10, 10}, "", "NoSuchStyle");
    Gui::Button({400, 400, 200, 60}, "Row Number 3", red);  // a style held, not named
  };
  h.Frames(2);
  EXPECT_EQ(Dump(),
            "label 50,150,240,28 Red Frère Jacques\n"
            "button 400,300,200,60 button Für Elise\n"
            "label 0,0,10,10 label \n"
            "button 400,400,200,60 Red Row Number 3\n");
  EXPECT_TRUE(Near(Pixel(52, 152), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(49, 152), {0, 0, 0, 1})) << "nothing outside the rectangle";
  EXPECT_TRUE(Near(Pixel(289, 177), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(402, 402), {1, 0, 0, 1}));
  EXPECT_EQ(h.CountLogged("warning: GUI: the skin \"test\" has no style \"NoSuchStyle\""), 1) << "reported once";
}

TEST_F(GuiTest, AStillGuiScreenIsNotRedrawnAndOneThatChangesIsRedrawnOnlyThere) {
  std::string text = "One";
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    Gui::Label({50, 150, 240, 28}, text, "Red");
    Gui::Label({600, 500, 240, 28}, "Still", "Red");
  };
  h.Frames(2);
  EXPECT_FALSE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(52, 152), {1, 0, 0, 1}));  // still shown
  EXPECT_TRUE(Near(Pixel(602, 502), {1, 0, 0, 1}));
  text = "Two";
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  EXPECT_EQ(Dump(), "label 50,150,240,28 Red Two\nlabel 600,500,240,28 Red Still\n");
  EXPECT_TRUE(Near(Pixel(52, 152), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(602, 502), {1, 0, 0, 1}));  // the other label kept as it was
  h.Frames(1);
  EXPECT_FALSE(eng::Render::lastFrameDrew());
  // A finger on a button changes its look: the frame is drawn again.
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    Gui::Button({400, 300, 200, 60}, "Press", "Red");
  };
  h.Frames(2);
  EXPECT_TRUE(Near(Pixel(52, 152), {0, 0, 0, 1}));  // the labels went
  EXPECT_TRUE(Near(Pixel(402, 302), {1, 0, 0, 1}));
  Touch(eng::TouchPhase::Began, 500, 330);
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(402, 302), {0, 0, 1, 1}));  // pressed
  Touch(eng::TouchPhase::Ended, 500, 330);
  h.Frames(2);
  EXPECT_TRUE(Near(Pixel(402, 302), {1, 0, 0, 1}));
}

// A rounded, bordered field is filled whole: the long thin triangles of its fill once
// left stripes of the screen behind showing through it.
TEST_F(GuiTest, ARoundedBorderedFieldIsFilledWithoutGaps) {
  eng::GuiStyle field = red;
  field.name = "Field";
  field.background = {1, 1, 0.9f, 1};
  field.activeBackground = field.background;
  field.border = {0.9f, 0.5f, 0.1f, 1};
  field.borderWidth = 3;
  field.rounding = 12;
  skin.AddStyle(field);
  std::string text = "Hello there";
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    Gui::TextField({100, 200, 600, 50}, text, "Field");
  };
  h.Frames(2);
  int gaps = 0;
  for (int y = 206; y <= 244; y += 2)
    for (int x = 260; x <= 690; x += 5) gaps += Near(Pixel(x, y), {0, 0, 0, 1}) ? 1 : 0;
  EXPECT_EQ(gaps, 0);
  EXPECT_TRUE(Near(Pixel(400, 225), {1, 1, 0.9f, 1}));
  EXPECT_TRUE(Near(Pixel(90, 225), {0, 0, 0, 1})) << "nothing outside it";
}

TEST_F(GuiTest, TheFontsHoldLatin1AndLatinExtendedA) {
  probe->gui = [&] { Gui::Label({0, 0, 300, 40}, "Frère Jacques, Für Elise, Dvořák, Łódź"); };
  h.Frames(2);
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  for (ImWchar c : {0x00E8, 0x00FC, 0x00C9, 0x00FF, 0x0159, 0x0141, 0x0161, 0x017E, 0x2019}) {
    SCOPED_TRACE(c);
    EXPECT_NE(font->FindGlyphNoFallback(c), nullptr);
  }
}

// A title that shrinks to fit does so down to its floor (16 pixels unless the style sets
// one), then shows as much as fits on one line and an ellipsis.
TEST_F(GuiTest, AShrinkingLabelStopsAtItsFloorAndIsThenCutWithAnEllipsis) {
  eng::GuiStyle title = red;
  title.name = "Title";
  title.fontSize = 24;
  title.shrinkToFit = true;
  title.padding = {0, 0, 0, 0};
  skin.AddStyle(title);
  eng::GuiStyle strict = title;
  strict.name = "Strict";
  strict.minFontSize = 24;  // never smaller: a text too wide is cut at once
  skin.AddStyle(strict);
  eng::GuiStyle wrapped = title;
  wrapped.name = "Wrapped";
  wrapped.wordWrap = true;
  skin.AddStyle(wrapped);
  const std::string eleven(11, 'W'), hundred(100, 'W');
  struct Case {
    const char* style;
    std::string text;
    bool cut;
  } cases[] = {
      {"Title", "Hello", false},
      {"Title", eleven, false},  // 24 pixels too wide, whole at a smaller size
      {"Title", hundred, true},
      {"Strict", eleven, true},
      {"Wrapped", "Twinkle Twinkle", false},  // two lines
      {"Wrapped", hundred, true},             // one line, cut
      {"Title", "小星星 小星星 小星星 小星星 小星星 小星星", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + c.text);
    probe->gui = [&] {
      Gui::SetSkin(&skin);
      Gui::Label({100, 100, 200, 40}, c.text, c.style);
    };
    h.Frames(3);
    ASSERT_EQ(Gui::LastFrame().size(), 1u);
    const std::string& shown = Gui::LastFrame()[0].text;
    if (!c.cut) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(c.text.rfind(kept, 0), 0u) << "whole characters from the start";
    EXPECT_GT(kept.size(), 3u) << "as much as fits";
  }
  // A 100-W title is cut later at a smaller floor than at the default one.
  eng::GuiStyle small = title;
  small.name = "Small";
  small.minFontSize = 10;
  skin.AddStyle(small);
  std::size_t keptAt[2];
  for (int i = 0; i < 2; ++i) {
    probe->gui = [&] {
      Gui::SetSkin(&skin);
      Gui::Label({100, 100, 200, 40}, hundred, i == 0 ? "Title" : "Small");
    };
    h.Frames(3);
    keptAt[i] = Gui::LastFrame()[0].text.size();
  }
  EXPECT_GT(keptAt[1], keptAt[0]);
}

// A character beyond the atlas's first ranges (a sign DejaVu Sans has, Chinese from the
// installed font that has it) joins the atlas once, for every size; one no font has is
// asked for once too, so the atlas is not built again every frame.
TEST_F(GuiTest, CharactersATextNeedsJoinTheAtlasOnce) {
  std::string text = "Smile \u263A";
  probe->gui = [&] { Gui::Label({0, 0, 600, 40}, text); };
  h.Frames(3);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (ImFont* f : atlas.Fonts) EXPECT_NE(f->FindGlyphNoFallback(0x263A), nullptr) << f->GetDebugName();
  text = "\u5C0F\u661F\u661F \u304D\u3089\u304D\u3089 \u0378";  // U+0378: no character at all
  h.Frames(3);
  for (ImWchar c : {0x5C0F, 0x661F, 0x304D, 0x3089}) EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(c), nullptr) << c;
  EXPECT_EQ(atlas.Fonts[0]->FindGlyphNoFallback(0x0378), nullptr);
  const ImTextureID built = atlas.TexID;
  h.Frames(3);
  EXPECT_EQ(atlas.TexID, built) << "not built again";
}

// A screen can open its field with the text selected, so typing replaces it; asking
// again for the focus (as a screen does each pass until the field has it) keeps that.
TEST_F(GuiTest, AFieldFocusedWithItsTextSelectedHasTypingReplaceIt) {
  struct Case {
    bool selectAll;
    const char* after;
  } cases[] = {{true, "No Mic Test"}, {false, "Good Morning SongNo Mic Test"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectAll);
    std::string name = "Good Morning Song";
    probe->gui = [&] {
      if (Gui::GetNameOfFocusedControl().empty()) Gui::FocusControl("Name");
      Gui::SetNextControlName("Name");
      Gui::TextField({428, 212, 250, 44}, name);
    };
    Gui::FocusControl("Name", c.selectAll);
    h.Frames(3);
    eng::Input::QueueText("No Mic Test");
    h.Frames(1);
    EXPECT_EQ(name, c.after);
    // Later typing goes where the cursor is: the selection was only the opening one.
    Key("Left");
    h.Frames(1);
    eng::Input::QueueText("!");
    h.Frames(1);
    EXPECT_EQ(name.substr(name.size() - 2), "!t");
    Key("Return");
    h.Frames(2);
  }
}

TEST_F(GuiTest, AButtonActsOnTheReleaseOverItAndShowsItsPressedLookWhileHeld) {
  int pressed = 0;
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    pressed += Gui::Button({100, 100, 200, 80}, "Go", "Red");
  };
  h.Frames(2);
  Touch(eng::TouchPhase::Began, 150, 140);
  h.Frames(1);
  EXPECT_EQ(pressed, 0);
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(105, 105), {0, 0, 1, 1})) << "held: the pressed look";
  Touch(eng::TouchPhase::Ended, 150, 140);
  h.Frames(1);
  EXPECT_EQ(pressed, 1);
  h.Frames(2);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Near(Pixel(105, 105), {1, 0, 0, 1}));

  // Down on it, lifted elsewhere: nothing.
  Touch(eng::TouchPhase::Began, 150, 140);
  h.Frames(1);
  Touch(eng::TouchPhase::Moved, 500, 500);
  h.Frames(1);
  Touch(eng::TouchPhase::Ended, 500, 500);
  h.Frames(2);
  EXPECT_EQ(pressed, 1);
  // Down elsewhere, lifted on it: nothing either.
  Touch(eng::TouchPhase::Began, 500, 500);
  h.Frames(1);
  Touch(eng::TouchPhase::Moved, 150, 140);
  h.Frames(1);
  Touch(eng::TouchPhase::Ended, 150, 140);
  h.Frames(2);
  EXPECT_EQ(pressed, 1);
}

// The pressed look (a fill or a picture) shows while the finger that came down on the
// control is over it, and only then: not at rest, not once the finger slides off.
TEST_F(GuiTest, ThePressedLookShowsOnlyWhileTheFingerIsDownOverTheControl) {
  auto solid = [](Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    auto t = eng::Texture::FromSurface(s, "solid");
    SDL_FreeSurface(s);
    return t;
  };
  eng::GuiStyle picture;
  picture.name = "Picture";
  picture.image = solid(0, 255, 0);
  picture.activeImage = solid(255, 255, 0);
  skin.AddStyle(picture);
  struct Case {
    const char* style;
    eng::Color rest, pressed;
  };
  for (Case c : {Case{"Red", {1, 0, 0, 1}, {0, 0, 1, 1}}, Case{"Picture", {0, 1, 0, 1}, {1, 1, 0, 1}}}) {
    SCOPED_TRACE(c.style);
    probe->gui = [&] {
      Gui::SetSkin(&skin);
      Gui::Button({100, 100, 200, 80}, "", c.style);
    };
    h.Frames(2);
    EXPECT_TRUE(Near(Pixel(105, 105), c.rest)) << "at rest";
    struct Step {
      eng::TouchPhase phase;
      float x, y;
      bool pressed;
      const char* what;
    };
    const Step steps[] = {{eng::TouchPhase::Began, 150, 140, true, "down on it"},
                          {eng::TouchPhase::Moved, 500, 500, false, "slid off"},
                          {eng::TouchPhase::Moved, 160, 150, true, "back over it"},
                          {eng::TouchPhase::Ended, 160, 150, false, "lifted"}};
    for (const Step& st : steps) {
      Touch(st.phase, st.x, st.y);
      h.Frames(2);
      EXPECT_TRUE(Near(Pixel(105, 105), st.pressed ? c.pressed : c.rest)) << st.what;
    }
  }
}

// Rows that touch: a finger on the first line of a row is that row's, not the one above.
TEST_F(GuiTest, RowsThatTouchEachTakeOnlyTheirOwnTouches) {
  int presses[2] = {0, 0};
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    for (int i = 0; i < 2; ++i) presses[i] += Gui::Button({100, 100 + 40.0f * i, 200, 40}, "", "Red");
  };
  h.Frames(2);
  struct Case {
    float y;
    int row;
  };
  for (Case c : {Case{140, 1}, Case{139, 0}}) {
    SCOPED_TRACE(c.y);
    presses[0] = presses[1] = 0;
    Touch(eng::TouchPhase::Began, 150, c.y);
    h.Frames(2);
    EXPECT_TRUE(Near(Pixel(110, 120), c.row == 0 ? eng::Color{0, 0, 1, 1} : eng::Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(110, 160), c.row == 1 ? eng::Color{0, 0, 1, 1} : eng::Color{1, 0, 0, 1}));
    Touch(eng::TouchPhase::Ended, 150, c.y);
    h.Frames(2);
    EXPECT_EQ(presses[c.row], 1);
    EXPECT_EQ(presses[1 - c.row], 0);
  }
}

// A text stands where its alignment puts it inside the padding: the ink of "Hi" in a
// 400 x 100 label, against the label's edges and middle.
TEST_F(GuiTest, TextStandsWhereItsAlignmentPutsIt) {
  using A = eng::TextAnchor;
  struct Case {
    A anchor;
    int col, row;  // 0 left / upper, 1 centre / middle, 2 right / lower
  };
  const Case cases[] = {{A::UpperLeft, 0, 0}, {A::UpperRight, 2, 0}, {A::MiddleCenter, 1, 1},
                        {A::LowerLeft, 0, 2}, {A::LowerRight, 2, 2}, {A::MiddleRight, 2, 1}};
  const Rect box{100, 300, 400, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    eng::GuiStyle st;
    st.name = "Placed";
    st.alignment = c.anchor;
    probe->gui = [&] { Gui::Label(box, "Hi", st); };
    h.Frames(2);
    float x0 = 1e9f, x1 = -1, y0 = 1e9f, y1 = -1;
    for (int y = 300; y < 400; ++y)
      for (int x = 100; x < 500; ++x)
        if (Pixel(x, y).r > 0.5f) {
          x0 = std::min(x0, static_cast<float>(x)), x1 = std::max(x1, static_cast<float>(x));
          y0 = std::min(y0, static_cast<float>(y)), y1 = std::max(y1, static_cast<float>(y));
        }
    ASSERT_GT(x1, 0) << "no ink";
    const float left = x0 - box.x, right = box.x + box.width - 1 - x1, top = y0 - box.y,
                bottom = box.y + box.height - 1 - y1;
    if (c.col == 0) { EXPECT_LE(left, 10); }
    if (c.col == 1) { EXPECT_NEAR(left, right, 3); }
    if (c.col == 2) { EXPECT_LE(right, 10); }
    if (c.row == 0) { EXPECT_LE(top, 10); }
    if (c.row == 1) { EXPECT_NEAR(top, bottom, 6); }
    if (c.row == 2) { EXPECT_LE(bottom, 10); }
  }
}

TEST_F(GuiTest, TypingAndEditingKeysGoToTheFocusedField) {
  std::string name = "Song", other;
  probe->gui = [&] {
    Gui::SetNextControlName("Name");
    Gui::TextField({428, 212, 250, 44}, name);
    Gui::SetNextControlName("Other");
    Gui::TextField({428, 300, 250, 44}, other);
  };
  h.Frames(2);
  eng::Input::QueueText("x");  // nothing has the focus yet
  h.Frames(1);
  EXPECT_EQ(name, "Song");
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "");

  Gui::FocusControl("Name");
  h.Frames(2);
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "Name");
  eng::Input::QueueText(" Two");
  h.Frames(1);
  EXPECT_EQ(name, "Song Two");
  Key("BackSpace");
  h.Frames(1);
  EXPECT_EQ(name, "Song Tw");
  Key("Left");
  h.Frames(1);
  Key("Left");
  h.Frames(1);
  eng::Input::QueueText("é");
  h.Frames(1);
  EXPECT_EQ(name, "Song éTw");
  Key("Right");
  h.Frames(1);
  Key("backspace");
  h.Frames(1);
  EXPECT_EQ(name, "Song éw");
  EXPECT_EQ(other, "");
  EXPECT_EQ(Dump(), "field 428,212,250,44 textfield Song éw\nfield 428,300,250,44 textfield \n");

  Key("Return");  // a one-line field ends its editing
  h.Frames(1);
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "");
  eng::Input::QueueText("!");
  h.Frames(1);
  EXPECT_EQ(name, "Song éw");

  // A touch on a field gives it the focus.
  Touch(eng::TouchPhase::Began, 500, 320);
  h.Frames(1);
  Touch(eng::TouchPhase::Ended, 500, 320);
  h.Frames(1);
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "Other");
  eng::Input::QueueText("ok");
  h.Frames(1);
  EXPECT_EQ(other, "ok");
}

// The caller's text is the field's: a change made while the field is edited shows in it,
// and the typing that follows goes on from there.
TEST_F(GuiTest, AFieldBeingEditedTakesATextItsCallerChanged) {
  std::string name;
  probe->gui = [&] {
    Gui::SetNextControlName("Name");
    Gui::TextField({428, 212, 250, 44}, name);
    Gui::FocusControl("Name");  // asked for on every pass, as a screen may
  };
  h.Frames(3);
  eng::Input::QueueText("abc");
  h.Frames(1);
  ASSERT_EQ(name, "abc");
  name.clear();
  h.Frames(1);
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "Name") << "still being edited";
  EXPECT_EQ(Dump(), "field 428,212,250,44 textfield \n");
  eng::Input::QueueText("d");
  h.Frames(1);
  EXPECT_EQ(name, "d");
  name = "xy";
  h.Frames(1);
  eng::Input::QueueText("z");
  h.Frames(1);
  EXPECT_EQ(name, "xyz");
}

TEST_F(GuiTest, TextTypedOnTheKeyboardArrivesThroughSdlTextInput) {
  std::string name;
  probe->gui = [&] {
    Gui::SetNextControlName("Name");
    Gui::TextField({100, 100, 300, 44}, name);
    Gui::FocusControl("Name");
  };
  h.Frames(3);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Für");
  SDL_PushEvent(&e);
  h.Frames(1);
  EXPECT_EQ(name, "Für");
}

TEST_F(GuiTest, ATextAreaBreaksLinesOnReturn) {
  std::string text = "one";
  probe->gui = [&] {
    Gui::SetNextControlName("Area");
    Gui::TextArea({25, 25, 400, 200}, text);
  };
  h.Frames(1);
  Gui::FocusControl("Area");
  h.Frames(2);
  Key("End");
  h.Frames(1);
  Key("Return");
  h.Frames(1);
  eng::Input::QueueText("two");
  h.Frames(1);
  EXPECT_EQ(text, "one\ntwo");
  EXPECT_EQ(Gui::GetNameOfFocusedControl(), "Area");
  EXPECT_EQ(Dump(), "area 25,25,400,200 textarea one\ntwo\n");
}

TEST_F(GuiTest, AScrollViewPlacesItsContentsByTheScrollPositionHeldToTheContent) {
  eng::Vec2 scroll{0, 50}, returned{};
  probe->gui = [&] {
    returned = Gui::BeginScrollView({25, 25, 400, 400}, scroll, {0, 0, 380, 600});
    Gui::Label({0, 100, 200, 30}, "inside");
    Gui::EndScrollView();
    Gui::Label({600, 100, 200, 30}, "outside");
  };
  h.Frames(2);
  EXPECT_EQ(returned, (eng::Vec2{0, 50}));
  EXPECT_EQ(Dump(), "label 25,75,200,30 label inside\nlabel 600,100,200,30 label outside\n");
  scroll = {0, 1000};
  h.Frames(2);
  EXPECT_EQ(returned, (eng::Vec2{0, 200})) << "600 of content in a 400 view";
  EXPECT_EQ(Gui::LastFrame()[0].rect.y, -75);
}

TEST_F(GuiTest, AWindowHoldsItsControlsAndStandsAboveTheScreensOwn) {
  int windowPressed = 0, screenPressed = 0;
  eng::GuiStyle blue = red;
  blue.name = "Blue";
  blue.background = {0, 0, 1, 1};
  skin.AddStyle(blue);
  probe->gui = [&] {
    Gui::SetSkin(&skin);
    Gui::Window(
        7, {200, 200, 400, 300},
        [&](int id) {
          EXPECT_EQ(id, 7);
          windowPressed += Gui::Button({50, 50, 200, 80}, "In the window");
        },
        "Touch a Song Title to manage", "Blue");
    screenPressed += Gui::Button({200, 200, 400, 300}, "Under it", "Red");  // drawn later, still below
  };
  h.Frames(2);
  EXPECT_EQ(Dump(),
            "window 200,200,400,300 Blue Touch a Song Title to manage\n"
            "button 250,250,200,80 button In the window\n"
            "button 200,200,400,300 Red Under it\n");
  EXPECT_TRUE(Near(Pixel(580, 480), {0, 0, 1, 1}));
  Touch(eng::TouchPhase::Began, 300, 290);
  h.Frames(1);
  Touch(eng::TouchPhase::Ended, 300, 290);
  h.Frames(1);
  EXPECT_EQ(windowPressed, 1);
  EXPECT_EQ(screenPressed, 0);
}

TEST_F(GuiTest, ASliderFollowsTheFingerWithinItsRange) {
  float value = 1;
  probe->gui = [&] { value = Gui::HorizontalSlider({100, 400, 520, 40}, value, 0, 5); };
  h.Frames(2);
  EXPECT_EQ(Dump(), "slider 100,400,520,40 horizontalslider 1\n");
  Touch(eng::TouchPhase::Began, 900, 420);  // outside: nothing
  h.Frames(1);
  Touch(eng::TouchPhase::Ended, 900, 420);
  h.Frames(1);
  EXPECT_FLOAT_EQ(value, 1);
  Touch(eng::TouchPhase::Began, 360, 420);  // the middle of the track
  h.Frames(1);
  EXPECT_FLOAT_EQ(value, 2.5f);
  Touch(eng::TouchPhase::Moved, 5000, 420);
  h.Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
  Touch(eng::TouchPhase::Ended, 5000, 420);
  h.Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(GuiTest, TheAutomaticLayoutStacksControlsAndIsRefusedWhereSwitchedOff) {
  probe->gui = [&] {
    eng::GuiLayout::BeginArea({50, 392, 412, 326});
    eng::GuiLayout::HorizontalSlider(1, 0, 5);
    eng::GuiLayout::Label("Switch Activation Signal Interval: 1 seconds");
    eng::GuiLayout::EndArea();
  };
  h.Frames(2);
  auto drawn = Gui::LastFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].rect.x, 50);
  EXPECT_EQ(drawn[0].rect.y, 392);
  EXPECT_EQ(drawn[0].rect.width, 412);
  EXPECT_EQ(drawn[1].rect.y, drawn[0].rect.y + drawn[0].rect.height + 4);
  EXPECT_EQ(drawn[1].text, "Switch Activation Signal Interval: 1 seconds");

  probe->useGUILayout = false;
  h.Frames(1);
  EXPECT_TRUE(Gui::LastFrame().empty());
  EXPECT_TRUE(h.LoggedContaining("switched the automatic layout off but makes layout calls"));
}

TEST_F(GuiTest, AnOnGuiThatLeavesAViewOpenDoesNotBreakTheNextOne) {
  auto& second = h.scene().CreateObject("Second").AddComponent<Probe>();
  probe->gui = [&] { Gui::BeginScrollView({0, 0, 100, 100}, {0, 0}, {0, 0, 100, 400}); };
  second.gui = [&] { Gui::Label({300, 300, 100, 30}, "after"); };
  h.Frames(3);
  EXPECT_TRUE(h.LoggedContaining("left a window, scroll view or area open"));
  ASSERT_EQ(Gui::LastFrame().size(), 1u);
  EXPECT_EQ(Gui::LastFrame()[0].rect.x, 300) << "placed on the screen, not in the view left open";
}

TEST_F(GuiTest, TheOnScreenKeyboardIsVisibleWhileOpenAndActive) {
  EXPECT_FALSE(eng::OnScreenKeyboard::visible());
  auto k = eng::OnScreenKeyboard::Open("text");
  EXPECT_EQ(k->text, "text");
  EXPECT_TRUE(k->active());
  EXPECT_TRUE(eng::OnScreenKeyboard::visible());
  k->SetActive(false);
  EXPECT_FALSE(eng::OnScreenKeyboard::visible());
  k->SetActive(true);
  k.reset();
  EXPECT_FALSE(eng::OnScreenKeyboard::visible());
}

}  // namespace
