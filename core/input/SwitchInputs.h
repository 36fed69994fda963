// The switch-input components of the play screens: the learner's switch (key "space")
// and the big on-screen switch buttons, which call the game manager.
#pragma once
#include <memory>

#include "engine/audio.h"
#include "engine/object.h"

namespace sg {

class GameManager;

// Timed play: one press, one reinforcement period; re-armed by the game manager.
class ButtonSwitchTimed : public eng::Component {
 public:
  bool isFirstTouch = true;
};

// Release-required play: the press counts when the switch is let go.
class ButtonSwitchReleaseTimed : public eng::Component {
 public:
  bool isFirstTouch = true;
};

}  // namespace sg
