// Hold-to-exit: the playground's main-menu button acts only after the finger has stayed
// on it for 90 fixed steps, so a learner's stray touch never ends play.
#pragma once
#include "controls/ButtonPress.h"

namespace sg {

class ButtonMainMenuPlayGround : public PressButton {
 public:
  static constexpr int kHoldSteps = 90;
  bool startTimer = false;
  float myTimer = 0;  // fixed steps counted

  ButtonMainMenuPlayGround();
  void FixedUpdate() override;
  void HoldBegin();
  void HoldCancel();
  void HoldEnd();
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  void StepsBeforeWait() override;
  void StepsAfterWait() override;
};

}  // namespace sg
