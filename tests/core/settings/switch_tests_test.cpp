// The switch test, the key diagnostics, repetitive play, the orientation follower and
// the pop-ups of the switch screens.
#include "core/settings/SwitchTests.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "widget_fixture.h"

// Index:
// [SECTION] Switch test
// [SECTION] Key diagnostics
// [SECTION] Repetitive play
// [SECTION] ScreenOrientationChecker
// [SECTION] Pop-ups

namespace {

using eng::Prefs;
using test::WidgetTest;

// Opens the switch screens in small scenes and checks them through prefs, the log, the textures
// shown and which objects are active. The shared fixture loads the pictures, registers scenes for
// the buttons to open and builds the switch test, whose parts are wired to each other by pointer.
// Keys, text and touches are fed in between frames, so a result depends on how many frames have
// run and, for the key counters, on which of them had a fixed step. Looks are compared as texture
// pointers, so a test hands its own loaded textures to the widgets and keeps them to compare with.
std::shared_ptr<eng::Texture> ArtTexture(const std::string& file) {
  return eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/" + file + ".png");
}

// Needs an object with a MeshRenderer. The result is null as long as no texture has been set,
// which the flip-book without a rate relies on.
std::shared_ptr<eng::Texture> LookOf(eng::GameObject* o) {
  return o->GetComponent<eng::MeshRenderer>()->material.mainTexture;
}

class SwitchScreenTest : public WidgetTest {
 protected:
  // The frames are the flip-book's pictures in playing order. Of the cards, 0 is the one the test
  // opens with and 1 the one shown when no switch was found.
  std::vector<std::shared_ptr<eng::Texture>> frames, cards;
  // The base set-up runs first, then the textures are loaded. The scenes registered at the end are
  // empty: a button's load just needs a target whose name can be checked.
  void SetUp() override {
    WidgetTest::SetUp();
    for (const char* f : {"switch_test_1", "switch_test_2", "switch_test_3", "switch_test_4"})
      frames.push_back(ArtTexture(f));
    cards = {ArtTexture("switch_test_card"), ArtTexture("switch_test_none")};
    // The scenes the buttons here open.
    for (const char* n : {"Playground", "_TestSwitch"})
      eng::SceneManager::Register(n[0] == 'P' ? 6 : 32, n, [](eng::Scene&) {});
  }

  // Flip plays the pictures and Card runs the test. Card holds pointers to the flip-book, the
  // clock and the notice, so it can stop, hide or write to them when a press comes or the time
  // runs out.
  void OpenTest() {
    Open([this](eng::Scene& s) {
      auto& flip = s.CreateObject("Flip");
      flip.AddComponent<eng::MeshRenderer>();
      auto& anim = flip.AddComponent<sg::SwitchTest_Anim>();
      anim.myTextures = frames;
      auto& clock = s.CreateObject("Clock");
      auto& notice = s.CreateObject("Notice").AddComponent<eng::TextMesh>();
      auto& card = s.CreateObject("Card");
      card.AddComponent<eng::MeshRenderer>().material.mainTexture = cards[0];
      auto& t = card.AddComponent<sg::SwitchDeviceTest>();
      t.otherScript = &anim;
      t.theClock = &clock;
      t.myTextures = cards;
      t.switchDetectedNotice = &notice;
    });
  }
  sg::SwitchDeviceTest& test() { return *h->Find("Card")->GetComponent<sg::SwitchDeviceTest>(); }
  std::string Notice() { return h->Find("Notice")->GetComponent<eng::TextMesh>()->text; }
  // Frames until the screen has been open for `t` seconds.
  void RunTo(double t) {
    while (eng::Time::timeSinceLevelLoad() < t - 1e-6) h->Frames(1);
  }
  // Takes two frames, one with the key down and one with it up. The press therefore counts at the
  // frame after the call starts, which the callers allow for.
  void Press() {
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
    h->Frames(1);
  }
};

// [SECTION] Switch test

TEST_F(SwitchScreenTest, APressWithinTenSecondsConfirmsTheSwitch) {
  Prefs::SetString("Switch", "True");
  OpenTest();
  // Stops one frame early, so that the first frame of Press lands on 9.9 s, just inside the limit.
  RunTo(9.9 - 1.0 / 60);
  Press();  // down at 9.9 s
  EXPECT_TRUE(test().switchDetected);
  EXPECT_EQ(Notice(), "Switch input\nsuccessfully detected ");
  EXPECT_FALSE(h->Find("Flip")->GetComponent<eng::MeshRenderer>()->enabled()) << "the flip-book goes";
  // Goes past the 10 s limit to show that a detected switch cancels the timeout: the pref, the
  // clock and the first card all stay.
  RunTo(12);
  EXPECT_TRUE(Prefs::HasKey("Switch"));
  EXPECT_TRUE(h->Find("Clock")->activeSelf());
  EXPECT_EQ(LookOf(h->Find("Card")), cards[0]);
}

TEST_F(SwitchScreenTest, NoPressByTenSecondsClearsTheSwitchAndALaterPressIsNotCounted) {
  Prefs::SetString("Switch", "True");
  OpenTest();
  // Stops on the last frame before the limit, so the single frame run below is the one that
  // reaches 10 s.
  RunTo(10 - 1.0 / 60);
  EXPECT_TRUE(Prefs::HasKey("Switch")) << "the frame before 10 s";
  h->Frames(1);
  EXPECT_GE(eng::Time::timeSinceLevelLoad(), 10 - 1e-4);
  EXPECT_FALSE(Prefs::HasKey("Switch"));
  EXPECT_FALSE(h->Find("Clock")->activeSelf());
  // On timeout the pref goes, the clock is hidden, the card changes to the second picture and the
  // flip-book disappears, all in the same frame.
  EXPECT_EQ(LookOf(h->Find("Card")), cards[1]);
  EXPECT_FALSE(h->Find("Flip")->GetComponent<eng::MeshRenderer>()->enabled());
  RunTo(10.1);
  // The press comes after the timeout and must not bring the test back to life: nothing is
  // detected and the notice stays empty.
  Press();
  EXPECT_FALSE(test().switchDetected);
  EXPECT_EQ(Notice(), "");
  // The timeout is done once: later frames write nothing.
  const int writes = Prefs::writeAttempts();
  h->Frames(5);
  EXPECT_EQ(Prefs::writeAttempts(), writes);
}

TEST_F(SwitchScreenTest, TheFlipBookLoopsItsFramesUntilStopped) {
  OpenTest();
  h->Frames(1);
  auto* flip = h->Find("Flip");
  // 4 pictures a second, looping: the pictures shown over 2.4 s, each once in turn.
  std::vector<int> seen;
  // 144 frames are 2.4 s at 60 a second. At 4 pictures a second each one lasts 15 frames, so 9.6
  // pictures are begun, which makes the ten entries expected below.
  for (int f = 0; f < 144; ++f) {
    // A picture is noted only when it differs from the last one noted, so its 15 frames count as
    // one entry and a skipped or repeated picture would change the list.
    for (int k = 0; k < 4; ++k)
      if (LookOf(flip) == frames[static_cast<std::size_t>(k)] && (seen.empty() || seen.back() != k)) seen.push_back(k);
    h->Frames(1);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
  flip->GetComponent<sg::SwitchTest_Anim>()->StopAnim();
  // Two seconds would be eight more pictures. The renderer must still be off after them, so
  // nothing in the loop may switch it on again.
  h->Seconds(2);
  EXPECT_FALSE(flip->GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_TRUE(flip->GetComponent<sg::SwitchTest_Anim>()->stopped);
}

TEST_F(SwitchScreenTest, AFlipBookWithoutARateStandsStill) {
  Open([this](eng::Scene& s) {
    auto& o = s.CreateObject("Signal");
    o.AddComponent<eng::MeshRenderer>();
    auto& w = o.AddComponent<sg::WifiAnim>();
    w.myTextures = frames;
    // A rate of 0 gives no time per picture. The widget has to show nothing and say so once, not
    // in each of the 30 frames.
    w.framesPerSecond = 0;
  });
  h->Frames(30);
  EXPECT_EQ(LookOf(h->Find("Signal")), nullptr);
  EXPECT_EQ(h->CountLogged("warning: The flip-book on Signal has 0 frames a second: it stands still"), 1);
  // The rate can be changed while the screen is open, and the flip-book then starts at picture 0
  // instead of jumping ahead by the time it stood still.
  h->Find("Signal")->GetComponent<sg::WifiAnim>()->framesPerSecond = 8;
  h->Frames(1);
  EXPECT_EQ(LookOf(h->Find("Signal")), frames[0]) << "it loops from its first frame";
  // At 8 pictures a second one lasts 0.125 s, so 0.126 s is just enough to reach the second.
  h->Seconds(0.126);
  EXPECT_EQ(LookOf(h->Find("Signal")), frames[1]);
}

// [SECTION] Key diagnostics

TEST_F(SwitchScreenTest, TheKeyFieldNamesWhatASwitchInterfaceTypes) {
  Open([](eng::Scene& s) {
    auto& out = s.CreateObject("Output").AddComponent<eng::TextMesh>();
    s.CreateObject("Detect").AddComponent<sg::DetectSwitchPellum>().outputText = &out;
  });
  h->Frames(4);  // the focus asked for after the field reaches it two passes later
  EXPECT_EQ(eng::Gui::GetNameOfFocusedControl(), "MyTextField");
  auto& d = *h->Find("Detect")->GetComponent<sg::DetectSwitchPellum>();
  // An assert and not an expect, as the next line goes through the pointer.
  ASSERT_TRUE(d.keyboard);
  EXPECT_TRUE(d.keyboard->active());
  // The field has to be the first control drawn, since the checks below look at entry 0. Its x is
  // 1024 / 2 - 90 = 422.
  const eng::Gui::Drawn& field = eng::Gui::LastFrame()[0];
  EXPECT_EQ(field.kind, eng::Gui::Kind::Field);
  EXPECT_FLOAT_EQ(field.rect.x, 1024 / 2 - 90);
  EXPECT_FLOAT_EQ(field.rect.y, 216);
  EXPECT_FLOAT_EQ(field.rect.width, 250);
  EXPECT_FLOAT_EQ(field.rect.height, 44);
  struct Case {
    const char* typed;
    const char* message;
  };
  // The space is the app's own switch key: named too, or the blank would stay unseen in
  // the field and keep every later key from being named.
  for (Case c : {Case{"~1", "PRESSED ~1 SWITCH"}, Case{"~3", "PRESSED ~3 SWITCH"}, Case{"1", "PRESSED 1 SWITCH"},
                 Case{"3", "PRESSED 3 SWITCH"}, Case{" ", "PRESSED SPACE SWITCH"}}) {
    SCOPED_TRACE(c.typed);
    h->ClearLog();
    eng::Input::QueueText(c.typed);
    // Queued text needs these two frames to be typed into the field, matched, logged and cleared.
    h->Frames(2);
    EXPECT_EQ(h->CountLogged(c.message), 1) << "\"~1\" before \"1\"";
    // The field must be empty again after a match, or the next case would be added to this one and
    // never match.
    EXPECT_EQ(d.recording1Name, "");
    EXPECT_EQ(h->Find("Output")->GetComponent<eng::TextMesh>()->text, c.message);
  }
  // Anything else stays, and what follows is added to it.
  eng::Input::QueueText("2");
  h->Frames(2);
  // The whole field is matched, not the last key: "1" after a kept "2" makes "21", which names no
  // switch. The log was last cleared before the space case, so an earlier line for "1" cannot
  // confuse the final check.
  eng::Input::QueueText("1");
  h->Frames(2);
  EXPECT_EQ(d.recording1Name, "21");
  EXPECT_FALSE(h->Logged("PRESSED 1 SWITCH"));
}

TEST_F(SwitchScreenTest, KeyEventsAreCountedOnceEachWhateverTheFixedSteps) {
  Open([](eng::Scene& s) { s.CreateObject("Detect").AddComponent<sg::DetectSwitch_Pellum>(); });
  h->Frames(1);
  // Three quick presses of space, each down for one frame; frames come more often than
  // fixed steps, so some of them have none.
  for (int i = 0; i < 3; ++i) {
    // The key is down for a single frame, which may have no fixed step. The press has to be kept
    // until the next step, or some of the three would be lost.
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
    h->Frames(1);
  }
  // Gives the last press time to reach a fixed step before the lines are counted.
  h->Frames(3);
  // Each number must appear exactly once. A press lost would leave out 3, and one counted in two
  // steps would bring up a 4.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(h->CountLogged("GetKeyDown space PRESSED " + std::to_string(n) + " TIMES"), 1);
  EXPECT_FALSE(h->LoggedContaining("PRESSED 4 TIMES"));
  // "1" held for half a second: one key-down, then one line each fixed step it is held.
  h->KeyDown("1");
  h->Seconds(0.5);
  h->KeyUp("1");
  h->Frames(3);
  EXPECT_EQ(h->CountLogged("GetKeyDown 1 PRESSED 1 TIMES"), 1);
  // The count of held lines may end at 24, 25 or 26, as it depends on where the fixed steps fall
  // against the frames. The two checks set that lower and upper bound.
  EXPECT_TRUE(h->Logged("GetKey 1 PRESSED 24 TIMES"));
  EXPECT_FALSE(h->Logged("GetKey 1 PRESSED 27 TIMES"));
}

// In the fixed step the key goes down, the down line comes before the held line, whether
// or not the frame it went down in has a fixed step of its own.
TEST_F(SwitchScreenTest, AKeysDownLineComesBeforeItsHeldLine) {
  Open([](eng::Scene& s) { s.CreateObject("Detect").AddComponent<sg::DetectSwitch_Pellum>(); });
  h->Frames(1);
  int withStep = 0, withoutStep = 0;
  // Six presses with gaps of 2, 3, 1, 2, 3 and 1 frames, so that the key goes down both in frames
  // with a fixed step and in frames without one.
  for (int press = 1; press <= 6; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    // Clears the lines but not the widget's counter, so the down line of each pass carries the
    // number of the press.
    h->ClearLog();
    h->KeyDown("1");
    h->Frames(1);  // the frame the key goes down in
    // A copy of the log after the first frame alone. The two frames that follow add held lines,
    // which would hide the order being checked.
    const std::vector<std::string> first = h->log();
    h->Frames(2);
    h->KeyUp("1");
    h->Frames(press % 3 + 1);  // the next press lands on another phase of the steps
    const auto down = std::find(first.begin(), first.end(), "GetKeyDown 1 PRESSED " + std::to_string(press) + " TIMES");
    const auto held =
        std::find_if(first.begin(), first.end(), [](const std::string& l) { return l.rfind("GetKey 1 ", 0) == 0; });
    // A held line is written in each fixed step, so none here means the frame had no step. The
    // down line must then be missing as well and come later.
    if (held == first.end()) {
      ++withoutStep;
      EXPECT_EQ(down, first.end()) << "counted in the next step";
    } else {
      ++withStep;
      // Also fails if the down line is missing, because its iterator would be the end of the list,
      // which is not before the held line.
      EXPECT_LT(down, held);
    }
    EXPECT_EQ(h->CountLogged("GetKeyDown 1 PRESSED " + std::to_string(press) + " TIMES"), 1);
  }
  // Without these two checks the test could pass while trying just one of the two cases.
  EXPECT_GT(withStep, 0);
  EXPECT_GT(withoutStep, 0);
}

// [SECTION] Repetitive play

TEST_F(SwitchScreenTest, RepetitivePlayFollowsTheSwitchFlag) {
  for (bool attached : {true, false}) {
    SCOPED_TRACE(attached ? "a switch" : "no switch");
    if (attached) Prefs::SetString("Switch", "True");
    else Prefs::DeleteKey("Switch");
    // Stored in both passes, so the check below can tell keeping it with a switch from removing it
    // without one. The game mode becomes 3 either way.
    Prefs::SetString("TricycleMode", "True");
    Open([](eng::Scene& s) {
      auto& one = s.CreateObject("CrateOne");
      auto& two = s.CreateObject("CrateTwo");
      // Both crates start hidden, so the one seen afterwards was switched on by the widget and the
      // other was left or put off.
      one.SetActive(false);
      two.SetActive(false);
      auto& d = s.CreateObject("Detect").AddComponent<sg::RepetitiveModeDetect>();
      d.crateOne = &one;
      d.crateTwo = &two;
    });
    h->Frames(1);
    EXPECT_EQ(Prefs::GetInt("DynamicGameModeKey"), 3);
    EXPECT_TRUE(h->Logged("DynamicGameModeKey set to 3 (GM_MOMENTARY_SWITCH_PLAY)"));
    EXPECT_EQ(Prefs::HasKey("TricycleMode"), attached);
    EXPECT_EQ(h->Find("CrateOne")->activeSelf(), attached);
    EXPECT_EQ(h->Find("CrateTwo")->activeSelf(), !attached);
  }
}

TEST_F(SwitchScreenTest, TheTricycleBoxAndTheButtonsOfRepetitivePlay) {
  // Index 0 is the plain look and 1 the checked one. The builder holds this list by reference, so
  // it must live until the end of the test, which loads the Widgets scene a second time.
  auto looks = std::vector{ArtTexture("check_repetitive"), ArtTexture("check_repetitive_on")};
  Open([&looks](eng::Scene& s) {
    auto& box = s.CreateObject("Box");
    box.AddComponent<eng::MeshRenderer>();
    box.AddComponent<sg::ButtonTricycleMode>().skins = looks;
    auto& test = s.CreateObject("Test");
    test.AddComponent<eng::MeshRenderer>();
    test.AddComponent<sg::ButtonTestSwitch>().skins = looks;
    s.CreateObject("Go").AddComponent<sg::ButtonRepetitiveMode>();
  });
  h->Frames(1);
  EXPECT_EQ(LookOf(h->Find("Box")), looks[0]);
  // The box changes and stores its mode at touch down, so sliding off has nothing to undo. The tap
  // that follows is a second touch down and switches the mode off again.
  Send("Box", "FingerBegin");
  EXPECT_TRUE(Prefs::HasKey("TricycleMode"));
  EXPECT_EQ(LookOf(h->Find("Box")), looks[1]);
  Send("Box", "FingerCancel");  // slid off: the new state stays
  EXPECT_EQ(LookOf(h->Find("Box")), looks[1]);
  Tap("Box");
  EXPECT_FALSE(Prefs::HasKey("TricycleMode")) << "two touches: as it was";
  EXPECT_EQ(LookOf(h->Find("Box")), looks[0]);

  // This button works the other way round from the box: touching it changes its look alone,
  // sliding off puts the look back, and a completed tap opens the scene.
  Send("Test", "FingerBegin");
  EXPECT_EQ(LookOf(h->Find("Test")), looks[1]);
  Send("Test", "FingerCancel");
  EXPECT_EQ(LookOf(h->Find("Test")), looks[0]);
  EXPECT_FALSE(eng::SceneManager::HasPendingLoad());
  Tap("Test");
  EXPECT_TRUE(eng::SceneManager::HasPendingLoad()) << "asked for at once";
  // The load is only asked for by the tap. The scene's name changes once a frame has run.
  h->Frames(1);
  EXPECT_EQ(h->scene().name(), "_TestSwitch");

  // The tap above left the Widgets scene, so it is loaded again before the Go button can be found.
  h->Load("Widgets");
  h->Frames(1);
  Send("Go", "FingerBegin");
  // The box left the mode off, so a key found here was stored by the Go button at touch down,
  // before the scene changes.
  EXPECT_TRUE(Prefs::HasKey("TricycleMode"));
  h->Frames(1);
  EXPECT_EQ(h->scene().name(), "Playground");
}

// A box opens with the stored mode: checked, and its first touch switches it off.
TEST_F(SwitchScreenTest, TheTricycleBoxOpensCheckedWhenTheModeIsStored) {
  auto looks = std::vector{ArtTexture("check_repetitive"), ArtTexture("check_repetitive_on")};
  // Stored before the scene opens, as the box reads the mode when it starts. Its first touch must
  // then remove the key; a box that opened unchecked would store it again.
  Prefs::SetString("TricycleMode", "True");
  Open([&looks](eng::Scene& s) {
    auto& box = s.CreateObject("Box");
    box.AddComponent<eng::MeshRenderer>();
    box.AddComponent<sg::ButtonTricycleMode>().skins = looks;
  });
  h->Frames(1);
  EXPECT_TRUE(h->Find("Box")->GetComponent<sg::ButtonTricycleMode>()->isChecked);
  EXPECT_EQ(LookOf(h->Find("Box")), looks[1]);
  Send("Box", "FingerBegin");
  EXPECT_FALSE(Prefs::HasKey("TricycleMode"));
  EXPECT_EQ(LookOf(h->Find("Box")), looks[0]);
}

// [SECTION] ScreenOrientationChecker

TEST_F(SwitchScreenTest, TheScreenFollowsTheDeviceOnlyBetweenItsLandscapeSides) {
  Open([](eng::Scene& s) { s.CreateObject("Orientation").AddComponent<sg::ScreenOrientationChecker>(); });
  h->Frames(3);
  EXPECT_FALSE(h->LoggedContaining("SetOriemtation")) << "a desktop stays in landscape left";
  struct Step {
    const char* device;
    const char* logged;  // nullptr: nothing
    const char* screen;
  };
  // The rows run in order and lean on each other. FaceUp keeps the LandscapeRight of the row
  // before, the repeated LandscapeRight logs nothing because the screen is there already, and
  // PortraitUpsideDown keeps LandscapeLeft.
  const Step steps[] = {{"Portrait", nullptr, "LandscapeLeft"},
                        {"LandscapeRight", "Running SetOriemtation LandscapeRight", "LandscapeRight"},
                        {"FaceUp", nullptr, "LandscapeRight"},
                        {"LandscapeRight", nullptr, "LandscapeRight"},
                        {"LandscapeLeft", "Running SetOriemtation LandscapeLeft", "LandscapeLeft"},
                        {"PortraitUpsideDown", nullptr, "LandscapeLeft"}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.device);
    h->ClearLog();
    eng::Platform::SetDeviceOrientationForTests(st.device);
    h->Frames(2);
    if (st.logged) EXPECT_EQ(h->CountLogged(st.logged), 1);
    else EXPECT_FALSE(h->LoggedContaining("SetOriemtation"));
    // Checked in the silent rows too, as a change without its log line would otherwise go
    // unnoticed.
    EXPECT_EQ(eng::Platform::screenOrientation(), st.screen);
  }
  // The orientation belongs to the platform and not to this scene, so it is put back to the side
  // the test started from.
  eng::Platform::SetDeviceOrientationForTests("LandscapeLeft");
}

// [SECTION] Pop-ups

TEST_F(SwitchScreenTest, PopUpButtons) {
  Open([](eng::Scene& s) {
    auto& pop = s.CreateObject("PopUp");
    const struct {
      const char* name;
      const char* what;
      int n;
    } buttons[] = {{"Ok", "OK", 1}, {"Dont", "DONT", 2}, {"Other", "ok", 3}};
    // The text decides what a button does and must match exactly: "ok" in lower case does nothing.
    // The number becomes the end of the pref's name, so DONT with 2 stores DontShowAgainSwitch2.
    for (auto b : buttons) {
      auto& o = s.CreateObject(b.name).AddComponent<sg::OkDont>();
      o.okDont = b.what;
      o.prefNumber = b.n;
      o.popUp = &pop;
    }
    auto& stuff = s.CreateObject("Stuff");
    auto& scan = s.CreateObject("ScanPopUp");
    // Starts hidden, as it would on a screen where the pop-up has not been asked for. OpenPopUp
    // swaps it with Stuff, and closing swaps them back.
    scan.SetActive(false);
    auto& c = s.CreateObject("Control").AddComponent<sg::ScanByListPopUpControl>();
    c.stuffToHide = &stuff;
    c.thePopUp = &scan;
    s.CreateObject("Close").AddComponent<sg::ScanByListPopUp>().scanByListPopUp = &c;
  });
  h->Frames(1);
  // Touched first, while the pop-up is still open, so that its staying open shows the button was
  // ignored.
  Send("Other", "FingerBegin");
  EXPECT_TRUE(h->Find("PopUp")->activeSelf());
  Send("Ok", "FingerBegin");
  EXPECT_FALSE(h->Find("PopUp")->activeSelf());
  EXPECT_FALSE(Prefs::HasKey("DontShowAgainSwitch1"));
  // OK has closed the pop-up, so it is opened by hand; otherwise the check after DONT would pass
  // without the button doing anything.
  h->Find("PopUp")->SetActive(true);
  Send("Dont", "FingerBegin");
  EXPECT_FALSE(h->Find("PopUp")->activeSelf());
  EXPECT_EQ(Prefs::GetString("DontShowAgainSwitch2"), "True");

  h->Find("Control")->GetComponent<sg::ScanByListPopUpControl>()->OpenPopUp();
  EXPECT_FALSE(h->Find("Stuff")->activeSelf());
  EXPECT_TRUE(h->Find("ScanPopUp")->activeSelf());
  // OK and DONT act at touch down, but this button waits for the release, so both halves of the
  // touch are sent and checked apart.
  Send("Close", "FingerBegin");
  EXPECT_TRUE(h->Find("ScanPopUp")->activeSelf()) << "the release closes it";
  Send("Close", "FingerEnd");
  EXPECT_TRUE(h->Find("Stuff")->activeSelf());
  EXPECT_FALSE(h->Find("ScanPopUp")->activeSelf());
}

}  // namespace
