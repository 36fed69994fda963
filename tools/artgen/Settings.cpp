// The pictures of controls/SettingArt.h, in the buttons' style: coloured plates with a
// dark outline and white letters with a dark edge.

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "controls/SettingArt.h"
#include "tools/artgen/ArtFiles.h"
#include "tools/artgen/Png.h"

// Index:
// [SECTION] Letters and plates
// [SECTION] Check boxes and order cards
// [SECTION] The digit sheet
// [SECTION] Pictures
// [SECTION] Everything

namespace sg::art {
namespace {

// [SECTION] Letters and plates

// The largest size (at most `size`) at which the text fits `maxW`.
double fitSize(cairo_t* cr, const char* text, double size, double maxW) {
  // Steps down by half a unit, measuring each size. At 8 the loop stops without measuring, so a
  // very long text can still be wider than `maxW`; a starting size of 8 or less comes back
  // unchanged.
  for (; size > 8; size -= 0.5) {
    boldFont(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text, &te);
    if (te.x_advance <= maxW) break;
  }
  return size;
}

// Letters with a dark edge; `x` is the left edge, or the centre when `centred`.
void words(cairo_t* cr, const char* text, double x, double cy, double size, double maxW, bool centred, Rgb fill,
           bool edge = true) {
  size = fitSize(cr, text, size, maxW);
  // Set again because fitSize may leave another size in the context: when nothing fits, it last
  // measured at 8.5 but returns 8.
  boldFont(cr, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text, &te);
  cairo_new_path(cr);
  // Text is placed by its baseline, so it goes below `cy` to make the letters look centred: 18
  // pixels lower at size 50.
  cairo_move_to(cr, centred ? x - te.x_advance / 2 : x, cy + size * 0.36);
  cairo_text_path(cr, text);
  if (edge) {
    setRgb(cr, kInk);
    // The stroke is centred on the letter's outline and the fill then covers its inner half. At
    // size 40 the line is 6.4 wide and about 3.2 shows outside; below size 12.5 the minimum of 2
    // applies.
    cairo_set_line_width(cr, std::max(2.0, size * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setRgb(cr, fill);
  cairo_fill(cr);
}

// A plate standing on its shadow, as the buttons do.
void plate(cairo_t* cr, double w, double h, Rgb colour, double alpha = 1) {
  const Pen pen{cr, 1};
  const double r = std::min(22.0, h * 0.3);
  // The shadow spans 8 to h - 3 and the face 3 to h - 8, so the shadow shows 5 pixels below.
  // Callers that centre things on the face use its middle, 3 + (h - 11) / 2, rather than h / 2.
  pen.roundRectPath(4, 8, w - 8, h - 11, r);
  setRgb(cr, darker(colour, 0.55), alpha);
  cairo_fill(cr);
  pen.roundRectPath(4, 3, w - 8, h - 11, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, h - 8);
  const Rgb top = lighter(colour, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the gradient, so ours can be dropped while it is still
  // the source.
  cairo_pattern_destroy(g);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Strokes the same three points twice, wide and dark, then narrower in `colour`, which leaves a
// dark rim. With `s` at 40 the lines are 9.6 and 5.2 wide, so the rim is 2.2 on each side.
void tick(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy + s * 0.0);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.28);
    setRgb(cr, pass == 0 ? kInk : colour);
    cairo_set_line_width(cr, s * (pass == 0 ? 0.24 : 0.13));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

// [SECTION] Check boxes and order cards

bool writeCheckBox(const settingart::CheckBoxArt& c, bool checked, const std::string& path) {
  Canvas k(c.w, c.h);
  cairo_t* cr = k.cr();
  const Rgb colour = rgb(c.colour);
  // Unchecked, the plate's colour is mixed with grey, so the two states differ by more than the
  // tick.
  plate(cr, c.w, c.h, checked ? colour : mix(colour, rgb(0x495057), 0.55));
  // The box at the left, the label beside it.
  const double box = (c.h - 11) * 0.62, bx = 18, by = 3 + ((c.h - 11) - box) / 2;
  // For a card 61 high the face is 50, the box 31 and `by` 12.5, which puts the box's middle at
  // 28, the middle of the face.
  const Pen pen{cr, 1};
  pen.roundRectPath(bx, by, box, box, box * 0.2);
  fillAndInk(cr, kWhite, 3);
  if (checked) tick(cr, bx + box / 2, by + box / 2, box * 1.05, rgb(0x40c057));
  const double tx = bx + box + 16;
  // The width limit keeps 16 pixels free at the right; a longer label is shrunk by fitSize instead
  // of running over the edge.
  words(cr, c.label, tx, 3 + (c.h - 11) / 2.0, (c.h - 11) * 0.40, c.w - tx - 16, false, kWhite);
  return save(k, path);
}

bool writeOrderCard(const settingart::CardArt& c, const std::string& path) {
  Canvas k(c.w, c.h);
  cairo_t* cr = k.cr();
  plate(cr, c.w, c.h, rgb(0xfff9db));
  // Both lines are placed as fractions of the face's height, and 40 less than the card's width
  // leaves 20 pixels at either side. Only the mode gets the dark edge.
  words(cr, c.heading, c.w / 2.0, 3 + (c.h - 11) * 0.28, 20, c.w - 40, true, rgb(0x5c4b8a), false);
  words(cr, c.mode, c.w / 2.0, 3 + (c.h - 11) * 0.66, 36, c.w - 40, true, rgb(c.colour));
  return save(k, path);
}

// [SECTION] The digit sheet

// Digits 0 to 9 and "10" along the bottom row; cell 11 and the rest stay clear.
void drawDigits(cairo_t* cr) {
  const double cell = static_cast<double>(settingart::kSheetPx) / settingart::kDigitCells;
  const double y = settingart::kSheetPx - cell;
  for (int n = 0; n <= 10; ++n) {
    const std::string text = std::to_string(n);
    // The cell's index equals the number drawn in it. The limit of 0.9 of a cell matters for "10",
    // whose two digits must not spill into the neighbouring cells.
    words(cr, text.c_str(), n * cell + cell / 2, y + cell / 2, cell * 0.78, cell * 0.9, true, rgb(0x2b2240), false);
  }
}

// A red ring with a slash, clear inside, to lie over the speaker.
void drawNoSound(cairo_t* cr) {
  const double S = settingart::kSheetPx, size = settingart::kNoSoundSize * S;
  // V counts up from the bottom of the sheet while cairo's y counts down, so U and V name the
  // lower left corner. With S 100, size 20 and V 0.1, y is 90 - 20 = 70.
  const double x = settingart::kNoSoundU * S, y = (1.0 - settingart::kNoSoundV) * S - size;
  const double cx = x + size / 2, cy = y + size / 2, r = size * 0.40;
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    // move_to starts a new subpath, so no line joins the ring to the slash and one stroke draws
    // both.
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    setRgb(cr, pass == 0 ? kInk : rgb(0xfa5252));
    // The dark pass reaches 0.40 + 0.08 = 0.48 of `size` from the centre, just inside the square
    // set aside for the mark.
    cairo_set_line_width(cr, size * (pass == 0 ? 0.16 : 0.10));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

bool writeSheet(const std::string& path) {
  Canvas k(settingart::kSheetPx, settingart::kSheetPx);
  // Both drawings share this one canvas, so the mark's square must stay clear of the bottom row of
  // digits.
  drawDigits(k.cr());
  drawNoSound(k.cr());
  return save(k, path);
}

// [SECTION] Pictures

// The big switch being pressed: frame 0 up, 1 going down, 2 down with rings, 3 rising.
void drawPress(cairo_t* cr, double w, double h, int frame) {
  const double cx = w / 2, cy = h * 0.66, r = w * 0.30;
  // How far the cap is down in each frame, as a share of 12 pixels. `frame` indexes this and
  // `reach` unchecked, so it must be 0 to 3.
  const double sink[] = {0, 0.5, 1, 0.4};
  const double d = sink[frame] * 12;
  // The rings are drawn first so that the base, cap and finger lie over them.
  if (frame == 2) {
    for (int i = 1; i <= 2; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r + 18.0 * i, 0, kTau);
      setRgb(cr, rgb(0xffd43b), 0.9 - 0.3 * i);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
    }
  }
  const Pen pen{cr, 1};
  pen.ellipsePath({cx, cy + 14}, r * 1.12, r * 0.55);
  fillAndInk(cr, rgb(0x343a40), 4);
  pen.ellipsePath({cx, cy - 6 + d}, r, r * 0.5);
  setRgb(cr, frame == 2 ? rgb(0xe03131) : rgb(0xff6b6b));
  cairo_fill_preserve(cr);
  setRgb(cr, kInk);
  cairo_stroke(cr);
  // A finger coming down on it.
  const double reach[] = {-36, -12, 0, -16};  // the fingertip above the switch's top
  // The fingertip follows the cap. Measured from the raised cap's top it is at -36, -6, 12 and
  // -11.2 over the four frames, and it touches the cap only in frame 2, where `reach` is 0.
  const double tip = cy - 6 + d - r * 0.5 + reach[frame];
  pen.roundRectPath(cx - 22, tip - 96, 44, 96, 22);
  fillAndInk(cr, rgb(0xffc9a0), 4);
}

void drawClock(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, kTau);
  fillAndInk(cr, kWhite, 6);
  // Twelve marks, 30 degrees apart, gathered into one path and stroked together below. No colour
  // is set for them, so they take the source that is current after fillAndInk.
  for (int i = 0; i < 12; ++i) {
    const V a = V{cx, cy} + rot({0, -r * 0.82}, i * kTau / 12), b = V{cx, cy} + rot({0, -r * 0.94}, i * kTau / 12);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
  }
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - r * 0.7);
  // Back to the centre, so the second hand starts there and not at the tip of the first. Since y
  // grows downwards, this hand points a little past three o'clock.
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
  setRgb(cr, rgb(0xe03131));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
}

void drawSignal(cairo_t* cr, double w, double h, int lit) {
  const double cx = w / 2, cy = h * 0.85;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 11, 0, kTau);
  setRgb(cr, kWhite);
  cairo_fill(cr);
  for (int i = 1; i <= 3; ++i) {
    cairo_new_path(cr);
    // Negative angles lie above the centre in cairo, so the arcs open upwards, at radii 30, 60 and
    // 90.
    cairo_arc(cr, cx, cy, 30.0 * i, -kPi * 0.78, -kPi * 0.22);
    setRgb(cr, kInk, 0.6);
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is kept so that the narrower coloured stroke runs along the same arc, leaving 3
    // pixels of dark on each side.
    cairo_stroke_preserve(cr);
    setRgb(cr, i <= lit ? rgb(0x69db7c) : rgb(0xadb5bd));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
  }
}

void drawSpeakerButton(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.44;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + 3, r, 0, kTau);
  setRgb(cr, darker(rgb(0x1971c2), 0.55));
  cairo_fill(cr);
  // No new path is needed here because cairo_fill has just cleared the old one. The disc sits 4
  // pixels above its shadow.
  cairo_arc(cr, cx, cy - 1, r, 0, kTau);
  fillAndInk(cr, rgb(0x1971c2), 4);
  const double s = r * 1.5, x = cx - s * 0.28;
  speakerPath(cr, x, cy, s, 0.18, 0.26);
  fillAndInk(cr, kWhite, 3);
  for (int i = 1; i <= 2; ++i) {
    cairo_new_path(cr);
    // The two waves share a centre; with `s` at 100 their radii are 22 and 38.
    cairo_arc(cr, x + s * 0.2, cy, s * 0.16 * i + s * 0.06, -kPi / 3, kPi / 3);
    setRgb(cr, kWhite);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

bool writePicture(int index, const std::string& path) {
  using settingart::Picture;
  // `index` is both the row in kPictures and the value of Picture, so the table and the enum must
  // keep the same order. It is not range checked here.
  const settingart::PictureArt& p = settingart::kPictures[index];
  Canvas k(p.w, p.h);
  cairo_t* cr = k.cr();
  const Picture which = static_cast<Picture>(index);
  switch (which) {
    case Picture::Press1:
    case Picture::Press2:
    case Picture::Press3:
    // The subtraction gives frames 0 to 3 only while Press1 to Press4 are consecutive in the enum.
    // Signal1 to Signal3 rely on the same, with 1 added to give one to three lit arcs.
    case Picture::Press4: drawPress(cr, p.w, p.h, index - static_cast<int>(Picture::Press1)); break;
    case Picture::Clock: drawClock(cr, p.w, p.h); break;
    case Picture::TestCard:
    case Picture::NoSwitchCard:
    case Picture::FoundCard:
      plate(cr, p.w, p.h,
            which == Picture::TestCard    ? rgb(0xfff9db)
            : which == Picture::FoundCard ? rgb(0xd3f9d8)
                                          : rgb(0xffe3e3));
      words(cr, p.text, p.w / 2.0, 3 + (p.h - 11) / 2.0, 34, p.w - 48, true, rgb(0x2b2240), false);
      break;
    case Picture::Signal1:
    case Picture::Signal2:
    case Picture::Signal3: drawSignal(cr, p.w, p.h, index - static_cast<int>(Picture::Signal1) + 1); break;
    case Picture::Speaker: drawSpeakerButton(cr, p.w, p.h); break;
    case Picture::DigitPlate:
    case Picture::VolumePlate:
    case Picture::NoticeCard: plate(cr, p.w, p.h, rgb(0xfff9db)); break;
    case Picture::SongRow: drawPill(cr, p.w, p.h, (p.h - 3) / 2, kWhite); break;
  }
  return save(k, path);
}

}  // namespace

// [SECTION] Everything

bool writeSettingArt(const std::string& outDir) {
  // The directory must already exist: the files are opened with fopen, which does not create
  // folders.
  const std::filesystem::path dir(outDir);
  bool ok = true;
  for (const skins::ButtonSkin& b : settingart::kButtons) {
    for (int pressed = 0; pressed < 2; ++pressed) {
      Canvas k(b.w, b.h);
      // The counters' signs are drawn big: a bare "+" as a label comes out small.
      const bool sign = std::string_view(b.label) == "+" || std::string_view(b.label) == "\u2212";
      // For a sign the face is drawn with an empty label, and the sign goes on top, 4 pixels lower
      // when pressed.
      drawButtonFace(k.cr(), 0, 0, b.w, b.h, {sign ? "" : b.label, cells::Art::Label, b.colour, pressed == 1});
      const double r = b.h * 0.24;
      if (sign)
        drawSign(k.cr(), b.w / 2.0, b.h * 0.44 + (pressed ? 4 : 0), r, b.label[0] == '+' ? Sign::Plus : Sign::Minus,
                 r * 0.62, r * 0.36);
      // The call stands before `&& ok` here and below, so one failed picture does not stop the
      // others from being written, yet the result stays false.
      ok = save(k, (dir / (std::string(b.file) + (pressed ? "_down.png" : ".png"))).string()) && ok;
    }
  }
  for (const settingart::CheckBoxArt& c : settingart::kCheckBoxes) {
    // The plain name is the unchecked box and "_on" the checked one, much as "_down" marks a
    // pressed button.
    ok = writeCheckBox(c, false, (dir / (std::string(c.file) + ".png")).string()) && ok;
    ok = writeCheckBox(c, true, (dir / (std::string(c.file) + "_on.png")).string()) && ok;
  }
  for (const settingart::CardArt& c : settingart::kOrderCards)
    ok = writeOrderCard(c, (dir / (std::string(c.file) + ".png")).string()) && ok;
  ok = writeSheet((dir / settingart::kSheetFile).string()) && ok;
  for (int i = 0; i < settingart::kPictureCount; ++i)
    ok = writePicture(i, (dir / (std::string(settingart::kPictures[i].file) + ".png")).string()) && ok;
  return ok;
}

}  // namespace sg::art
