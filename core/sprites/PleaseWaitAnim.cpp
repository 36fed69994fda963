/*
 * Turns touch messages on the wait button into a sprite animation and, after a completed press, a
 * change of screen. The finger handlers only record the wanted state; FixedUpdate hands it to the
 * glue found in Start, so a press and release between two fixed steps play just the release.
 */
#include "core/sprites/PleaseWaitAnim.h"

#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"

namespace sg {

void PleaseWaitAnim::Start() { sprite = gameObject().GetComponent<SpriteGlue>(); }

void PleaseWaitAnim::FixedUpdate() {
  if (!animStateChanged) return;
  if (sprite) {
    sprite->StopAnimation();
    // The state doubles as the index into the glue's animations: OFF plays entry 0, ON entry 1.
    sprite->PlayAnimation(animState);
  }
  animStateChanged = false;
}

void PleaseWaitAnim::ChangeAnimState(ANIM_STATE state) {
  animState = state;
  animStateChanged = true;
}

void PleaseWaitAnim::FingerBegin() { ChangeAnimState(ON); }
void PleaseWaitAnim::FingerCancel() { ChangeAnimState(OFF); }
void PleaseWaitAnim::FingerEnd() {
  ChangeAnimState(OFF);
  StartRoutine(ButtonAction());
}

eng::Routine PleaseWaitAnim::ButtonAction() {
  eng::Log("ButtonRecordSounds.ButtonAction");
  co_await eng::Seconds(buttonActionDelay);
  GameManager::LoadRecordSongForSwitchPlay();
}

std::span<const eng::MessageEntry> PleaseWaitAnim::Messages() const {
  static constexpr eng::MessageEntry table[] = {eng::On<&PleaseWaitAnim::FingerBegin>("FingerBegin"),
                                                eng::On<&PleaseWaitAnim::FingerCancel>("FingerCancel"),
                                                eng::On<&PleaseWaitAnim::FingerEnd>("FingerEnd")};
  return table;
}

void PleaseWaitAnimFrame::Start() {
  animName = "PleaseWaitAnimFrame";
  animSheetLowerLeftUV = {0, 0.75f};
  animSheetCellSize = {0.2f, 0.1666016f};
  animSheetColumns = 1;
  animSheetRows = 1;
  animSheetTotalCells = 1;
  animSheetFrameRate = 1;
  // Init reads the fields set above, so it comes last.
  Init();
}

}  // namespace sg
