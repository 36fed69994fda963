#pragma once

// Small vector/colour/path helpers shared by the art generators. Everything is
// drawn as flat cartoon shapes: a colour fill with a thick dark outline.
//
// Index:
// [SECTION] Vectors
// [SECTION] Colours
// [SECTION] The pen
// [SECTION] Shared drawings

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace sg::art {

// [SECTION] Vectors

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTau = 2.0 * std::numbers::pi;

struct V {
  double x = 0, y = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
inline V operator*(V a, double s) { return {a.x * s, a.y * s}; }
inline V operator*(double s, V a) { return {a.x * s, a.y * s}; }
inline double len(V a) { return std::hypot(a.x, a.y); }
inline V rot(V v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline V lerp(V a, V b, double t) { return a + (b - a) * t; }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline V normalized(V a) {
  const double l = len(a);
  return l > 1e-12 ? a * (1.0 / l) : V{0, 1};
}
inline V perp(V a) { return {-a.y, a.x}; }

// Direction for a limb angle measured from "hanging straight down";
// side -1 swings outward to the left, +1 to the right. y grows downward.
inline V limbDir(double angleFromDown, int side) { return {side * std::sin(angleFromDown), std::cos(angleFromDown)}; }

// 0..1 pulse that peaks once per cycle (a soft bounce).
inline double pulse(double phase) { return 0.5 - 0.5 * std::cos(kTau * phase); }

// [SECTION] Colours

struct Rgb {
  double r, g, b;
};
constexpr Rgb rgb(uint32_t hex) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}
inline Rgb mix(Rgb a, Rgb b, double t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
inline Rgb darker(Rgb c, double t = 0.25) { return mix(c, {0, 0, 0}, t); }
inline Rgb lighter(Rgb c, double t = 0.35) { return mix(c, {1, 1, 1}, t); }

inline constexpr Rgb kInk = rgb(0x2b2240);
inline constexpr Rgb kWhite = rgb(0xffffff);
inline constexpr Rgb kCheek = rgb(0xff7f9f);

inline void setRgb(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the current path and gives it a dark edge `width` wide.
inline void fillAndInk(cairo_t* cr, Rgb fill, double width, double alpha = 1.0) {
  setRgb(cr, fill, alpha);
  cairo_fill_preserve(cr);
  setRgb(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// [SECTION] The pen

// A cairo context plus the outline thickness of the figure being drawn.
struct Pen {
  cairo_t* cr;
  double ol;  // visible outline thickness, in the drawing's units

  // The same pen with a finer outline, for small details.
  Pen fine(double k = 0.6) const { return {cr, ol * k}; }

  void save() const { cairo_save(cr); }
  void restore() const { cairo_restore(cr); }
  void translate(V p) const { cairo_translate(cr, p.x, p.y); }
  void rotate(double a) const { cairo_rotate(cr, a); }

  // Path builders.
  void ellipsePath(V c, double rx, double ry, double angle = 0) const {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  void polyPath(const std::vector<V>& pts, bool close = true) const {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    if (close) cairo_close_path(cr);
  }
  void roundRectPath(double x, double y, double w, double h, double r) const {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
  }
  // Smooth closed curve through the points (Catmull-Rom as Beziers).
  void smoothClosedPath(const std::vector<V>& p, double tension = 1.0) const {
    const size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
      const V p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
      const V c1 = p1 + (p2 - p0) * (tension / 6.0);
      const V c2 = p2 - (p3 - p1) * (tension / 6.0);
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
  }

  // Fill the current path with a colour and give it the dark outline.
  void shape(Rgb fill) const {
    setRgb(cr, fill);
    cairo_fill_preserve(cr);
    ink();
  }
  void ink(double widthScale = 1.0) const {
    setRgb(cr, kInk);
    cairo_set_line_width(cr, 2 * ol * widthScale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  void fillOnly(Rgb fill, double alpha = 1.0) const {
    setRgb(cr, fill, alpha);
    cairo_fill(cr);
  }

  void ellipse(V c, double rx, double ry, Rgb fill, double angle = 0) const {
    ellipsePath(c, rx, ry, angle);
    shape(fill);
  }
  void circle(V c, double r, Rgb fill) const { ellipse(c, r, r, fill); }

  // A thick rounded stroke with an outline: arms, legs, stems.
  void limb(const std::vector<V>& pts, double width, Rgb fill) const {
    if (pts.size() < 2) return;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_move_to(cr, pts[0].x, pts[0].y);
      for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
      setRgb(cr, pass == 0 ? kInk : fill);
      cairo_set_line_width(cr, pass == 0 ? width + 2 * ol : width);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // Same as limb() but along a cubic curve.
  void curveLimb(V a, V c1, V c2, V b, double width, Rgb fill) const {
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_move_to(cr, a.x, a.y);
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
      setRgb(cr, pass == 0 ? kInk : fill);
      cairo_set_line_width(cr, pass == 0 ? width + 2 * ol : width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // A plain dark line (mouths, details).
  void line(const std::vector<V>& pts, double width) const {
    if (pts.size() < 2) return;
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    setRgb(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }

  // Friendly face parts, sized by r (roughly the eye spacing).
  void eye(V c, double r, V look = {0, 0}) const {
    ellipsePath(c, r * 0.78, r, 0);
    setRgb(cr, kInk);
    cairo_fill(cr);
    ellipsePath(c + V{-r * 0.25, -r * 0.35} + look * r * 0.2, r * 0.32, r * 0.32);
    setRgb(cr, kWhite);
    cairo_fill(cr);
  }
  void smile(V c, double w, double open, double width) const {
    // open 0: a curved line; open > 0: an open happy mouth.
    cairo_new_path(cr);
    if (open <= 0.01) {
      cairo_move_to(cr, c.x - w, c.y);
      cairo_curve_to(cr, c.x - w * 0.5, c.y + w * 0.75, c.x + w * 0.5, c.y + w * 0.75, c.x + w, c.y);
      setRgb(cr, kInk);
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      return;
    }
    const double d = w * (0.6 + open);
    cairo_move_to(cr, c.x - w, c.y);
    cairo_curve_to(cr, c.x - w * 0.6, c.y + d * 1.2, c.x + w * 0.6, c.y + d * 1.2, c.x + w, c.y);
    cairo_close_path(cr);
    setRgb(cr, kInk);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Tongue.
    cairo_save(cr);
    cairo_move_to(cr, c.x - w, c.y);
    cairo_curve_to(cr, c.x - w * 0.6, c.y + d * 1.2, c.x + w * 0.6, c.y + d * 1.2, c.x + w, c.y);
    cairo_close_path(cr);
    cairo_clip(cr);
    ellipsePath(c + V{0, d * 0.95}, w * 0.55, d * 0.45);
    setRgb(cr, rgb(0xff5d73));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  void cheek(V c, double r) const {
    ellipsePath(c, r, r * 0.7);
    setRgb(cr, kCheek, 0.75);
    cairo_fill(cr);
  }
  // Soft ground shadow; shrinks as the figure leaves the floor.
  void shadow(V c, double rx, double lift = 0) const {
    const double k = std::max(0.55, 1.0 - lift * 3.0);
    ellipsePath(c, rx * k, rx * 0.16 * k);
    setRgb(cr, kInk, 0.18);
    cairo_fill(cr);
  }
};

// [SECTION] Shared drawings

// A rounded rectangle's path, as Pen::roundRectPath.
inline void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  Pen{cr, 0}.roundRectPath(x, y, w, h, r);
}

// DejaVu Sans Bold at `size`, the font of every label.
inline void boldFont(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
}

// A plus, a minus or a cross of arm `r` at (cx, cy): a dark stroke `outer` wide under a
// white one `inner` wide, with round ends.
enum class Sign { Plus, Minus, Cross };
inline void drawSign(cairo_t* cr, double cx, double cy, double r, Sign sign, double outer, double inner) {
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    if (sign == Sign::Cross) {
      const double d = r * 0.75;
      cairo_move_to(cr, cx - d, cy - d);
      cairo_line_to(cr, cx + d, cy + d);
      cairo_move_to(cr, cx + d, cy - d);
      cairo_line_to(cr, cx - d, cy + d);
    } else {
      cairo_move_to(cr, cx - r, cy);
      cairo_line_to(cr, cx + r, cy);
      if (sign == Sign::Plus) {
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx, cy + r);
      }
    }
    setRgb(cr, pass == 0 ? kInk : kWhite);
    cairo_set_line_width(cr, pass == 0 ? outer : inner);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

// A four-pointed star of reach r at (x, y), its inner corners at 0.35 r, filled.
inline void sparkle(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
  cairo_new_path(cr);
  for (int n = 0; n < 8; ++n) {
    const V p = V{x, y} + rot({0, n % 2 ? -r * 0.35 : -r}, n * kPi / 4);
    if (n == 0) cairo_move_to(cr, p.x, p.y);
    else cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
  setRgb(cr, c, alpha);
  cairo_fill(cr);
}

// A loudspeaker's outline: its box from x - 0.14 s to x, 0.2 s high, and its cone
// reaching `cone` s further right and `flare` s above and below cy.
inline void speakerPath(cairo_t* cr, double x, double cy, double s, double cone, double flare) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.14, cy - s * 0.10);
  cairo_line_to(cr, x, cy - s * 0.10);
  cairo_line_to(cr, x + s * cone, cy - s * flare);
  cairo_line_to(cr, x + s * cone, cy + s * flare);
  cairo_line_to(cr, x, cy + s * 0.10);
  cairo_line_to(cr, x - s * 0.14, cy + s * 0.10);
  cairo_close_path(cr);
}

// A pill filling a w x h picture, 1.5 pixels in from its edges, its ends rounded by r,
// with a soft dark edge.
inline void drawPill(cairo_t* cr, double w, double h, double r, Rgb fill, double alpha = 1.0) {
  const Pen pen{cr, 1};
  pen.roundRectPath(1.5, 1.5, w - 3, h - 3, r);
  setRgb(cr, fill, alpha);
  cairo_fill_preserve(cr);
  setRgb(cr, kInk, 0.85);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace sg::art
