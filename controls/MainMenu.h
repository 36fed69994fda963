// What gives the menu screens their life: the main menu's music, restarted over another
// background picture whenever it has stopped (then left alone for 30 seconds); the
// background selector; the info panel, which slides out when touched and then turns on
// the buttons under "Buttons" (the "Activate" broadcast); and a six-second countdown.
//
// Index:
// [SECTION] Music and backgrounds
// [SECTION] The info panel
// [SECTION] The countdown
#pragma once
#include <span>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
}

namespace sg {

// [SECTION] Music and backgrounds

// Shows exactly one of its backgrounds, a random one, never the one shown last (with
// one background, always that one; with none, nothing).
class MainMenuBackgroundSelector : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> backgrounds;  // scene: at least two
  int selected = -1;                                   // the one shown last

  MainMenuBackgroundSelector() { useGUILayout = false; }
  void SetRandomBackground();

 private:
  bool warned_ = false;
};

class MainMenu : public eng::Component {
 public:
  static constexpr float kHoldSeconds = 30;
  eng::AudioSource* audioSource = nullptr;                   // the menu music, on the same object
  MainMenuBackgroundSelector* backgroundSelector = nullptr;  // of the object "Backgrounds"
  bool insideSetBackground = false;

  MainMenu() { useGUILayout = false; }
  void Start() override;
  void Update() override;
  eng::Routine SetBackground();
};

// [SECTION] The info panel

// Slides along x in its parent's space (the world's, under a parent that adds no
// offset), keeping the y and z it has when the slide starts.
class InfoController : public eng::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  float buttonActionDelay = 0;  // scene
  float dormentPosX = -50, activePosX = 0, endPosX = 50;
  eng::Transform* myTransform = nullptr;
  bool insideMoveMenu = false;  // a slide is running
  float _timeStamp = 0;         // when the current slide began, in game time

  void Start() override;
  void FingerBegin(const eng::Touch&);
  eng::Routine ButtonAction();
  eng::Routine MoveInfoMenu(float targetInfoMenuPosition);
  // Back to rest and slid to `activePosX`, without the broadcast.
  void ActiveInfoMenu();
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] The countdown

// Six seconds counted down in whole seconds on the text mesh of the object "Timer".
class CountdownTimer : public eng::Component {
 public:
  float endTime = 0;
  eng::TextMesh* textMesh = nullptr;
  void Start() override;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace sg
