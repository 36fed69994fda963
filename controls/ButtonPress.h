// The press protocol that every on-screen button follows, whatever shows its look:
// the pressed look on touch-down, the normal look when the finger lifts, and on a lift
// over the button its action: a log line, the steps before the wait, a wait of
// `buttonActionDelay` seconds of game time, the steps after it.
//
// A button class is a PressButton given its ButtonTraits (kind, delay, log line) that
// overrides the steps. Nothing guards against overlapping presses: every release starts
// one more routine, and a routine still waiting when its screen goes never finishes.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"

namespace sg {

class SpriteGlue;

// How the look is shown.
enum class ButtonLook {
  Sprite,        // cell 0 or 1 of the object's SpriteGlue, applied at the next fixed step
  Skin,          // entry 0 or 1 of `skins` on the object's renderer, at once; both required
  OptionalSkin,  // as Skin, but an empty `skins` leaves the look alone
  Plain,         // no look of its own: only the release matters
};

// What a release over the button does.
enum class ButtonAct {
  Routine,    // the ButtonAction routine
  Immediate,  // the steps at once inside the release, no routine, no log line, no wait
  LookOnly,   // nothing beyond the look
};

struct ButtonTraits {
  const char* name;  // the class name, for warnings about the scene content
  ButtonLook look;
  ButtonAct act;
  float delay = 1;            // the constructor's buttonActionDelay
  const char* log = nullptr;  // the routine's debug-log line, if any
  bool fixedDelay = false;    // the routine waits `delay` whatever the scene set
  bool keepsGlue = false;     // a plain button that still takes and updates its SpriteGlue
};

class PressButton : public eng::Component {
 public:
  enum ANIM_STATE : int { OFF = 0, ON = 1 };

  float buttonActionDelay = 1;
  SpriteGlue* sprite = nullptr;  // the object's own glue, taken at scene start
  bool animStateChanged = false;
  ANIM_STATE animState = OFF;
  std::vector<std::shared_ptr<eng::Texture>> skins;  // scene: [0] normal, [1] pressed

  void Start() override;
  void FixedUpdate() override;
  std::span<const eng::MessageEntry> Messages() const override;

  void FingerBegin();
  void FingerCancel();
  void FingerEnd();
  // Requests a look; the next fixed step shows it.
  void ChangeAnimState(int state);
  void UpdateAnimations();
  // A new, not yet started routine; "FingerEnd" starts it.
  eng::Routine ButtonAction();

  const ButtonTraits& traits() const { return traits_; }

 protected:
  explicit PressButton(const ButtonTraits& traits);
  virtual void StepsBeforeWait() {}
  virtual void StepsAfterWait() {}
  void ShowSkin(int index);

 private:
  ButtonTraits traits_;
  bool skinWarned_ = false;
};

}  // namespace sg
