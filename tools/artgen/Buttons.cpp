// Button sheets, skin buttons and the menu background.
//
// Every button is a rounded, coloured slab with a thick dark outline and a white label
// that has a dark edge, so it reads on any fill. The pressed look is the same slab
// pushed down into its shadow, darker, with an inner shadow along the top edge.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/ButtonCells.h"
#include "controls/ButtonSkins.h"
#include "controls/PanelArt.h"
#include "tools/artgen/ArtFiles.h"
#include "tools/artgen/Png.h"

// Index:
// [SECTION] Labels
// [SECTION] Pictures on buttons
// [SECTION] A button face
// [SECTION] Sheets and skins
// [SECTION] The menu background

namespace sg::art {
namespace {

// [SECTION] Labels

// Splits a label into one or two lines, the two as even as the words allow.
std::vector<std::string> splitLines(const std::string& label, bool twoLines) {
  if (!twoLines) return {label};
  std::vector<size_t> spaces;
  for (size_t i = 0; i < label.size(); ++i)
    if (label[i] == ' ') spaces.push_back(i);
  if (spaces.empty()) return {label};
  const double middle = label.size() / 2.0;
  size_t best = spaces[0];
  for (size_t s : spaces)
    if (std::abs(static_cast<double>(s) - middle) < std::abs(static_cast<double>(best) - middle)) best = s;
  return {label.substr(0, best), label.substr(best + 1)};
}

struct TextFit {
  std::vector<std::string> lines;
  double size;
};

// The largest bold size at which the label fits the box, on one line or on two.
TextFit fitLabel(cairo_t* cr, const std::string& label, double boxW, double boxH) {
  TextFit best{{label}, 0};
  for (int n = 1; n <= 2; ++n) {
    std::vector<std::string> lines = splitLines(label, n == 2);
    if (n == 2 && lines.size() == 1) break;
    double size = boxH * (n == 1 ? 0.42 : 0.34);  // one cap for all: a row of buttons reads alike
    for (; size > 8; size -= 0.5) {
      boldFont(cr, size);
      double widest = 0;
      for (const std::string& l : lines) {
        cairo_text_extents_t te;
        cairo_text_extents(cr, l.c_str(), &te);
        widest = std::max(widest, te.x_advance);
      }
      if (widest <= boxW) break;
    }
    if (size > best.size * 1.08) best = {lines, size};  // two lines only when clearly bigger
  }
  return best;
}

// White letters with a dark edge, centred on (cx, cy).
void drawLabel(cairo_t* cr, const std::string& label, double cx, double cy, double boxW, double boxH, Rgb fill) {
  const TextFit fit = fitLabel(cr, label, boxW, boxH);
  boldFont(cr, fit.size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double lineH = fit.size * 1.12;
  const double top = cy - lineH * static_cast<double>(fit.lines.size()) / 2;
  cairo_new_path(cr);
  for (size_t i = 0; i < fit.lines.size(); ++i) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, fit.lines[i].c_str(), &te);
    // Centre on the letters' caps height so the line sits in the middle of the slab.
    const double baseline = top + lineH * static_cast<double>(i) + lineH / 2 + fit.size * 0.36;
    cairo_move_to(cr, cx - te.x_advance / 2, baseline);
    cairo_text_path(cr, fit.lines[i].c_str());
  }
  setRgb(cr, kInk);
  cairo_set_line_width(cr, std::max(2.0, fit.size * 0.16));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setRgb(cr, fill);
  cairo_fill(cr);
}

// [SECTION] Pictures on buttons

void drawArrow(cairo_t* cr, double cx, double cy, double w, double h) {
  const double aw = std::min(w * 0.5, h * 1.2), ah = h * 0.62;
  const double x0 = cx - aw / 2, x1 = cx + aw / 2, shaft = ah * 0.22, headW = aw * 0.42;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, cy - shaft);
  cairo_line_to(cr, x1 - headW, cy - shaft);
  cairo_line_to(cr, x1 - headW, cy - ah / 2);
  cairo_line_to(cr, x1, cy);
  cairo_line_to(cr, x1 - headW, cy + ah / 2);
  cairo_line_to(cr, x1 - headW, cy + shaft);
  cairo_line_to(cr, x0, cy + shaft);
  cairo_close_path(cr);
  setRgb(cr, kWhite);
  cairo_fill_preserve(cr);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, std::max(2.0, h * 0.05));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void drawTick(cairo_t* cr, double cx, double cy, double s) {
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.30, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.24);
    setRgb(cr, pass == 0 ? kInk : kWhite);
    cairo_set_line_width(cr, s * (pass == 0 ? 0.22 : 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

void drawSpeaker(cairo_t* cr, double cx, double cy, double s, bool up) {
  const double x = cx - s * 0.30;
  speakerPath(cr, x, cy, s, 0.16, 0.24);
  setRgb(cr, kWhite);
  cairo_fill_preserve(cr);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, s * 0.05);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Plus or minus beside it.
  drawSign(cr, cx + s * 0.20, cy, s * 0.15, up ? Sign::Plus : Sign::Minus, s * 0.15, s * 0.08);
}

// [SECTION] A button face

// The part of a cell that its twin does not cover. A few literal corners put a pair's two
// cells a few pixels over each other; each look is drawn clear of the other's window, so
// neither shows a sliver of the other.
cells::Window clearOf(cells::Window w, cells::Window other) {
  if (!cells::Overlap(w, other)) return w;
  if (other.u > w.u) {
    w.w = other.u - w.u;
  } else if (other.u < w.u) {
    const float right = w.u + w.w;
    w.u = other.u + other.w;
    w.w = right - w.u;
  } else if (other.v > w.v) {
    w.h = other.v - w.v;
  } else {
    const float top = w.v + w.h;
    w.v = other.v + other.h;
    w.h = top - w.v;
  }
  return w;
}

}  // namespace

void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, const ButtonFaceArt& face) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Keep clear of the cell's edges: a neighbouring cell's pixels must never bleed in.
  const double m = std::max(3.0, std::min(w, h) * 0.05);
  const double depth = std::max(3.0, h * 0.07);  // how far the slab stands above its shadow
  const double bx = x + m, bw = w - 2 * m, bh = h - 2 * m - depth;
  const double by = y + m + (face.pressed ? depth * 0.8 : 0);
  const double r = std::min(bh * 0.32, bw * 0.5);
  const double outline = std::max(2.0, std::min(w, h) * 0.035);
  const Rgb base = rgb(face.colour);
  const Rgb fill = face.pressed ? darker(base, 0.28) : base;

  // Shadow the slab stands on; a pressed slab sits in it.
  roundRect(cr, bx, y + m + depth, bw, bh, r);
  setRgb(cr, darker(base, 0.55));
  cairo_fill(cr);

  roundRect(cr, bx, by, bw, bh, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, by + bh);
  const Rgb top = face.pressed ? darker(base, 0.38) : lighter(base, 0.22);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (face.pressed) {
    // Inner shadow along the top: the slab is inset.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    roundRect(cr, bx - outline, by - bh * 0.5, bw + 2 * outline, bh * 0.5 + bh * 0.16, r);
    setRgb(cr, kInk, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    // A soft shine on the upper half.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    roundRect(cr, bx + r * 0.5, by + bh * 0.08, bw - r, bh * 0.30, bh * 0.15);
    setRgb(cr, kWhite, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  roundRect(cr, bx, by, bw, bh, r);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, outline);
  cairo_stroke(cr);

  const double cx = bx + bw / 2, cy = by + bh / 2;
  const Rgb letters = face.pressed ? rgb(0xe9ecef) : kWhite;
  switch (face.art) {
    case cells::Art::Label:
      drawLabel(cr, face.label, cx, cy, bw - 2 * std::max(r * 0.6, outline * 3), bh * 0.9, letters);
      break;
    case cells::Art::Arrow: drawArrow(cr, cx, cy, bw, bh); break;
    case cells::Art::CheckBox: {
      const double s = std::min(bw, bh) * 0.62;
      roundRect(cr, cx - s / 2, cy - s / 2, s, s, s * 0.18);
      fillAndInk(cr, kWhite, outline);
      if (face.pressed) drawTick(cr, cx, cy, s * 1.1);  // the pressed cell is the checked look
      break;
    }
    case cells::Art::VolumeUp:
    case cells::Art::VolumeDown: drawSpeaker(cr, cx, cy, std::min(bw, bh), face.art == cells::Art::VolumeUp); break;
  }
  cairo_restore(cr);
}

// [SECTION] Sheets and skins

bool writeButtonSheet(int sheet, const std::string& path) {
  if (sheet < 0 || sheet >= cells::kSheetPlan.sheetCount) {
    std::fprintf(stderr, "artgen: no button sheet %d\n", sheet);
    return false;
  }
  const double full = cells::kSheetPlan.sheetPx[static_cast<size_t>(sheet)];
  const double S = std::round(full * cells::kButtonSheetScale);
  const int px = static_cast<int>(S);
  Canvas img(px, px);
  if (!img.ok()) return false;
  cairo_t* cr = img.cr();
  for (int f = 0; f < cells::kFaceCount; ++f) {
    if (cells::SheetOf(f) != sheet) continue;
    const cells::Pair pair = cells::FaceAt(f).pair;
    const cells::CellPair& p = cells::PairOf(pair);
    const cells::Window normal = cells::WindowOf(cells::NormalCell(pair));
    const cells::Window pressed = cells::WindowOf(cells::PressedCell(pair));
    const bool oneRectangle = normal.u == pressed.u && normal.v == pressed.v;
    for (int look = 0; look < 2; ++look) {
      // A pair whose two cells are one rectangle shows its normal look there.
      if (look == 1 && oneRectangle) continue;
      cells::Window w = look == 0 ? normal : pressed;
      if (!oneRectangle) w = clearOf(w, look == 0 ? pressed : normal);
      ButtonFaceArt art{look == 0 ? cells::NormalLabel(f) : cells::PressedLabel(f), p.art, p.colour, look == 1};
      drawButtonFace(cr, w.u * S, (1.0 - w.v - w.h) * S, w.w * S, w.h * S, art);
    }
  }
  return save(img, path);
}

bool writeButtonSkin(int skin, bool pressed, const std::string& path) {
  if (skin < 0 || skin >= skins::kSkinCount) {
    std::fprintf(stderr, "artgen: no button skin %d\n", skin);
    return false;
  }
  const skins::ButtonSkin& k = skins::kSkins[skin];
  Canvas img(k.w, k.h);
  if (!img.ok()) return false;
  drawButtonFace(img.cr(), 0, 0, k.w, k.h, {k.label, cells::Art::Label, k.colour, pressed});
  return save(img, path);
}

// [SECTION] The menu background

bool writeMenuBackground(int skyIndex, const std::string& path) {
  if (skyIndex < 0 || skyIndex >= panels::kMenuSkyCount) {
    std::fprintf(stderr, "artgen: no menu sky %d\n", skyIndex);
    return false;
  }
  const double W = kBackgroundW, H = kBackgroundH;
  Canvas img(kBackgroundW, kBackgroundH);
  if (!img.ok()) return false;
  cairo_t* cr = img.cr();

  // A calm sky: the buttons carry the colour.
  const panels::MenuSky& colours = panels::kMenuSkies[skyIndex];
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
  const struct {
    double at;
    Rgb c;
  } stops[] = {{0.0, rgb(colours.top)}, {0.55, rgb(colours.middle)}, {1.0, rgb(colours.bottom)}};
  for (const auto& st : stops) cairo_pattern_add_color_stop_rgb(sky, st.at, st.c.r, st.c.g, st.c.b);
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // Soft round lights, fixed so every build draws the same picture.
  const double lights[][4] = {{80, 120, 90, 0.07},   {930, 90, 120, 0.06},  {160, 640, 140, 0.05},
                              {880, 600, 110, 0.06}, {512, 380, 300, 0.04}, {330, 60, 60, 0.07},
                              {700, 720, 80, 0.06},  {40, 400, 70, 0.06},   {990, 380, 70, 0.06}};
  for (const auto& l : lights) {
    cairo_pattern_t* p = cairo_pattern_create_radial(l[0], l[1], 0, l[0], l[1], l[2]);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, l[3] * 2);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, l[0], l[1], l[2], 0, kTau);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }

  // A gentle wave of staff lines across the bottom, and a few notes on it.
  setRgb(cr, kWhite, 0.10);
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 5; ++i) {
    const double base = H - 70 + i * 12;
    cairo_move_to(cr, 0, base);
    for (double x = 0; x <= W; x += 8) cairo_line_to(cr, x, base + std::sin(x / 140.0) * 14);
    cairo_stroke(cr);
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  const struct {
    double x, y, size, alpha;
    const char* glyph;
  } notes[] = {{40, 90, 64, 0.16, "\u266A"},   {960, 170, 56, 0.16, "\u266B"}, {20, 560, 52, 0.14, "\u266B"},
               {975, 520, 60, 0.14, "\u266A"}, {250, 755, 44, 0.22, "\u266A"}, {780, 750, 44, 0.22, "\u266B"}};
  for (const auto& n : notes) {
    cairo_set_font_size(cr, n.size);
    cairo_move_to(cr, n.x, n.y);
    setRgb(cr, kWhite, n.alpha);
    cairo_show_text(cr, n.glyph);
  }
  // Stars along the top edge, clear of the title and of the first row of buttons.
  for (const auto& st : {V{70, 40}, V{120, 108}, V{250, 26}, V{905, 108}, V{960, 30}, V{1005, 64}})
    sparkle(cr, st.x, st.y, 10, rgb(0xfff3bf), 0.7);
  return save(img, path);
}

}  // namespace sg::art
