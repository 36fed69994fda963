#include "core/sprites/SpriteUVAnimation.h"

#include "engine/log.h"

namespace sg {

void SpriteUVAnimation::Start() {
  eng::Log("Start SpriteUVAnimation");
  Init();
}

void SpriteUVAnimation::Init() {
  auto anim = std::make_shared<eng::UVAnimation>();
  anim->name = animName;
  anim->loopCycles = loopCycles;
  anim->loopReverse = loopReverse;
  // A sheet without columns builds no frames (and says so) rather than dividing by zero.
  anim->BuildUVAnim(animSheetLowerLeftUV, animSheetCellSize, animSheetColumns, animSheetRows, animSheetTotalCells,
                    static_cast<float>(animSheetFrameRate));
  uvAnimation = std::move(anim);
}

}  // namespace sg
