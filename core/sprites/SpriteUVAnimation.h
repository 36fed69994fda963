// One frame sequence on a sprite sheet, built at scene start; the base of every sheet
// description (dancer sheets, button cells, the wait frame).
#pragma once
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace sg {

class SpriteUVAnimation : public eng::Component {
 public:
  std::string animName;
  int loopCycles = -1;
  bool loopReverse = false;
  std::shared_ptr<eng::UVAnimation> uvAnimation;  // what the glue plays; built by Init
  eng::Vec2 animSheetLowerLeftUV{0, 0};           // u from the left edge, v from the bottom edge
  eng::Vec2 animSheetCellSize{0, 0};
  int animSheetColumns = 1;
  int animSheetRows = 0;
  int animSheetTotalCells = 2;
  int animSheetFrameRate = 8;

  // Cells start before the glues that play them, whatever the order of creation.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  void Start() override;
  // Builds a new animation from the sheet fields; replaces the one before.
  void Init();
};

}  // namespace sg
