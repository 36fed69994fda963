/*
 * Connects the settings buttons to the values they change. In Start, the check boxes and the sound
 * toggle read the stored setting and set their look to match; their touch handlers then write the
 * new value and change the look. The release-required and sound bits go through GameManager, while
 * the switch and scan-by-list flags are preference keys whose presence means "on". The step
 * buttons store nothing themselves: Start finds a widget by object name, and StepsAfterWait asks
 * it for one step. Each class that handles its own touches names them in its Messages table.
 */
#include "controls/SettingButtons.h"

#include <string>

#include "core/GameManager.h"
#include "core/settings/SettingWidgets.h"
#include "core/settings/SwitchTests.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"

// Index:
// [SECTION] Check boxes
// [SECTION] Sound toggle
// [SECTION] Step buttons

namespace sg {

using eng::Log;
using eng::Prefs;
using GM = GameManager;

namespace {
// The key's presence is the flag: HasKey decides and DeleteKey switches it off. The stored text
// "True" is only logged here.
constexpr const char* kSwitch = "Switch";
constexpr const char* kNoticeOff = "DontShowAgainSwitch1";

using enum ButtonLook;
using enum ButtonAct;
// The two LookOnly buttons change their setting in their own touch handlers; the four Routine ones
// act in StepsAfterWait.
constexpr ButtonTraits kCheckBox{"ButtonCheckBox", Sprite, LookOnly, 1};
constexpr ButtonTraits kNoSwitch{"ButtonNoSwitch", Sprite, LookOnly, 1};
constexpr ButtonTraits kLonger{"ButtonLonger", Sprite, Routine, 1, "ButtonLonger.ButtonAction"};
constexpr ButtonTraits kShorter{"ButtonShorter", Sprite, Routine, 1, "ButtonShorter.ButtonAction"};
constexpr ButtonTraits kVolumeUp{"ButtonVolumeUp", Sprite, Routine, 1, "ButtonVolumeUp.ButtonAction"};
constexpr ButtonTraits kVolumeDown{"ButtonVolumeDown", Sprite, Routine, 1, "ButtonVolumeDown.ButtonAction"};

// Returns null, with the same warning, whether the object is missing or lacks the component.
// Callers keep that null and skip their step, so a screen without the widget still runs.
template <class T>
T* FindOn(const char* objectName) {
  eng::GameObject* o = eng::FindObject(objectName);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) eng::LogWarning(std::string("No object \"") + objectName + "\" to step on this screen");
  return c;
}

void LogSwitchFromPrefs() { Log("Switch from prefs = " + Prefs::GetString(kSwitch)); }
}  // namespace

// [SECTION] Check boxes

void SkinCheckBox::Start() {
  if (skins.size() < 2)
    eng::LogWarning("The check box on " + gameObject().name + " needs two skins, has " +
                    eng::Str(static_cast<int>(skins.size())));
}

// An index past the end leaves the current picture: with one skin, ShowSkin(1) does nothing. The
// index must not be negative; callers pass 0 or 1.
void SkinCheckBox::ShowSkin(int i) {
  if (i >= static_cast<int>(skins.size())) return;
  PutTexture(*this, skins[static_cast<std::size_t>(i)]);
}

ButtonCheckBox::ButtonCheckBox() : PressButton(kCheckBox) {}

// Look and bit change together, so the call in Start also writes back the bit it has just read.
void ButtonCheckBox::ChangeAnimState(int state) {
  PressButton::ChangeAnimState(state);
  GM::SetReleaseRequired(state == ON);
}

void ButtonCheckBox::Start() {
  PressButton::Start();
  // Must come before the read below, so that with a switch attached the box opens unchecked.
  if (Prefs::HasKey(kSwitch)) GM::SetReleaseRequired(false);
  ChangeAnimState(GM::GetReleaseRequired() ? ON : OFF);
}

std::span<const eng::MessageEntry> ButtonCheckBox::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonCheckBox::FingerBegin>("FingerBegin")};
  // The table is static, so the returned span stays valid after the call.
  return t;
}

// The mere presence of the "don't show" key suppresses the notice, whatever its value.
void ButtonReleaseRequired::ShowNotice() {
  if (!Prefs::HasKey(kNoticeOff) && hasSwitch && popUp) popUp->SetActive(true);
}

void ButtonReleaseRequired::Start() {
  SkinCheckBox::Start();
  // Read once per Start; ShowNotice uses this copy on later touches.
  if (Prefs::HasKey(kSwitch)) hasSwitch = true;
  releaseRequired = GM::GetReleaseRequired();
  if (!releaseRequired) {
    ShowSkin(0);
    return;
  }
  ShowSkin(1);
  // The notice also appears when the screen opens with the bit already set, not just after a
  // touch.
  ShowNotice();
}

void ButtonReleaseRequired::FingerBegin(const eng::Touch&) {
  // Read afresh at each touch, so the flip starts from the current bit even if something else
  // changed it since Start.
  releaseRequired = GM::GetReleaseRequired();
  if (releaseRequired) {
    GM::SetReleaseRequired(false);
    ShowSkin(0);
  } else {
    GM::SetReleaseRequired(true);
    ShowSkin(1);
    ShowNotice();
  }
}

std::span<const eng::MessageEntry> ButtonReleaseRequired::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonReleaseRequired::FingerBegin>("FingerBegin")};
  return t;
}

void ButtonReleaseRequiredMP::Start() {
  SkinCheckBox::Start();
  releaseRequired = GM::GetReleaseRequired();
  ShowSkin(releaseRequired ? 1 : 0);
}

void ButtonReleaseRequiredMP::FingerBegin(const eng::Touch&) {
  releaseRequired = GM::GetReleaseRequired();
  GM::SetReleaseRequired(!releaseRequired);
  // releaseRequired still holds the value before the flip, hence the reversed skins: it was true,
  // the bit is now false, skin 0 shows.
  ShowSkin(releaseRequired ? 0 : 1);
}

std::span<const eng::MessageEntry> ButtonReleaseRequiredMP::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonReleaseRequiredMP::FingerBegin>("FingerBegin")};
  return t;
}

void ButtonSwitchAttached::Start() {
  SkinCheckBox::Start();
  if (Prefs::HasKey(kSwitch)) {
    // Start only shows the test button; without the flag the button stays as the scene set it.
    if (testSwitchButton) testSwitchButton->SetActive(true);
    ShowSkin(1);
  } else {
    ShowSkin(0);
  }
}

void ButtonSwitchAttached::FingerEnd(const eng::Touch&) {
  if (Prefs::HasKey(kSwitch)) {
    Prefs::DeleteKey(kSwitch);
    ShowSkin(0);
    if (testSwitchButton) testSwitchButton->SetActive(false);
  } else {
    Prefs::SetString(kSwitch, "True");
    ShowSkin(1);
    if (testSwitchButton) testSwitchButton->SetActive(true);
  }
  LogSwitchFromPrefs();
}

std::span<const eng::MessageEntry> ButtonSwitchAttached::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonSwitchAttached::FingerEnd>("FingerEnd")};
  return t;
}

ButtonNoSwitch::ButtonNoSwitch() : PressButton(kNoSwitch) {}

// The look is the inverse of noSwitch: ON means the key exists and a switch is attached.
void ButtonNoSwitch::Start() {
  PressButton::Start();
  noSwitch = !Prefs::HasKey(kSwitch);
  if (!noSwitch && testSwitchButton) testSwitchButton->SetActive(true);
  Log("Switch from Start = " + Prefs::GetString(kSwitch));
  ChangeAnimState(noSwitch ? OFF : ON);
}

// Leaves the look alone, since FingerBegin has already flipped it. The direction comes from the
// key, not from the look.
void ButtonNoSwitch::FingerEnd(const eng::Touch&) {
  if (Prefs::HasKey(kSwitch)) {
    Prefs::DeleteKey(kSwitch);
    if (testSwitchButton) testSwitchButton->SetActive(false);
  } else {
    Prefs::SetString(kSwitch, "True");
    if (testSwitchButton) testSwitchButton->SetActive(true);
  }
  LogSwitchFromPrefs();
}

std::span<const eng::MessageEntry> ButtonNoSwitch::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonNoSwitch::FingerBegin>("FingerBegin"),
                                            eng::On<&ButtonNoSwitch::FingerEnd>("FingerEnd")};
  return t;
}

void ButtonScanByListMode::Start() {
  SkinCheckBox::Start();
  isChecked = Prefs::HasKey("ScanByListMode");
  ShowSkin(isChecked ? 1 : 0);
}

// Works from isChecked, loaded in Start, rather than reading the key again. The pop-up opens only
// on switching on, never when the screen opens with the mode already set.
void ButtonScanByListMode::FingerBegin(const eng::Touch&) {
  if (!isChecked) {
    Prefs::SetString("ScanByListMode", "True");
    ShowSkin(1);
    isChecked = true;
    if (scanByListPopUp) scanByListPopUp->OpenPopUp();
  } else {
    Prefs::DeleteKey("ScanByListMode");
    ShowSkin(0);
    isChecked = false;
  }
}

std::span<const eng::MessageEntry> ButtonScanByListMode::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonScanByListMode::FingerBegin>("FingerBegin")};
  return t;
}

// [SECTION] Sound toggle

void ButtonSound::ShowIcon(bool shown) {
  if (!noSoundIcon) return;
  if (shown) noSoundIcon->ShowSprite();
  else noSoundIcon->HideSprite();
}

// The icon has to be found before ShowIcon can have an effect; the first child with the name wins.
// Without one, the toggle still works but has no sound-off look.
void ButtonSound::Start() {
  std::vector<SpriteGlue*> glues;
  gameObject().GetComponentsInChildren(glues);
  noSoundIcon = nullptr;
  for (SpriteGlue* g : glues)
    if (g->gameObject().name == "NoSoundIcon") {
      noSoundIcon = g;
      break;
    }
  if (!noSoundIcon)
    eng::LogWarning("ButtonSound on " + gameObject().name + " has no \"NoSoundIcon\": no sound-off look");
  const bool off = GM::GetGameState(GM::SOUND_OFF);
  state = ON;
  ShowIcon(false);
  if (off) {
    ShowIcon(true);
    state = OFF;
  }
}

void ButtonSound::FingerBegin(const eng::Touch&) {
  // The gate is tested only at touch-down; a routine already waiting still flips the sound if
  // _activate is cleared meanwhile.
  if (_activate) StartRoutine(ButtonAction());
}

eng::Routine ButtonSound::ButtonAction() {
  co_await eng::Seconds(buttonActionDelay);
  // ON gives 1 - 1 = 0, so false and sound off; OFF gives 1 - 0 = 1, so true. Because state is
  // read after the wait, two touches within one delay flip twice and end where they began.
  ToggleSound(1 - state > 0);  // read after the wait
}

// Sets the stored bit and the actual muting together; both take the inverse of `on`, as they
// record "off".
void ButtonSound::ToggleSound(bool on) {
  state = OFF;
  ShowIcon(true);
  if (on) {
    ShowIcon(false);
    state = ON;
  }
  GM::SetGameState(GM::SOUND_OFF, !on);
  GM::SetSoundOff(!on);
}

std::span<const eng::MessageEntry> ButtonSound::Messages() const {
  static constexpr eng::MessageEntry t[] = {
      eng::On<&ButtonSound::FingerBegin>("FingerBegin"), eng::On<&ButtonSound::FingerEnd>("FingerEnd"),
      eng::On<&ButtonSound::FingerCancel>("FingerCancel"), eng::On<&ButtonSound::Activate>("Activate")};
  return t;
}

// [SECTION] Step buttons

ButtonLonger::ButtonLonger() : PressButton(kLonger) {}
void ButtonLonger::Start() {
  PressButton::Start();
  script = FindOn<LengthReinforcementControls>("LengthReinforcementControls");
}
// Runs after the press wait; a null script makes the press change nothing.
void ButtonLonger::StepsAfterWait() {
  if (script) script->IncreaseLengthReinforcement();
}

ButtonShorter::ButtonShorter() : PressButton(kShorter) {}
void ButtonShorter::Start() {
  PressButton::Start();
  script = FindOn<LengthReinforcementControls>("LengthReinforcementControls");
}
void ButtonShorter::StepsAfterWait() {
  if (script) script->DecreaseLengthReinforcement();
}

ButtonVolumeUp::ButtonVolumeUp() : PressButton(kVolumeUp) {}
void ButtonVolumeUp::Start() {
  PressButton::Start();
  // "Volume" is both the object's name and the component's type; both must match.
  volumeScript = FindOn<Volume>("Volume");
}
void ButtonVolumeUp::StepsAfterWait() {
  if (volumeScript) volumeScript->IncreaseVolume();
}

ButtonVolumeDown::ButtonVolumeDown() : PressButton(kVolumeDown) {}
void ButtonVolumeDown::Start() {
  PressButton::Start();
  volumeScript = FindOn<Volume>("Volume");
}
void ButtonVolumeDown::StepsAfterWait() {
  if (volumeScript) volumeScript->DecreaseVolume();
}

}  // namespace sg
