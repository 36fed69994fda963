#pragma once

// Layout of the twelve dancer sprite sheets. The game reads texture windows
// from this table and tools/artgen draws the sheets from it, so the two can
// never drift apart.
//
// Geometry is given in "full size" sheet pixels: a sheet is sheetPx square.
// Frame k (from 0) sits in column (k % columns) and row (firstRow + k / columns);
// rows count upward from the bottom edge, and a cell's lower-left corner is at
// (col * cellW, row * cellH) from the sheet's left and bottom edges.
//
// The PNGs are drawn at kDancerSheetScale of that size (every cell scaled the
// same way). The game samples by fractions of the sheet, so the scale only
// changes sharpness and texture memory, never where a frame is.

namespace sg {

struct DancerSheet {
  const char* animName;
  int sheetPx;
  int cellW, cellH;
  int firstCol, firstRow;
  int columns, rows, frames, fps;
};

// Half size: the largest cell is then 224 px, which is about as big as a
// dancer ever appears on a 1024x768 play screen.
inline constexpr double kDancerSheetScale = 0.5;

inline constexpr DancerSheet kDancerSheets[12] = {
    {"AnimDancer01", 2048, 256, 256, 0, 0, 4, 1, 4, 6},   {"AnimDancer02", 2048, 128, 256, 0, 1, 13, 1, 13, 6},
    {"AnimDancer03", 2048, 256, 320, 0, 0, 8, 2, 15, 6},  {"AnimDancer04", 2048, 256, 256, 0, 2, 8, 2, 15, 6},
    {"AnimDancer05", 2058, 192, 256, 0, 4, 10, 2, 15, 6}, {"AnimDancer06", 2048, 384, 384, 0, 2, 5, 3, 15, 6},
    {"AnimDancer07", 2048, 256, 384, 0, 0, 7, 1, 7, 6},   {"AnimDancer08", 2048, 256, 384, 0, 1, 8, 2, 15, 6},
    {"AnimDancer09", 2048, 320, 448, 0, 0, 6, 3, 15, 6},  {"AnimDancer10", 2048, 448, 448, 0, 2, 4, 2, 8, 4},
    {"AnimDancer11", 1024, 64, 256, 0, 1, 3, 1, 3, 6},    {"AnimDancer12", 2048, 448, 384, 0, 0, 4, 5, 18, 4},
};

inline constexpr int kDancerSheetCount = 12;

// Cell of frame k in full-size pixels; y is measured up from the bottom edge.
struct DancerCell {
  int col, row;
  int x, y, w, h;
};

constexpr DancerCell dancerFrameCell(const DancerSheet& s, int k) {
  const int col = s.firstCol + k % s.columns;
  const int row = s.firstRow + k / s.columns;
  return {col, row, col * s.cellW, row * s.cellH, s.cellW, s.cellH};
}

namespace detail {
constexpr bool dancerSheetFits(const DancerSheet& s) {
  if (s.frames < 1 || s.frames > s.columns * s.rows || s.fps < 1) return false;
  for (int k = 0; k < s.frames; ++k) {
    const DancerCell c = dancerFrameCell(s, k);
    if (c.x < 0 || c.y < 0 || c.x + c.w > s.sheetPx || c.y + c.h > s.sheetPx) return false;
  }
  return true;
}
constexpr bool allDancerSheetsFit() {
  for (const DancerSheet& s : kDancerSheets)
    if (!dancerSheetFits(s)) return false;
  return true;
}
}  // namespace detail

static_assert(detail::allDancerSheetsFit(), "a dancer frame falls outside its sheet");

}  // namespace sg
