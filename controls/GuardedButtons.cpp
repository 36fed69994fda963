/*
 * Lets a release start play only if a playlist total is stored, and otherwise raises a warning
 * panel. While one kind of warning shows, its objects sit on the layer that ray casts ignore, and
 * their former layers wait in a list shared by the guard buttons and CloseWarning. Closing the
 * panel looks each object up there and puts its layer back. The clear buttons are separate: they
 * pass an editor number to the playlist store before their wait.
 */
#include "controls/GuardedButtons.h"

#include <algorithm>
#include <vector>

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

namespace {

constexpr ButtonTraits kLetsDoItSwitch{"ButtonLetsDoItSwitch", ButtonLook::Sprite, ButtonAct::Routine, 1};
constexpr ButtonTraits kSwitchUserChooseSong{"ButtonSwitchUserChooseSong", ButtonLook::Sprite, ButtonAct::Routine, 1,
                                             "ButtonSwitchUserChooseSong.ButtonAction"};
constexpr ButtonTraits kClearPlaylist{"ButtonClearPlaylist", ButtonLook::Sprite, ButtonAct::Routine, 0.5f};
constexpr ButtonTraits kClearPlaylistPreset{"ButtonClearPlaylistPreset", ButtonLook::Sprite, ButtonAct::Routine, 0.5f};
constexpr ButtonTraits kClearPlaylistPresetSimple{"ButtonClearPlaylistPresetSimple", ButtonLook::Skin,
                                                  ButtonAct::Routine, 0.5f};

// The layers objects had before a warning made them untouchable, so that closing it
// gives each its own layer back (a button sheet's layer, say), not the default one.
struct HiddenObject {
  eng::Ref<eng::GameObject> object;
  int layer;
};
std::vector<HiddenObject>& Hidden() {
  // One list for the whole run, because the button that hides an object and the panel that gives
  // it back are different components. It outlives scenes, so its entries may refer to objects that
  // are gone.
  static std::vector<HiddenObject> hidden;
  return hidden;
}

void HideFromTouches(eng::GameObject* o) {
  if (!o) return;
  auto& hidden = Hidden();
  // Entries whose object is gone are dropped first, so the list does not grow from scene to scene.
  std::erase_if(hidden, [](const HiddenObject& h) { return !h.object; });
  bool known = std::any_of(hidden.begin(), hidden.end(), [&](const HiddenObject& h) { return h.object.get() == o; });
  if (!known) hidden.push_back({o, o->layer});  // a second warning keeps the first layer
  o->layer = eng::Layers::IgnoreRaycast;
}

void GiveTouchesBack(eng::GameObject* o) {
  if (!o) return;
  auto& hidden = Hidden();
  auto it = std::find_if(hidden.begin(), hidden.end(), [&](const HiddenObject& h) { return h.object.get() == o; });
  if (it == hidden.end()) return;  // never hidden: it keeps the layer it has
  // An object hidden from layer 8 returns to 8, even after two warnings. Erasing the entry lets
  // the next warning record whatever layer the object has by then.
  o->layer = it->layer;
  hidden.erase(it);
}

}  // namespace

// [SECTION] Guarded start buttons

std::span<const eng::MessageEntry> GuardedStartButton::Messages() const {
  using B = GuardedStartButton;
  // "FingerEnd" is bound to the guarded handler, so a release does not reach
  // PressButton::FingerEnd, which would start the routine without looking at the playlist.
  static constexpr eng::MessageEntry t[] = {eng::On<&B::FingerBegin>("FingerBegin"),
                                            eng::On<&B::FingerCancel>("FingerCancel"),
                                            eng::On<&B::GuardedFingerEnd>("FingerEnd")};
  return t;
}

void GuardedStartButton::GuardedFingerEnd(const eng::Touch&) {
  FingerCancel();  // the normal look
  // Read afresh at each release, so a playlist filled or cleared since the scene started counts. A
  // missing key gives 0 and leads to the warning.
  playlistTotal = eng::Prefs::HasKey("PlaylistTotal") ? eng::Prefs::GetInt("PlaylistTotal") : 0;
  if (playlistTotal != 0) {
    StartRoutine(ButtonAction());
    return;
  }
  showWarning = true;
  ShowWarning();
}

void GuardedStartButton::ShowWarning() {
  if (eng::GameObject* w = playlistWarning.get()) w->SetActive(true);
}

// Only forgets the entries; objects still hidden are not given their layers back.
void GuardedStartButton::ResetStatics() { Hidden().clear(); }

ButtonLetsDoItSwitch::ButtonLetsDoItSwitch() : GuardedStartButton(kLetsDoItSwitch) {}

void ButtonLetsDoItSwitch::Start() {
  PressButton::Start();
  gameManager = GameManager::Find();
}

void ButtonLetsDoItSwitch::ShowWarning() {
  for (const auto& o : stuffToHide) HideFromTouches(o.get());
  GuardedStartButton::ShowWarning();
}

void ButtonLetsDoItSwitch::StepsAfterWait() { GameManager::LoadPlayground(); }

ButtonSwitchUserChooseSong::ButtonSwitchUserChooseSong() : GuardedStartButton(kSwitchUserChooseSong) {}

void ButtonSwitchUserChooseSong::StepsAfterWait() { GameManager::LoadSwitchUserChoosesSongs(); }

std::span<const eng::MessageEntry> CloseWarning::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&CloseWarning::FingerEnd>("FingerEnd")};
  return t;
}

// The cast drops the fraction: the default 0.1 waits 0 seconds, and 2.7 would wait 2.
void CloseWarning::FingerEnd(const eng::Touch&) { StartRoutine(ButtonAction(static_cast<int>(buttonActionDelay))); }

eng::Routine CloseWarning::ButtonAction(int wholeSeconds) {
  co_await eng::Seconds(static_cast<float>(wholeSeconds));
  // Touches are given back before the panel is switched off, since this routine belongs to the
  // panel's own object.
  for (const auto& o : stuffToHide) GiveTouchesBack(o.get());
  gameObject().SetActive(false);
}

// [SECTION] Clear buttons

ButtonClearPlaylist::ButtonClearPlaylist() : PressButton(kClearPlaylist) {}
void ButtonClearPlaylist::StepsBeforeWait() { GameManager::DeletePlaylistArray(1); }

ButtonClearPlaylistPreset::ButtonClearPlaylistPreset() : PressButton(kClearPlaylistPreset) {}
void ButtonClearPlaylistPreset::StepsBeforeWait() { GameManager::DeletePlaylistArray(0); }

ButtonClearPlaylistPresetSimple::ButtonClearPlaylistPresetSimple() : PressButton(kClearPlaylistPresetSimple) {}
// Read at the press, so the scene's value decides; 0 and 1 match the fixed numbers the two buttons
// above pass.
void ButtonClearPlaylistPresetSimple::StepsBeforeWait() { GameManager::DeletePlaylistArray(whichState); }

}  // namespace sg
