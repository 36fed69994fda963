// Hold-to-act buttons: they act from a count of fixed steps, never from the release, so
// a learner's stray touch never ends play. The main-menu ones act after the finger has
// stayed on them for 90 fixed steps (a slide-off pauses the count, a lift ends it);
// ButtonLoadLevelSkins2Secs acts 90 fixed steps after a touch began, however short.
#pragma once
#include <string>

#include "controls/ButtonPress.h"

namespace sg {

class HoldButton : public PressButton {
 public:
  static constexpr int kHoldSteps = 90;
  bool startTimer = false;
  float myTimer = 0;  // fixed steps counted

  // The count, then a pending sprite look in the same step.
  void FixedUpdate() override;

 protected:
  using PressButton::PressButton;
};

// The main-menu hold buttons: a slide-off pauses the count, a lift ends it and sets it to 0.
class MainMenuHoldButton : public HoldButton {
 public:
  void HoldBegin();
  void HoldCancel();
  void HoldEnd();
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  using HoldButton::HoldButton;
  void StepsBeforeWait() override;  // "TricycleMode" goes
  void StepsAfterWait() override;   // the main menu
};

// The playground's (sprite look); it also tells the auto-start that the user left.
class ButtonMainMenuPlayGround : public MainMenuHoldButton {
 public:
  ButtonMainMenuPlayGround();

 protected:
  void StepsBeforeWait() override;
};

// The same with a skin look.
class ButtonMainMenu2Secs : public MainMenuHoldButton {
 public:
  ButtonMainMenu2Secs();
};

// Stores "ActionToPerform" and loads `levelToLoad` 90 fixed steps after a touch began.
class ButtonLoadLevelSkins2Secs : public HoldButton {
 public:
  std::string levelToLoad;      // scene
  std::string actionToPerform;  // scene

  ButtonLoadLevelSkins2Secs();
  void HoldBegin();
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  void StepsBeforeWait() override;
};

}  // namespace sg
