/*
 * Finds out whether a switch is attached and lets the screens around it act on the answer through
 * stored preferences. The device test polls the switch key, stops its flip-book on either outcome
 * and drops the "Switch" key at a timeout; the start of repetitive play reads that key and turns
 * "TricycleMode" on or off, which the check box shows and flips. Both work here as presence flags:
 * off means that the key is deleted. The flip-books share one coroutine that plays a single pass,
 * and their frame steps start the next.
 */
#include "core/settings/SwitchTests.h"

#include "core/GameManager.h"
#include "core/input/FingerMessages.h"
#include "core/input/SwitchInputs.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] Switch test
// [SECTION] Key diagnostics
// [SECTION] Repetitive play
// [SECTION] ScreenOrientationChecker
// [SECTION] Pop-ups

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {

// A flip-book's frame time; none (with one warning) for a rate that has no frames.
bool FrameTime(eng::Component& c, int framesPerSecond, bool& warned, double& seconds) {
  if (framesPerSecond > 0) {
    // The double 1.0 keeps the fraction: 4 frames a second gives 0.25 s, where an integer division
    // would give 0.
    seconds = 1.0 / framesPerSecond;
    return true;
  }
  // The flag belongs to the calling component, so a rate that is asked for again in each frame
  // still warns once per flip-book.
  if (!warned)
    eng::LogWarning("The flip-book on " + c.gameObject().name + " has " + Str(framesPerSecond) +
                    " frames a second: it stands still");
  warned = true;
  return false;
}
}  // namespace

void PutTexture(eng::Component& c, const std::shared_ptr<eng::Texture>& t) {
  if (!t) return;
  if (auto* look = c.gameObject().GetComponent<eng::MeshRenderer>()) look->material.mainTexture = t;
}

// [SECTION] Switch test

void SwitchDeviceTest::Start() {
  // The flip-book's notPlaying starts as false, so its own Update would not begin the first pass;
  // this call does.
  if (otherScript) otherScript->StartFlipBook();
}

void SwitchDeviceTest::Update() {
  myTimer = eng::Time::timeSinceLevelLoad();
  // Both outcomes set stopPolling, so a press after the timeout can't overturn it.
  const bool press = !stopPolling && eng::Input::GetKeyDown(kSwitchKey);
  if (switchDetected) return;
  // The press is looked at before the clock: one that arrives in the very frame where the timer
  // passes 10 s still counts as detected.
  if (press) {
    if (switchDetectedNotice) switchDetectedNotice->text = "Switch input\nsuccessfully detected ";
    if (otherScript) otherScript->StopAnim();
    switchDetected = true;
    stopPolling = true;
    return;
  }
  // Each later frame would do the same again; once is the same result.
  if (myTimer < kSeconds || timedOut_) return;
  timedOut_ = true;
  if (otherScript) otherScript->StopAnim();
  if (theClock) theClock->SetActive(false);
  if (myTextures.size() > 1) PutTexture(*this, myTextures[1]);
  // RepetitiveModeDetect tests only whether this key exists, so deleting it selects play without a
  // switch.
  Prefs::DeleteKey("Switch");
  stopPolling = true;
}

namespace {
// One pass of a flip-book: each texture in turn for one frame time, then `notPlaying`.
eng::Routine FlipThrough(eng::Component& c, const std::vector<std::shared_ptr<eng::Texture>>& textures, double frame,
                         int& i, bool& notPlaying) {
  // False for the whole pass, which keeps the owner's Update from starting a second one over it.
  // The textures, i and notPlaying are references into the component and must outlive the pass;
  // the frame time is a copy because it comes from a local of FlipBook, which has returned by
  // then. Four textures at 0.25 s make a pass of one second.
  notPlaying = false;
  for (i = 0; i < static_cast<int>(textures.size()); ++i) {
    PutTexture(c, textures[static_cast<std::size_t>(i)]);
    co_await eng::Seconds(frame);
  }
  notPlaying = true;
}
}  // namespace

void SwitchTest_Anim::StartFlipBook() { StartRoutine(FlipBook()); }

eng::Routine SwitchTest_Anim::FlipBook() {
  double frame = 0;
  // FlipBook is a plain function that hands on a coroutine, so these checks run at the call; an
  // empty routine comes back when there is nothing to play.
  if (stopped || myTextures.empty() || !FrameTime(*this, framesPerSecond, warned_, frame)) return {};
  return FlipThrough(*this, myTextures, frame, i, notPlaying);
}

void SwitchTest_Anim::Update() {
  double frame = 0;
  // FrameTime stands last because it may warn: a stopped or empty flip-book never gets that far.
  if (notPlaying && !stopped && !myTextures.empty() && FrameTime(*this, framesPerSecond, warned_, frame))
    StartFlipBook();
}

void SwitchTest_Anim::StopAnim() {
  // This doesn't end a pass under way, which goes on setting textures on the disabled renderer; it
  // keeps Update and FlipBook from beginning another.
  stopped = true;
  if (auto* look = gameObject().GetComponent<eng::MeshRenderer>()) look->SetEnabled(false);
}

eng::Routine WifiAnim::FlipBook() {
  double frame = 0;
  if (myTextures.empty() || !FrameTime(*this, framesPerSecond, warned_, frame)) return {};
  return FlipThrough(*this, myTextures, frame, i, notPlaying);
}

void WifiAnim::Update() {
  // A flip-book with nothing to show would only start and end again every frame.
  double frame = 0;
  // notPlaying starts as true in this class, so the first frame step begins the loop without any
  // outside call.
  if (notPlaying && !myTextures.empty() && FrameTime(*this, framesPerSecond, warned_, frame)) StartRoutine(FlipBook());
}

// [SECTION] Key diagnostics

namespace {
struct KeyText {
  const char* text;
  const char* message;
};
// The whole field must equal an entry, so the order of entries doesn't matter. A lone "~" matches
// nothing and stays in the field until a "1" makes it "~1".
constexpr KeyText kKeyTexts[] = {
    {"~1", "PRESSED ~1 SWITCH"},
    {"~3", "PRESSED ~3 SWITCH"},
    {"1", "PRESSED 1 SWITCH"},
    {"3", "PRESSED 3 SWITCH"},
    // The app's own switch key: a blank would show nothing in the field and keep any
    // later key from being named.
    {" ", "PRESSED SPACE SWITCH"},
};
constexpr const char* kFieldName = "MyTextField";
}  // namespace

void DetectSwitchPellum::Start() { keyboard = eng::OnScreenKeyboard::Open(recording1Name); }

void DetectSwitchPellum::OnGUI() {
  eng::Gui::SetNextControlName(kFieldName);
  // The left edge is 90 left of the middle: on a screen 1024 wide, 512 - 90 = 422.
  eng::Gui::TextField({static_cast<float>(eng::Gui::screenWidth() / 2 - 90), 216, 250, 44}, recording1Name);
  eng::Gui::FocusControl(kFieldName);
}

void DetectSwitchPellum::Update() {
  for (const KeyText& k : kKeyTexts) {
    if (recording1Name != k.text) continue;
    Log(k.message);
    // Emptied so that the same text isn't named again in the next frame and the next key starts
    // from an empty field.
    recording1Name.clear();
    if (outputText) outputText->text = k.message;
    eng::Gui::FocusControl(kFieldName);
    return;
  }
}

void DetectSwitch_Pellum::TakeKeyDowns() {
  const std::uint64_t frame = eng::Time::frameCount();
  // With three fixed steps in a frame, the first takes the key-downs and the other two and Update
  // return here. seenFrame_ starts at the largest value, so frame 0 isn't mistaken for one already
  // taken.
  if (frame == seenFrame_) return;
  seenFrame_ = frame;
  if (eng::Input::GetKeyDown(kSwitchKey)) ++pendingSpace_;
  if (eng::Input::GetKeyDown("1")) ++pendingOne_;
}

// A frame without a fixed step hands its key-downs to the next step.
void DetectSwitch_Pellum::Update() { TakeKeyDowns(); }

void DetectSwitch_Pellum::FixedUpdate() {
  // The key-downs of this frame count in its first step, before that step's held line.
  TakeKeyDowns();
  // Each waiting press is counted and flips switchPresed by itself, so two presses taken before
  // one step leave it as it was.
  for (; pendingSpace_ > 0; --pendingSpace_) {
    ++k;
    switchPresed = !switchPresed;
    Log("GetKeyDown space PRESSED " + Str(k) + " TIMES");
  }
  for (; pendingOne_ > 0; --pendingOne_) {
    switchPresed = !switchPresed;
    ++j;
    Log("GetKeyDown 1 PRESSED " + Str(j) + " TIMES");
  }
  // Counts steps rather than presses: "1" held over five fixed steps adds 5 to i, but its key-down
  // adds 1 to j.
  if (eng::Input::GetKey("1")) {
    switchPresed = !switchPresed;
    ++i;
    Log("GetKey 1 PRESSED " + Str(i) + " TIMES");
  }
}

// [SECTION] Repetitive play

void RepetitiveModeDetect::Start() {
  Prefs::SetInt(GameManager::dynamicGameModeKey, GameManager::GM_MOMENTARY_SWITCH_PLAY);
  Log("DynamicGameModeKey set to 3 (GM_MOMENTARY_SWITCH_PLAY)");
  if (Prefs::HasKey("Switch")) {
    Prefs::SetString("TricycleMode", "True");
    if (crateOne) crateOne->SetActive(true);
  } else {
    // An earlier visit may have left the key set; the check box would then still start as checked.
    Prefs::DeleteKey("TricycleMode");
    if (crateTwo) crateTwo->SetActive(true);
  }
}

void ButtonRepetitiveMode::FingerBegin(const eng::Touch&) {
  Prefs::SetString("TricycleMode", "True");
  eng::SceneManager::LoadScene("Playground");
}

std::span<const eng::MessageEntry> ButtonRepetitiveMode::Messages() const {
  return FingerMessages<ButtonRepetitiveMode>();
}

namespace {
void PutSkin(eng::Component& c, const std::vector<std::shared_ptr<eng::Texture>>& skins, int i) {
  // An index past the end of the list keeps the present skin; i must be 0 or more, and the callers
  // pass 0 or 1.
  if (i < static_cast<int>(skins.size())) PutTexture(c, skins[static_cast<std::size_t>(i)]);
}
}  // namespace

void ButtonTestSwitch::FingerBegin(const eng::Touch&) { PutSkin(*this, skins, 1); }
void ButtonTestSwitch::FingerCancel(const eng::Touch&) { PutSkin(*this, skins, 0); }
// The test opens on release, so a cancelled touch only restores the normal skin.
void ButtonTestSwitch::FingerEnd(const eng::Touch&) {
  PutSkin(*this, skins, 0);
  StartRoutine(ButtonAction());
}

eng::Routine ButtonTestSwitch::ButtonAction() {
  eng::SceneManager::LoadScene("_TestSwitch");
  co_await eng::Seconds(buttonActionDelay);
}

std::span<const eng::MessageEntry> ButtonTestSwitch::Messages() const { return FingerMessages<ButtonTestSwitch>(); }

void ButtonTricycleMode::Start() {
  // isChecked copies the stored flag once; from then on FingerBegin changes skin, preference and
  // copy together to keep them in agreement.
  isChecked = Prefs::HasKey("TricycleMode");
  PutSkin(*this, skins, isChecked ? 1 : 0);
}

void ButtonTricycleMode::FingerBegin(const eng::Touch&) {
  if (isChecked) {
    PutSkin(*this, skins, 0);
    Prefs::DeleteKey("TricycleMode");
    isChecked = false;
  } else {
    PutSkin(*this, skins, 1);
    Prefs::SetString("TricycleMode", "True");
    isChecked = true;
  }
}

std::span<const eng::MessageEntry> ButtonTricycleMode::Messages() const { return FingerMessages<ButtonTricycleMode>(); }

// [SECTION] ScreenOrientationChecker

void ScreenOrientationChecker::Start() {
  theScreenOrientation = eng::Platform::deviceOrientation();
  hasChangedTo = "Left";  // the screen is taken to start in landscape left
}

void ScreenOrientationChecker::Update() {
  theScreenOrientation = eng::Platform::deviceOrientation();
  // hasChangedTo is the side last set, so a turn is applied once: a reading of "LandscapeRight"
  // makes it "Right", and the same reading in the next frame matches neither branch. Passing
  // through portrait leaves it alone, so the turn is still noticed afterwards.
  if (theScreenOrientation == "LandscapeRight" && hasChangedTo == "Left") SetOrientation("LandscapeRight");
  else if (theScreenOrientation == "LandscapeLeft" && hasChangedTo == "Right") SetOrientation("LandscapeLeft");
}

void ScreenOrientationChecker::SetOrientation(const std::string& name) {
  Log("Running SetOriemtation " + name);
  if (name == "LandscapeRight") {
    hasChangedTo = "Right";
    eng::Platform::SetScreenOrientation("LandscapeRight");
  } else if (name == "LandscapeLeft") {
    hasChangedTo = "Left";
    eng::Platform::SetScreenOrientation("LandscapeLeft");
  }
}

// [SECTION] Pop-ups

void OkDont::FingerBegin(const eng::Touch&) {
  if (okDont == "OK") {
    if (popUp) popUp->SetActive(false);
  } else if (okDont == "DONT") {
    // The number gives each notice its own key: prefNumber 2 stores "DontShowAgainSwitch2".
    Prefs::SetString("DontShowAgainSwitch" + Str(prefNumber), "True");
    if (popUp) popUp->SetActive(false);
  }
}

std::span<const eng::MessageEntry> OkDont::Messages() const {
  // Static because the returned span only points at the table, which must live on after the call.
  static constexpr eng::MessageEntry t[] = {eng::On<&OkDont::FingerBegin>("FingerBegin")};
  return t;
}

void ScanByListPopUpControl::OpenPopUp() {
  if (stuffToHide) stuffToHide->SetActive(false);
  if (thePopUp) thePopUp->SetActive(true);
}

// The exact reverse of OpenPopUp; either object may be unset, and the other is still switched.
void ScanByListPopUpControl::ClosePopUp() {
  if (stuffToHide) stuffToHide->SetActive(true);
  if (thePopUp) thePopUp->SetActive(false);
}

void ScanByListPopUp::FingerEnd(const eng::Touch&) {
  if (scanByListPopUp) scanByListPopUp->ClosePopUp();
}

std::span<const eng::MessageEntry> ScanByListPopUp::Messages() const { return FingerMessages<ScanByListPopUp>(); }

}  // namespace sg
