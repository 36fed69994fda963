// The wait button of the play screens and its one-cell look: a touch on it opens the
// recording screen after a short delay.
#pragma once
#include <span>

#include "core/sprites/SpriteUVAnimation.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sg {

class SpriteGlue;

class PleaseWaitAnim : public eng::Component {
 public:
  enum ANIM_STATE : int { OFF = 0, ON = 1 };
  float buttonActionDelay = 1;  // scene
  SpriteGlue* sprite = nullptr;
  bool animStateChanged = false;
  ANIM_STATE animState = OFF;

  void Start() override;
  void FixedUpdate() override;
  void ChangeAnimState(ANIM_STATE state);
  void FingerBegin();
  void FingerCancel();
  void FingerEnd();
  eng::Routine ButtonAction();

  std::span<const eng::MessageEntry> Messages() const override;
};

class PleaseWaitAnimFrame : public SpriteUVAnimation {
 public:
  void Start() override;
};

}  // namespace sg
