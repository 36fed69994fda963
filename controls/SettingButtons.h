// The buttons that change the stored settings on the option and play screens: six check
// boxes (release required, switch attached, scan by list), the sound toggle, and the
// step buttons of the reward-length and volume widgets (core/settings/SettingWidgets.h).
//
// The check boxes flip at once, at touch-down or at the release, and start no routine;
// the sound toggle waits its delay (0: the next frame); the step buttons follow the press
// protocol, one step a release, applied after their 1-second wait.
//
// Index:
// [SECTION] Check boxes
// [SECTION] Sound toggle
// [SECTION] Step buttons
#pragma once
#include <memory>
#include <vector>

#include "controls/ButtonPress.h"
#include "engine/input.h"

namespace sg {

class LengthReinforcementControls;
class ScanByListPopUpControl;
class SpriteGlue;
class Volume;

// [SECTION] Check boxes

// Skin 0 unchecked, skin 1 checked, on the object's own renderer.
class SkinCheckBox : public eng::Component {
 public:
  float buttonActionDelay = 1;                       // not used
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene
  void Start() override;

 protected:
  void ShowSkin(int i);
};

// The release-required bit, sprite look; a switch attached clears it at scene start.
class ButtonCheckBox : public PressButton {
 public:
  ButtonCheckBox();
  void Start() override;
  void FingerBegin(const eng::Touch&) { ToggleAnimState(); }
  void ToggleAnimState() { ChangeAnimState(1 - animState); }
  // The look, and the bit with it.
  void ChangeAnimState(int state);
  std::span<const eng::MessageEntry> Messages() const override;
};

// The release-required bit; with a switch attached, setting it shows the switch notice
// unless "DontShowAgainSwitch1" asks not to.
class ButtonReleaseRequired : public SkinCheckBox {
 public:
  bool releaseRequired = false;      // the bit as read before the last flip
  eng::GameObject* popUp = nullptr;  // scene: the switch notice
  bool hasSwitch = false;
  void Start() override;
  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void ShowNotice();
};

// The release-required bit, without a notice.
class ButtonReleaseRequiredMP : public SkinCheckBox {
 public:
  bool releaseRequired = false;
  void Start() override;
  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

// "Switch": a switch is attached. Flipped at the release; the switch-test button shows with it.
class ButtonSwitchAttached : public SkinCheckBox {
 public:
  eng::GameObject* testSwitchButton = nullptr;    // scene
  eng::GameObject* adjustSwitchButton = nullptr;  // not used
  void Start() override;
  void FingerEnd(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

// "Switch", sprite look: the look flips at touch-down, the flag at the release, so a
// finger that slides off flips only the look.
class ButtonNoSwitch : public PressButton {
 public:
  eng::GameObject* testSwitchButton = nullptr;  // scene
  ButtonNoSwitch();
  void Start() override;
  void FingerBegin(const eng::Touch&) { ToggleAnimState(); }
  void FingerEnd(const eng::Touch&);
  void ToggleAnimState() { ChangeAnimState(1 - animState); }
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  bool noSwitch = false;
};

// "ScanByListMode"; switching it on opens the scan-by-list pop-up.
class ButtonScanByListMode : public SkinCheckBox {
 public:
  bool isChecked = false;
  ScanByListPopUpControl* scanByListPopUp = nullptr;  // scene
  void Start() override;
  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] Sound toggle

// Flips the sound-off bit and mutes or unmutes every sound; the child "NoSoundIcon"
// shows while the sound is off. `_activate` gates touches (the info panel's "Activate"
// message sets it).
class ButtonSound : public eng::Component {
 public:
  enum STATE : int { OFF = 0, ON = 1 };
  bool _activate = true;        // scene
  float buttonActionDelay = 0;  // scene
  SpriteGlue* noSoundIcon = nullptr;
  bool animStateChanged = false;  // not used
  STATE state = ON;

  void Start() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  void Activate(const bool& on) { _activate = on; }
  void ToggleSound(bool on);
  void ChangeState(STATE s) { state = s; }
  eng::Routine ButtonAction();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void ShowIcon(bool shown);
};

// [SECTION] Step buttons

class ButtonLonger : public PressButton {
 public:
  LengthReinforcementControls* script = nullptr;
  ButtonLonger();
  void Start() override;

 protected:
  void StepsAfterWait() override;
};

class ButtonShorter : public PressButton {
 public:
  LengthReinforcementControls* script = nullptr;
  ButtonShorter();
  void Start() override;

 protected:
  void StepsAfterWait() override;
};

class ButtonVolumeUp : public PressButton {
 public:
  Volume* volumeScript = nullptr;
  ButtonVolumeUp();
  void Start() override;

 protected:
  void StepsAfterWait() override;
};

class ButtonVolumeDown : public PressButton {
 public:
  Volume* volumeScript = nullptr;
  ButtonVolumeDown();
  void Start() override;

 protected:
  void StepsAfterWait() override;
};

}  // namespace sg
