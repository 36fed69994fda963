// A play screen of the older game manager, "OlderPlayground" (35): the playground's
// visuals with GameManager2 in place of GameManager, and a big switch bound to its
// switch events. No menu leads to it.
#pragma once
#include "engine/input.h"
#include "engine/object.h"

namespace sg {

class GameManager2;

// The control a scene binds GameManager2's switch events to: the key "space" or a
// finger on its touch area; down is SwitchDown, up is SwitchUp.
class GameManager2Switch : public eng::Component {
 public:
  GameManager2* gameManager = nullptr;  // scene
  void Update() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch& t) { FingerEnd(t); }
  std::span<const eng::MessageEntry> Messages() const override;
};

void RegisterOlderPlayground();  // 35

}  // namespace sg
