// The button sprite cells as components: each of the 60 classes describes one cell of
// controls/ButtonCells.h and builds its one-frame animation at scene start. A button's
// SpriteGlue lists its normal cell at index 0 and its pressed cell at index 1.
#pragma once
#include "controls/ButtonCells.h"
#include "core/sprites/SpriteUVAnimation.h"

namespace sg {

// Fills the sheet fields of one cell and builds its animation; writes no log line.
void InitButtonCell(SpriteUVAnimation& anim, cells::Cell cell);

template <cells::Cell C>
class ButtonCell : public SpriteUVAnimation {
 public:
  static constexpr cells::Cell kCell = C;
  void Start() override { InitButtonCell(*this, C); }
};

#define SG_BUTTON_CELL_CLASSES(N, P, ...) \
  using N = ButtonCell<cells::Cell::N>;   \
  using P = ButtonCell<cells::Cell::P>;
SG_BUTTON_CELL_PAIRS(SG_BUTTON_CELL_CLASSES)
#undef SG_BUTTON_CELL_CLASSES

// Adds a pair's two cells to an object: [0] its normal look, [1] its pressed look.
struct CellComponents {
  SpriteUVAnimation* normal;
  SpriteUVAnimation* pressed;
};
CellComponents AddCellPair(eng::GameObject& o, cells::Pair pair);

}  // namespace sg
