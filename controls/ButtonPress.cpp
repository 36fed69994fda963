/*
 * Turns the three touch messages into a look and an action, both chosen by the traits given at
 * construction. Handlers only request a sprite look, which the next FixedUpdate applies, while a
 * skin look changes the renderer's texture at once. A release restores the normal look, then
 * starts the ButtonAction coroutine, runs the first steps directly or does nothing more. Start
 * must come before the first fixed step, because it fetches the glue that plays the cells.
 */
#include "controls/ButtonPress.h"

#include <string>

#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"

namespace sg {

// The delay is taken from the parameter, because traits_ is declared later and is not initialised
// yet at that point.
PressButton::PressButton(const ButtonTraits& traits) : buttonActionDelay(traits.delay), traits_(traits) {}

std::span<const eng::MessageEntry> PressButton::Messages() const {
  // Static, because the returned span only points at the table, which must outlive the call.
  static constexpr eng::MessageEntry table[] = {eng::On<&PressButton::FingerBegin>("FingerBegin"),
                                                eng::On<&PressButton::FingerCancel>("FingerCancel"),
                                                eng::On<&PressButton::FingerEnd>("FingerEnd")};
  return table;
}

void PressButton::Start() {
  if (traits_.look == ButtonLook::Sprite || traits_.keepsGlue) {
    sprite = gameObject().GetComponent<SpriteGlue>();
    if (!sprite && traits_.look == ButtonLook::Sprite)
      eng::LogWarning(std::string(traits_.name) + " on " + gameObject().name + " has no SpriteGlue: it shows no look");
  }
  if (traits_.look == ButtonLook::Skin && skins.size() < 2)
    eng::LogWarning(std::string(traits_.name) + " on " + gameObject().name + " needs two skins, has " +
                    eng::Str(static_cast<int>(skins.size())));
}

void PressButton::FixedUpdate() {
  if (traits_.look == ButtonLook::Sprite || traits_.keepsGlue) UpdateAnimations();
}

void PressButton::ChangeAnimState(int state) {
  animState = static_cast<ANIM_STATE>(state);
  animStateChanged = true;
}

void PressButton::UpdateAnimations() {
  if (!animStateChanged) return;
  // Without a glue the request is still cleared below, so it is dropped. Of two requests between
  // fixed steps only the last shows: ON then OFF plays cell 0.
  if (sprite) {
    sprite->StopAnimation();
    sprite->PlayAnimation(animState);
  }
  animStateChanged = false;
}

void PressButton::ShowSkin(int index) {
  if (traits_.look == ButtonLook::OptionalSkin && skins.empty()) return;
  // With a single skin, index 1 stops here (1 >= 1) and the texture stays, while index 0 still
  // passes.
  if (index >= static_cast<int>(skins.size()) || !skins[static_cast<std::size_t>(index)]) return;  // warned at start
  auto* look = gameObject().GetComponent<eng::MeshRenderer>();
  if (!look) {
    if (!skinWarned_)
      eng::LogWarning(std::string(traits_.name) + " on " + gameObject().name + " has no renderer for its skins");
    skinWarned_ = true;
    return;
  }
  look->material.mainTexture = skins[static_cast<std::size_t>(index)];
}

void PressButton::FingerBegin() {
  switch (traits_.look) {
    case ButtonLook::Sprite: ChangeAnimState(ON); break;
    case ButtonLook::Skin:
    case ButtonLook::OptionalSkin: ShowSkin(1); break;
    case ButtonLook::Plain: break;
  }
}

void PressButton::FingerCancel() {
  switch (traits_.look) {
    case ButtonLook::Sprite: ChangeAnimState(OFF); break;
    case ButtonLook::Skin:
    case ButtonLook::OptionalSkin: ShowSkin(0); break;
    case ButtonLook::Plain: break;
  }
}

void PressButton::FingerEnd() {
  FingerCancel();  // the release restores the normal look either way
  switch (traits_.act) {
    case ButtonAct::Routine: StartRoutine(ButtonAction()); break;
    // StepsAfterWait is not run on this path; only the routine reaches it.
    case ButtonAct::Immediate: StepsBeforeWait(); break;
    case ButtonAct::LookOnly: break;
  }
}

eng::Routine PressButton::ButtonAction() {
  if (traits_.log) eng::Log(traits_.log);
  StepsBeforeWait();
  // Read now: a delay changed while this routine waits counts from the next press on.
  const float wait = traits_.fixedDelay ? traits_.delay : buttonActionDelay;
  co_await eng::Seconds(wait);
  StepsAfterWait();
}

}  // namespace sg
