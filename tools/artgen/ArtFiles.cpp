// Sheet layout and the still pictures (background, please-wait badge, switch).

#include "tools/artgen/ArtFiles.h"
#include "tools/artgen/Png.h"

#include "controls/PanelArt.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "controls/ButtonSkins.h"
#include "core/sprites/DancerSheets.h"

// Index:
// [SECTION] Measuring a dancer
// [SECTION] Background pieces
// [SECTION] Dancer sheets
// [SECTION] The play background
// [SECTION] The please-wait badge
// [SECTION] The switch
// [SECTION] Everything

namespace sg::art {
namespace {

// Outline thickness for dancers, in figure units (figures are about 1 tall).
constexpr double kDancerOutline = 0.017;
// Space left around a figure, as a share of the cell; less at the bottom so
// the feet stand close to the cell's floor.
constexpr double kMarginSide = 0.06, kMarginTop = 0.06, kMarginBottom = 0.03;

// [SECTION] Measuring a dancer

struct Box {
  // The infinities make an empty box: the first add replaces all four edges, and until then
  // valid() is false.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
  // Takes a corner and a size but stores edges, growing the box just enough to hold both the old
  // and the new area.
  void add(double x, double y, double w, double h) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + w);
    y1 = std::max(y1, y + h);
  }
  bool valid() const { return x1 > x0 && y1 > y0; }
};

// Ink bounds of one frame. A recording surface gives a rough (whole-unit,
// generous) box; rasterising that box finely gives the tight one.
Box frameInk(DancerDrawFn draw, const DancerFrame& f) {
  // Stays empty if the frame draws nothing, and is returned that way, so callers test valid()
  // before using the edges.
  Box rough;
  {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    // Recording at 100 units per figure unit keeps whole-unit rounding down to about 0.01 of a
    // figure.
    constexpr double kMag = 100;
    cairo_scale(cr, kMag, kMag);
    draw(Pen{cr, kDancerOutline}, f);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    // Released before the early return below, so a frame without ink leaks nothing.
    cairo_surface_destroy(rec);
    if (w <= 0 || h <= 0) return rough;
    // Pads by 0.02 on each side: the corner moves out by 0.02, and the size grows by 0.04 to make
    // up for that shift as well.
    rough.add(x / kMag - 0.02, y / kMag - 0.02, w / kMag + 0.04, h / kMag + 0.04);
  }
  constexpr double kRes = 500;  // pixels per figure unit
  // Rounds up so the last partial pixel still fits; a box 1.04 units wide becomes 520 pixels.
  const int w = static_cast<int>(std::ceil((rough.x1 - rough.x0) * kRes));
  const int h = static_cast<int>(std::ceil((rough.y1 - rough.y0) * kRes));
  Canvas img(w, h);
  // Without a raster surface the rough box is still usable: it encloses the figure, only less
  // closely.
  if (!img.ok()) return rough;
  // The scale comes first, so the translation that follows is in figure units. A point x lands on
  // pixel (x - rough.x0) * 500.
  cairo_scale(img.cr(), kRes, kRes);
  cairo_translate(img.cr(), -rough.x0, -rough.y0);
  draw(Pen{img.cr(), kDancerOutline}, f);
  // Cairo may still hold pending drawing, so it must be flushed before the pixels are read
  // directly.
  cairo_surface_flush(img.surface());
  const unsigned char* data = cairo_image_surface_get_data(img.surface());
  // The stride is in bytes and can be larger than the visible row, so rows are stepped in bytes
  // and only then read as 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(img.surface());
  // The minima start past the far edge and the maxima at -1, so x1 still being -1 after the scan
  // means that no pixel was inked.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        // The top byte of a pixel is its alpha, so even the faintest antialiased edge counts as
        // ink.
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  Box tight;
  // Both end pixels are inclusive, hence the + 1: columns 10 to 59 are 50 pixels, or 0.1 figure
  // units.
  if (x1 >= 0) tight.add(rough.x0 + x0 / kRes, rough.y0 + y0 / kRes, (x1 - x0 + 1) / kRes, (y1 - y0 + 1) / kRes);
  return tight;
}

// [SECTION] Background pieces

void musicNote(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha) {
  // Two beamed eighth notes, drawn as one group so overlaps don't darken.
  cx -= size * 0.03;
  // Other measures are shares of size as well, so the note scales as a whole. At size 100 the
  // heads are based on a radius of 16 and stand 56 apart, the right one 8 higher.
  const double hr = size * 0.16;
  cairo_push_group(cr);
  setRgb(cr, c);
  for (int i = 0; i < 2; ++i) {
    const double x = cx - size * 0.28 + i * size * 0.56;
    const double y = cy + size * 0.32 - i * size * 0.08;
    // The path keeps the rotated, stretched shape after the restore, while the stem that follows
    // is drawn upright in the outer coordinates.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, hr * 1.3, hr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x + hr * 1.05, y - size * 0.62, size * 0.07, size * 0.62);
    cairo_fill(cr);
  }
  // The beam runs from the left edge of the first stem to the right edge of the second. At size
  // 100 that is from cx - 11.2 to cx + 51.8, and its slanted top meets both stem tops.
  const double bx0 = cx - size * 0.28 + hr * 1.05, bx1 = cx + size * 0.28 + hr * 1.05 + size * 0.07;
  cairo_move_to(cr, bx0, cy + size * 0.32 - size * 0.62);
  cairo_line_to(cr, bx1, cy + size * 0.24 - size * 0.62);
  cairo_line_to(cr, bx1, cy + size * 0.24 - size * 0.62 + size * 0.16);
  cairo_line_to(cr, bx0, cy + size * 0.32 - size * 0.62 + size * 0.16);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Closes the group opened above and makes it the source, so the opaque pieces fade together as
  // one picture.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void cloud(cairo_t* cr, double x, double y, double s) {
  // Each row is x offset, y offset and radius in units of s. The puffs form one path with a single
  // fill, so overlaps do not become more opaque.
  const double puffs[][3] = {
      {-0.9, 0.15, 0.45}, {-0.35, -0.2, 0.6}, {0.3, -0.1, 0.55}, {0.85, 0.15, 0.42}, {0.0, 0.2, 0.5}};
  for (auto& pf : puffs) {
    // Without a new sub-path, cairo would join the end of one circle to the start of the next with
    // a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + pf[0] * s, y + pf[1] * s, pf[2] * s, 0, kTau);
  }
  setRgb(cr, kWhite, 0.85);
  cairo_fill(cr);
}

}  // namespace

// [SECTION] Dancer sheets

bool writeDancerSheet(int sheetIndex, const std::string& path) {
  const DancerDrawFn draw = dancerArt(sheetIndex);
  // The sheet table is indexed only after this test has passed.
  if (sheetIndex < 0 || sheetIndex >= kDancerSheetCount || !draw) {
    std::fprintf(stderr, "artgen: no dancer sheet %d\n", sheetIndex);
    return false;
  }
  const DancerSheet& s = kDancerSheets[sheetIndex];

  // One box for all frames, so every cell uses the same scale and anchor. Fitting each frame alone
  // would make the dancer change size and jump about during playback.
  Box ink;
  for (int k = 0; k < s.frames; ++k) {
    // The last value runs from 0 up to just below 1: with 8 frames it goes 0, 0.125 and so on to
    // 0.875. Drawing below passes the same values, so the measured pose is the drawn one.
    const Box b = frameInk(draw, {k, s.frames, double(k) / s.frames});
    // A single frame without ink is tolerated; the sheet fails only if no frame draws anything.
    if (b.valid()) ink.add(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }
  if (!ink.valid()) {
    std::fprintf(stderr, "artgen: %s draws nothing\n", s.animName);
    return false;
  }

  const double scale = kDancerSheetScale;
  const int px = static_cast<int>(std::lround(s.sheetPx * scale));
  Canvas img(px, px);
  if (!img.ok()) {
    std::fprintf(stderr, "artgen: cannot make a %dx%d surface for %s\n", px, px, s.animName);
    return false;
  }
  cairo_t* cr = img.cr();
  const double iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
  for (int k = 0; k < s.frames; ++k) {
    const DancerCell c = dancerFrameCell(s, k);
    const double cx = c.x * scale, cw = c.w * scale, ch = c.h * scale;
    // In a sheet of 512, a cell at y 0 with height 128 starts at 384 from the top, which is the
    // bottom row.
    const double cy = (s.sheetPx - c.y - c.h) * scale;  // cairo's y runs down
    // The tighter direction decides, so the figure keeps its proportions. In a 100 by 200 cell
    // with ink 0.5 by 1, the width allows 88 / 0.5 = 176 and the height 182 / 1 = 182, so 176 is
    // used.
    const double fit = std::min(cw * (1 - 2 * kMarginSide) / iw, ch * (1 - kMarginTop - kMarginBottom) / ih);
    cairo_save(cr);
    cairo_rectangle(cr, cx, cy, cw, ch);
    // Keeps stray ink out of the neighbouring cells; the restore at the end of the loop lifts the
    // clip again.
    cairo_clip(cr);
    cairo_translate(cr, cx + cw / 2, cy + ch * (1 - kMarginBottom));
    cairo_scale(cr, fit, fit);
    // These transforms act on the drawing from last to first: the bottom centre of the shared box
    // moves to the origin, is scaled, and lands just above the middle of the cell's floor. A frame
    // in which the dancer jumps therefore stays up in the air.
    cairo_translate(cr, -(ink.x0 + iw / 2), -ink.y1);
    // The outline width is in figure units, so it grows and shrinks with fit.
    draw(Pen{cr, kDancerOutline}, {k, s.frames, double(k) / s.frames});
    cairo_restore(cr);
  }
  return save(img, path);
}

// [SECTION] The play background

bool writeBackground(const std::string& path) {
  const double W = kBackgroundW, H = kBackgroundH;
  Canvas img(kBackgroundW, kBackgroundH);
  if (!img.ok()) return false;
  cairo_t* cr = img.cr();
  const double floorY = H * 0.7;

  // Sky.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, floorY);
  // Mid-tone at the bottom so white captions still read against it.
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.40, 0.67, 0.95);
  cairo_pattern_add_color_stop_rgb(sky, 0.65, 0.58, 0.76, 0.97);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.70, 0.74, 0.95);
  // The sky runs 2 pixels past the floor line and the boards are painted over it, so no gap shows
  // where they meet.
  cairo_rectangle(cr, 0, 0, W, floorY + 2);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so ours can be dropped once the fill is
  // done.
  cairo_pattern_destroy(sky);

  // Corner decorations only; the middle stays calm for the switch.
  cloud(cr, 120, 105, 62);
  cloud(cr, 905, 80, 52);
  cloud(cr, 960, 290, 34);
  cloud(cr, 60, 330, 30);
  sparkle(cr, 260, 60, 16, rgb(0xfff3bf), 0.95);
  sparkle(cr, 760, 150, 12, rgb(0xfff3bf), 0.9);
  sparkle(cr, 50, 220, 10, rgb(0xfff3bf), 0.9);
  sparkle(cr, 985, 190, 11, rgb(0xfff3bf), 0.9);
  musicNote(cr, 215, 230, 58, rgb(0x9775fa), 0.45);
  musicNote(cr, 820, 250, 48, rgb(0xf783ac), 0.45);

  // Stage floor: warm boards in gentle perspective, a soft pool of light,
  // and a front lip.
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, floorY, 0, H);
  cairo_pattern_add_color_stop_rgb(wood, 0.0, 1.00, 0.85, 0.62);
  cairo_pattern_add_color_stop_rgb(wood, 1.0, 0.96, 0.66, 0.40);
  cairo_rectangle(cr, 0, floorY, W, H - floorY);
  cairo_set_source(cr, wood);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  setRgb(cr, rgb(0xc2703d), 0.35);
  cairo_set_line_width(cr, 2);
  // Seventeen board seams, 60 pixels apart at the back and 150 at the front. The middle one is
  // vertical and the outer ones spread, which gives the perspective.
  for (int i = -8; i <= 8; ++i) {
    cairo_move_to(cr, W / 2 + i * 60, floorY);
    cairo_line_to(cr, W / 2 + i * 150, H);
  }
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, W / 2, floorY + 95);
  // Circle and gradient are both defined with radius 1 and stretched together to 420 by 70, so the
  // light fades to nothing exactly at the ellipse's edge.
  cairo_scale(cr, 420, 70);
  cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(spot, 0.0, 1, 1, 0.92, 0.45);
  cairo_pattern_add_color_stop_rgba(spot, 1.0, 1, 1, 0.92, 0.0);
  cairo_arc(cr, 0, 0, 1, 0, kTau);
  cairo_set_source(cr, spot);
  cairo_fill(cr);
  cairo_pattern_destroy(spot);
  cairo_restore(cr);
  // Back edge of the stage.
  cairo_rectangle(cr, 0, floorY - 3, W, 8);
  // This strip reaches from 3 pixels above the floor line to 5 below it and so covers the seam
  // between sky and boards.
  setRgb(cr, rgb(0xe8590c), 0.55);
  cairo_fill(cr);
  // Front lip.
  cairo_rectangle(cr, 0, H - 26, W, 26);
  setRgb(cr, rgb(0x9c4a1f));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, H - 26, W, 4);
  setRgb(cr, rgb(0xffc078), 0.8);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    // The lamps sit at fixed pixels, from x = 57 to 57 + 8 * 113.75 = 967. They do not follow W,
    // and neither do the clouds, sparkles and notes above, so a new background width needs new
    // positions here.
    cairo_arc(cr, 57 + i * 113.75, H - 12, 5, 0, kTau);
    setRgb(cr, rgb(0xfff3bf), 0.9);
    cairo_fill(cr);
  }
  return save(img, path);
}

// [SECTION] The please-wait badge

bool writePleaseWait(const std::string& path) {
  const double S = kPleaseWaitSheetPx;
  Canvas img(kPleaseWaitSheetPx, kPleaseWaitSheetPx);
  if (!img.ok()) return false;
  cairo_t* cr = img.cr();
  // Cell in cairo pixels (v counts from the bottom).
  const double cx = kPleaseWaitU * S, cw = kPleaseWaitW * S, ch = kPleaseWaitH * S;
  const double cy = S - (kPleaseWaitV + kPleaseWaitH) * S;
  const double m = 6;
  cairo_save(cr);
  cairo_rectangle(cr, cx, cy, cw, ch);
  // Everything up to the restore stays inside this cell; the rest of the sheet is left as the
  // canvas provided it.
  cairo_clip(cr);

  // Badge.
  roundRect(cr, cx + m + 2, cy + m + 4, cw - 2 * m, ch - 2 * m, 26);
  // The shadow is shifted by 2 and 4, while the badge is made 2 narrower and 4 shorter. The shadow
  // thus extends 4 pixels past it on the right and 8 below, and the border covers 3 of those.
  setRgb(cr, kInk, 0.25);
  cairo_fill(cr);
  roundRect(cr, cx + m, cy + m, cw - 2 * m - 2, ch - 2 * m - 4, 26);
  setRgb(cr, rgb(0xfff9db));
  cairo_fill_preserve(cr);
  setRgb(cr, rgb(0x7048e8));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);

  // Hourglass.
  const double hx = cx + cw / 2, hy = cy + m + 52, hh = 38, hw = 24;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The outline is needed twice, for the fill and again for the ink line, because drawing the sand
  // in between replaces the path. The neck is 10 wide at hy.
  auto glass = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, hx - hw, hy - hh);
    cairo_line_to(cr, hx + hw, hy - hh);
    cairo_curve_to(cr, hx + hw, hy - 10, hx + 5, hy - 6, hx + 5, hy);
    cairo_curve_to(cr, hx + 5, hy + 6, hx + hw, hy + 10, hx + hw, hy + hh);
    cairo_line_to(cr, hx - hw, hy + hh);
    cairo_curve_to(cr, hx - hw, hy + 10, hx - 5, hy + 6, hx - 5, hy);
    cairo_curve_to(cr, hx - 5, hy - 6, hx - hw, hy - 10, hx - hw, hy - hh);
    cairo_close_path(cr);
  };
  glass();
  setRgb(cr, rgb(0xe7f5ff));
  cairo_fill_preserve(cr);
  // Sand: a little left on top, a heap below.
  cairo_save(cr);
  // Limits the sand to the inside of the glass. The path must then be cleared, or the whole glass
  // would be filled with the sand colour.
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 14, hy - 14);
  cairo_line_to(cr, hx + 14, hy - 14);
  cairo_line_to(cr, hx, hy);
  cairo_close_path(cr);
  cairo_move_to(cr, hx - hw, hy + hh);
  cairo_curve_to(cr, hx - 12, hy + 14, hx + 12, hy + 14, hx + hw, hy + hh);
  cairo_close_path(cr);
  // The falling stream, 3 pixels wide and centred on the neck, is part of the same fill as the two
  // sand shapes.
  cairo_rectangle(cr, hx - 1.5, hy, 3, hh - 12);
  setRgb(cr, rgb(0xfab005));
  cairo_fill(cr);
  // Lifts the sand clip before the outline is stroked, which would otherwise lose its outer half.
  cairo_restore(cr);
  glass();
  setRgb(cr, kInk);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The two end caps are centred on the top and bottom edge of the glass and stick out 8 pixels on
  // either side.
  for (double y : {hy - hh, hy + hh}) {
    roundRect(cr, hx - hw - 8, y - 5, 2 * hw + 16, 10, 4);
    fillAndInk(cr, rgb(0x7048e8), 3);
  }

  // Label, shrunk to fit the badge.
  const char* text = "Please wait...";
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = 28;
  cairo_text_extents_t te;
  // Steps down from 28 one at a time until the text leaves 34 pixels of the cell's width free. At
  // 10 it stops even if the text is still too wide; the clip then cuts it off.
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text, &te);
    if (te.width <= cw - 2 * m - 22 || size <= 10) break;
    size -= 1;
  }
  // Subtracting the bearing centres the visible ink instead of the text origin. With cw 200, width
  // 150 and bearing 2, the origin is at cx + 23 and the ink starts at cx + 25.
  const double tx = cx + (cw - te.width) / 2 - te.x_bearing;
  const double ty = cy + ch - m - 22;
  cairo_move_to(cr, tx, ty);
  setRgb(cr, kInk);
  cairo_show_text(cr, text);
  cairo_restore(cr);
  return save(img, path);
}

// [SECTION] The switch

bool writeSwitch(const std::string& path, bool pressed) {
  const double S = kSwitchPx, c = S / 2;
  Canvas img(kSwitchPx, kSwitchPx);
  if (!img.ok()) return false;
  cairo_t* cr = img.cr();

  // Soft shadow under the whole switch; a pressed dome also casts less.
  const double sh = pressed ? 6 : 14;
  for (int i = 0; i < 10; ++i) {
    // Ten faint discs shrink from radius 246 in steps of 2.5. Where all overlap they add up to
    // about 30 percent ink, and fewer overlap towards the rim, which gives the soft edge.
    cairo_arc(cr, c + sh * 0.5, c + sh, 236 - i * 1.5 + 10 - i, 0, kTau);
    setRgb(cr, kInk, 0.035);
    cairo_fill(cr);
  }
  // Housing.
  cairo_arc(cr, c, c, 232, 0, kTau);
  // The housing does not depend on pressed, so it stays put when one picture is swapped for the
  // other.
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, c - 232, 0, c + 232);
  cairo_pattern_add_color_stop_rgb(ring, 0, 0.98, 0.96, 1.0);
  cairo_pattern_add_color_stop_rgb(ring, 1, 0.78, 0.74, 0.88);
  cairo_set_source(cr, ring);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(ring);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 204, 0, kTau);
  setRgb(cr, rgb(0x5f3dc4), 0.35);
  cairo_fill(cr);

  // Dome: sits lower and darker when pressed.
  const double r = pressed ? 184 : 194;
  // Between the two pictures the dome moves 5 pixels right and 10 down, and its radius shrinks by
  // 10.
  const double dx = pressed ? 3 : -2, dy = pressed ? 6 : -4;
  const double dcx = c + dx, dcy = c + dy;
  // Only the raised dome casts a shadow on the housing. It is drawn first, so the dome covers all
  // but its lower edge.
  if (!pressed) {
    cairo_arc(cr, dcx + 4, dcy + 12, r, 0, kTau);
    setRgb(cr, kInk, 0.3);
    cairo_fill(cr);
  }
  cairo_arc(cr, dcx, dcy, r, 0, kTau);
  // The inner circle is shifted up and to the left, which puts the brightest spot there, on the
  // same side as the shine below.
  cairo_pattern_t* dome = cairo_pattern_create_radial(dcx - r * 0.3, dcy - r * 0.35, r * 0.1, dcx, dcy, r);
  if (pressed) {
    cairo_pattern_add_color_stop_rgb(dome, 0, 0.86, 0.22, 0.24);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.60, 0.06, 0.12);
  } else {
    cairo_pattern_add_color_stop_rgb(dome, 0, 1.00, 0.50, 0.48);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.90, 0.16, 0.20);
  }
  cairo_set_source(cr, dome);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(dome);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  // Shine.
  cairo_save(cr);
  cairo_translate(cr, dcx - r * 0.36, dcy - r * 0.48);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, r * 0.34, r * 0.16);
  cairo_arc(cr, 0, 0, 1, 0, kTau);
  // Restoring before the fill is fine because the path is already fixed as a tilted ellipse.
  cairo_restore(cr);
  setRgb(cr, kWhite, pressed ? 0.22 : 0.55);
  cairo_fill(cr);

  // Music note.
  const double ns = r * 1.0;
  // A faint dark copy, 4 pixels right and 6 down, goes under the real note as its shadow.
  musicNote(cr, dcx + 4, dcy + 8, ns, kInk, 0.25);
  musicNote(cr, dcx, dcy + 2, ns, pressed ? rgb(0xf1dede) : kWhite, 1.0);
  return save(img, path);
}

// [SECTION] Everything

bool generateAll(const std::string& outDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An existing folder is not an error. The extra test after it also catches a path that is there
  // but is not a folder.
  fs::create_directories(outDir, ec);
  if (ec || !fs::is_directory(outDir)) {
    std::fprintf(stderr, "artgen: cannot use output folder '%s': %s\n", outDir.c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return false;
  }
  const fs::path dir(outDir);
  bool ok = true;
  for (int i = 0; i < kDancerSheetCount; ++i) {
    char name[32];
    // File names count from 1 and sheets from 0, so sheet 0 becomes dancer01.png.
    std::snprintf(name, sizeof name, "dancer%02d.png", i + 1);
    // The call stands before && ok on purpose: the other way round, one failure would skip every
    // later picture. This way all are attempted and the result still reports any failure.
    ok = writeDancerSheet(i, (dir / name).string()) && ok;
  }
  ok = writeBackground((dir / "background.png").string()) && ok;
  ok = writePleaseWait((dir / "pleasewait.png").string()) && ok;
  ok = writeSwitch((dir / "switch_up.png").string(), false) && ok;
  ok = writeSwitch((dir / "switch_down.png").string(), true) && ok;
  for (int k = 0; k < panels::kMenuSkyCount; ++k)
    ok = writeMenuBackground(k, (dir / (std::string(panels::kMenuSkies[k].file) + ".png")).string()) && ok;
  for (int k = 0; k < cells::kSheetPlan.sheetCount; ++k)
    ok = writeButtonSheet(k, (dir / cells::SheetFileName(k).data()).string()) && ok;
  for (int k = 0; k < skins::kSkinCount; ++k) {
    // Held as a std::string so that suffixes can be appended; each skin gives a pair, stem.png for
    // up and stem_down.png for pressed.
    const std::string stem = skins::kSkins[k].file;
    ok = writeButtonSkin(k, false, (dir / (stem + ".png")).string()) && ok;
    ok = writeButtonSkin(k, true, (dir / (stem + "_down.png")).string()) && ok;
  }
  for (int k = 0; k < panels::kPanelCount; ++k)
    ok = writePanel(k, (dir / (std::string(panels::kPanels[k].file) + ".png")).string()) && ok;
  // Unlike the calls above, this one gets the folder and not a file path.
  ok = writeSettingArt(outDir) && ok;
  return ok;
}

}  // namespace sg::art
