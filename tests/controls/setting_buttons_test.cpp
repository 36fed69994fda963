// The check boxes, the sound toggle and the step buttons of the settings screens.
#include "controls/SettingButtons.h"

#include <string>

#include "core/settings/SettingWidgets.h"
#include "core/settings/SwitchTests.h"
#include "core/settings/widget_fixture.h"
#include "engine/audio.h"

// Index:
// [SECTION] Check boxes
// [SECTION] Sound toggle
// [SECTION] Step buttons

namespace {

using eng::Prefs;
using sg::GameManager;
using test::WidgetTest;

// The skin boxes open through OpenBox and are judged by the texture they show; the sprite boxes
// are built with Glued in the tests and judged by animState.
class SettingButtons : public WidgetTest {
 protected:
  std::vector<std::shared_ptr<eng::Texture>> looks;
  void SetUp() override {
    WidgetTest::SetUp();
    // The order matters: entry 0 is the unchecked look and entry 1 the checked one, and Look()
    // returns that index.
    looks = {eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/check_scan_by_list.png"),
             eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/check_scan_by_list_on.png")};
  }
  // A skin check box "Box" with the objects "Notice" and "Test" (both inactive).
  template <class B>
  B& OpenBox(std::function<void(B&, eng::Scene&)> set = nullptr) {
    Open([this, set](eng::Scene& s) {
      s.CreateObject("Notice").SetActive(false);
      s.CreateObject("Test").SetActive(false);
      auto& o = s.CreateObject("Box");
      o.AddComponent<eng::MeshRenderer>();
      B& b = o.AddComponent<B>();
      // Box types without a `skins` member also compile here; they just get no textures.
      if constexpr (requires { b.skins = looks; }) b.skins = looks;
      // Runs last, when "Notice" and "Test" exist and the box has its textures, so `set` can look
      // the objects up and wire them to the box.
      if (set) set(b, s);
    });
    h->Frames(1);
    // Fetched after the first frame, so a test sees the box with its start behind it.
    return *h->Find("Box")->GetComponent<B>();
  }
  // Compares texture pointers, not pictures. Any other texture, or none, gives -1 and so fails a
  // check for either look.
  int Look() const {
    auto t = h->Find("Box")->GetComponent<eng::MeshRenderer>()->material.mainTexture;
    return t == looks[0] ? 0 : t == looks[1] ? 1 : -1;
  }
  bool Active(const char* n) const { return h->Find(n)->activeSelf(); }
  bool Bit() const { return GameManager::GetReleaseRequired(); }
};

// [SECTION] Check boxes

TEST_F(SettingButtons, TheSpriteReleaseBoxClearsTheBitWhenASwitchIsAttached) {
  struct Case {
    bool attached, bitBefore;
    bool bitAfter;
  };
  for (Case c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(std::string(c.attached ? "switch" : "no switch") + (c.bitBefore ? ", bit set" : ""));
    // The stored "Switch" key is what tells a box that a switch is attached. Rows share the stored
    // settings, so a row without a switch has to delete the key the row before may have left.
    if (c.attached) Prefs::SetString("Switch", "True");
    else Prefs::DeleteKey("Switch");
    // Stored before the screen opens, because the box reads the bit, and with a switch clears it,
    // as it starts.
    GameManager::SetReleaseRequired(c.bitBefore);
    Open([](eng::Scene& s) { Glued(s, "Box").AddComponent<sg::ButtonCheckBox>(); });
    h->Frames(1);
    auto& b = *h->Find("Box")->GetComponent<sg::ButtonCheckBox>();
    EXPECT_EQ(Bit(), c.bitAfter);
    EXPECT_EQ(b.animState, c.bitAfter ? sg::PressButton::ON : sg::PressButton::OFF);
    // The flip starts from the bit as the start left it. In the first row the bit is set, the
    // start clears it, and this touch sets it again.
    Send("Box", "FingerBegin");
    EXPECT_EQ(Bit(), !c.bitAfter) << "the bit at touch-down";
    EXPECT_TRUE(b.animStateChanged) << "the look at the next fixed step";
    // Time enough for a fixed step, which takes up the waiting look and clears animStateChanged.
    h->Seconds(0.05);
    EXPECT_FALSE(b.animStateChanged);
    // Both ways a touch can end are sent, one after the other. The bit has already flipped at
    // touch-down and must stay as it is through both.
    Send("Box", "FingerEnd");
    Send("Box", "FingerCancel");
    EXPECT_EQ(Bit(), !c.bitAfter) << "the release changes nothing";
  }
}

TEST_F(SettingButtons, TheReleaseBoxShowsTheSwitchNoticeUnlessAskedNotTo) {
  struct Case {
    bool attached, dontShow;
    bool notice;
  };
  // The notice needs both: an attached switch and no stored "DontShowAgainSwitch1". Unlike the
  // sprite box, this one leaves the bit set when a switch is attached.
  for (Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(std::string(c.attached ? "switch" : "no switch") + (c.dontShow ? ", don't show" : ""));
    if (c.attached) Prefs::SetString("Switch", "True");
    else Prefs::DeleteKey("Switch");
    if (c.dontShow) Prefs::SetString("DontShowAgainSwitch1", "True");
    else Prefs::DeleteKey("DontShowAgainSwitch1");
    GameManager::SetReleaseRequired(true);
    auto& b = OpenBox<sg::ButtonReleaseRequired>(
        [](sg::ButtonReleaseRequired& b, eng::Scene& s) { b.popUp = s.FindAny("Notice"); });
    EXPECT_TRUE(Bit()) << "kept, switch or not";
    EXPECT_EQ(Look(), 1);
    EXPECT_EQ(Active("Notice"), c.notice);
    EXPECT_EQ(b.hasSwitch, c.attached);
    // Closed by hand, so that the checks below show what each touch does: switching off leaves the
    // notice closed, switching on opens it again under the same conditions as at the start.
    h->Find("Notice")->SetActive(false);
    Send("Box", "FingerBegin");
    EXPECT_FALSE(Bit());
    EXPECT_EQ(Look(), 0);
    // The field lags one flip behind the store: after this touch it still holds true while the
    // stored bit is false.
    EXPECT_TRUE(b.releaseRequired) << "the bit as read before the flip";
    EXPECT_FALSE(Active("Notice"));
    Send("Box", "FingerBegin");
    EXPECT_TRUE(Bit());
    EXPECT_EQ(Look(), 1);
    EXPECT_EQ(Active("Notice"), c.notice);
  }
}

TEST_F(SettingButtons, TheReleaseBoxOfTheUserChoosesSongScreenShowsNoNotice) {
  // With this key ButtonReleaseRequired would open its notice when switched on, so a closed notice
  // here is a real difference between the two boxes.
  Prefs::SetString("Switch", "True");
  OpenBox<sg::ButtonReleaseRequiredMP>();
  EXPECT_EQ(Look(), 0);
  Send("Box", "FingerBegin");
  EXPECT_TRUE(Bit());
  EXPECT_EQ(Look(), 1);
  EXPECT_FALSE(Active("Notice"));
  // The release between the two touches must not count. If it flipped the bit as well, the second
  // touch would end with the bit set, not cleared.
  Send("Box", "FingerEnd");
  Send("Box", "FingerBegin");
  EXPECT_FALSE(Bit());
  EXPECT_EQ(Look(), 0);
}

TEST_F(SettingButtons, TheSwitchBoxFlipsTheFlagAtTheReleaseWithTheTestButton) {
  Prefs::SetString("Switch", "True");
  OpenBox<sg::ButtonSwitchAttached>(
      [](sg::ButtonSwitchAttached& b, eng::Scene& s) { b.testSwitchButton = s.FindAny("Test"); });
  EXPECT_EQ(Look(), 1);
  EXPECT_TRUE(Active("Test"));
  Send("Box", "FingerBegin");
  EXPECT_TRUE(Prefs::HasKey("Switch")) << "not at touch-down";
  Send("Box", "FingerEnd");
  // Off is stored as a missing key, not as "False". That is why the test asks HasKey, and why the
  // log line below ends after the equals sign.
  EXPECT_FALSE(Prefs::HasKey("Switch"));
  EXPECT_EQ(Look(), 0);
  EXPECT_FALSE(Active("Test"));
  EXPECT_TRUE(h->Logged("Switch from prefs = "));
  // The second full touch writes the key again and brings the test button back.
  Tap("Box");
  EXPECT_EQ(Prefs::GetString("Switch"), "True");
  EXPECT_EQ(Look(), 1);
  EXPECT_TRUE(Active("Test"));
  EXPECT_TRUE(h->Logged("Switch from prefs = True"));
  // Without the flag the test button stays as the scene has it.
  Prefs::DeleteKey("Switch");
  OpenBox<sg::ButtonSwitchAttached>(
      [](sg::ButtonSwitchAttached& b, eng::Scene& s) { b.testSwitchButton = s.FindAny("Test"); });
  EXPECT_EQ(Look(), 0);
  EXPECT_FALSE(Active("Test"));
}

TEST_F(SettingButtons, TheSpriteSwitchBoxFlipsItsLookAtTouchDownAndTheFlagAtTheRelease) {
  Open([](eng::Scene& s) {
    s.CreateObject("Test").SetActive(false);
    Glued(s, "Box").AddComponent<sg::ButtonNoSwitch>().testSwitchButton = s.FindAny("Test");
  });
  h->Frames(1);
  auto& b = *h->Find("Box")->GetComponent<sg::ButtonNoSwitch>();
  EXPECT_TRUE(h->Logged("Switch from Start = "));
  EXPECT_EQ(b.animState, sg::PressButton::OFF);
  // A touch that slides off: the look flips, the flag stays.
  Send("Box", "FingerBegin");
  EXPECT_EQ(b.animState, sg::PressButton::ON);
  Send("Box", "FingerCancel");
  EXPECT_FALSE(Prefs::HasKey("Switch"));
  // The next start shows the look that matches the flag.
  Open([](eng::Scene& s) {
    s.CreateObject("Test").SetActive(false);
    Glued(s, "Box").AddComponent<sg::ButtonNoSwitch>().testSwitchButton = s.FindAny("Test");
  });
  h->Frames(1);
  // Opening the screen again builds a new box, so it is looked up afresh; `b` belongs to the scene
  // before.
  auto& again = *h->Find("Box")->GetComponent<sg::ButtonNoSwitch>();
  EXPECT_EQ(again.animState, sg::PressButton::OFF);
  Tap("Box");
  EXPECT_EQ(again.animState, sg::PressButton::ON);
  EXPECT_EQ(Prefs::GetString("Switch"), "True");
  EXPECT_TRUE(Active("Test"));
  EXPECT_TRUE(h->Logged("Switch from prefs = True"));
}

TEST_F(SettingButtons, TheScanBoxOpensItsPopUpEachTimeItIsSwitchedOn) {
  auto& b = OpenBox<sg::ButtonScanByListMode>([](sg::ButtonScanByListMode& b, eng::Scene& s) {
    // The box knows only the control. The control holds the two objects: "Notice" is the pop-up
    // that opens, "Test" the part of the screen hidden behind it.
    auto& c = s.CreateObject("Control").AddComponent<sg::ScanByListPopUpControl>();
    c.thePopUp = s.FindAny("Notice");
    c.stuffToHide = s.FindAny("Test");
    b.scanByListPopUp = &c;
  });
  // OpenBox leaves "Test" inactive; it must be active first, or the check that the pop-up hides it
  // would show nothing.
  h->Find("Test")->SetActive(true);
  EXPECT_EQ(Look(), 0);
  // Each round switches the box on and off again, so the second starts with no stored key like the
  // first. It shows that the pop-up is not limited to the first time.
  for (int round = 0; round < 2; ++round) {
    Send("Box", "FingerBegin");
    EXPECT_EQ(Prefs::GetString("ScanByListMode"), "True");
    EXPECT_TRUE(b.isChecked);
    EXPECT_EQ(Look(), 1);
    EXPECT_TRUE(Active("Notice"));
    EXPECT_FALSE(Active("Test"));
    // The pop-up is closed before the box is switched off; otherwise a "Notice" still open from
    // switching on would look like one opened by switching off.
    h->Find("Control")->GetComponent<sg::ScanByListPopUpControl>()->ClosePopUp();
    Send("Box", "FingerBegin");
    EXPECT_FALSE(Prefs::HasKey("ScanByListMode"));
    EXPECT_EQ(Look(), 0);
    EXPECT_FALSE(Active("Notice")) << "switched off, nothing opens";
  }
}

// A box opens with the setting as stored: checked, and the first touch switches it off.
TEST_F(SettingButtons, SkinBoxesOpenCheckedWhenTheirSettingIsStored) {
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<void()> open;
    std::function<bool()> stored;
  };
  const Case cases[] = {
      {"the user-chooses-song screen's release box", [] { GameManager::SetReleaseRequired(true); },
       [this] { OpenBox<sg::ButtonReleaseRequiredMP>(); }, [] { return GameManager::GetReleaseRequired(); }},
      {"the scan-by-list box", [] { Prefs::SetString("ScanByListMode", "True"); },
       [this] {
         OpenBox<sg::ButtonScanByListMode>([](sg::ButtonScanByListMode& b, eng::Scene& s) {
           // stuffToHide stays unset: the box opens checked and its one touch switches it off, so
           // the pop-up has no cause to open in this test.
           auto& c = s.CreateObject("Control").AddComponent<sg::ScanByListPopUpControl>();
           c.thePopUp = s.FindAny("Notice");
           b.scanByListPopUp = &c;
         });
       },
       [] { return Prefs::HasKey("ScanByListMode"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The setting must be stored before the screen opens, since the box takes its first look from
    // it.
    c.store();
    c.open();
    EXPECT_EQ(Look(), 1);
    Send("Box", "FingerBegin");
    // Asks the stored setting, not the box, so a box that changed only its look would fail.
    EXPECT_FALSE(c.stored());
    EXPECT_EQ(Look(), 0);
    EXPECT_FALSE(Active("Notice")) << "switched off: no pop-up";
  }
}

// [SECTION] Sound toggle

class SoundToggle : public WidgetTest {
 protected:
  // `delay` is the wait between a touch and its toggle, and `activate` tells whether the toggle
  // takes touches from the start. Both are set while the scene is built, before the first frame.
  void OpenSound(float delay = 0, bool activate = true) {
    Open([delay, activate](eng::Scene& s) {
      auto& o = s.CreateObject("Buttons");
      auto& b = o.AddComponent<sg::ButtonSound>();
      b.buttonActionDelay = delay;
      b._activate = activate;
      auto& icon = Glued(s, "NoSoundIcon");
      // No field of the toggle is given the icon; being its child is the only link the scene makes
      // between them.
      icon.transform().SetParent(&o.transform());
    });
    h->Frames(1);
  }
  sg::ButtonSound& sound() { return *h->Find("Buttons")->GetComponent<sg::ButtonSound>(); }
  // Goes by the sprite's hidden flag, not by whether the object is active.
  bool IconShown() { return !h->Find("NoSoundIcon")->GetComponent<sg::SpriteGlue>()->IsHidden(); }
  void Touch() { Send("Buttons", "FingerBegin"); }
};

TEST_F(SoundToggle, EachTouchTogglesAtTheNextFrameAndSoundComesBackAtTheStoredVolume) {
  // The stored volume counts in tenths of the listener's volume: 6 comes back as 0.6 when the
  // sound is switched on again.
  GameManager::SetVolume(6);
  OpenSound();
  EXPECT_EQ(sound().state, sg::ButtonSound::ON);
  EXPECT_FALSE(IconShown());
  Touch();
  // Even with a delay of 0 the toggle comes a frame later, so the state has not changed yet.
  EXPECT_EQ(sound().state, sg::ButtonSound::ON) << "after its wait";
  h->Frames(1);
  EXPECT_EQ(sound().state, sg::ButtonSound::OFF);
  EXPECT_TRUE(IconShown());
  EXPECT_TRUE(GameManager::GetGameState(GameManager::SOUND_OFF));
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0);
  Touch();
  h->Frames(1);
  EXPECT_EQ(sound().state, sg::ButtonSound::ON);
  EXPECT_FALSE(IconShown());
  EXPECT_FALSE(GameManager::GetGameState(GameManager::SOUND_OFF));
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.6f) << "the stored volume, not full";
  Send("Buttons", "FingerEnd");
  Send("Buttons", "FingerCancel");
  // A frame for any routine the release might have started; without it a wrong toggle would go
  // unseen.
  h->Frames(1);
  EXPECT_EQ(sound().state, sg::ButtonSound::ON);
}

TEST_F(SoundToggle, TwoTouchesWithinALongerDelayEndWhereTheyBegan) {
  OpenSound(1);
  // Touches at 0 and 0.3 s with a wait of 1 s fall due at 1.0 and 1.3 s. The checks at 0.9, 1.1
  // and 1.5 s see on, off and on. Each touch runs its own routine; the second neither cancels nor
  // restarts the first.
  Touch();
  h->Seconds(0.3);
  Touch();
  h->Seconds(0.6);
  EXPECT_EQ(sound().state, sg::ButtonSound::ON);
  h->Seconds(0.2);
  EXPECT_EQ(sound().state, sg::ButtonSound::OFF) << "the first routine";
  h->Seconds(0.4);
  EXPECT_EQ(sound().state, sg::ButtonSound::ON) << "the second undoes it";
  EXPECT_FALSE(GameManager::GetGameState(GameManager::SOUND_OFF));
}

TEST_F(SoundToggle, AnInactiveToggleWaitsForTheActivateMessage) {
  OpenSound(0, false);
  // This touch is dropped, not kept for later: after the message one more touch ends at OFF, where
  // two toggles would end at ON.
  Touch();
  h->Frames(2);
  EXPECT_EQ(sound().state, sg::ButtonSound::ON);
  h->Find("Buttons")->BroadcastMessage("Activate", eng::MessageArg::Of(true));
  Touch();
  h->Frames(1);
  EXPECT_EQ(sound().state, sg::ButtonSound::OFF);
}

// A stored sound-off holds from the launch of the next run, at the volume kept for it.
TEST_F(SoundToggle, SoundAndVolumeHoldAcrossARestart) {
  GameManager::SetVolume(4);
  OpenSound();
  Touch();
  h->Frames(2);
  ASSERT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0);
  h->Restart();
  GameManager::ResetStatics();
  // A new run begins with fresh statics and full volume. Starting from 1 means that the 0 found
  // below can only come from the stored sound-off.
  eng::Audio::SetListenerVolume(1);
  eng::SceneManager::Register(2, "Play", [](eng::Scene& s) {
    s.CreateObject("Sheet").AddComponent<eng::SpriteManager>();
    s.CreateObject("GameManager").AddComponent<GameManager>();
    auto& o = s.CreateObject("Buttons");
    o.AddComponent<sg::ButtonSound>();
    Glued(s, "NoSoundIcon").transform().SetParent(&o.transform());
  });
  h->Load("Play");
  h->Frames(1);
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0) << "off from the first screen";
  EXPECT_EQ(sound().state, sg::ButtonSound::OFF);
  EXPECT_TRUE(IconShown());
  Touch();
  h->Frames(1);
  // The volume 4 stored before the restart has outlived the time without sound, and one touch
  // brings it back as 0.4.
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.4f);
}

// [SECTION] Step buttons

TEST_F(WidgetTest, StepButtonsLogAtTheReleaseAndStepOneSecondLater) {
  Prefs::SetFloat("ReinforcementTimeKey", 10);
  Prefs::SetInt("VolumeKey", 5);
  Open([](eng::Scene& s) {
    for (const char* n : {"LengthReinforcement_01", "LengthReinforcement_10", "LengthReinforcement_100"})
      Glued(s, n).AddComponent<sg::LengthReinforcement>();
    s.CreateObject("LengthReinforcementControls").AddComponent<sg::LengthReinforcementControls>();
    Glued(s, "Volume").AddComponent<sg::Volume>();
    Glued(s, "Longer").AddComponent<sg::ButtonLonger>();
    Glued(s, "Shorter").AddComponent<sg::ButtonShorter>();
    Glued(s, "Up").AddComponent<sg::ButtonVolumeUp>();
    Glued(s, "Down").AddComponent<sg::ButtonVolumeDown>();
  });
  h->Frames(1);
  struct Case {
    const char* button;
    const char* log;
    const char* key;
    float after;
  };
  // The rows build on each other: Longer takes 10 to 11 and Shorter takes it back to 10, then Up
  // and Down do the same with 5 and 6. Their order can't change without new numbers.
  for (Case c : {Case{"Longer", "ButtonLonger.ButtonAction", "ReinforcementTimeKey", 11},
                 Case{"Shorter", "ButtonShorter.ButtonAction", "ReinforcementTimeKey", 10},
                 Case{"Up", "ButtonVolumeUp.ButtonAction", "VolumeKey", 6},
                 Case{"Down", "ButtonVolumeDown.ButtonAction", "VolumeKey", 5}}) {
    SCOPED_TRACE(c.button);
    h->ClearLog();
    const bool volume = std::string(c.key) == "VolumeKey";
    // The volume is stored as an int and the time as a float, so each key has to be read with its
    // own getter.
    auto value = [&] { return volume ? static_cast<float>(Prefs::GetInt(c.key)) : Prefs::GetFloat(c.key); };
    const float before = value();
    Send(c.button, "FingerBegin");
    h->Seconds(2);  // held: no repeat
    EXPECT_FLOAT_EQ(value(), before);
    Send(c.button, "FingerEnd");
    EXPECT_TRUE(h->Logged(c.log));
    // The wait counts from the release, not from touch-down: nothing has changed at 0.95 s, and
    // the step is there at 1.05 s. The log line comes at once.
    h->Seconds(0.95);
    EXPECT_FLOAT_EQ(value(), before);
    h->Seconds(0.1);
    EXPECT_FLOAT_EQ(value(), c.after);
  }
  // The log was cleared at the start of the last row, so this line comes from its step from 6 down
  // to 5.
  EXPECT_TRUE(h->Logged("Set volume: 5"));
}

}  // namespace
