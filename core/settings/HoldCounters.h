// Numbers of the settings screens changed with an up and a down button, each shown in a
// text mesh and kept in the preference store:
//
//   counter                    button                           key                    stored   absent
//   ReinforcementTimeCounter   ReinfrocementTimeCounterButton   "ReinforcementTimeKey" float    10
//   ScanSpeedCoumter           ScanSpeedUpDownButton            "ScanByListScanSpeed"  int      3 (written)
//   UpDownCounter              UpDownCounterButton              "IgnoreSwitchTime"     int      0
//   UpDownCounterFloat         UpDownCounterButtonFloat         "SwitchIntervalTime"   float    half the shown
//
// The first three repeat while held: a touch steps at once, then every 0.2 s while a
// finger stays on one of the counter's buttons. The value lives in the counter; it is
// stored when the last finger lifts (and when the screen closes during a hold), so a
// quick second tap, a second finger or leaving at once loses nothing. The float counter
// steps once per touch and stores each step.
//
// Index:
// [SECTION] The repeating counters
// [SECTION] The switch interval: one step of 0.1 s per touch
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
class Texture;
}  // namespace eng

namespace sg {

// [SECTION] The repeating counters

class HoldCounter : public eng::Component {
 public:
  static constexpr double kRepeatSeconds = 0.2;
  eng::TextMesh* timerText = nullptr;  // scene
  int newIgnoreTime = 0;               // the value to store
  bool stopTimer = false;              // set while no finger holds a button of this counter
  eng::Vec3 position1{}, position2{};  // not used

  // A button's touch-down ("Up", or any other text for down) and its lift.
  void ButtonDown(const std::string& upOrDown);
  void ButtonUp();
  // The one live repeat of this counter.
  eng::Routine UpDownAction(std::string upOrDown);
  virtual void UpdateRepromptTimer(int value) = 0;
  void OnDestroy() override;
  bool holding() const { return fingers_ > 0; }

 protected:
  // One step up or down: the new value is shown and becomes newIgnoreTime.
  virtual void Step(bool up) = 0;

 private:
  void Store();
  int fingers_ = 0;
  bool up_ = true;
  bool repeating_ = false;
  bool unstored_ = false;
};

class ReinforcementTimeCounter : public HoldCounter {
 public:
  float ignoreTime = 10;
  void Start() override;
  void UpdateRepromptTimer(int value) override;  // whole seconds, kept as a float

 protected:
  void Step(bool up) override;

 private:
  void Show();
};

class ScanSpeedCoumter : public HoldCounter {
 public:
  static constexpr int kFastest = 0, kSlowest = 10;
  int ignoreTime = 3;
  void Start() override;
  void UpdateRepromptTimer(int value) override;

 protected:
  void Step(bool up) override;
};

class UpDownCounter : public HoldCounter {
 public:
  int ignoreTime = 0;
  void Start() override;
  void UpdateRepromptTimer(int value) override;

 protected:
  void Step(bool up) override;
};

// The buttons of the repeating counters: the pressed skin while touched.
class HoldCounterButton : public eng::Component {
 public:
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene: [0] normal, [1] pressed
  std::string upOrDown;                              // scene: "Up", or any other text for down
  float buttonActionDelay = 0.1f;                    // not used

  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&) { FingerEnd({}); }
  std::span<const eng::MessageEntry> Messages() const override;

 protected:
  virtual HoldCounter* counter() const = 0;
  void ShowSkin(int i);
};

class ReinfrocementTimeCounterButton : public HoldCounterButton {
 public:
  ReinforcementTimeCounter* upDownCounter = nullptr;  // scene
 protected:
  HoldCounter* counter() const override { return upDownCounter; }
};

class ScanSpeedUpDownButton : public HoldCounterButton {
 public:
  ScanSpeedCoumter* upDownCounter = nullptr;  // scene
 protected:
  HoldCounter* counter() const override { return upDownCounter; }
};

class UpDownCounterButton : public HoldCounterButton {
 public:
  UpDownCounter* upDownCounter = nullptr;  // scene
 protected:
  HoldCounter* counter() const override { return upDownCounter; }
};

// [SECTION] The switch interval: one step of 0.1 s per touch

// Shows the release switch's wait (twice the stored "SwitchIntervalTime") from 0.1 to
// 5.0 seconds; with nothing stored it shows the wait the switch uses then (3.0) and
// stores nothing until it is changed.
class UpDownCounterFloat : public eng::Component {
 public:
  static constexpr float kShortest = 0.1f, kLongest = 5.0f;
  static constexpr float kUnsetInterval = 1.5f;  // what the release switch reads with nothing stored
  eng::TextMesh* timerText = nullptr;            // scene
  float switchIntervalTime = 2 * kUnsetInterval;
  float newSwitchIntervalTime = kUnsetInterval;
  bool stopTimer = false;              // not used
  eng::Vec3 position1{}, position2{};  // not used

  void Start() override;
  void UpDownAction(const std::string& upOrDown);
  void UpdateRepromptTimer(float value);

 private:
  void Show();
};

class UpDownCounterButtonFloat : public eng::Component {
 public:
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene: [0] normal, [1] pressed
  std::string upOrDown;                              // scene
  UpDownCounterFloat* upDownCounterFloat = nullptr;  // scene
  float buttonActionDelay = 0.1f;                    // not used

  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&) { FingerEnd({}); }
  std::span<const eng::MessageEntry> Messages() const override;
};

}  // namespace sg
