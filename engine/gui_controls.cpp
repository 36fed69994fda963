/*
 * Draws and runs immediate-mode GUI controls on top of ImGui, with looks taken from GuiStyle
 * objects. A control turns its rectangle into screen pixels through the origin on top of g.stack,
 * takes an id from its place in the call order, consumes a pending name, records itself in g.drawn
 * and draws into the current window's draw list. Windows, scroll views and layout areas push a
 * container that moves that origin, so begin and end calls must nest. GuiLayout hands out vertical
 * slots in the innermost area and passes them to the Gui controls. The shared state lives in g,
 * and most calls do nothing outside a GUI pass.
 */
#include "engine/gui_internal.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/time.h"

// Index:
// [SECTION] Drawing a style
// [SECTION] Controls
// [SECTION] Windows and scroll views
// [SECTION] Automatic layout

namespace eng {

using namespace gui_detail;

namespace {

// [SECTION] Drawing a style

ImVec2 Origin() { return g.stack.empty() ? ImVec2(0, 0) : g.stack.back().origin; }

// Rectangles from callers are relative to the innermost container, so this must run before a new
// container is pushed for the same rectangle.
ImRect ToScreen(Rect r) {
  ImVec2 o = Origin();
  return ImRect(o.x + r.x, o.y + r.y, o.x + r.x + r.width, o.y + r.y + r.height);
}

// Ids come from call order: a control keeps its id between frames only while the same number of
// controls ask for one before it under the same seed. Leaving out one label shifts the id of every
// later control under that seed.
ImGuiID NextId() {
  const int key = g.ordinal++;
  return ImHashData(&key, sizeof key, g.seed);
}

// The next control's name, taken by whatever control comes next.
void TakeName(ImGuiID id, bool* focusNow) {
  *focusNow = false;
  if (!g.hasNextName) return;
  // A name serves one control only; without this reset the following controls would take it too.
  g.hasNextName = false;
  // Entries past nameCount are kept and overwritten, so their strings reuse their storage;
  // nameCount, not names.size(), says how many are valid.
  if (g.nameCount == g.names.size()) g.names.emplace_back();
  Named& n = g.names[g.nameCount++];
  n.name.assign(g.nextName);
  n.id = id;
  // An empty request means none is waiting. Clearing it below means that, of several controls with
  // the same name, only the first gets the focus.
  if (!g.focusRequest.empty() && g.focusRequest == g.nextName) {
    *focusNow = true;
    // Handed over through g because focusNow carries only yes or no; EditText reads it right
    // after.
    g.nameSelects = g.focusSelects;
    g.focusRequest.clear();
    g.focusSelects = false;
  }
}

// Appends to the list behind LastFrame, reusing old entries the way TakeName does. The rectangle
// is in screen coordinates, and the text is copied because the caller's view may not live as long.
void Record(Gui::Kind kind, const ImRect& bb, const std::string& style, std::string_view text) {
  if (g.drawnCount == g.drawn.size()) g.drawn.emplace_back();
  Gui::Drawn& d = g.drawn[g.drawnCount++];
  d.kind = kind;
  d.rect = {bb.Min.x, bb.Min.y, bb.GetWidth(), bb.GetHeight()};
  d.style.assign(style);
  d.text.assign(text.data(), text.size());
}

ImRect Grow(const ImRect& bb, const Edges& e) {
  return ImRect(bb.Min.x - e.left, bb.Min.y - e.top, bb.Max.x + e.right, bb.Max.y + e.bottom);
}
ImRect Shrink(const ImRect& bb, const Edges& e) {
  // The far edges never pass the near ones, so padding larger than the box gives an empty box, not
  // an inverted one: width 10 with left 8 and right 6 ends at max(8, 4) = 8, which is width 0.
  return ImRect(bb.Min.x + e.left, bb.Min.y + e.top, std::max(bb.Min.x + e.left, bb.Max.x - e.right),
                std::max(bb.Min.y + e.top, bb.Max.y - e.bottom));
}

void DrawBackground(ImDrawList* dl, const GuiStyle& st, const ImRect& bb, bool active) {
  // A style without a visible active colour keeps its normal background while pressed; the image
  // below falls back in the same way.
  Color bg = active && st.activeBackground.a > 0 ? st.activeBackground : st.background;
  // Fill, border and image all use the box grown by the overflow, so a style may paint outside the
  // rectangle that takes the clicks.
  ImRect box = Grow(bb, st.overflow);
  if (bg.a > 0) dl->AddRectFilled(box.Min, box.Max, ToU32(bg), st.rounding);
  if (st.borderWidth > 0 && st.border.a > 0)
    dl->AddRect(box.Min, box.Max, ToU32(st.border), st.rounding, 0, st.borderWidth);
  const std::shared_ptr<Texture>& img = active && st.activeImage ? st.activeImage : st.image;
  if (img)
    if (SDL_Texture* t = img->sdl()) dl->AddImage(reinterpret_cast<ImTextureID>(t), box.Min, box.Max);
}

// Calls fn(begin, end) for each line of the text at `size`, broken at '\n' and, when
// wrap > 0, between words at that width.
template <class F>
int ForEachLine(ImFont* font, float size, const char* b, const char* e, float wrap, F&& fn) {
  const float scale = size / font->FontSize;
  int lines = 0;
  const char* s = b;
  while (s < e) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(e - s)));
    const char* lineEnd = nl ? nl : e;
    const char* cut = lineEnd;
    if (wrap > 0) {
      // Wrapping looks no further than the next '\n', so a hard break always ends a line even when
      // more words would fit.
      cut = font->CalcWordWrapPositionA(scale, s, lineEnd, wrap);
      // Taking at least one byte also guarantees progress: with a wrap width narrower than one
      // character the loop would otherwise never end.
      if (cut <= s) cut = s + 1;                             // a word wider than the line goes on a line of its own
      while (cut < lineEnd && (*cut & 0xC0) == 0x80) ++cut;  // never inside a character
    }
    // Spaces before a break are left out of what fn sees, so they don't push centred or
    // right-aligned lines aside; cut keeps the real position for the next line.
    const char* shownEnd = cut;
    while (shownEnd > s && shownEnd[-1] == ' ') --shownEnd;
    fn(s, shownEnd);
    ++lines;
    // A wrapped line swallows the spaces at the break, while a hard break below consumes just the
    // '\n', so indentation after it survives. "a\n\nb" gives three lines; "a\n" gives one.
    if (cut < lineEnd) {
      s = cut;
      while (s < lineEnd && *s == ' ') ++s;
    } else {
      s = nl ? nl + 1 : e;
    }
  }
  // Zero for empty text, which Measure raises to one line.
  return lines;
}

// How a text is to be set, chosen by FitText and followed by Measure and DrawText, so that
// measuring and drawing break lines at the same places.
struct TextFit {
  ImFont* font;
  float size;
  float wrap;                 // 0: no wrapping
  const char* cut = nullptr;  // set: one line, drawn up to here and then an ellipsis
};

ImVec2 Measure(const TextFit& f, const char* b, const char* e) {
  float w = 0;
  int n = ForEachLine(f.font, f.size, b, e, f.wrap, [&](const char* lb, const char* le) {
    w = std::max(w, f.font->CalcTextSizeA(f.size, FLT_MAX, 0, lb, le).x);
  });
  // Line height is the font size with no extra spacing, the same step DrawText uses: three lines
  // at size 16 are 48 high.
  return ImVec2(w, static_cast<float>(std::max(n, 1)) * f.size);
}

constexpr const char* kEllipsis = "\u2026";
const char* EllipsisEnd() { return kEllipsis + std::strlen(kEllipsis); }

// The style's size, or the largest smaller one (in 2-pixel steps, down to the style's
// floor) at which the text fits the box, on one line or wrapped; at the floor a text that
// still does not fit is one line cut with an ellipsis.
TextFit FitText(const GuiStyle& st, ImVec2 box, const char* b, const char* e) {
  TextFit fit{FontFor(st.fontSize, st.bold), static_cast<float>(st.fontSize), st.wordWrap ? box.x : 0};
  // Without shrinking, the style's size is final and the text may be larger than the box;
  // DrawText's clip rectangle then limits it.
  if (!st.shrinkToFit) return fit;
  const int smallest = Fonts::ShrinkFloor(st.fontSize, st.minFontSize);
  // Measured with the nearest font the atlas has; only the size chosen is asked for.
  auto chosen = [&](TextFit f, int size) {
    f.font = FontFor(size, st.bold);
    return f;
  };
  // The step is clamped so that the floor itself is tried: size 17 with a floor of 12 tries 17,
  // 15, 13 and 12.
  for (int size = st.fontSize;; size = std::max(size - 2, smallest)) {
    TextFit one{FontNear(size, st.bold), static_cast<float>(size), 0};
    ImVec2 m = Measure(one, b, e);
    // Half a pixel of slack keeps a rounding difference in the measured width from costing a whole
    // size step.
    if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) return chosen(one, size);
    // Wrapping is tried at each size before going smaller, so a larger wrapped text wins over a
    // smaller one on a single line.
    if (st.wordWrap) {
      TextFit wrapped{one.font, one.size, box.x};
      m = Measure(wrapped, b, e);
      if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) return chosen(wrapped, size);
    }
    // Tested after both attempts; a test in the loop condition would skip the floor size or never
    // stop, since the clamped step stays at the floor.
    if (size <= smallest) break;
  }
  TextFit one{FontNear(smallest, st.bold), static_cast<float>(smallest), 0};
  // Only the first line can survive the cut. If it fits but later lines don't, it is shown whole
  // and the ellipsis stands for the rest.
  const char* lineEnd = static_cast<const char*>(std::memchr(b, '\n', static_cast<std::size_t>(e - b)));
  if (!lineEnd) lineEnd = e;
  // The ellipsis gets its width first and the text what remains; with no room left, cut stays at
  // the start and the ellipsis is drawn alone.
  const float room = box.x + 0.5f - one.font->CalcTextSizeA(one.size, FLT_MAX, 0, kEllipsis, EllipsisEnd()).x;
  const char* cut = b;
  // With a maximum width, CalcTextSizeA reports through its last argument where it stopped, and
  // that is the cut.
  if (room > 0) one.font->CalcTextSizeA(one.size, room, 0, b, lineEnd, &cut);
  while (cut > b && (*cut & 0xC0) == 0x80) --cut;  // never inside a character
  while (cut > b && cut[-1] == ' ') --cut;
  one.cut = cut;
  return chosen(one, smallest);
}

// Draws the text of a control; returns where it was cut, or null.
const char* DrawText(ImDrawList* dl, const GuiStyle& st, const ImRect& bb, std::string_view text) {
  if (text.empty() || st.textColor.a <= 0) return nullptr;
  const char* b = text.data();
  const char* e = b + text.size();
  const ImRect box = Grow(bb, st.overflow);
  const ImRect inner = Shrink(box, st.padding);
  TextFit fit = FitText(st, inner.GetSize(), b, e);
  NoteChars(fit.font, b, e);
  // The alignment counts through a 3 by 3 grid row by row: 5 gives column 2 and row 1, which is
  // right and middle.
  const int a = static_cast<int>(st.alignment);
  const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
  // Clipping follows the outer box, not the padded one, so text that is too large may run into the
  // padding but not beyond the box.
  const ImVec4 clip(box.Min.x, box.Min.y, box.Max.x, box.Max.y);
  const ImU32 colour = ToU32(st.textColor);
  if (fit.cut) {
    const float w = fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, b, fit.cut).x;
    const float full = w + fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, kEllipsis, EllipsisEnd()).x;
    // The free space is multiplied by 0, 0.5 or 1: with 40 pixels free the text starts 0, 20 or 40
    // pixels in. The ellipsis counts as part of the width.
    const float x = std::floor(inner.Min.x + (inner.GetWidth() - full) * 0.5f * static_cast<float>(col));
    const float y = std::floor(inner.Min.y + (inner.GetHeight() - fit.size) * 0.5f * static_cast<float>(row));
    dl->AddText(fit.font, fit.size, ImVec2(x, y), colour, b, fit.cut, 0, &clip);
    dl->AddText(fit.font, fit.size, ImVec2(x + w, y), colour, kEllipsis, EllipsisEnd(), 0, &clip);
    return fit.cut;
  }
  // The block is placed vertically as a whole, while each line is placed horizontally by its own
  // width.
  ImVec2 size = Measure(fit, b, e);
  float y = inner.Min.y + (inner.GetHeight() - size.y) * 0.5f * static_cast<float>(row);
  ForEachLine(fit.font, fit.size, b, e, fit.wrap, [&](const char* lb, const char* le) {
    float w = fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, lb, le).x;
    float x = inner.Min.x + (inner.GetWidth() - w) * 0.5f * static_cast<float>(col);
    // Only the drawn position is rounded to whole pixels; y stays exact, so rounding doesn't add
    // up over the lines.
    dl->AddText(fit.font, fit.size, ImVec2(std::floor(x), std::floor(y)), colour, lb, le, 0, &clip);
    y += fit.size;
  });
  return nullptr;
}

// The control recorded last shows its text cut (what `dump gui` lists is what is drawn).
void RecordCut(std::string_view text, const char* cut) {
  // Relies on the caller having called Record before drawing, as the last entry is the one
  // rewritten. A null cut means the text was not shortened.
  if (!cut || g.drawnCount == 0) return;
  std::string& shown = g.drawn[g.drawnCount - 1].text;
  // The cut must point into this same text, because the difference of the two pointers is the
  // number of bytes kept.
  shown.assign(text.data(), static_cast<std::size_t>(cut - text.data()));
  shown.append(kEllipsis);
}

}  // namespace

// [SECTION] Controls

void Gui::Label(Rect r, std::string_view text, std::string_view style) {
  if (!InPass()) return;
  Label(r, text, Resolve(style, &GuiSkin::label));
}

void Gui::Label(Rect r, std::string_view text, const GuiStyle& st) {
  if (!InPass()) return;
  ImRect bb = ToScreen(r);
  bool focusNow;
  // A label can't take the focus, but it still uses up an id and the pending name, so a name set
  // for it doesn't slide to the next control.
  TakeName(NextId(), &focusNow);
  Record(Kind::Label, bb, st.name, text);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  DrawBackground(dl, st, bb, false);
  RecordCut(text, DrawText(dl, st, bb, text));
}

bool Gui::Button(Rect r, std::string_view text, std::string_view style) {
  if (!InPass()) return false;
  return Button(r, text, Resolve(style, &GuiSkin::button));
}

bool Gui::Button(Rect r, std::string_view text, const GuiStyle& st) {
  if (!InPass()) return false;
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  Record(Kind::Button, bb, st.name, text);
  bool hovered = false, held = false, pressed = false;
  ImGui::KeepAliveID(id);  // a press held over several frames stays this button's
  // ItemAdd refuses a button that is clipped away, which then can't be pressed. With default flags
  // ButtonBehavior reports a press on release over the button, so holding it doesn't repeat the
  // result.
  if (ImGui::ItemAdd(bb, id)) pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Dragging off a held button shows it released, matching what letting go there would do.
  DrawBackground(dl, st, bb, held && hovered);
  RecordCut(text, DrawText(dl, st, bb, text));
  return pressed;
}

namespace {

// Wraps an ImGui text input in a GuiStyle and adds two things: focus asked for by name, and text
// the caller changes during editing. Both need state from earlier frames, kept in g under the
// input's own id.
bool EditText(Rect r, std::string& text, const GuiStyle& st, bool multiline) {
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  ImFont* font = FontFor(st.fontSize, st.bold);
  // ImGui makes a one-line field as high as the font plus twice this padding, so the height is met
  // by centring: 40 high with size 20 gives 10 above and below.
  const float padY =
      multiline ? st.padding.top : std::max(0.0f, (bb.GetHeight() - static_cast<float>(st.fontSize)) / 2);
  const Color bg = st.background;
  const Color active = st.activeBackground.a > 0 ? st.activeBackground : st.background;
  // Every input is called "##field" or "##area", so this pushed id is what tells them apart. It
  // has to come before GetID below, or the computed id would not match the widget's.
  ImGui::PushOverrideID(id);
  ImGui::PushFont(font);
  // The font supplied may have another size than the style asks for; the scale makes up the
  // difference and is set back to 1 below.
  ImGui::SetWindowFontScale(static_cast<float>(st.fontSize) / font->FontSize);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(st.padding.left, padY));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, st.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, st.border.a > 0 ? st.borderWidth : 0);
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ToU32(bg));
  // The same colour as at rest, so hovering does not change the look.
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ToU32(bg));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ToU32(active));
  ImGui::PushStyleColor(ImGuiCol_Border, ToU32(st.border));
  ImGui::PushStyleColor(ImGuiCol_Text, ToU32(st.textColor));
  ImGui::SetCursorScreenPos(bb.Min);
  // Worked out ahead of the widget, because the checks below need to know whether it was already
  // active before this frame's input runs.
  const ImGuiID itemId = ImGui::GetID(multiline ? "##area" : "##field");
  // A field already being edited keeps its cursor; another one takes the focus next frame.
  if (focusNow && ImGui::GetActiveID() != itemId && g.focusByCode != itemId) {
    // Applies to the next item submitted, so no other widget may come between this and the input.
    // focusByCode keeps the request from being repeated while it waits.
    ImGui::SetKeyboardFocusHere();
    g.focusByCode = itemId;
    g.focusByCodeSelects = g.nameSelects;
  }
  // A caller that changed the text while its field is being edited (cleared it, say)
  // gets it in the field: ImGui would keep showing, and give back, its own copy.
  struct Replace {
    const std::string* with;
    // Pending only if this field is active, was active when last drawn, and the caller's text
    // differs from what the field held then.
    bool pending;
  } replace{&text, ImGui::GetActiveID() == itemId && g.editedId == itemId && text != g.editedText};
  auto replaceText = [](ImGuiInputTextCallbackData* d) -> int {
    auto* r = static_cast<Replace*>(d->UserData);
    if (r->pending) {
      d->DeleteChars(0, d->BufTextLen);
      d->InsertChars(0, r->with->c_str(), r->with->c_str() + r->with->size());
      // Done once, so that a further callback in the same call can't wipe out what has been typed.
      r->pending = false;
    }
    return 0;
  };
  const ImGuiInputTextFlags flags = replace.pending ? ImGuiInputTextFlags_CallbackAlways : 0;
  // A copy, since the input works on text itself and may resize or rewrite it while the callback
  // still needs the caller's version.
  const std::string wanted = replace.pending ? text : std::string();
  replace.with = &wanted;
  bool changed;
  if (multiline) {
    // The plus sign turns the lambda into a function pointer, which the conditional needs to have
    // a common type with nullptr.
    changed = ImGui::InputTextMultiline("##area", &text, bb.GetSize(), flags, replace.pending ? +replaceText : nullptr,
                                        &replace);
  } else {
    ImGui::SetNextItemWidth(bb.GetWidth());
    changed = ImGui::InputText("##field", &text, flags, replace.pending ? +replaceText : nullptr, &replace);
  }
  if (ImGui::GetActiveID() == itemId) {
    // What the field holds now is next frame's reference: any difference found then must come from
    // the caller.
    if (g.editedId != itemId || g.editedText != text) g.editedText = text;  // no allocation while nothing changes
    g.editedId = itemId;
  } else if (g.editedId == itemId) {
    // Only this field's own record is dropped; another field may already have put its id there.
    g.editedId = 0;
  }
  if (ImGui::IsItemActivated() && g.focusByCode == itemId) {
    // Focused from code: the text selected when asked (typing replaces it), otherwise
    // typing goes on after it.
    if (ImGuiInputTextState* edit = ImGui::GetInputTextState(itemId)) {
      if (g.focusByCodeSelects) {
        edit->SelectAll();
      } else {
        // The cursor counts characters, not bytes, hence the length CurLenW.
        edit->Stb.cursor = edit->CurLenW;
        edit->ClearSelection();
      }
    }
  }
  // Must stay after the block above, which still needs focusByCode to tell focus by code from a
  // click.
  if (ImGui::IsItemActivated() || ImGui::IsItemDeactivated())
    g.focusByCode = g.focusByCode == itemId ? 0 : g.focusByCode;
  // These counts must match the five colours and three variables pushed above.
  ImGui::PopStyleColor(5);
  ImGui::PopStyleVar(3);
  ImGui::SetWindowFontScale(1);
  ImGui::PopFont();
  ImGui::PopID();
  // The name was stored with the outer id, but the id ImGui makes active is the inner widget's.
  // The comparison makes sure the last name really belongs to this control.
  if (g.nameCount > 0 && g.names[g.nameCount - 1].id == id) g.names[g.nameCount - 1].id = itemId;
  NoteChars(font, text.data(), text.data() + text.size());
  // Recorded after the input ran, so the list holds the text including this frame's edits.
  Record(multiline ? Gui::Kind::Area : Gui::Kind::Field, bb, st.name, text);
  return changed;
}

}  // namespace

bool Gui::TextField(Rect r, std::string& text, std::string_view style) {
  if (!InPass()) return false;
  return EditText(r, text, Resolve(style, &GuiSkin::textField), false);
}

bool Gui::TextArea(Rect r, std::string& text, std::string_view style) {
  if (!InPass()) return false;
  return EditText(r, text, Resolve(style, &GuiSkin::textArea), true);
}

float Gui::HorizontalSlider(Rect r, float value, float left, float right, std::string_view sliderStyle,
                            std::string_view thumbStyle) {
  if (!InPass()) return value;
  const GuiStyle& track = Resolve(sliderStyle, &GuiSkin::horizontalSlider);
  const GuiStyle& thumb = Resolve(thumbStyle, &GuiSkin::horizontalSliderThumb);
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  // The ends may be given in reverse, as in left 10 and right 0, but std::clamp needs them in
  // order.
  const float lo = std::min(left, right), hi = std::max(left, right);
  value = std::clamp(value, lo, hi);
  // As wide as the slider is high, at least 20, and never wider than the slider.
  const float thumbW = std::min(bb.GetWidth(), std::max(20.0f, bb.GetHeight()));
  bool hovered = false, held = false;
  ImGui::KeepAliveID(id);
  if (ImGui::ItemAdd(bb, id)) ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
  // Equal ends, or a thumb that fills the track, leave nothing to drag and would make the division
  // below meaningless.
  if (held && right != left && bb.GetWidth() > thumbW) {
    // Puts the thumb's centre under the pointer: on a track 232 wide with a thumb of 32, a pointer
    // 116 in gives (116 - 16) / 200 = 0.5, so a range of 0 to 10 returns 5.
    float t = (ImGui::GetIO().MousePos.x - bb.Min.x - thumbW / 2) / (bb.GetWidth() - thumbW);
    value = left + std::clamp(t, 0.0f, 1.0f) * (right - left);
  }
  // Taken from the value again, so the thumb is right whether the value was dragged or came from
  // the caller.
  const float t = right != left ? (value - left) / (right - left) : 0;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float mid = (bb.Min.y + bb.Max.y) / 2;
  DrawBackground(dl, track, ImRect(bb.Min.x, mid - 5, bb.Max.x, mid + 5), false);
  const float x = bb.Min.x + t * (bb.GetWidth() - thumbW);
  DrawBackground(dl, thumb, ImRect(x, bb.Min.y, x + thumbW, bb.Max.y), held);
  Record(Kind::Slider, bb, track.name, Str(value));
  return value;
}

void Gui::SetNextControlName(std::string_view name) {
  if (!InPass()) return;
  // Calling this twice before a control keeps just the later name.
  g.nextName.assign(name.data(), name.size());
  g.hasNextName = true;
}

void Gui::FocusControl(std::string_view name, bool selectAll) {
  // Needs a context but no pass, so focus can be asked for from other code; the request waits
  // until TakeName meets a control of that name.
  if (!g.ctx) return;
  // Asked again for the same control before it took the focus: a selection asked for stays.
  const bool again = g.focusRequest == name;
  g.focusRequest.assign(name.data(), name.size());
  g.focusSelects = selectAll || (again && g.focusSelects);
}

std::string_view Gui::GetNameOfFocusedControl() { return g.focused; }

// [SECTION] Windows and scroll views

Rect Gui::BeginWindow(int id, Rect r, std::string_view title, std::string_view style) {
  if (!InPass()) return r;
  const GuiStyle& st = Resolve(style, &GuiSkin::window);
  ImRect bb = ToScreen(r);
  bool focusNow;
  // Takes an ordinal like any control, though the ImGui window itself is identified by the
  // caller's id.
  TakeName(NextId(), &focusNow);
  ImGui::SetNextWindowPos(bb.Min);
  ImGui::SetNextWindowSize(bb.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, st.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, st.border.a > 0 ? st.borderWidth : 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ToU32(st.background));
  ImGui::PushStyleColor(ImGuiCol_Border, ToU32(st.border));
  char name[40];
  // The number in the name ties the window to the caller's id, so controls added or removed before
  // it don't turn it into another window.
  std::snprintf(name, sizeof name, "##window-%d", id);
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
  // Begin has already used these, and popping them here keeps them from reaching the window's
  // contents.
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  Record(Kind::Window, bb, st.name, title);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Begin has painted the background colour, so the picture lies over it and under the title.
  if (st.image)
    if (SDL_Texture* t = st.image->sdl()) dl->AddImage(reinterpret_cast<ImTextureID>(t), bb.Min, bb.Max);
  RecordCut(title, DrawText(dl, st, bb, title));
  // From here on rectangles count from the window's top left corner, until EndWindow removes the
  // entry.
  g.stack.push_back({Container::Window, bb.Min});
  return r;
}

void Gui::EndWindow() {
  if (!InPass()) return;
  // On a mismatch both stacks are left alone: calling ImGui::End here would close something this
  // call did not open.
  if (g.stack.empty() || g.stack.back().type != Container::Window) {
    assert(!"EndWindow without BeginWindow");
    WarnOnce("GUI: EndWindow without BeginWindow");
    return;
  }
  g.stack.pop_back();
  ImGui::End();
}

Vec2 Gui::BeginScrollView(Rect position, Vec2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                          bool alwaysShowVertical) {
  if (!InPass()) return scrollPosition;
  ImRect bb = ToScreen(position);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  auto mem = std::find_if(g.scrolls.begin(), g.scrolls.end(), [&](const ScrollMemory& m) { return m.id == id; });
  if (mem == g.scrolls.end()) {
    // No real scroll position is negative, so the first frame sees a difference and applies the
    // caller's starting position.
    g.scrolls.push_back({id, {-1, -1}, 0});
    mem = g.scrolls.end() - 1;
  }
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
  if (alwaysShowVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
  if (alwaysShowHorizontal) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
  if (viewRect.x + viewRect.width > position.width || alwaysShowHorizontal)
    flags |= ImGuiWindowFlags_HorizontalScrollbar;
  ImGui::SetCursorScreenPos(bb.Min);
  // The content reaches to the far edge of viewRect measured from zero: x 10 and width 300 make it
  // 310 wide.
  ImGui::SetNextWindowContentSize(ImVec2(viewRect.x + viewRect.width, viewRect.y + viewRect.height));
  // The caller's position wins when it moved it; otherwise the view keeps its own scrolling.
  if (!(scrollPosition == mem->returned)) ImGui::SetNextWindowScroll(ImVec2(scrollPosition.x, scrollPosition.y));
  char name[40];
  std::snprintf(name, sizeof name, "##scroll-%08x", id);
  ImGui::BeginChildEx(name, id, bb.GetSize(), false, flags);
  Vec2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
  // Next frame a caller that passes this back unchanged leaves the scrolling to the user. After
  // (0, 40) was returned, passing (0, 40) keeps the view's own position, and passing (0, 0) jumps
  // to the top.
  mem->returned = now;
  mem->frame = Time::frameCount();
  // The origin moves against the scrolling: a view at y 100 scrolled by 40 has its origin at 60,
  // so a control at y 50 appears at 110.
  g.stack.push_back({Container::Scroll, ImVec2(bb.Min.x - now.x, bb.Min.y - now.y)});
  return now;
}

void Gui::EndScrollView() {
  if (!InPass()) return;
  if (g.stack.empty() || g.stack.back().type != Container::Scroll) {
    assert(!"EndScrollView without BeginScrollView");
    WarnOnce("GUI: EndScrollView without BeginScrollView");
    return;
  }
  g.stack.pop_back();
  ImGui::EndChild();
}

const char* Gui::KindName(Kind k) {
  switch (k) {
    case Kind::Label: return "label";
    case Kind::Button: return "button";
    case Kind::Field: return "field";
    case Kind::Area: return "area";
    case Kind::Window: return "window";
    case Kind::Slider: return "slider";
  }
  return "?";
}

// The length is lastCount, not the vector's size, which includes spare entries. The span points
// into g.drawn, which Record overwrites and may reallocate, so copy what must last.
std::span<const Gui::Drawn> Gui::LastFrame() { return {g.drawn.data(), g.lastCount}; }

// [SECTION] Automatic layout

namespace {
constexpr float kLayoutGap = 4;

// The next slot of the current area, or false (with a warning) outside one.
bool LayoutSlot(float height, Rect& out) {
  if (!InPass()) return false;
  if (g.component && !g.component->useGUILayout) {
    WarnOnce("GUI: " + g.component->gameObject().name + " switched the automatic layout off but makes layout calls");
    return false;
  }
  // Only the innermost container counts: while a window or scroll view is open inside an area,
  // layout calls are refused until it is closed.
  if (g.stack.empty() || g.stack.back().type != Container::Area) {
    WarnOnce("GUI: a layout control outside GuiLayout::BeginArea");
    return false;
  }
  Container& a = g.stack.back();
  // Relative to the area, whose origin is on top of the stack, so ToScreen places the slot
  // correctly.
  out = {0, a.cursorY, a.width, height};
  // Heights of 20 and 44 give slots at 0 and 24, and the next one starts at 72.
  a.cursorY += height + kLayoutGap;
  return true;
}
}  // namespace

void GuiLayout::BeginArea(Rect r) {
  if (!InPass()) return;
  if (g.component && !g.component->useGUILayout) {
    Rect unused;
    LayoutSlot(0, unused);  // reports the misuse
    return;
  }
  ImRect bb = ToScreen(r);
  // An area is only an origin, a width and a cursor; it takes no id, records nothing and opens no
  // ImGui window.
  g.stack.push_back({Container::Area, bb.Min, r.width, 0});
}

void GuiLayout::EndArea() {
  if (!InPass() || g.stack.empty() || g.stack.back().type != Container::Area) return;
  g.stack.pop_back();
}

void GuiLayout::Label(std::string_view text, std::string_view style) {
  if (!InPass() || g.stack.empty() || g.stack.back().type != Container::Area) {
    Rect unused;
    // Called for its warning; the slot is not used.
    LayoutSlot(0, unused);
    return;
  }
  const GuiStyle& st = Resolve(style, &GuiSkin::label);
  const float w = g.stack.back().width - st.padding.left - st.padding.right;
  // At least 1, because a wrap width of 0 would mean no wrapping at all.
  TextFit fit{FontFor(st.fontSize, st.bold), static_cast<float>(st.fontSize), st.wordWrap ? std::max(w, 1.0f) : 0};
  // The height has to be known before the slot is taken, since LayoutSlot moves the cursor by it
  // at once.
  const float h = Measure(fit, text.data(), text.data() + text.size()).y + st.padding.top + st.padding.bottom;
  Rect slot;
  if (LayoutSlot(h, slot)) Gui::Label(slot, text, style);
}

bool GuiLayout::Button(std::string_view text, std::string_view style) {
  const GuiStyle& st = Resolve(style, &GuiSkin::button);
  Rect slot;
  // Size 20 with 6 of padding above and below gives 20 + 12 + 16 = 48; size 14 with 4 and 4 gives
  // 38 and is raised to 44.
  const float h = std::max(44.0f, static_cast<float>(st.fontSize) + st.padding.top + st.padding.bottom + 16);
  return LayoutSlot(h, slot) && Gui::Button(slot, text, style);
}

float GuiLayout::HorizontalSlider(float value, float left, float right) {
  Rect slot;
  // Without a slot the value comes back as it was, not even clamped to the range.
  return LayoutSlot(32, slot) ? Gui::HorizontalSlider(slot, value, left, right) : value;
}

}  // namespace eng
