#include "controls/HoldButtons.h"

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace sg {

namespace {
constexpr ButtonTraits kMainMenuPlayGround{"ButtonMainMenuPlayGround", ButtonLook::Sprite, ButtonAct::Routine, 1,
                                           "ButtonMainMenu.ButtonAction"};
}

ButtonMainMenuPlayGround::ButtonMainMenuPlayGround() : PressButton(kMainMenuPlayGround) {}

void ButtonMainMenuPlayGround::FixedUpdate() {
  if (startTimer) {
    myTimer += 1;
    eng::Log("Time = " + eng::Str(myTimer));
    if (myTimer >= kHoldSteps) {
      eng::Log("START NOW");
      startTimer = false;
      StartRoutine(ButtonAction());
    }
  }
  UpdateAnimations();
}

// A slide off pauses the count; a lift on the button ends it.
void ButtonMainMenuPlayGround::HoldBegin() {
  startTimer = true;
  ChangeAnimState(ON);
}
void ButtonMainMenuPlayGround::HoldCancel() {
  startTimer = false;
  ChangeAnimState(OFF);
}
void ButtonMainMenuPlayGround::HoldEnd() {
  startTimer = false;
  myTimer = 0;
  ChangeAnimState(OFF);
}

std::span<const eng::MessageEntry> ButtonMainMenuPlayGround::Messages() const {
  using B = ButtonMainMenuPlayGround;
  static constexpr eng::MessageEntry t[] = {eng::On<&B::HoldBegin>("FingerBegin"), eng::On<&B::HoldCancel>("FingerCancel"),
                                            eng::On<&B::HoldEnd>("FingerEnd")};
  return t;
}

void ButtonMainMenuPlayGround::StepsBeforeWait() {
  eng::Prefs::DeleteKey("TricycleMode");
  eng::Prefs::SetString("FromMainMenu", "True");
}

void ButtonMainMenuPlayGround::StepsAfterWait() { GameManager::LoadMainMenu(); }

}  // namespace sg
