/*
 * Turns touches on up and down buttons into stepped numbers and writes them to the preference
 * store. A button hands its touch to its counter; the base class counts the fingers, runs the
 * repeat and decides when to store, while the derived class supplies the step and the write. A
 * held value therefore reaches the store only at the last lift or when the component is destroyed.
 * The switch interval takes a shorter path: each touch steps, shows and stores it in one call,
 * with no routine.
 */
#include "core/settings/HoldCounters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/TimingSettings.h"
#include "core/input/FingerMessages.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"

// Index:
// [SECTION] The repeating counters
// [SECTION] The switch interval

namespace sg {

using eng::Prefs;
using eng::Str;

namespace {
constexpr const char* kScanSpeedKey = "ScanByListScanSpeed";
constexpr const char* kIgnoreKey = "IgnoreSwitchTime";
constexpr const char* kIntervalKey = "SwitchIntervalTime";

void ShowText(eng::TextMesh* t, const std::string& text) {
  if (t) t->text = text;
}

// The old look stays when the list is too short, the entry is empty or the object has no
// MeshRenderer. Only the upper end of i is checked, so callers must not pass a negative index.
void PutSkin(eng::Component& c, const std::vector<std::shared_ptr<eng::Texture>>& skins, int i) {
  if (i >= static_cast<int>(skins.size()) || !skins[static_cast<std::size_t>(i)]) return;
  if (auto* look = c.gameObject().GetComponent<eng::MeshRenderer>())
    look->material.mainTexture = skins[static_cast<std::size_t>(i)];
}
}  // namespace

// [SECTION] The repeating counters

void HoldCounter::ButtonDown(const std::string& upOrDown) {
  ++fingers_;
  up_ = upOrDown == "Up";
  stopTimer = false;
  // Every touch steps once at once, so a quick tap is never lost; the repeat follows
  // the latest touch's direction.
  Step(up_);
  unstored_ = true;
  // A second finger finds the repeat already running: it adds its own first step and sets the
  // direction, but starts no second routine that would double the pace.
  if (!repeating_) StartRoutine(UpDownAction(upOrDown));
}

void HoldCounter::ButtonUp() {
  // A lift without a counted touch is ignored, so the count cannot fall below zero and the next
  // touch still starts from one.
  if (fingers_ == 0) return;
  if (--fingers_ > 0) return;
  stopTimer = true;
  StopAllRoutines();
  // The stopped routine ends at its wait and does not reach its own reset, so the flag is cleared
  // here; left set, it would keep the next touch from starting a repeat.
  repeating_ = false;
  Store();
}

eng::Routine HoldCounter::UpDownAction(std::string) {
  repeating_ = true;
  for (;;) {
    // The wait comes before the step because ButtonDown has already taken the first one: a hold of
    // 0.5 s steps at 0, 0.2 and 0.4 s.
    co_await eng::Seconds(kRepeatSeconds);
    if (stopTimer) break;
    Step(up_);
  }
  repeating_ = false;
}

void HoldCounter::Store() {
  // Only a touch sets the flag, so the call from OnDestroy after a normal lift writes nothing a
  // second time.
  if (!unstored_) return;
  unstored_ = false;
  UpdateRepromptTimer(newIgnoreTime);
}

// A screen left while a finger still holds a button keeps what the finger reached.
void HoldCounter::OnDestroy() { Store(); }

void ReinforcementTimeCounter::Start() {
  ignoreTime = ReadTimingSetting(GameManager::reinforcementTimeKey, 10);
  newIgnoreTime = static_cast<int>(ignoreTime);
  Show();
}

void ReinforcementTimeCounter::Show() { ShowText(timerText, Str(ignoreTime)); }

void ReinforcementTimeCounter::Step(bool up) {
  if (up) {
    ignoreTime += 1;
  } else {
    ignoreTime -= 1;
    // Anything under one second becomes 0: 1.5 steps down to 0.5 and is shown as 0. There is no
    // upper limit.
    if (ignoreTime < 1) ignoreTime = 0;
  }
  Show();
  newIgnoreTime = static_cast<int>(ignoreTime);  // whole seconds, toward zero
}

void ReinforcementTimeCounter::UpdateRepromptTimer(int value) {
  GameManager::SetReinforcementTime(static_cast<float>(value));
}

void ScanSpeedCoumter::Start() {
  if (!Prefs::HasKey(kScanSpeedKey)) Prefs::SetInt(kScanSpeedKey, 3);
  ignoreTime = Prefs::GetInt(kScanSpeedKey, 3);
  newIgnoreTime = ignoreTime;
  ShowText(timerText, Str(ignoreTime));
}

void ScanSpeedCoumter::Step(bool up) {
  ignoreTime = up ? std::min(ignoreTime + 1, kSlowest) : std::max(ignoreTime - 1, kFastest);
  ShowText(timerText, Str(ignoreTime));
  newIgnoreTime = ignoreTime;
}

void ScanSpeedCoumter::UpdateRepromptTimer(int value) { Prefs::SetInt(kScanSpeedKey, value); }

void UpDownCounter::Start() {
  ignoreTime = Prefs::GetInt(kIgnoreKey, 0);
  newIgnoreTime = ignoreTime;
  ShowText(timerText, Str(ignoreTime));
}

void UpDownCounter::Step(bool up) {
  ignoreTime = up ? ignoreTime + 1 : std::max(ignoreTime - 1, 0);
  ShowText(timerText, Str(ignoreTime));
  newIgnoreTime = ignoreTime;
}

void UpDownCounter::UpdateRepromptTimer(int value) { Prefs::SetInt(kIgnoreKey, value); }

void HoldCounterButton::ShowSkin(int i) { PutSkin(*this, skins, i); }

void HoldCounterButton::FingerBegin(const eng::Touch&) {
  ShowSkin(1);
  if (HoldCounter* c = counter()) c->ButtonDown(upOrDown);
}

void HoldCounterButton::FingerEnd(const eng::Touch&) {
  ShowSkin(0);
  if (HoldCounter* c = counter()) c->ButtonUp();
}

std::span<const eng::MessageEntry> HoldCounterButton::Messages() const { return FingerMessages<HoldCounterButton>(); }

// [SECTION] The switch interval

void UpDownCounterFloat::Start() {
  // With nothing stored, what the release switch waits then, so the screen and the
  // switch agree; nothing is written until the teacher changes it.
  newSwitchIntervalTime = ReadTimingSetting(kIntervalKey, kUnsetInterval);
  switchIntervalTime = 2 * newSwitchIntervalTime;
  Show();
}

void UpDownCounterFloat::Show() {
  char text[32];
  // One decimal hides the small float error that repeated steps of 0.1 build up.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(switchIntervalTime));
  ShowText(timerText, text);
}

void UpDownCounterFloat::UpDownAction(const std::string& upOrDown) {
  if (upOrDown == "Up") switchIntervalTime = std::min(switchIntervalTime + 0.1f, kLongest);
  else switchIntervalTime = std::max(switchIntervalTime - 0.1f, kShortest);
  Show();
  // The store holds half of what is shown: a touch on "Up" at 3.0 shows 3.1 and stores 1.55.
  newSwitchIntervalTime = switchIntervalTime * 0.5f;
  UpdateRepromptTimer(newSwitchIntervalTime);
}

void UpDownCounterFloat::UpdateRepromptTimer(float value) {
  Prefs::SetFloat(kIntervalKey, value);
  eng::Log("SwitchIntervalTime = " + Str(value));
}

void UpDownCounterButtonFloat::FingerBegin(const eng::Touch&) {
  PutSkin(*this, skins, 1);
  if (upDownCounterFloat) upDownCounterFloat->UpDownAction(upOrDown);
}

void UpDownCounterButtonFloat::FingerEnd(const eng::Touch&) { PutSkin(*this, skins, 0); }

std::span<const eng::MessageEntry> UpDownCounterButtonFloat::Messages() const {
  return FingerMessages<UpDownCounterButtonFloat>();
}

}  // namespace sg
