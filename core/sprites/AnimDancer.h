// The dancing figures: the twelve dance sheets (one table-driven family, laid out by
// DancerSheets.h, which the art generator draws from too) and the component that starts
// a figure's dance.
#pragma once
#include "core/sprites/DancerSheets.h"
#include "core/sprites/SpriteUVAnimation.h"

namespace sg {

class SpriteGlue;

// The sheet fields of a dancer sheet, as fractions of the sheet in single precision.
void ApplyDancerSheet(SpriteUVAnimation& cell, const DancerSheet& sheet);

// Dance sheet N (1..12) of kDancerSheets.
template <int N>
class AnimDancerSheet : public SpriteUVAnimation {
  static_assert(N >= 1 && N <= kDancerSheetCount);

 public:
  static constexpr const DancerSheet& kSheet = kDancerSheets[N - 1];
  void Start() override {
    ApplyDancerSheet(*this, kSheet);
    Init();
  }
};

using AnimDancer01 = AnimDancerSheet<1>;
using AnimDancer02 = AnimDancerSheet<2>;
using AnimDancer03 = AnimDancerSheet<3>;
using AnimDancer04 = AnimDancerSheet<4>;
using AnimDancer05 = AnimDancerSheet<5>;
using AnimDancer06 = AnimDancerSheet<6>;
using AnimDancer07 = AnimDancerSheet<7>;
using AnimDancer08 = AnimDancerSheet<8>;
using AnimDancer09 = AnimDancerSheet<9>;
using AnimDancer10 = AnimDancerSheet<10>;
using AnimDancer11 = AnimDancerSheet<11>;
using AnimDancer12 = AnimDancerSheet<12>;

// Adds dance sheet n (1..12) to an object; null (with a log line) outside 1..12.
SpriteUVAnimation* AddDancerSheet(eng::GameObject& o, int n);

// Starts its figure's dance on the first fixed step, and any later change of state.
class AnimDancer : public eng::Component {
 public:
  enum ANIM_STATE : int { DANCING = 0 };
  SpriteGlue* sprite = nullptr;
  bool animStateChanged = true;
  ANIM_STATE animState = DANCING;

  void Start() override;
  void FixedUpdate() override;
  void ChangeAnimState(ANIM_STATE state);
};

}  // namespace sg
