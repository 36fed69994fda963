// The digit displays and setting widgets: reward length, volume, glyph cells, the knob,
// the playlist order and the interval slider.
#include "core/settings/SettingWidgets.h"

#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/gui.h"
#include "widget_fixture.h"

// Index:
// [SECTION] Reward length
// [SECTION] Volume
// [SECTION] Glyph cells
// [SECTION] SliderController
// [SECTION] Playlist order
// [SECTION] SwitchIntervalTimeManager

namespace {

using eng::Prefs;
using sg::GameManager;
using test::WidgetTest;

// Opens small scenes holding one kind of settings widget, works it as a screen would, and reads
// the result back from stored prefs, the log, the audio listener and the texture corner of the
// sprite. Tests write their prefs before opening the scene, because the widgets take their
// starting values from there. Then frames are run by hand, since several effects appear on the
// frame after a step and not in the call itself. The cell constants turn a digit into the expected
// corner: 9 is cell 9, so u is 9 * 0.0625 = 0.5625.
constexpr float kCell = 0.0625f;  // a digit cell, 16 across the strip
// Cell 11, at u 0.6875. Digits 0 to 9 fill cells 0 to 9 and the volume uses cell 10 for its 10, so
// the blank is the one after these.
constexpr float kBlank = 11 * kCell;

// [SECTION] Reward length

class LengthTest : public WidgetTest {
 protected:
  // Three digits, the hundreds blank for 0 as a screen sets it, and the controls.
  void OpenLength(bool hundredsBlank = true) {
    Open([hundredsBlank](eng::Scene& s) {
      for (const char* n : {"LengthReinforcement_01", "LengthReinforcement_10", "LengthReinforcement_100"})
        Glued(s, n).AddComponent<sg::LengthReinforcement>();
      // The flag goes on the hundreds digit alone. The tens still goes blank for 9 and shows a 0
      // for 100, so its blank depends on the whole number.
      s.FindAny("LengthReinforcement_100")->GetComponent<sg::LengthReinforcement>()->dontShowZero = hundredsBlank;
      s.CreateObject("LengthReinforcementControls").AddComponent<sg::LengthReinforcementControls>();
    });
    // The digits are compared after this frame, so the tests start from a screen that has already
    // drawn its stored length.
    h->Frames(1);
  }
  sg::LengthReinforcementControls& controls() {
    return *h->Find("LengthReinforcementControls")->GetComponent<sg::LengthReinforcementControls>();
  }
  // The cells shown: hundreds, tens, ones.
  void ExpectCells(float hundreds, float tens, float ones) {
    // Corner gives the texture corner of the named digit. The u picks the cell in the strip, and v
    // is checked on the ones digit alone.
    EXPECT_FLOAT_EQ(Corner("LengthReinforcement_100").x, hundreds);
    EXPECT_FLOAT_EQ(Corner("LengthReinforcement_10").x, tens);
    EXPECT_FLOAT_EQ(Corner("LengthReinforcement_01").x, ones);
    EXPECT_FLOAT_EQ(Corner("LengthReinforcement_01").y, 0);
  }
};

// Each step stores the new length and shows it on the three digits the next frame.
TEST_F(LengthTest, StepsAreStoredAndShownOnTheirDigits) {
  struct Case {
    const char* name;
    float stored;
    bool longer;
    float expected;
    float hundreds, tens, ones;  // cells after the step
  };
  // The length stays within 1 to 999, so a step at either end changes nothing. For 100 down to 99
  // the hundreds goes from cell 1 to the blank, while tens and ones both move from cell 0 to cell
  // 9.
  const Case cases[] = {
      {"10 down to 9: the tens blank", 10, false, 9, kBlank, kBlank, 9 * kCell},
      {"100 down to 99", 100, false, 99, kBlank, 9 * kCell, 9 * kCell},
      {"99 up to 100: the tens a 0", 99, true, 100, 1 * kCell, 0, 0},
      {"999 stays 999", 999, true, 999, 9 * kCell, 9 * kCell, 9 * kCell},
      {"1 stays 1", 1, false, 1, kBlank, kBlank, 1 * kCell},
      {"a stored 30 is where the first step starts", 30, true, 31, kBlank, 3 * kCell, 1 * kCell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before OpenLength, as the controls start from what is stored: with 30 stored, one
    // step up gives 31 and not 11 from the scene's 10.
    Prefs::SetFloat("ReinforcementTimeKey", c.stored);
    OpenLength();
    if (c.longer) controls().IncreaseLengthReinforcement();
    else controls().DecreaseLengthReinforcement();
    // Checked before the next frame is run: the step stores at once, and the digits follow a frame
    // later.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), c.expected);
    h->Frames(1);
    ExpectCells(c.hundreds, c.tens, c.ones);
  }
}

TEST_F(LengthTest, TheStoredLengthIsShownAtOnceAndKeptUntilAStep) {
  Prefs::SetFloat("ReinforcementTimeKey", 30);
  OpenLength();
  ExpectCells(kBlank, 3 * kCell, 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 30);
  // Nothing stored: the scene's 10, and still nothing stored.
  Prefs::DeleteKey("ReinforcementTimeKey");
  // The scene is opened anew after each change of the pref, so each part starts from its own
  // stored state.
  OpenLength();
  ExpectCells(kBlank, 1 * kCell, 0);
  EXPECT_FALSE(Prefs::HasKey("ReinforcementTimeKey"));
  // Beyond three digits: the nearest they show, the stored value left alone.
  Prefs::SetFloat("ReinforcementTimeKey", 5000);
  OpenLength();
  // 5000 is shown as 999. The limit applies to the display, and opening the screen must not
  // overwrite the player's pref.
  ExpectCells(9 * kCell, 9 * kCell, 9 * kCell);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 5000);
}

TEST_F(LengthTest, AHundredsDigitThatShowsZeroShowsIt) {
  Prefs::SetFloat("ReinforcementTimeKey", 100);
  // With the flag off, the hundreds of 99 is the digit 0 at u 0 instead of the blank at 0.6875.
  OpenLength(false);
  controls().DecreaseLengthReinforcement();
  h->Frames(1);
  ExpectCells(0, 9 * kCell, 9 * kCell);
}

TEST_F(LengthTest, OneDigitStepsAroundAndStaysAtZero) {
  OpenLength();
  // Works a single digit directly, without the controls. Going up wraps from 9 to 0, but going
  // down stops at 0 and does not wrap to 9.
  auto& d = *h->Find("LengthReinforcement_01")->GetComponent<sg::LengthReinforcement>();
  d.SetInt(9);
  d.IncreaseLengthReinforcement();
  EXPECT_EQ(d.lengthReinforcement, 0);
  d.DecreaseLengthReinforcement();
  EXPECT_EQ(d.lengthReinforcement, 0);
  h->Frames(1);
  EXPECT_FLOAT_EQ(Corner("LengthReinforcement_01").x, 0);
}

// [SECTION] Volume

class VolumeTest : public WidgetTest {
 protected:
  // Runs no frame, unlike OpenLength, because the tests look at what the first frame itself stores
  // and logs.
  void OpenVolume() {
    Open([](eng::Scene& s) { Glued(s, "Volume").AddComponent<sg::Volume>(); });
  }
  sg::Volume& volume() { return *h->Find("Volume")->GetComponent<sg::Volume>(); }
};

TEST_F(VolumeTest, TheStoredVolumeIsShownAndStoredAgainOnTheFirstFrame) {
  Prefs::SetInt("VolumeKey", 7);
  OpenVolume();
  h->Frames(1);
  EXPECT_TRUE(h->Logged("Set volume: 7"));
  // The listener runs from 0 to 1 and the pref from 0 to 10, so 7 becomes 0.7.
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.7f);
  EXPECT_FLOAT_EQ(Corner("Volume").x, 7 * kCell);
  // Drops the line of the first frame, so that one found after three idle frames could only come
  // from a needless second store.
  h->ClearLog();
  h->Frames(3);
  EXPECT_FALSE(h->LoggedContaining("Set volume")) << "stored only when it changes";
}

TEST_F(VolumeTest, StepsStopAtTheEnds) {
  struct Case {
    int stored;
    bool up;
    int presses;
    int expected;
    float cellU;
  };
  // Four steps up from 7 go 8, 9, 10 and 10 again; two down from 1 give 0 and 0. The value 10 has
  // a cell of its own at 10 * 0.0625 = 0.625, so the volume needs just one digit sprite.
  const Case cases[] = {
      {7, true, 4, 10, 0.625f}, {10, true, 1, 10, 0.625f}, {1, false, 2, 0, 0}, {5, false, 1, 4, 4 * kCell}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.up ? " up" : " down"));
    Prefs::SetInt("VolumeKey", c.stored);
    OpenVolume();
    h->Frames(1);
    for (int i = 0; i < c.presses; ++i) {
      if (c.up) volume().IncreaseVolume();
      else volume().DecreaseVolume();
      // A frame follows every press, as the widget stores and logs a changed volume when a frame
      // runs.
      h->Frames(1);
    }
    EXPECT_EQ(Prefs::GetInt("VolumeKey"), c.expected);
    EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), static_cast<float>(c.expected) / 10);
    EXPECT_TRUE(h->Logged("Set volume: " + std::to_string(c.expected)));
    EXPECT_FLOAT_EQ(Corner("Volume").x, c.cellU);
  }
}

// The first frame stores the volume it read, and a stored sound-off stays off.
TEST_F(VolumeTest, TheFirstFrameKeepsAStoredSoundOff) {
  Prefs::SetInt("VolumeKey", 6);
  // The sound is off before the scene opens. Storing the volume and hearing it are separate: the
  // first frame may write 6 again but must leave the listener at 0.
  GameManager::SetGameState(GameManager::SOUND_OFF, true);
  GameManager::SetSoundOff(true);
  OpenVolume();
  h->Frames(1);
  EXPECT_TRUE(h->Logged("Set volume: 6"));
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0);
  volume().IncreaseVolume();
  h->Frames(1);
  EXPECT_EQ(Prefs::GetInt("VolumeKey"), 7);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0) << "a new volume waits for the sound to come back";
  // Turning the sound on applies the stored 7 in the call itself, with no frame in between.
  GameManager::SetSoundOff(false);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.7f);
}

TEST_F(VolumeTest, AVolumeBeyondTheEndsIsShownAtItsNearestEnd) {
  Prefs::SetInt("VolumeKey", 12);
  OpenVolume();
  h->Frames(1);
  // The widget's own value is brought down from 12 to 10, not just the picture, so later steps
  // start from 10.
  EXPECT_EQ(volume().volume, 10);
  EXPECT_FLOAT_EQ(Corner("Volume").x, 0.625f);
}

// [SECTION] Glyph cells

TEST_F(WidgetTest, GlyphCellsFollowTheirSheetsTable) {
  constexpr float gw = 0.09375f, gh = 0.0625f;         // GuiPosition's cells
  constexpr float lw = 14.0f / 256, lh = 23.0f / 256;  // LucadiaFont's
  Open([](eng::Scene& s) {
    Glued(s, "Gui").AddComponent<sg::GuiPosition>();
    Glued(s, "Lucadia").AddComponent<sg::LucadiaFont>();
  });
  h->Frames(1);
  auto& gui = *h->Find("Gui")->GetComponent<sg::GuiPosition>();
  auto& luc = *h->Find("Lucadia")->GetComponent<sg::LucadiaFont>();
  // At scene start both show their blank cell.
  EXPECT_FLOAT_EQ(Corner("Gui").x, 0.65625f);
  // The blank of GuiPosition is column 7, row 15 (7 * 0.09375 and 15 * 0.0625). That of
  // LucadiaFont is column 0, row 6 (6 * 23 / 256 = 0.5390625).
  EXPECT_FLOAT_EQ(Corner("Gui").y, 0.9375f);
  EXPECT_FLOAT_EQ(Corner("Lucadia").x, 0);
  EXPECT_FLOAT_EQ(Corner("Lucadia").y, 0.5390625f);

  // The digits tried here sit one column below their value, 3 in column 2 and 5 in column 4, while
  // the 0 of LucadiaFont stands apart in column 14, row 4.
  gui.SetInt(3);
  EXPECT_FLOAT_EQ(Corner("Gui").x, 2 * gw);
  EXPECT_FLOAT_EQ(Corner("Gui").y, 15 * gh);
  EXPECT_EQ(gui.GetInt(), 3);
  luc.SetInt(0);
  EXPECT_FLOAT_EQ(Corner("Lucadia").x, 14 * lw);
  EXPECT_FLOAT_EQ(Corner("Lucadia").y, 4 * lh);
  luc.SetInt(5);
  EXPECT_FLOAT_EQ(Corner("Lucadia").x, 4 * lw);
  EXPECT_FLOAT_EQ(Corner("Lucadia").y, 0);

  struct Case {
    int g;
    float col, row;
  };
  // The cases are the ends of the rows. Glyphs come in two runs of 26, and each run takes a row of
  // 18 and a row of 8, so 25 is column 7 of row 3 and 26 starts a new row with cells still free in
  // the last one. Both sheets share this layout and differ in cell size.
  for (Case c : {Case{0, 0, 4}, Case{17, 17, 4}, Case{18, 0, 3}, Case{25, 7, 3}, Case{26, 0, 2}, Case{43, 17, 2},
                 Case{44, 0, 1}, Case{51, 7, 1}}) {
    SCOPED_TRACE(c.g);
    gui.SetChar(c.g);
    EXPECT_FLOAT_EQ(Corner("Gui").x, c.col * gw);
    EXPECT_FLOAT_EQ(Corner("Gui").y, c.row * gh);
    luc.SetChar(c.g);
    EXPECT_FLOAT_EQ(Corner("Lucadia").x, c.col * lw);
    EXPECT_FLOAT_EQ(Corner("Lucadia").y, c.row * lh);
  }
  // Off the sheet: the last corner again.
  gui.SetChar(52);
  EXPECT_FLOAT_EQ(Corner("Gui").x, 7 * gw);
  EXPECT_FLOAT_EQ(Corner("Gui").y, 1 * gh);
  gui.SetChar(-1);
  EXPECT_FLOAT_EQ(Corner("Gui").x, 7 * gw);
}

// [SECTION] SliderController

TEST_F(WidgetTest, TheKnobFollowsTheFingerWithinItsRangeAndGrowsWhileHeld) {
  Open([](eng::Scene& s) {
    auto& o = Glued(s, "Knob", {1, 1}, 40);
    // The object is switched off while its fields are filled and switched on after, so the knob
    // wakes with this range and value instead of its defaults.
    o.SetActive(false);  // the scene's values before it wakes
    auto& k = o.AddComponent<sg::SliderController>();
    k.startX = 0;
    k.endX = 2;
    k.sliderValue = 0.25f;
    o.SetActive(true);
  });
  auto& k = *h->Find("Knob")->GetComponent<sg::SliderController>();
  // The value is a fraction of the range: 0 + 0.25 * (2 - 0) = 0.5.
  EXPECT_FLOAT_EQ(k.transform().localPosition.x, 0.5f);
  h->Frames(1);
  Send("Knob", "FingerBegin");
  auto* glue = h->Find("Knob")->GetComponent<sg::SpriteGlue>();
  // Held, the sprite is 1.2 times its width of 40. The cancelled touch below must bring it back to
  // 40.
  EXPECT_FLOAT_EQ(glue->GetSpriteWidth(), 48);
  eng::Touch drag;
  // 50 pixels move the knob by 0.5, from 0.5 to 1.0, so 100 pixels are one unit in this scene.
  drag.deltaPosition = {50, 0};
  Send("Knob", "FingerMove", drag);
  EXPECT_FLOAT_EQ(k.transform().localPosition.x, 1.0f);
  // The drag moves the knob at once, and the value is read after a frame: 1.0 of a range of 2 is
  // 0.5.
  h->Frames(1);
  EXPECT_FLOAT_EQ(k.sliderValue, 0.5f);
  drag.deltaPosition = {500, 0};
  Send("Knob", "FingerMove", drag);
  EXPECT_FLOAT_EQ(k.transform().localPosition.x, 2.0f) << "not beyond endX";
  // From 2.0 this would reach -7; the knob stops at startX.
  drag.deltaPosition = {-900, 0};
  Send("Knob", "FingerMove", drag);
  EXPECT_FLOAT_EQ(k.transform().localPosition.x, 0.0f);
  Send("Knob", "FingerCancel");
  EXPECT_FLOAT_EQ(glue->GetSpriteWidth(), 40);
  // Setting the value directly is limited too, to the 0 to 1 a fraction may take.
  k.SetSliderValue(3);
  EXPECT_FLOAT_EQ(k.sliderValue, 1);
}

TEST_F(WidgetTest, AKnobWithoutARangeKeepsItsValue) {
  Open([](eng::Scene& s) {
    auto& k = Glued(s, "Knob").AddComponent<sg::SliderController>();
    // Both ends are equal, so working out the value as distance over range would be 0 / 0. The
    // knob has to skip that and keep its 0.3.
    k.startX = k.endX = 5;
  });
  auto& k = *h->Find("Knob")->GetComponent<sg::SliderController>();
  k.sliderValue = 0.3f;
  h->Frames(2);
  EXPECT_FLOAT_EQ(k.sliderValue, 0.3f);
  EXPECT_FALSE(std::isnan(k.transform().localPosition.x));
}

// [SECTION] Playlist order

class OrderTest : public WidgetTest {
 protected:
  // Index 0 is sequential, 1 shuffle and 2 repeat. The same pointers go into the control's skins,
  // so Shown can tell the look by comparing pointers; the order must match the look numbers in the
  // cases.
  std::shared_ptr<eng::Texture> looks[3];
  void OpenOrder() {
    const char* files[] = {"order_sequential", "order_shuffle", "order_repeat"};
    for (int i = 0; i < 3; ++i) looks[i] = eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/" + files[i] + ".png");
    Open([this](eng::Scene& s) {
      auto& image = s.CreateObject("Image");
      image.AddComponent<eng::MeshRenderer>();
      auto& c = s.CreateObject("SongPlaybackModeButtonControl").AddComponent<sg::SongPlaybackModeButtonControl>();
      c.buttonImage = &image;
      for (int i = 0; i < 3; ++i) c.skins[static_cast<std::size_t>(i)] = looks[i];
      // The lower-case "shuffle" is there on purpose, to show that a button's mode must match
      // exactly.
      for (const char* mode : {"Sequential", "Shuffle", "Repeat", "shuffle"})
        s.CreateObject(mode).AddComponent<sg::SongPlaybackModeButton>().songPlayBackMode = mode;
    });
    h->Frames(1);
  }
  int Shown() {
    auto& t = h->Find("Image")->GetComponent<eng::MeshRenderer>()->material.mainTexture;
    for (int i = 0; i < 3; ++i)
      if (t == looks[i]) return i;
    // -1 means the image carries none of the three, so a missing texture fails the comparison
    // instead of passing as look 0.
    return -1;
  }
};

TEST_F(OrderTest, TheStoredOrderIsShownAndNothingIsStoredAtStart) {
  struct Case {
    const char* stored;  // nullptr: absent
    int look;
  };
  // An absent or unknown order falls back to look 0. The pref itself is left as found: "Bogus"
  // stays stored and is logged as it stands.
  for (Case c : {Case{nullptr, 0}, Case{"Sequential", 0}, Case{"Shuffle", 1}, Case{"Repeat", 2}, Case{"Bogus", 0}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored) Prefs::SetString("SongPlaybackMode", c.stored);
    else Prefs::DeleteKey("SongPlaybackMode");
    // Cleared before opening, because the line checked below is written while the screen starts.
    h->ClearLog();
    OpenOrder();
    EXPECT_EQ(Shown(), c.look);
    EXPECT_TRUE(h->Logged(std::string("SongPlaybackMode = ") + (c.stored ? c.stored : "")));
    EXPECT_EQ(Prefs::HasKey("SongPlaybackMode"), c.stored != nullptr);
  }
}

TEST_F(OrderTest, EachButtonStoresItsOrderAtTouchDown) {
  OpenOrder();
  struct Case {
    const char* button;
    const char* stored;
    int look;
  };
  // The cases build on one another. "shuffle" comes after "Repeat", so an unknown mode shows as
  // Repeat still stored and still displayed, and the line with the kept order is logged once all
  // the same.
  for (Case c : {Case{"Shuffle", "Shuffle", 1}, Case{"Repeat", "Repeat", 2}, Case{"shuffle", "Repeat", 2},
                 Case{"Sequential", "Sequential", 0}}) {
    SCOPED_TRACE(c.button);
    h->ClearLog();
    Send(c.button, "FingerBegin");
    EXPECT_EQ(Prefs::GetString("SongPlaybackMode"), c.stored);
    EXPECT_EQ(Shown(), c.look);
    EXPECT_EQ(h->CountLogged(std::string("SongPlaybackMode = ") + c.stored), 1);
    Send(c.button, "FingerEnd");
    EXPECT_EQ(h->log().size(), 1u) << "the release does nothing";
  }
}

// [SECTION] SwitchIntervalTimeManager

TEST_F(WidgetTest, TheIntervalSliderShowsItsValueAndSnapsToTenthsOnTheNextPass) {
  Open([](eng::Scene& s) { s.CreateObject("Interval").AddComponent<sg::SwitchIntervalTimeManager>(); });
  h->Frames(1);
  // Reads the text of the first label drawn in the last frame, or "none" if there was none, so a
  // missing label gives a readable failure.
  auto label = [] {
    for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
      if (d.kind == eng::Gui::Kind::Label) return d.text;
    return std::string("none");
  };
  EXPECT_EQ(label(), "Switch Activation Signal Interval: 1 seconds");
  eng::Rect slider{};
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
    if (d.kind == eng::Gui::Kind::Slider) slider = d.rect;
  EXPECT_FLOAT_EQ(slider.x, 50);
  EXPECT_FLOAT_EQ(slider.y, 768 / 4 + 200);
  // A drag to about 2.37 of 5 along it: that value for this pass, tenths from the next.
  auto& m = *h->Find("Interval")->GetComponent<sg::SwitchIntervalTimeManager>();
  // Touches count y from the bottom of the 768 high screen and the rectangles of the GUI from the
  // top, hence the subtraction. The x lies 47.4 percent along the slider, which is 2.37 of 5.
  const float x = slider.x + slider.width * 2.37f / 5, y = 768 - (slider.y + slider.height / 2);
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {x, y});
  h->Frames(2);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {x, y});
  h->Frames(1);
  // Copied now, since the next pass rounds the field and the unrounded value would be lost.
  const float dragged = m.speedValue;
  EXPECT_NEAR(dragged, 2.37f, 0.1f);
  EXPECT_EQ(label(), "Switch Activation Signal Interval: " + eng::Str(dragged) + " seconds");
  h->Frames(1);
  // With a drag to 2.37 this is 23.7 rounded to 24, then 2.4.
  EXPECT_FLOAT_EQ(m.speedValue, std::nearbyint(dragged * 10) / 10);
  EXPECT_EQ(label(), "Switch Activation Signal Interval: " + eng::Str(m.speedValue) + " seconds");
  EXPECT_FALSE(Prefs::HasKey("SwitchIntervalTime")) << "nothing stores it";
}

}  // namespace
