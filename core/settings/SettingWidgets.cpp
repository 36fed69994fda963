/*
 * Shows stored settings as cells of sprite sheets, textures and GUI controls, and writes back what
 * the user changes. The sprite displays all work by moving the lower-left UV corner of a
 * SpriteGlue on their own object, and without one they show nothing. The reward length and the
 * volume differ in when they store: the length controls write at each button step and pass digits
 * to three displays, while the volume only changes a field that its next Update draws and stores.
 * The controls for the length and the playlist order are joined to their partners by object name
 * in Start, so those names in the scene must match.
 */
#include "core/settings/SettingWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/TimingSettings.h"
#include "core/input/FingerMessages.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"

// Index:
// [SECTION] Digits
// [SECTION] Volume
// [SECTION] Glyph cells
// [SECTION] SliderController
// [SECTION] Playlist order
// [SECTION] SwitchIntervalTimeManager

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {
// The glue's own corner follows too, so a glue that starts later keeps the cell.
void SetCorner(SpriteGlue* glue, eng::Vec2 uv) {
  if (!glue) return;
  glue->lowerLeftUV = uv;
  glue->ChangeUV(uv);
}

// The result may be null, which SetCorner accepts. The caller's flag keeps the warning to one for
// each component, however often this is called.
SpriteGlue* TakeGlue(eng::Component& c, const char* what, bool& warned) {
  auto* glue = c.gameObject().GetComponent<SpriteGlue>();
  if (glue) {
    glue->InitSprite();
  } else if (!warned) {
    warned = true;
    eng::LogWarning(std::string(what) + " on " + c.gameObject().name + " has no SpriteGlue: it shows nothing");
  }
  return glue;
}

// Null when the object is absent or does not carry a T, so users of the result check it first.
template <class T>
T* FindOn(const char* objectName) {
  eng::GameObject* o = eng::FindObject(objectName);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

// [SECTION] Digits

void LengthReinforcement::Start() { sprite = TakeGlue(*this, "LengthReinforcement", warned_); }

void LengthReinforcement::Update() {
  Draw(lengthReinforcement);
  prevLengthReinforcement = lengthReinforcement;
}

void LengthReinforcement::Draw(int n) {
  // -1 means no digit and leaves the picture alone. Update records the digit only after this call,
  // because recording it earlier would make every change look already drawn.
  if (n == -1 || n == prevLengthReinforcement) return;
  const int cell = n == 0 && dontShowZero ? kBlankCell : n;
  // Cells are a sixteenth of the sheet wide: digit 7 starts at u = 0.4375 and the blank cell at
  // 0.6875.
  uv = {static_cast<float>(cell) * _width, 0};
  SetCorner(sprite, uv);
}

void LengthReinforcement::IncreaseLengthReinforcement() { lengthReinforcement = (lengthReinforcement + 1) % 10; }
void LengthReinforcement::DecreaseLengthReinforcement() { lengthReinforcement = std::max(0, lengthReinforcement - 1); }

void LengthReinforcementControls::Start() {
  digit_01 = FindOn<LengthReinforcement>("LengthReinforcement_01");
  digit_10 = FindOn<LengthReinforcement>("LengthReinforcement_10");
  digit_100 = FindOn<LengthReinforcement>("LengthReinforcement_100");
  // The stored length is the teacher's: the first step starts from it, not from the
  // scene's value. Beyond what three digits show, the nearest they can is shown; nothing
  // is stored until a button steps it.
  if (Prefs::HasKey(GameManager::reinforcementTimeKey)) {
    const float stored = ReadTimingSetting(GameManager::reinforcementTimeKey, static_cast<float>(lengthReinforcement));
    // The clamp runs on the float, before the cast, because converting a float too large for an
    // int is undefined. A stored 0.5 gives 1, 12.7 gives 12 and 2000 gives 999.
    lengthReinforcement =
        static_cast<int>(std::clamp(stored, static_cast<float>(kShortest), static_cast<float>(kLongest)));
  }
  SetInt(lengthReinforcement);
}

void LengthReinforcementControls::IncreaseLengthReinforcement() {
  lengthReinforcement = std::min(lengthReinforcement + 1, kLongest);
  Store();
}

void LengthReinforcementControls::DecreaseLengthReinforcement() {
  lengthReinforcement = std::max(lengthReinforcement - 1, kShortest);
  Store();
}

void LengthReinforcementControls::Store() {
  GameManager::SetReinforcementTime(static_cast<float>(lengthReinforcement));
  SetInt(lengthReinforcement);
}

void LengthReinforcementControls::SetInt(int n) {
  if (digit_100) digit_100->SetInt(n / 100);
  if (digit_10) {
    // A leading zero is blanked, an inner one is not: 7 leaves the tens blank, while 105 shows 1,
    // 0, 5. The flag alone causes no redraw, but single steps never need one, since the tens digit
    // itself changes at 9 to 10, 99 to 100 and back.
    digit_10->dontShowZero = n < 100;
    digit_10->SetInt((n % 100) / 10);
  }
  if (digit_01) digit_01->SetInt(n % 10);
}

// [SECTION] Volume

void Volume::Start() {
  sprite = TakeGlue(*this, "Volume", warned_);
  // The widget's range is the volume's: a stored step beyond it is heard as its nearest end.
  volume = std::clamp(GameManager::GetVolume(), 0, 10);
}

void Volume::Update() {
  SetIntImage(volume);
  // prevVolume starts at -1, so the first frame draws the picture and also stores the volume once,
  // already clamped: a stored 14 becomes 10. Both the drawing and this test need the old
  // prevVolume, so it is updated last.
  if (volume != prevVolume) SetVolume(volume);
  prevVolume = volume;
}

void Volume::SetIntImage(int n) {
  if (n == -1 || n == prevVolume) return;
  uv = {static_cast<float>(n) * _width, 0};
  SetCorner(sprite, uv);
}

void Volume::SetVolume(int n) { GameManager::SetVolume(n); }
// Only the field changes here; the next Update draws and stores it, so several steps within one
// frame cause a single write.
void Volume::IncreaseVolume() { volume = std::min(volume + 1, 10); }
void Volume::DecreaseVolume() { volume = std::max(volume - 1, 0); }

// [SECTION] Glyph cells

bool GlyphCorner(int g, float w, float h, eng::Vec2& corner) {
  struct Row {
    int first, last, row;
  };
  static constexpr Row kRows[] = {{0, 17, 4}, {18, 25, 3}, {26, 43, 2}, {44, 51, 1}};
  for (const Row& r : kRows) {
    if (g < r.first || g > r.last) continue;
    corner = {static_cast<float>(g - r.first) * w, static_cast<float>(r.row) * h};
    return true;
  }
  return false;
}

void GuiPosition::Start() {
  sprite = gameObject().GetComponent<SpriteGlue>();
  if (sprite) sprite->InitSprite();
  SetInt(integer);
  // The character comes second so that it replaces the digit when both are set; at -1 it returns
  // early and the digit stays.
  SetChar(character);
}

void GuiPosition::SetCorner() { sg::SetCorner(sprite, uv); }

void GuiPosition::SetInt(int n) {
  // The sheet has no cell for 0: it shows the blank cell, as -1 does.
  const float u = n <= 0 ? 7 * _width : static_cast<float>(n - 1) * _width;
  uv = {u, 15 * _height};
  integer = n;
  SetCorner();
}

void GuiPosition::SetChar(int g) {
  if (g == -1) return;
  GlyphCorner(g, _width, _height, uv);  // a glyph off the sheet keeps the last corner
  SetCorner();
}

// Repeats the base class's Start because SetInt is not virtual: the inherited one would call the
// base SetInt and use the other sheet's layout.
void LucadiaFont::Start() {
  sprite = gameObject().GetComponent<SpriteGlue>();
  if (sprite) sprite->InitSprite();
  SetInt(integer);
  SetChar(character);
}

void LucadiaFont::SetInt(int n) {
  // Three places on the sheet: -1 takes row 6, 0 takes column 14 of row 4, and other numbers count
  // along row 0, so 3 starts at 28/256.
  if (n == -1) uv = {0, 6 * _height};
  else if (n == 0) uv = {14 * _width, 4 * _height};
  else uv = {static_cast<float>(n - 1) * _width, 0};
  SetCorner();
}

// [SECTION] SliderController

void SliderController::Awake() {
  sprite = gameObject().GetComponent<SpriteGlue>();
  if (!sprite)
    eng::LogWarning("SliderController on " + gameObject().name + " has no SpriteGlue: its knob does not grow");
  // The scene's size is kept as the base for growing and shrinking, so repeated touches do not
  // enlarge the knob further each time.
  spriteWidth = sprite ? sprite->width : 0;
  spriteHeight = sprite ? sprite->height : 0;
  SetSliderValue(sliderValue);
}

void SliderController::SetSliderValue(float v) {
  sliderValue = std::clamp(v, 0.0f, 1.0f);
  // With startX 2 and endX 6, a value of 0.25 puts the knob at 3. Moving the knob is what makes
  // the value last, since Update reads it back from the position.
  transform().localPosition.x = startX + (endX - startX) * sliderValue;
}

void SliderController::Update() {
  // A slider without a length has no position to read: its value stays.
  if (endX == startX) return;
  // The knob's position is the master copy: a value written straight to sliderValue is overwritten
  // here, so other code should go through SetSliderValue.
  sliderValue = (transform().localPosition.x - startX) / (endX - startX);
}

void SliderController::FingerBegin(const eng::Touch&) {
  if (sprite && sprite->sprite) sprite->SetSpriteXY(1.2f * spriteWidth, 1.2f * spriteHeight);
}

void SliderController::FingerMove(const eng::Touch& t) {
  // At the default x_constant of 0.01 a finger that moves 50 pixels shifts the knob by 0.5 units.
  // The limits below take startX as the smaller end.
  float x = transform().localPosition.x + t.deltaPosition.x * x_constant;
  if (x < startX) x = startX;
  if (x > endX) x = endX;
  transform().localPosition.x = x;
}

void SliderController::FingerEnd(const eng::Touch&) {
  if (sprite && sprite->sprite) sprite->SetSpriteXY(spriteWidth, spriteHeight);
}

std::span<const eng::MessageEntry> SliderController::Messages() const {
  static constexpr eng::MessageEntry t[] = {
      eng::On<&SliderController::FingerBegin>("FingerBegin"), eng::On<&SliderController::FingerMove>("FingerMove"),
      eng::On<&SliderController::FingerEnd>("FingerEnd"), eng::On<&SliderController::FingerCancel>("FingerCancel")};
  return t;
}

// [SECTION] Playlist order

void SongPlaybackModeButton::Start() {
  control = FindOn<SongPlaybackModeButtonControl>("SongPlaybackModeButtonControl");
}

void SongPlaybackModeButton::FingerBegin(const eng::Touch&) {
  if (control) control->ChangeSongPlaybackMode(songPlayBackMode);
}

std::span<const eng::MessageEntry> SongPlaybackModeButton::Messages() const {
  return FingerMessages<SongPlaybackModeButton>();
}

namespace {
// The order must match the skins array, because an index into this table also picks the texture.
constexpr const char* kModes[] = {"Sequential", "Shuffle", "Repeat"};
constexpr const char* kModeKey = "SongPlaybackMode";
}  // namespace

// The index is not checked, so it must be 0 to 2; both callers take it from a loop over kModes.
void SongPlaybackModeButtonControl::Show(int index) {
  if (!buttonImage) return;
  auto* look = buttonImage->GetComponent<eng::MeshRenderer>();
  if (look && skins[static_cast<std::size_t>(index)])
    look->material.mainTexture = skins[static_cast<std::size_t>(index)];
}

void SongPlaybackModeButtonControl::Start() {
  if (Prefs::HasKey(kModeKey)) songPlayBackMode = Prefs::GetString(kModeKey);
  // Text that matches no mode, including an empty one, shows the Sequential look without storing
  // anything.
  int index = 0;
  for (int i = 0; i < 3; ++i)
    if (songPlayBackMode == kModes[i]) index = i;
  Show(index);
  Log(std::string(kModeKey) + " = " + Prefs::GetString(kModeKey));
}

void SongPlaybackModeButtonControl::ChangeSongPlaybackMode(const std::string& mode) {
  for (int i = 0; i < 3; ++i) {
    // An unknown mode falls through all three turns, so neither the picture nor the stored mode
    // changes.
    if (mode != kModes[i]) continue;
    Show(i);
    Prefs::SetString(kModeKey, mode);
  }
  Log(std::string(kModeKey) + " = " + Prefs::GetString(kModeKey));
}

// [SECTION] SwitchIntervalTimeManager

void SwitchIntervalTimeManager::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  const int w = eng::Gui::screenWidth(), h = eng::Gui::screenHeight();
  // On a 1024 by 768 screen the area starts at (50, 392) and measures 412 by 326, ending 50 pixels
  // short of the screen's height.
  eng::GuiLayout::BeginArea(
      {50, static_cast<float>(h / 4 + 200), static_cast<float>(w / 2 - 100), static_cast<float>(3 * (h / 4) - 250)});
  // Rounding before the slider is drawn hands it a whole tenth each time; 0.25 becomes 0.2.
  speedValue = std::nearbyint(speedValue * 10) / 10;  // tenths, halves to the even neighbour
  speedValue = eng::GuiLayout::HorizontalSlider(speedValue, 0, 5);
  // The test for an empty label makes the first call build the text even if the value equals
  // shownValue_'s initial 0.
  if (speedValue != shownValue_ || label_.empty()) {  // a still slider builds no text
    shownValue_ = speedValue;
    label_ = "Switch Activation Signal Interval: " + Str(speedValue) + " seconds";
  }
  eng::GuiLayout::Label(label_);
  eng::GuiLayout::EndArea();
}

}  // namespace sg
