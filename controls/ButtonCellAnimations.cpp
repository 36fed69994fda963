/*
 * Turns entries of the cell table into one-frame sprite animations, and maps a pair chosen at run
 * time to its two compile-time component classes.
 */
#include "controls/ButtonCellAnimations.h"

#include <iterator>

#include "engine/object.h"

namespace sg {

void InitButtonCell(SpriteUVAnimation& anim, cells::Cell cell) {
  const cells::Window w = cells::WindowOf(cell);
  anim.animName = cells::CellName(cell);
  anim.animSheetLowerLeftUV = {w.u, w.v};
  anim.animSheetCellSize = {w.w, w.h};
  anim.animSheetColumns = 1;
  anim.animSheetRows = 1;
  anim.animSheetTotalCells = 1;
  anim.animSheetFrameRate = 1;
  // Init() comes last, once the sheet fields are set.
  anim.Init();
}

namespace {
using AddFn = SpriteUVAnimation& (*)(eng::GameObject&);
template <class T>
SpriteUVAnimation& Add(eng::GameObject& o) {
  return o.AddComponent<T>();
}
// Expands in the order of the Cell enum, so a cell's value is its index here: pair 2 uses entries
// 4 and 5.
#define SG_CELL_ADDERS(N, P, ...) &Add<N>, &Add<P>,
constexpr AddFn kAdders[] = {SG_BUTTON_CELL_PAIRS(SG_CELL_ADDERS)};
#undef SG_CELL_ADDERS
static_assert(std::size(kAdders) == cells::kCellCount);
}  // namespace

CellComponents AddCellPair(eng::GameObject& o, cells::Pair pair) {
  SpriteUVAnimation& n = kAdders[static_cast<int>(cells::NormalCell(pair))](o);
  SpriteUVAnimation& p = kAdders[static_cast<int>(cells::PressedCell(pair))](o);
  return {&n, &p};
}

}  // namespace sg
