// The settings screens' own displays and controls: sprite digits for the reward length
// and the volume (changed by the setting buttons, controls/SettingButtons.h), picture
// cells of a glyph sheet, a knob dragged by a finger, the playlist-order buttons and a
// GUI slider for the switch interval.
//
// Index:
// [SECTION] Digits: LengthReinforcement, LengthReinforcementControls
// [SECTION] Volume
// [SECTION] Glyph cells: GuiPosition, LucadiaFont
// [SECTION] SliderController
// [SECTION] Playlist order: SongPlaybackModeButton, SongPlaybackModeButtonControl
// [SECTION] SwitchIntervalTimeManager
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class GuiSkin;
class Texture;
}  // namespace eng

namespace sg {

class SpriteGlue;

// [SECTION] Digits

// One digit of a strip of 16 cells across (0 to 9, then "10", then the blank cell 11);
// redrawn only when the digit changes.
class LengthReinforcement : public eng::Component {
 public:
  static constexpr int kBlankCell = 11;
  SpriteGlue* sprite = nullptr;
  eng::Vec2 uv{0, 0};
  bool dontShowZero = false;    // scene: the blank cell instead of 0
  int lengthReinforcement = 5;  // scene: the digit to show
  int prevLengthReinforcement = -1;
  float _width = 0.0625f, _height = 0.0625f;

  void Start() override;
  void Update() override;
  void SetInt(int n) { lengthReinforcement = n; }
  void IncreaseLengthReinforcement();  // after 9 comes 0
  void DecreaseLengthReinforcement();  // not below 0

 private:
  void Draw(int n);
  bool warned_ = false;
};

// The reward length in seconds (1 to 999) on three digits, on the object
// "LengthReinforcementControls"; the longer and shorter buttons step it.
class LengthReinforcementControls : public eng::Component {
 public:
  static constexpr int kShortest = 1, kLongest = 999;
  int lengthReinforcement = 10;  // scene: the value when nothing is stored
  LengthReinforcement* digit_01 = nullptr;
  LengthReinforcement* digit_10 = nullptr;
  LengthReinforcement* digit_100 = nullptr;

  void Start() override;
  void IncreaseLengthReinforcement();
  void DecreaseLengthReinforcement();
  void SetInt(int n);

 private:
  void Store();
};

// [SECTION] Volume

// The volume step (0 to 10) on one cell of the digit strip, on the object "Volume"; the
// volume buttons step it, and each frame that finds it changed stores it.
class Volume : public eng::Component {
 public:
  SpriteGlue* sprite = nullptr;
  eng::Vec2 uv{0, 0};
  int volume = 10;
  int prevVolume = -1;
  float _width = 0.0625f, _height = 0.0625f;

  void Start() override;
  void Update() override;
  void IncreaseVolume();
  void DecreaseVolume();
  void SetVolume(int n);    // stores n (the frame step, when the value changed)
  void SetIntImage(int n);  // shows n

 private:
  bool warned_ = false;
};

// [SECTION] Glyph cells

// A still picture cell of a glyph sheet: a digit of the top row or a letter of rows 1
// to 4, chosen on the scene object.
class GuiPosition : public eng::Component {
 public:
  SpriteGlue* sprite = nullptr;
  int integer = -1;    // scene
  int character = -1;  // scene
  float _width = 0.09375f, _height = 0.0625f;
  eng::Vec2 uv{0, 0};

  void Start() override;
  void SetInt(int n);
  void SetChar(int g);
  int GetInt() const { return integer; }

 protected:
  void SetCorner();
};

// The same on a 256-pixel sheet of 14 x 23 pixel cells.
class LucadiaFont : public GuiPosition {
 public:
  int width = 14, height = 23;  // scene; not used
  LucadiaFont() {
    _width = 14.0f / 256.0f;
    _height = 23.0f / 256.0f;
  }
  void Start() override;
  void SetInt(int n);
  void SetChar(int g) { GuiPosition::SetChar(g); }
};

// Where glyph g of a glyph sheet lies: false for a glyph outside the sheet's 52.
bool GlyphCorner(int g, float cellW, float cellH, eng::Vec2& corner);

// [SECTION] SliderController

// A sprite knob that a finger drags along x between startX and endX; it grows while held.
class SliderController : public eng::Component {
 public:
  SpriteGlue* sprite = nullptr;
  float startX = 0, endX = 1;  // scene: the knob's local x at 0 and at 1
  float sliderValue = 0;       // scene
  float spriteWidth = 0, spriteHeight = 0;
  float x_constant = 0.01f;  // scene: local units per pixel the finger moves

  void Awake() override;
  void Update() override;
  void SetSliderValue(float v);
  void FingerBegin(const eng::Touch&);
  void FingerMove(const eng::Touch& t);
  void FingerEnd(const eng::Touch&);
  void FingerCancel(const eng::Touch&) { FingerEnd({}); }
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] Playlist order

class SongPlaybackModeButtonControl;

// One of the three order buttons; chooses its mode at touch-down.
class SongPlaybackModeButton : public eng::Component {
 public:
  std::string songPlayBackMode;  // scene: "Sequential", "Shuffle" or "Repeat"
  SongPlaybackModeButtonControl* control = nullptr;

  void Start() override;
  void FingerBegin(const eng::Touch&);
  void FingerEnd(const eng::Touch&) {}
  void FingerCancel(const eng::Touch&) {}
  std::span<const eng::MessageEntry> Messages() const override;
};

// Keeps "SongPlaybackMode" and shows it on `buttonImage`; on the object
// "SongPlaybackModeButtonControl".
class SongPlaybackModeButtonControl : public eng::Component {
 public:
  std::array<std::shared_ptr<eng::Texture>, 3> skins;  // scene: the Sequential, Shuffle and Repeat looks
  eng::GameObject* buttonImage = nullptr;              // scene
  std::string songPlayBackMode;
  float buttonActionDelay = 1;  // not used

  void Start() override;
  void ChangeSongPlaybackMode(const std::string& mode);

 private:
  void Show(int index);
};

// [SECTION] SwitchIntervalTimeManager

// A GUI slider for the switch activation interval. The value lives only as long as the
// component: nothing stores or reads it (the stored interval is the float counter's).
class SwitchIntervalTimeManager : public eng::Component {
 public:
  float speedValue = 1;
  std::shared_ptr<eng::GuiSkin> guiSkin;  // scene

  void OnGUI() override;

 private:
  float shownValue_ = 0;
  std::string label_;
};

}  // namespace sg
