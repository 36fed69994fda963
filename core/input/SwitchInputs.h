// The switch-input components of the play screens: the learner's switch (key "space")
// and the big on-screen switch buttons, which call the game manager; and the small
// scene-start components that choose which switch a screen shows.
//
// Index:
// [SECTION] Timed switch
// [SECTION] Momentary switch
// [SECTION] Release switch
// [SECTION] Scan switch
// [SECTION] Press control
// [SECTION] Pressed look
// [SECTION] Scene-start components
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class BoxCollider;
class MeshRenderer;
class Texture;
}  // namespace eng

namespace sg {

class GameManager;

// The key the learner's switch sends.
inline constexpr const char* kSwitchKey = "space";

// Common scene-set parts of the four switches.
struct SwitchParts {
  std::shared_ptr<eng::AudioClip> theClick;   // scene
  eng::BoxCollider* myBoxCol = nullptr;       // scene: the big touch area
  eng::AudioSource* myAudioSource = nullptr;  // scene (timed and release switches)
};

// [SECTION] Timed switch
// One press, one reinforcement period; re-armed by the game manager.
class ButtonSwitchTimed : public eng::Component, public SwitchParts {
 public:
  bool isFirstTouch = true;
  bool useSwitch = false;
  float switchIntervalTimeTemp = 0, switchIntervalTime = 0;
  int currentGameMode = 0, theGameModeInt = 0;  // not read

  void Start() override;
  void Update() override;
  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void Click();
  GameManager* gm_ = nullptr;
};

// [SECTION] Momentary switch
// Music while the switch is held or the screen touched.
class ButtonSwitchMomentary : public eng::Component, public SwitchParts {
 public:
  bool useSwitch = false;
  float buttonActionDelay = 1;  // not read

  void Start() override;
  void Update() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void Click();  // once a frame: a key and a touch together click once
  GameManager* gm_ = nullptr;
  std::uint64_t clickFrame_ = 0;  // frame count + 1 of the last click
};

// [SECTION] Release switch
// The press counts when the switch is let go.
class ButtonSwitchReleaseTimed : public eng::Component, public SwitchParts {
 public:
  float switchIntervalTime = 1.5f;  // seconds; the wait before release polling is twice this
  float pollingTiming = 60;         // frames without the key before a release counts
  bool isFirstTimeSwitch = true;
  bool isFirstTouch = true;
  bool startTimer2 = false;
  float myTimer2 = 0;
  bool useSwitch = false;
  // not read
  int sw = 0, currentPlaylistSong = 0;
  float myTimer = 0, isFirstTimeSwitchWaitTime = 0;
  bool startTimer = false, switchReleased = false;

  void Start() override;
  void Update() override;
  void FingerEnd(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void Click();
  eng::Routine WaitBeforePolling();
  void ReleaseRequiredTimedModeEnd();
  GameManager* gm_ = nullptr;
};

// [SECTION] Scan switch
// Key-downs open a 50-step window, then the scan list opens.
class ButtonSwitchScanByListReleaseRequired : public eng::Component, public SwitchParts {
 public:
  bool startTimer2 = false;
  float myTimer2 = 0;
  bool inReleaseRequiredSwitchMode = false;
  int currentPlaylistSong = 0;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void FingerBegin(const eng::Touch&) {}
  void FingerEnd(const eng::Touch&);
  void ReleaseRequiredSwitchMode();
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void Click();
  void WindowEnd();
  int pendingKeyDowns_ = 0;  // key-downs seen by frames, handed to the next fixed step
  GameManager* gm_ = nullptr;
};

// [SECTION] Press control
// User-chooses-song play without release-required steps the
// playlist on each press of the switch or touch of the big button. A key press and a
// touch in one frame (a learner and a helper together) are one press.
class SwitchPressControl : public eng::Component, public SwitchParts {
 public:
  void Start() override;
  void Update() override;
  void FingerBegin(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;

 private:
  void Press();
  GameManager* gm_ = nullptr;
  std::uint64_t pressFrame_ = 0;  // frame count + 1 of the last press
};

// [SECTION] Pressed look
// The big switch shows its pressed picture while the key or a
// finger holds it, so the learner sees the press.
class SwitchPressedLook : public eng::Component {
 public:
  eng::MeshRenderer* look = nullptr;       // scene
  std::shared_ptr<eng::Texture> up, down;  // scene

  void Start() override;
  void Update() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&) { FingerEnd({}); }
  std::span<const eng::MessageEntry> Messages() const override;
  bool pressed() const { return pressed_; }

 private:
  ButtonSwitchMomentary* momentary_ = nullptr;  // the key counts there only with "Switch"
  int fingers_ = 0;
  bool pressed_ = false;
};

// [SECTION] Scene-start components
class SwitchControl : public eng::Component {
 public:
  std::vector<eng::GameObject*> switchButtons;  // scene
  int theGameModeInt = 0;                       // not read
  void Start() override;
  int ExecutionOrder() const override { return 10; }  // after the game manager's start
  // The entry the table chooses for a stored mode, release flag and scan flag.
  static int Choose(int storedMode, bool releaseRequired, bool scanByList);
};

class SwitchControlScanByList : public eng::Component {
 public:
  std::vector<eng::GameObject*> switchButtons;  // scene
  int theGameModeInt = 0;
  void Start() override;
  int ExecutionOrder() const override { return 10; }
};

class SwitchBackground : public eng::Component {
 public:
  eng::GameObject* crates[2] = {nullptr, nullptr};  // scene: [0] with a switch, [1] without
  void Start() override;
};

class CheckForSwitchPref : public eng::Component {
 public:
  eng::GameObject* myNote = nullptr;  // scene
  void Start() override;
};

class CheckForSwitchPrefMomentary : public eng::Component {
 public:
  eng::GameObject* myNote = nullptr;   // scene
  eng::GameObject* myNote2 = nullptr;  // scene
  eng::GameObject* popUp = nullptr;    // not read
  void Start() override;
};

class DetectTricycleMode : public eng::Component {
 public:
  void Start() override;
  int ExecutionOrder() const override { return 10; }
};

class GameManagerControl : public eng::Component {
 public:
  eng::GameObject* gM_Switch = nullptr;     // not read
  eng::GameObject* gM_Momentary = nullptr;  // not read
  bool releaseRequired = false;
  void Start() override;
};

class CountdownScanbyList : public eng::Component {
 public:
  bool startTimer = true;
  void Update() override;
};

}  // namespace sg
