/*
 * Starts the button's action from a count of fixed steps instead of from the release. Touch-down
 * sets startTimer, FixedUpdate counts while it is set, and the step that reaches kHoldSteps starts
 * the inherited ButtonAction routine. The message tables route touches to handlers that change the
 * count and the look, so PressButton::FingerEnd is not called.
 */
#include "controls/HoldButtons.h"

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

namespace {
constexpr ButtonTraits kMainMenuPlayGround{"ButtonMainMenuPlayGround", ButtonLook::Sprite, ButtonAct::Routine, 1,
                                           "ButtonMainMenu.ButtonAction"};
constexpr ButtonTraits kMainMenu2Secs{"ButtonMainMenu2Secs", ButtonLook::Skin, ButtonAct::Routine, 1};
constexpr ButtonTraits kLoadLevelSkins2Secs{"ButtonLoadLevelSkins2Secs", ButtonLook::Skin, ButtonAct::Routine, 0.1f};
}  // namespace

void HoldButton::FixedUpdate() {
  if (startTimer) {
    myTimer += 1;
    eng::Log("Time = " + eng::Str(myTimer));
    if (myTimer >= kHoldSteps) {
      eng::Log("START NOW");
      // Cleared before the routine starts; otherwise every later step would pass the test again
      // and start one more.
      startTimer = false;
      StartRoutine(ButtonAction());
    }
  }
  // Still needed after the count, because the base step applies a requested sprite look.
  PressButton::FixedUpdate();
}

// [SECTION] Main-menu hold buttons

void MainMenuHoldButton::HoldBegin() {
  startTimer = true;
  FingerBegin();
}
void MainMenuHoldButton::HoldCancel() {
  startTimer = false;
  FingerCancel();
}
void MainMenuHoldButton::HoldEnd() {
  startTimer = false;
  myTimer = 0;
  // FingerCancel and not FingerEnd: these buttons have the Routine act, so FingerEnd would start
  // the action on any release, however short the hold.
  FingerCancel();
}

std::span<const eng::MessageEntry> MainMenuHoldButton::Messages() const {
  using B = MainMenuHoldButton;
  static constexpr eng::MessageEntry t[] = {eng::On<&B::HoldBegin>("FingerBegin"),
                                            eng::On<&B::HoldCancel>("FingerCancel"), eng::On<&B::HoldEnd>("FingerEnd")};
  return t;
}

void MainMenuHoldButton::StepsBeforeWait() { eng::Prefs::DeleteKey("TricycleMode"); }
void MainMenuHoldButton::StepsAfterWait() { GameManager::LoadMainMenu(); }

ButtonMainMenuPlayGround::ButtonMainMenuPlayGround() : MainMenuHoldButton(kMainMenuPlayGround) {}

void ButtonMainMenuPlayGround::StepsBeforeWait() {
  // The base steps still have to run, or "TricycleMode" would stay stored on the way to the menu.
  MainMenuHoldButton::StepsBeforeWait();
  eng::Prefs::SetString("FromMainMenu", "True");
}

ButtonMainMenu2Secs::ButtonMainMenu2Secs() : MainMenuHoldButton(kMainMenu2Secs) {}

// [SECTION] ButtonLoadLevelSkins2Secs

ButtonLoadLevelSkins2Secs::ButtonLoadLevelSkins2Secs() : HoldButton(kLoadLevelSkins2Secs) {}

// The count is never stopped or reset: a touch of any length acts.
void ButtonLoadLevelSkins2Secs::HoldBegin() {
  FingerBegin();
  startTimer = true;
}

std::span<const eng::MessageEntry> ButtonLoadLevelSkins2Secs::Messages() const {
  using B = ButtonLoadLevelSkins2Secs;
  static constexpr eng::MessageEntry t[] = {eng::On<&B::HoldBegin>("FingerBegin"),
                                            eng::On<&B::FingerCancel>("FingerCancel"),
                                            eng::On<&B::FingerCancel>("FingerEnd")};
  return t;
}

void ButtonLoadLevelSkins2Secs::StepsBeforeWait() {
  // Stored before the load is requested, so the value is in place for the scene that opens.
  eng::Prefs::SetString("ActionToPerform", actionToPerform);
  eng::SceneManager::LoadScene(levelToLoad);
}

}  // namespace sg
