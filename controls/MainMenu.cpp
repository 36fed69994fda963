/*
 * Drives the menu screens with per-frame checks and routines that wait across frames. MainMenu's
 * Update starts a routine when the music is not playing, and that routine restarts it and asks the
 * selector for another picture. A touch on the info panel starts one routine that delays, starts
 * the slide as a second routine and waits on the flag they share before it broadcasts. The
 * backgrounds and the timer text are found by name in Start, and later steps test for null.
 */
#include "controls/MainMenu.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace sg {

// [SECTION] Music and backgrounds

void MainMenuBackgroundSelector::SetRandomBackground() {
  const int n = static_cast<int>(backgrounds.size());
  if (n == 0) {
    if (!warned_) eng::LogWarning("MainMenuBackgroundSelector on " + gameObject().name + " has no backgrounds to show");
    warned_ = true;
    return;
  }
  // One draw among the others: the one shown last is never drawn again, and no draw is
  // repeated (with one background there is no other).
  int r = 0;
  if (n > 1) {
    const bool shown = selected >= 0 && selected < n;
    // The upper bound is exclusive. With 4 backgrounds and number 1 shown last, the draw gives 0,
    // 1 or 2; the step below turns 1 into 2 and 2 into 3, so the outcomes are 0, 2 and 3.
    r = eng::Random::Range(0, shown ? n - 1 : n);
    if (shown && r >= selected) ++r;
  }
  selected = r;
  for (int i = 0; i < n; ++i)
    if (auto* b = backgrounds[static_cast<std::size_t>(i)].get()) b->SetActive(i == selected);
}

void MainMenu::Start() {
  audioSource = gameObject().GetComponent<eng::AudioSource>();
  if (!audioSource) eng::LogWarning("MainMenu on " + gameObject().name + " has no audio source: the menu is silent");
  backgroundSelector = nullptr;
  if (eng::GameObject* o = eng::FindObject("Backgrounds"))
    backgroundSelector = o->GetComponent<MainMenuBackgroundSelector>();
}

void MainMenu::Update() {
  // Without an audio source this stays false, so the backgrounds still change after each hold.
  const bool playing = audioSource && audioSource->isPlaying();
  if (!playing && !insideSetBackground) StartRoutine(SetBackground());
}

eng::Routine MainMenu::SetBackground() {
  if (insideSetBackground) co_return;
  insideSetBackground = true;
  if (audioSource) {
    audioSource->Stop();
    audioSource->Play();  // from the beginning
  }
  if (backgroundSelector) backgroundSelector->SetRandomBackground();
  // The flag stays set through the wait, so music that ends early is not restarted until the hold
  // is over.
  co_await eng::Seconds(kHoldSeconds);
  insideSetBackground = false;
}

// [SECTION] The info panel

std::span<const eng::MessageEntry> InfoController::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&InfoController::FingerBegin>("FingerBegin")};
  return t;
}

void InfoController::Start() {
  myTransform = &transform();
  myTransform->localPosition.x = dormentPosX;
}

void InfoController::FingerBegin(const eng::Touch&) {
  if (!insideMoveMenu) StartRoutine(ButtonAction());
}

eng::Routine InfoController::ButtonAction() {
  if (insideMoveMenu) co_return;
  co_await eng::Seconds(buttonActionDelay);
  StartRoutine(MoveInfoMenu(endPosX));
  // MoveInfoMenu clears the flag once the panel has arrived, so the buttons come on after the
  // slide and not during it.
  co_await eng::Until([this] { return !insideMoveMenu; });
  if (eng::GameObject* buttons = eng::FindObject("Buttons"))
    buttons->BroadcastMessage("Activate", eng::MessageArg::Of(true));
}

eng::Routine InfoController::MoveInfoMenu(float target) {
  _timeStamp = eng::Time::time();
  const eng::Vec3 s = myTransform->localPosition;
  // _timeStamp is read afresh each frame: a second slide started meanwhile moves it on.
  while (eng::Time::time() < _timeStamp + kSlideSeconds) {
    insideMoveMenu = true;
    // Sliding from -50 to 0, a quarter of a second in, t is 0.5 and x is -25.
    const float t = std::clamp((eng::Time::time() - _timeStamp) / kSlideSeconds, 0.0f, 1.0f);
    myTransform->localPosition = {s.x + (target - s.x) * t, s.y, s.z};
    co_await eng::NextFrame{};
  }
  // The last pass of the loop falls short of t = 1, so the panel is put exactly on the target
  // here.
  myTransform->localPosition = {target, s.y, s.z};
  insideMoveMenu = false;
}

void InfoController::ActiveInfoMenu() {
  // Two slides at once would write the same position from different starts, so a call during a
  // slide is dropped.
  if (insideMoveMenu) return;
  myTransform->localPosition.x = dormentPosX;
  StartRoutine(MoveInfoMenu(activePosX));
}

// [SECTION] The countdown

void CountdownTimer::Start() {
  endTime = eng::Time::time() + 6;
  textMesh = nullptr;
  if (eng::GameObject* o = eng::FindObject("Timer")) textMesh = o->GetComponent<eng::TextMesh>();
  if (!textMesh) eng::LogWarning("CountdownTimer on " + gameObject().name + " finds no text mesh on \"Timer\"");
  shown_ = 6;
  if (textMesh) textMesh->text = eng::Str(shown_);
}

void CountdownTimer::Update() {
  const float left = endTime - eng::Time::time();
  // The cast drops the fraction: 5.9 seconds left shows 5, and 0 shows from the last second on.
  const int whole = left < 0 ? 0 : static_cast<int>(left);
  if (whole == shown_ || !textMesh) return;  // a still count builds no text
  shown_ = whole;
  textMesh->text = eng::Str(whole);
}

}  // namespace sg
