/*
 * Feeds the switch key and touches into the game manager, with one component for each kind of
 * switch, and chooses which switch object a screen shows. The key is polled in Update, while
 * touches arrive as messages through the Messages tables, and both usually meet in one shared
 * click or press method. Settings pass between screens as Prefs keys: some Start methods write the
 * play mode, and SwitchControl reads it to activate one of its buttons. Several keys count by
 * their presence alone.
 */
#include "core/input/SwitchInputs.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/TimingSettings.h"
#include "core/input/FingerMessages.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] Timed switch
// [SECTION] Momentary switch
// [SECTION] Release switch
// [SECTION] Scan switch
// [SECTION] Press control
// [SECTION] Pressed look
// [SECTION] Scene-start components

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {

// "Switch" set: a switch is attached and the key is the only input.
bool TakeSwitch(eng::BoxCollider* touchArea) {
  // Only the key's presence counts, not its value. Callers without a touch area pass null and
  // still learn whether a switch is attached.
  if (!Prefs::HasKey("Switch")) return false;
  if (touchArea) touchArea->SetEnabled(false);
  return true;
}

void ClickOn(eng::AudioSource* src, const std::shared_ptr<eng::AudioClip>& click) {
  if (src && click) src->PlayOneShot(click);
}
}  // namespace

// [SECTION] Timed switch

void ButtonSwitchTimed::Start() {
  gm_ = GameManager::Find();
  if (TakeSwitch(myBoxCol)) {
    useSwitch = true;
    Log("useSwitch = " + Str(true));
  }
  if (Prefs::HasKey("SwitchIntervalTime")) {
    switchIntervalTimeTemp = ReadTimingSetting("SwitchIntervalTime", 0);
    // Kept in hundredths of a second, rounded to a whole number: a setting of 1.5 gives 150.
    switchIntervalTime = std::nearbyint(switchIntervalTimeTemp * 100.0f);
    Log("switchIntervalTime = " + Str(switchIntervalTime));
  } else {
    Log("switchIntervalTime = default = " + Str(0));
  }
  Log("isFirstTouch = " + Str(isFirstTouch));
}

void ButtonSwitchTimed::Click() {
  // Whatever the source was still playing is cut off, so the click is heard alone.
  if (myAudioSource) myAudioSource->Stop();
  Log("Play theClick");
  ClickOn(myAudioSource, theClick);
}

void ButtonSwitchTimed::Update() {
  // The flag is shared with FingerBegin: whichever of key and finger comes first takes the press,
  // and the other is ignored while the flag is down.
  if (eng::Input::GetKeyDown(kSwitchKey) && isFirstTouch) {
    isFirstTouch = false;
    Log("FingerBeginSwitch");
    Click();
    if (gm_) gm_->UpdateTimedSwitchPlay();
  }
}

void ButtonSwitchTimed::FingerBegin(const eng::Touch&) {
  if (!isFirstTouch) return;
  isFirstTouch = false;
  Log("FingerBegin");
  Click();
  if (gm_) gm_->UpdateTimedSwitchPlay();
}

std::span<const eng::MessageEntry> ButtonSwitchTimed::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonSwitchTimed::FingerBegin>("FingerBegin")};
  return t;
}

// [SECTION] Momentary switch

void ButtonSwitchMomentary::Start() {
  gm_ = GameManager::Find();
  // Update goes no further without this key, and DetectTricycleMode starts the mode on a screen
  // that finds it. Neither looks at the value.
  Prefs::SetString("TricycleMode", "True");
  if (TakeSwitch(myBoxCol)) {
    useSwitch = true;
    Log("useSwitch = " + Str(true));
  }
}

void ButtonSwitchMomentary::Click() {
  // Allows one click per frame, even if key and finger arrive together: in frame 7 the first call
  // stores 8 and the second returns. The added one keeps frame 0 apart from a field that holds 0.
  if (clickFrame_ == eng::Time::frameCount() + 1) return;
  clickFrame_ = eng::Time::frameCount() + 1;
  ClickOn(gameObject().GetComponent<eng::AudioSource>(), theClick);
}

void ButtonSwitchMomentary::Update() {
  // GetKey is true for as long as the key is held, so this body runs every such frame. The click
  // is skipped once the manager reports tricycle mode, but TricycleMode() is still called each
  // time.
  if (!useSwitch || !eng::Input::GetKey(kSwitchKey) || !gm_) return;
  Log("FingerBeginSwitch");
  if (gm_->inMomentarySwitchPlayStartMode) {
    Log("YES inMomentarySwitchPlayStartMode");
    return;
  }
  Log("NOT inMomentarySwitchPlayStartMode");
  if (!Prefs::HasKey("TricycleMode")) {
    Log("NO KEY  TricycleMode");
    return;
  }
  Log("HAS KEY  TricycleMode");
  if (gm_->inTricycleMode) {
    Log("NOT playing click");
  } else {
    Log("playing click");
    Click();
  }
  gm_->TricycleMode();
}

void ButtonSwitchMomentary::FingerBegin(const eng::Touch&) {
  Log("FingerBegin ");
  Log("playing click");
  Click();
  if (gm_) gm_->TouchMode();
}

void ButtonSwitchMomentary::FingerEnd(const eng::Touch&) {
  Log("FingerEnd");
  if (gm_) gm_->TouchModeEnd();
}

void ButtonSwitchMomentary::FingerCancel(const eng::Touch&) {
  // A finger that slid off the switch has let go too: the music must not run on.
  Log("FingerCancel");
  if (gm_) gm_->TouchModeEnd();
}

std::span<const eng::MessageEntry> ButtonSwitchMomentary::Messages() const {
  return FingerMessages<ButtonSwitchMomentary>();
}

// [SECTION] Release switch

void ButtonSwitchReleaseTimed::Start() {
  gm_ = GameManager::Find();
  if (Prefs::HasKey("SwitchIntervalTime")) {
    // A damaged value falls back to the same 1.5 seconds as an absent key.
    switchIntervalTime = ReadTimingSetting("SwitchIntervalTime", 1.5f);
    Log("switchIntervalTime = " + Str(switchIntervalTime));
  } else {
    switchIntervalTime = 1.5f;
  }
  if (TakeSwitch(myBoxCol)) useSwitch = true;
}

void ButtonSwitchReleaseTimed::Click() {
  if (myAudioSource) myAudioSource->Stop();
  Log("Play theClick");
  ClickOn(myAudioSource, theClick);
}

// Delays the watch for the key's release. With the default of 1.5 the wait is 3 seconds, and a key
// let go during it is noticed only afterwards, when Update starts counting.
eng::Routine ButtonSwitchReleaseTimed::WaitBeforePolling() {
  Log("Waiting for " + Str(2 * switchIntervalTime));
  co_await eng::RealSeconds(2 * switchIntervalTime);
  Log("ReleaseRequiredTimedMode RAN");
  startTimer2 = true;
  myTimer2 = 0;
}

void ButtonSwitchReleaseTimed::Update() {
  // Lowering the flag keeps a held key from starting a second wait; it goes up again once the
  // release has been reported.
  if (eng::Input::GetKey(kSwitchKey) && isFirstTimeSwitch) {
    Log("FIRST from space. isFirstTimeSwitch = " + Str(isFirstTimeSwitch));
    isFirstTimeSwitch = false;
    StartRoutine(WaitBeforePolling());
  }
  if (!startTimer2) return;
  // Counts frames, not seconds, and starts over whenever the key is seen down. With a
  // pollingTiming of 10, ten frames pass with the key up and the eleventh reports the release, so
  // a brief flicker of the contact does not count as letting go.
  myTimer2 += 1;
  if (myTimer2 <= pollingTiming) {
    if (eng::Input::GetKey(kSwitchKey)) {
      Log("Space during myTimer2");
      myTimer2 = 0;
    }
  } else {
    myTimer2 = 0;
    startTimer2 = false;
    Log("Space UP myTimer2");
    Click();
    if (gm_) gm_->SwitchUp();
    isFirstTimeSwitch = true;
  }
}

void ButtonSwitchReleaseTimed::FingerEnd(const eng::Touch&) {
  if (!isFirstTimeSwitch) {
    // The key went down with this touch (a learner and a helper together): one press,
    // reported now, so the key's own release report is dropped.
    StopAllRoutines();
    startTimer2 = false;
    myTimer2 = 0;
    isFirstTimeSwitch = true;
  }
  // Only the touch that finds the flag up makes a click; later lifts still report SwitchUp.
  if (isFirstTouch) {
    isFirstTimeSwitch = true;
    isFirstTouch = false;
    Click();
  }
  if (gm_) gm_->SwitchUp();
}

// Ends the mode as if a finger had lifted. The empty touch will do because FingerEnd does not read
// its argument, and a key wait still running is cancelled there.
void ButtonSwitchReleaseTimed::ReleaseRequiredTimedModeEnd() {
  Log("ReleaseRequiredTimedModeEnd RAN");
  myTimer2 = 0;
  FingerEnd({});
}

std::span<const eng::MessageEntry> ButtonSwitchReleaseTimed::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&ButtonSwitchReleaseTimed::FingerEnd>("FingerEnd")};
  return t;
}

// [SECTION] Scan switch

void ButtonSwitchScanByListReleaseRequired::Start() {
  gm_ = GameManager::Find();
  currentPlaylistSong = GameManager::currentPlaylistSong;
  Log("CurrentPlayingSong From Start " + Str(currentPlaylistSong));
}

void ButtonSwitchScanByListReleaseRequired::Click() {
  ClickOn(gameObject().GetComponent<eng::AudioSource>(), theClick);
}

void ButtonSwitchScanByListReleaseRequired::Update() {
  // Frames without a fixed step must not lose a press: count it for the next step.
  if (eng::Input::GetKeyDown(kSwitchKey)) ++pendingKeyDowns_;
}

void ButtonSwitchScanByListReleaseRequired::FixedUpdate() {
  // Sent by name, so it depends on the entry for "ReleaseRequiredSwitchMode" in Messages.
  for (; pendingKeyDowns_ > 0; --pendingKeyDowns_) gameObject().SendMessage("ReleaseRequiredSwitchMode");
  if (!startTimer2) return;
  // The window is measured in fixed steps and runs from the latest press: a second press at count
  // 30 sets the count back to 0, and 50 more steps must pass before the scene changes.
  myTimer2 += 1;
  if (myTimer2 >= 50) {
    startTimer2 = false;
    WindowEnd();
  }
}

void ButtonSwitchScanByListReleaseRequired::ReleaseRequiredSwitchMode() {
  myTimer2 = 0;
  startTimer2 = true;
  // Further presses only restart the window; the song position is saved by the first one.
  if (inReleaseRequiredSwitchMode) return;
  Log("ReleaseRequiredSwitchMode Mode Started");
  currentPlaylistSong = GameManager::currentPlaylistSong;
  int playing = std::max(0, currentPlaylistSong - 1);  // never before the first entry
  Log("SETTING CurrentPlayingSong to " + Str(playing));
  // Stores the entry before the manager's position: 5 is saved as 4, while 0 and 1 both give 0.
  Prefs::SetInt("CurrentPlayingSong", playing);
  inReleaseRequiredSwitchMode = true;
}

void ButtonSwitchScanByListReleaseRequired::WindowEnd() {
  Log("ReleaseRequiredSwitchModeEnd");
  inReleaseRequiredSwitchMode = false;
  // Stopping has to come before the click, which plays on the same source and would be cut off
  // otherwise.
  if (auto* src = gameObject().GetComponent<eng::AudioSource>()) src->Stop();
  Click();
  myTimer2 = 0;
  eng::SceneManager::LoadScene("_ScanByListGUI");
}

// A finger needs no window: its lift saves the position and opens the list at once.
void ButtonSwitchScanByListReleaseRequired::FingerEnd(const eng::Touch&) {
  currentPlaylistSong = GameManager::currentPlaylistSong;
  int playing = std::max(0, currentPlaylistSong - 1);
  Log("FINGER END SETTING CurrentPlayingSong to " + Str(playing));
  if (auto* src = gameObject().GetComponent<eng::AudioSource>()) src->Stop();
  Click();
  Prefs::SetInt("CurrentPlayingSong", playing);
  eng::SceneManager::LoadScene("_ScanByListGUI");
}

std::span<const eng::MessageEntry> ButtonSwitchScanByListReleaseRequired::Messages() const {
  using S = ButtonSwitchScanByListReleaseRequired;
  static constexpr eng::MessageEntry t[] = {eng::On<&S::FingerBegin>("FingerBegin"),
                                            eng::On<&S::FingerEnd>("FingerEnd"),
                                            eng::On<&S::ReleaseRequiredSwitchMode>("ReleaseRequiredSwitchMode")};
  return t;
}

// [SECTION] Press control

void SwitchPressControl::Start() {
  gm_ = GameManager::Find();
  TakeSwitch(myBoxCol);
}

void SwitchPressControl::Press() {
  // Key and finger in the same frame make one press, with one click and one SwitchDown, by the
  // same frame-plus-one mark as the momentary switch.
  if (pressFrame_ == eng::Time::frameCount() + 1) return;
  pressFrame_ = eng::Time::frameCount() + 1;
  ClickOn(gameObject().GetComponent<eng::AudioSource>(), theClick);
  if (gm_) gm_->SwitchDown();
}

void SwitchPressControl::Update() {
  if (eng::Input::GetKeyDown(kSwitchKey)) Press();
}

void SwitchPressControl::FingerBegin(const eng::Touch&) { Press(); }

std::span<const eng::MessageEntry> SwitchPressControl::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&SwitchPressControl::FingerBegin>("FingerBegin")};
  return t;
}

// [SECTION] Pressed look

void SwitchPressedLook::Start() {
  momentary_ = gameObject().GetComponent<ButtonSwitchMomentary>();
  if (look) look->material.mainTexture = up;
}

void SwitchPressedLook::Update() {
  // Next to a momentary switch the key changes the picture only if that switch has taken the key;
  // without one it always counts. useSwitch is read here rather than in Start because the other
  // component sets it in its own Start.
  bool keyCounts = !momentary_ || momentary_->useSwitch;
  bool held = fingers_ > 0 || (keyCounts && eng::Input::GetKey(kSwitchKey));
  // The texture is touched only when the state changes, so calling Update again from the finger
  // handlers does no harm.
  if (held == pressed_) return;
  pressed_ = held;
  if (look) look->material.mainTexture = held ? down : up;
}

void SwitchPressedLook::FingerBegin(const eng::Touch&) {
  ++fingers_;
  Update();  // at once: the touch and its picture in the same frame
}

void SwitchPressedLook::FingerEnd(const eng::Touch&) {
  // Held at 0, since a negative count would swallow the next touch.
  fingers_ = std::max(0, fingers_ - 1);
  Update();
}

std::span<const eng::MessageEntry> SwitchPressedLook::Messages() const { return FingerMessages<SwitchPressedLook>(); }

// [SECTION] Scene-start components

int SwitchControl::Choose(int mode, bool release, bool scan) {
  if (mode == GameManager::GM_SWITCH_USER_CHOOSES_SONGS) {
    if (release) return scan ? 3 : 2;
    return scan ? 1 : 7;
  }
  if (mode == GameManager::GM_MOMENTARY_SWITCH_PLAY) return 5;
  if (mode == GameManager::GM_TIMED_SWITCH_PLAY) return release ? 4 : 6;
  return 6;
}

namespace {
void ActivateEntry(const std::vector<eng::GameObject*>& buttons, int i) {
  // An index out of range or an empty slot is logged and nothing is activated.
  if (i < 0 || i >= static_cast<int>(buttons.size()) || !buttons[static_cast<std::size_t>(i)]) {
    eng::LogError("No switch button " + Str(i) + " on this screen");
    return;
  }
  // The other entries are not switched off here, so they must start inactive if just one is to
  // show.
  buttons[static_cast<std::size_t>(i)]->SetActive(true);
}
}  // namespace

void SwitchControl::Start() {
  int mode = Prefs::GetInt("DynamicGameModeKey", 0);
  GameManager* gm = GameManager::Find();
  // Without a game manager the screen is treated as not requiring a release.
  bool release = gm && gm->releaseRequired;
  ActivateEntry(switchButtons, Choose(mode, release, Prefs::HasKey("ScanByListMode")));
}

void SwitchControlScanByList::Start() {
  GameManager* gm = GameManager::Find();
  ActivateEntry(switchButtons, gm && gm->releaseRequired ? 1 : 0);
}

void SwitchBackground::Start() {
  // Slot 0 is for an attached switch, slot 1 for none; an empty slot shows nothing.
  eng::GameObject* o = crates[Prefs::HasKey("Switch") ? 0 : 1];
  if (o) o->SetActive(true);
}

void CheckForSwitchPref::Start() {
  // Written with or without a switch attached; only the note depends on that.
  Prefs::SetInt("DynamicGameModeKey", GameManager::GM_TIMED_SWITCH_PLAY);
  Log("CheckForSwitchPref DynamicGameModeKey = 4 for timed switch play");
  if (Prefs::HasKey("Switch") && myNote) myNote->SetActive(true);
}

void CheckForSwitchPrefMomentary::Start() {
  if (!Prefs::HasKey("Switch")) return;
  if (myNote) myNote->SetActive(true);
  if (myNote2) myNote2->SetActive(true);
}

void DetectTricycleMode::Start() {
  GameManager* gm = GameManager::Find();
  if (Prefs::HasKey("TricycleMode") && gm) {
    // The stored key outlasts the scene that wrote it, so the mode resumes here without another
    // press.
    gm->TricycleMode();
    Log("HAS KEY");
  }
}

// Read once; a later change of the setting does not reach this copy.
void GameManagerControl::Start() { releaseRequired = GameManager::GetReleaseRequired(); }

void CountdownScanbyList::Update() {
  if (startTimer) Log("Time = " + Str(eng::Time::deltaTime() * 10));
}

}  // namespace sg
