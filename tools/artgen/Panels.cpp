// The pictures of controls/PanelArt.h: row pills, the highlight ring, the add and remove
// marks, the column backdrops and the warning cards, in the buttons' style (a fill with
// a dark outline).

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "controls/PanelArt.h"
#include "tools/artgen/ArtFiles.h"
#include "tools/artgen/Png.h"

// Index:
// [SECTION] Drawing a panel
// [SECTION] Writing a panel

namespace sg::art {
namespace {

// [SECTION] Drawing a panel

// A rounded slab `inset` from the top-left corner, standing on its shadow, filled and edged.
void slabOnShadow(const Pen& pen, double w, double h, double inset, double radius, Rgb fill, double alpha, Rgb edge,
                  double edgeWidth) {
  cairo_t* cr = pen.cr;
  pen.roundRectPath(inset + 3, inset + 7, w - 7 - inset, h - 12, radius);
  setRgb(cr, kInk, 0.45);
  cairo_fill(cr);
  pen.roundRectPath(inset, inset, w - 7 - inset, h - 12, radius);
  setRgb(cr, fill, alpha);
  cairo_fill_preserve(cr);
  setRgb(cr, edge);
  cairo_set_line_width(cr, edgeWidth);
  cairo_stroke(cr);
}

void drawPanel(cairo_t* cr, const panels::PanelArt& p) {
  const double w = p.w, h = p.h;
  const Rgb fill = rgb(p.colour);
  const Pen pen{cr, 1};
  switch (p.kind) {
    case panels::Kind::Pill: drawPill(cr, w, h, (h - 3) / 2, fill, p.alpha); break;
    case panels::Kind::Ring:
      // A glowing ring: the song's pill sits inside it.
      for (int i = 0; i < 3; ++i) {
        const double inset = 1.5 + i * 2.5;
        pen.roundRectPath(inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2);
        setRgb(cr, fill, 0.35 + 0.3 * i);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
      break;
    case panels::Kind::AddMark:
    case panels::Kind::RemoveMark: {
      const double r = std::min(w, h) / 2 - 1.5;
      cairo_new_path(cr);
      cairo_arc(cr, w / 2, h / 2, r, 0, kTau);
      fillAndInk(cr, fill, 2, p.alpha);
      const double arm = r * 0.55;
      drawSign(cr, w / 2, h / 2, arm, p.kind == panels::Kind::AddMark ? Sign::Plus : Sign::Cross, arm * 0.62,
               arm * 0.34);
      break;
    }
    case panels::Kind::Backdrop:
      pen.roundRectPath(1, 1, w - 2, h - 2, 22);
      setRgb(cr, fill, p.alpha);
      cairo_fill_preserve(cr);
      setRgb(cr, kWhite, 0.25);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      break;
    case panels::Kind::Microphone: {
      // A hand microphone on its stand; `alpha` waves ring out on both sides.
      const double cx = w / 2, head = w * 0.17, top = h * 0.16;
      for (int i = 1; i <= static_cast<int>(p.alpha); ++i) {
        for (int side = -1; side <= 1; side += 2) {
          cairo_new_path(cr);
          const double r = head + 14.0 * i + 6;
          const double mid = side < 0 ? kPi : 0;
          cairo_arc(cr, cx, top + head, r, mid - 0.6, mid + 0.6);
          setRgb(cr, rgb(0xffd43b), 1.0 - 0.2 * (i - 1));
          cairo_set_line_width(cr, 7);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(cr);
        }
      }
      // The stand and its foot.
      cairo_new_path(cr);
      cairo_move_to(cr, cx, top + 2.6 * head);
      cairo_line_to(cr, cx, h * 0.86);
      setRgb(cr, kInk);
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      pen.roundRectPath(cx - w * 0.2, h * 0.84, w * 0.4, h * 0.08, h * 0.04);
      setRgb(cr, kInk);
      cairo_fill(cr);
      // The handle, then the head with its grille.
      pen.roundRectPath(cx - head * 0.55, top + head, head * 1.1, head * 1.9, head * 0.4);
      fillAndInk(cr, rgb(0x495057), 3);
      cairo_new_path(cr);
      cairo_arc(cr, cx, top + head, head, 0, kTau);
      fillAndInk(cr, fill, 4);
      for (int k = -1; k <= 1; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - head * 0.7, top + head + k * head * 0.4);
        cairo_line_to(cr, cx + head * 0.7, top + head + k * head * 0.4);
        setRgb(cr, kWhite, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      }
      break;
    }
    case panels::Kind::InfoTab: {
      // A slab standing on its shadow; its right third is the tab that shows at
      // rest, an "i" in a white disc.
      slabOnShadow(pen, w, h, 2, 24, fill, p.alpha, kInk, 4);
      const double cx = w - 52, cy = (h - 10) / 2, r = 32;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r, 0, kTau);
      fillAndInk(cr, kWhite, 3);
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - 15, 5.5, 0, kTau);
      setRgb(cr, fill);
      cairo_fill(cr);
      pen.roundRectPath(cx - 5, cy - 5, 10, 27, 4);
      cairo_fill(cr);
      break;
    }
    case panels::Kind::Card:
      // A card standing on its shadow, with a warm edge.
      slabOnShadow(pen, w, h, 3, 26, fill, p.alpha, rgb(0xf08c00), 5);
      break;
  }
}

}  // namespace

// [SECTION] Writing a panel

bool writePanel(int panel, const std::string& path) {
  if (panel < 0 || panel >= panels::kPanelCount) {
    std::fprintf(stderr, "artgen: no panel %d\n", panel);
    return false;
  }
  const panels::PanelArt& p = panels::kPanels[panel];
  Canvas img(p.w, p.h);
  drawPanel(img.cr(), p);
  return save(img, path);
}

}  // namespace sg::art
