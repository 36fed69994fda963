// The screens around the switch: a ten-second test that tells whether a switch is
// attached, two diagnostics for switch interfaces that type keys, the options of
// repetitive (tricycle) play, an orientation follower, the pop-ups of the switch notice
// and of the scan-by-list option, and two looping flip-books.
//
// Index:
// [SECTION] Switch test: SwitchDeviceTest, SwitchTest_Anim, WifiAnim
// [SECTION] Key diagnostics: DetectSwitchPellum, DetectSwitch_Pellum
// [SECTION] Repetitive play: RepetitiveModeDetect, ButtonRepetitiveMode, ButtonTestSwitch, ButtonTricycleMode
// [SECTION] ScreenOrientationChecker
// [SECTION] Pop-ups: OkDont, ScanByListPopUp, ScanByListPopUpControl
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class OnScreenKeyboard;
class TextMesh;
class Texture;
}  // namespace eng

namespace sg {

// Puts a texture on the component's own object's renderer (nothing without one).
void PutTexture(eng::Component& c, const std::shared_ptr<eng::Texture>& t);

// [SECTION] Switch test

class SwitchTest_Anim;

// A press of the switch within the screen's first 10 seconds confirms it; without one
// the "Switch" flag goes and the screen shows its timeout look.
class SwitchDeviceTest : public eng::Component {
 public:
  static constexpr float kSeconds = 10;
  eng::TextMesh* switchDetectedNotice = nullptr;          // scene
  SwitchTest_Anim* otherScript = nullptr;                 // scene: the flip-book
  std::vector<std::shared_ptr<eng::Texture>> myTextures;  // scene: [1] the timeout look
  float myTimer = 0;
  eng::GameObject* theClock = nullptr;  // scene: hidden at the timeout
  bool switchDetected = false;
  bool stopPolling = false;

  void Start() override;
  void Update() override;

 private:
  bool timedOut_ = false;
};

// A flip-book of textures on its own object, looping once started, until StopAnim.
class SwitchTest_Anim : public eng::Component {
 public:
  int framesPerSecond = 4;
  std::vector<std::shared_ptr<eng::Texture>> myTextures;  // scene
  bool notPlaying = false;
  int i = 0;
  bool stopped = false;

  void Update() override;
  eng::Routine FlipBook();
  void StartFlipBook();
  void StopAnim();

 private:
  bool warned_ = false;
};

// A flip-book that loops from its first frame.
class WifiAnim : public eng::Component {
 public:
  int framesPerSecond = 8;
  std::vector<std::shared_ptr<eng::Texture>> myTextures;  // scene
  bool notPlaying = true;
  int i = 0;

  void Start() override {}
  void Update() override;
  void Replay() {}
  eng::Routine FlipBook();

 private:
  bool warned_ = false;
};

// [SECTION] Key diagnostics

// A text field that a switch interface types into; "~1", "~3", "1", "3" and the space
// are named.
class DetectSwitchPellum : public eng::Component {
 public:
  std::string recording1Name;
  eng::TextMesh* outputText = nullptr;  // scene
  std::shared_ptr<eng::OnScreenKeyboard> keyboard;

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

// Logs each key-down of "space" and of "1", and each fixed step that "1" is held.
class DetectSwitch_Pellum : public eng::Component {
 public:
  bool switchPresed = false;
  int i = 0, j = 0, k = 0;

  void Update() override;
  void FixedUpdate() override;

 private:
  // Takes the key-downs of this frame once, by the first of its fixed steps or by its
  // frame step (a frame may have no fixed step).
  void TakeKeyDowns();
  int pendingSpace_ = 0, pendingOne_ = 0;
  std::uint64_t seenFrame_ = ~std::uint64_t{0};
};

// [SECTION] Repetitive play

// Scene start of the repetitive-play screen: momentary play next, tricycle play with a
// switch; one of two notes says which.
class RepetitiveModeDetect : public eng::Component {
 public:
  eng::GameObject* crateOne = nullptr;  // scene: shown with a switch
  eng::GameObject* crateTwo = nullptr;  // scene: shown without
  void Start() override;
};

// Tricycle play on, straight into the playground, at touch-down.
class ButtonRepetitiveMode : public eng::Component {
 public:
  float buttonActionDelay = 0.1f;  // not used
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  std::span<const eng::MessageEntry> Messages() const override;
};

// Opens the switch test "_TestSwitch".
class ButtonTestSwitch : public eng::Component {
 public:
  float buttonActionDelay = 0.1f;                    // not used
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene: [0] normal, [1] pressed

  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&);
  eng::Routine ButtonAction();
  std::span<const eng::MessageEntry> Messages() const override;
};

// A check box for "TricycleMode", flipped at touch-down.
class ButtonTricycleMode : public eng::Component {
 public:
  float buttonActionDelay = 0.1f;                    // not used
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene: [0] unchecked, [1] checked
  bool isChecked = false;

  void Start() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] ScreenOrientationChecker

// Keeps the landscape screen upright as the device turns between its two landscape
// sides; other orientations change nothing.
class ScreenOrientationChecker : public eng::Component {
 public:
  std::string theScreenOrientation;
  std::string hasChangedTo = "Left";

  void Start() override;
  void Update() override;
  void SetOrientation(const std::string& name);
};

// [SECTION] Pop-ups

// A button of a pop-up: "OK" closes it, "DONT" also asks never to show it again.
class OkDont : public eng::Component {
 public:
  std::string okDont;                // scene: "OK" or "DONT"
  int prefNumber = 0;                // scene
  eng::GameObject* popUp = nullptr;  // scene
  float buttonActionDelay = 0.1f;    // not used

  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
};

class ScanByListPopUpControl : public eng::Component {
 public:
  eng::GameObject* stuffToHide = nullptr;  // scene
  eng::GameObject* thePopUp = nullptr;     // scene
  float buttonActionDelay = 0.1f;          // not used
  void OpenPopUp();
  void ClosePopUp();
};

// The scan-by-list pop-up's close button.
class ScanByListPopUp : public eng::Component {
 public:
  ScanByListPopUpControl* scanByListPopUp = nullptr;  // scene
  float buttonActionDelay = 0.1f;                     // not used
  void FingerBegin(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&) {}
  std::span<const eng::MessageEntry> Messages() const override;
};

}  // namespace sg
