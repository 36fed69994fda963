// The navigation buttons: every class against the table of what it is meant to do (kind,
// delay to the frame, log line, destination, preferences), and their own rules: the
// "Next2" choice made when a screen opens, the "TricycleMode" deletion at release, the
// scene-called loader and the double quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controls/ButtonArt.h"
#include "controls/NavigationButtons.h"
#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Every class against its row
// [SECTION] Their own rules

namespace {

// Sends the release message straight to the object, past the touch input and colliders, so the
// button's answer runs inside this call and a test can look at the log or a pending load before a
// frame has passed.
void Release(eng::GameObject& o) { o.SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{})); }

class NavigationTest : public test::AppTest {};

// [SECTION] Every class against its row

enum class Kind { Sprite, Skin, OptionalSkin, Plain, Immediate };
// Tells when the load is asked for, against the button's own delay. AfterWait asks once the delay
// is over. BeforeWait asks inside the release and then still runs its wait. AtOnce asks inside the
// release and starts no routine.
enum class When { AfterWait, BeforeWait, AtOnce };

// One button class and what it must do. The two flags at the end default to false, so a row names
// them just when the class touches those preferences.
struct Row {
  const char* name;
  // A plain function pointer, so that rows for unrelated component types fit in one table; Add<B>
  // supplies it.
  void (*add)(eng::GameObject&);
  Kind kind;
  double delay;  // seconds; 0 for the immediate buttons
  bool fixed;    // the scene cannot change the delay
  // Null means the release must log nothing at all, since the whole log is compared and not
  // searched.
  const char* log;
  When loads;
  const char* leadsTo;  // "quit": the app asks to quit
  // When true, the "TricycleMode" preference must be gone right after the release; otherwise it
  // must still be there.
  bool deletesTricycleMode = false;
  // When true, the release writes kAction to "ActionToPerform"; otherwise the value stored before
  // the release must be unchanged.
  bool storesAction = false;
};

template <class B>
void Add(eng::GameObject& o) {
  o.AddComponent<B>();
}

// The scene-set values every bench button gets; ButtonLoadLevelWithPrefs replaces its own.
constexpr const char* kLevelToLoad = "CreatePlaylist";
// Must differ from the "Before" that the row test stores first, or a button that writes the
// preference would look like one that leaves it alone.
constexpr const char* kAction = "Save";

using K = Kind;
using W = When;
// clang-format off
const Row kRows[] = {
  {"ButtonBackStart", Add<sg::ButtonBackStart>, K::Skin, 0.1, false, nullptr, W::AfterWait, "_2ChooseLearner"},
  {"ButtonCancel", Add<sg::ButtonCancel>, K::Sprite, 1, false, "ButtonCancel.ButtonAction", W::AfterWait, "MainMenu"},
  {"ButtonChoosePresetMusic", Add<sg::ButtonChoosePresetMusic>, K::Sprite, 1, false, nullptr, W::AfterWait,
   "ChooseSongSwitchPlayPreset"},
  {"ButtonChooseSong", Add<sg::ButtonChooseSong>, K::Sprite, 1, false, "ButtonChooseSong.ButtonAction", W::AfterWait,
   "ChooseSongSwitchPlayPreset"},
  {"ButtonChooseSongCustomMusic", Add<sg::ButtonChooseSongCustomMusic>, K::Sprite, 1, false, nullptr, W::AfterWait,
   "ChooseSongSwitchPlayCustom"},
  {"ButtonChooseSwitchCustom", Add<sg::ButtonChooseSwitchCustom>, K::Sprite, 1, false, "ButtonMainMenu.ButtonAction",
   W::AfterWait, "ChooseSongSwitchPlayCustom"},
  {"ButtonCreatePlayList", Add<sg::ButtonCreatePlayList>, K::Sprite, 1, false, "ButtonRecordSounds.ButtonAction",
   W::AfterWait, "CreatePlaylistPreset"},
  {"ButtonCreatePlayList2", Add<sg::ButtonCreatePlayList2>, K::Skin, 1, false, nullptr, W::AfterWait,
   "CreatePlaylistPreset"},
  {"ButtonCustomMusic", Add<sg::ButtonCustomMusic>, K::Sprite, 1, false, nullptr, W::AfterWait, "CreatePlaylist"},
  {"ButtonImDonePlaylist", Add<sg::ButtonImDonePlaylist>, K::Sprite, 1, false, "ButtonMainMenu.ButtonAction",
   W::AfterWait, "SwitchUserChoosesSong"},
  {"ButtonImDonePlaylistManager", Add<sg::ButtonImDonePlaylistManager>, K::Sprite, 1, false,
   "ButtonMainMenu.ButtonAction", W::AfterWait, "CreatePlaylistPreset"},
  {"ButtonLetsDoIt", Add<sg::ButtonLetsDoIt>, K::Sprite, 1, false, "ButtonLetsDoit.ButtonAction", W::AfterWait,
   "Playground"},
  {"ButtonLetsDoItSkin", Add<sg::ButtonLetsDoItSkin>, K::Skin, 0.1, false, nullptr, W::BeforeWait, kLevelToLoad,
   false, true},
  {"ButtonLoadLevel", Add<sg::ButtonLoadLevel>, K::OptionalSkin, 0.1, true, nullptr, W::BeforeWait, kLevelToLoad},
  {"ButtonLoadLevelNew", Add<sg::ButtonLoadLevelNew>, K::Plain, 0.1, true, nullptr, W::BeforeWait, kLevelToLoad},
  {"ButtonLoadLevelSkins", Add<sg::ButtonLoadLevelSkins>, K::Skin, 0.01, false, nullptr, W::BeforeWait, kLevelToLoad,
   false, true},
  {"ButtonLoadLevelWithPrefs", Add<sg::ButtonLoadLevelWithPrefs>, K::OptionalSkin, 0.1, true, nullptr, W::BeforeWait,
   "MainMenu"},
  {"ButtonMainMenu", Add<sg::ButtonMainMenu>, K::Sprite, 1, false, "ButtonMainMenu.ButtonAction", W::AfterWait,
   "MainMenu"},
  {"ButtonManageCustomAudio", Add<sg::ButtonManageCustomAudio>, K::Sprite, 1, false,
   "ButtonRecordSounds.ButtonAction", W::AfterWait, "ManageCustomAudio"},
  {"ButtonManageCustomAudioHome", Add<sg::ButtonManageCustomAudioHome>, K::Sprite, 1, false,
   "ButtonMainMenu.ButtonAction", W::AfterWait, "ManageCustomAudio"},
  {"ButtonManageiPad", Add<sg::ButtonManageiPad>, K::Skin, 1, false, nullptr, W::AfterWait, "ManageCustomAudio"},
  {"ButtonManageMusic", Add<sg::ButtonManageMusic>, K::Skin, 0.1, false, nullptr, W::AfterWait, "ManageCustomAudio"},
  {"ButtonManageRecordedHome", Add<sg::ButtonManageRecordedHome>, K::Sprite, 1, false, "ButtonMainMenu.ButtonAction",
   W::AfterWait, "_ManageRecorded"},
  {"ButtonMomentarySwitchPlay", Add<sg::ButtonMomentarySwitchPlay>, K::Sprite, 1, false,
   "ButtonMomentarySwitchPlay.ButtonAction", W::AfterWait, "MomentarySwitchPlay"},
  {"ButtonPresetMusic", Add<sg::ButtonPresetMusic>, K::Sprite, 1, false, nullptr, W::AfterWait,
   "CreatePlaylistPreset"},
  {"ButtonQuit", Add<sg::ButtonQuit>, K::Sprite, 1, false, "ButtonQuit.ButtonAction", W::AfterWait, "quit"},
  {"ButtonRecordSounds", Add<sg::ButtonRecordSounds>, K::Sprite, 1, false, "ButtonRecordSounds.ButtonAction",
   W::AfterWait, "RecordSongForSwitchPlay"},
  {"ButtonSwitchUserChooseSongMain", Add<sg::ButtonSwitchUserChooseSongMain>, K::Sprite, 1, false,
   "ButtonSwitchUserChooseSong.ButtonAction", W::AfterWait, "SwitchUserChoosesSong", true},
  {"ButtonTimedSwitchPlay", Add<sg::ButtonTimedSwitchPlay>, K::Sprite, 1, false,
   "ButtonTimedSwitchPlay.ButtonAction", W::AfterWait, "TimedSwitchPlay", true},
  {"ButtonCancelPlaylist", Add<sg::ButtonCancelPlaylist>, K::Immediate, 0, false, nullptr, W::AtOnce,
   "CreatePlaylistPreset"},
  {"ButtonLoadLevelSimple", Add<sg::ButtonLoadLevelSimple>, K::Immediate, 0, false, nullptr, W::AtOnce, kLevelToLoad},
  {"ButtonLoadLevelWithAction", Add<sg::ButtonLoadLevelWithAction>, K::Immediate, 0, false, nullptr, W::AtOnce,
   kLevelToLoad, false, true},
};
// clang-format on
static_assert(std::size(kRows) == 32);

// The frame, counted from the release, in which a wait of `delay` seconds ends at 60
// frames a second: the first frame at or after its end.
int FrameOfEnd(double delay) { return std::max(1, static_cast<int>(std::ceil(delay * 60 - 1e-6))); }

// BuildBench is handed just the scene, so the row and the settings below reach it through these
// variables. They must be set before the bench is loaded, as the builder reads them during the
// load.
const Row* g_row = nullptr;
const char* g_sceneLevel = kLevelToLoad;  // what the bench sets as `levelToLoad`
float g_sceneDelay = -1;                  // < 0: the constructor's delay
bool g_noSkins = false;                   // the scene gives the button no textures

// A bench object that shows any look: a glue with the cancel cells, and a renderer with
// the main-menu skins, so the test sees which of them the button uses.
void BuildBench(eng::Scene& s) {
  eng::GameObject& o =
      sg::AddSpriteButtonObject(s, "Button", sg::cells::FaceOf(sg::cells::Pair::ButtonCancelFrame), {512, 384}, 300);
  std::vector<std::shared_ptr<eng::Texture>> skins;
  // This object is here for the textures it puts into `skins`: index 0 is the resting look and
  // index 1 the pressed one. It is switched off so that it plays no part in the test.
  eng::GameObject& skinSource = sg::AddSkinButtonObject(s, "SkinSource", sg::skins::Skin::MainMenu, {100, 100}, skins);
  skinSource.SetActive(false);
  auto& look = o.AddComponent<eng::MeshRenderer>();
  look.material.mainTexture = skins[0];
  g_row->add(o);
  // Found through the shared base class, so the builder need not know which class the row added.
  auto& b = *o.GetComponent<sg::NavigationButton>();
  // Without skins the renderer still shows skins[0], so a button that changed the texture anyway
  // would be noticed.
  if (!g_noSkins) b.skins = skins;
  // Set after the component is added, so these values replace what its constructor chose.
  // ButtonLoadLevelWithPrefs makes its choice later, when the screen opens, and so overrides this
  // one.
  b.levelToLoad = g_sceneLevel;
  b.actionToPerform = kAction;
  // A delay of 0 counts as a value set by the scene; a negative one leaves the constructor's delay
  // in place.
  if (g_sceneDelay >= 0) b.buttonActionDelay = g_sceneDelay;
}

// Puts each row's class on the same bench object in turn, so one set of checks serves all the
// rows. Open must come before the other helpers, which look the button up in the scene that is
// loaded.
class NavigationRows : public test::AppTest {
 protected:
  void Open(const Row& r) {
    // Has to come before the load, because BuildBench dereferences it. Keeping the address is fine
    // for the entries of kRows, which live as long as the program.
    g_row = &r;
    eng::SceneManager::Register(99, "Bench", BuildBench);
    h.Load("Bench");
    h.Frames(2);
  }
  // Looked up at each call, since every Open builds the bench again and a reference kept from an
  // earlier row would point to an object of the old scene.
  eng::GameObject& object() { return *h.Find("Button"); }
  sg::NavigationButton& button() { return *object().GetComponent<sg::NavigationButton>(); }
  // Every class gets the same cancel cells on the bench, so one animation name tells the pressed
  // sprite look for all rows.
  bool SpritePressed() {
    return object().GetComponent<sg::SpriteGlue>()->sprite->animation()->name == "ButtonCancelFrameActive";
  }
  // Needs a button with two skins, as at(1) throws on an empty list. The test without textures
  // therefore compares the renderer's texture itself.
  bool SkinPressed() {
    return object().GetComponent<eng::MeshRenderer>()->material.mainTexture == button().skins.at(1);
  }
  void ReleaseRow(const Row& r) {
    // A Plain button answers to a string argument and ignores a touch, so a normal release would
    // start nothing for it.
    if (r.kind == K::Plain) {
      const std::string scene = g_sceneLevel;  // the scene control hands over a name
      object().SendMessage("FingerEnd", eng::MessageArg::Of(scene));
    } else {
      Release(object());
    }
  }
  // The settings are file-level and would otherwise carry over into the next test of the same run.
  // g_row needs no reset, since Open sets it each time.
  void TearDown() override {
    g_sceneLevel = kLevelToLoad;
    g_sceneDelay = -1;
    g_noSkins = false;
    AppTest::TearDown();
  }
};

TEST_F(NavigationRows, EachButtonShowsItsKindOfLook) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    Open(r);
    object().SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
    // Read before any frame runs, because a skin is swapped inside the message while a sprite look
    // waits for a fixed step.
    const bool skinAtOnce = SkinPressed();
    h.Frames(2);  // a fixed step applies a sprite look
    const bool sprite = r.kind == K::Sprite;
    // The immediate buttons wear skins too. A Plain button shows neither look, so both checks
    // expect false for it.
    const bool skin = r.kind == K::Skin || r.kind == K::OptionalSkin || r.kind == K::Immediate;
    EXPECT_EQ(skinAtOnce, skin) << "a skin changes inside the touch answer";
    EXPECT_EQ(SpritePressed(), sprite);
    EXPECT_EQ(SkinPressed(), skin);
    object().SendMessage("FingerCancel", eng::MessageArg::Of(eng::Touch{}));
    h.Frames(2);
    EXPECT_FALSE(SpritePressed());
    EXPECT_FALSE(SkinPressed());
    EXPECT_FALSE(eng::SceneManager::HasPendingLoad()) << "a slide-off starts nothing";
    EXPECT_EQ(button().RoutineCount(), 0u);
  }
}

TEST_F(NavigationRows, EachButtonLogsWaitsAndLeadsWhereItsRowSaysToTheFrame) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    // Written again for each row, as an earlier row may have deleted the first or overwritten the
    // second.
    eng::Prefs::SetString("TricycleMode", "True");
    eng::Prefs::SetString("ActionToPerform", "Before");
    Open(r);
    if (r.kind != K::Immediate) {
      EXPECT_FLOAT_EQ(button().buttonActionDelay, static_cast<float>(r.delay)) << "the constructor's delay";
    }
    // Cleared after the bench has opened, so that the exact comparison below sees just the lines
    // of the release.
    h.ClearLog();
    ReleaseRow(r);
    EXPECT_EQ(h.log(), r.log ? std::vector<std::string>{r.log} : std::vector<std::string>{});
    EXPECT_EQ(button().RoutineCount(), r.kind == K::Immediate ? 0u : 1u);
    // Checked right after the release and again on the last frame before the screen changes, which
    // shows that the preferences are settled by the release and not by the load.
    auto prefsAsTheRowSays = [&] {
      EXPECT_EQ(eng::Prefs::HasKey("TricycleMode"), !r.deletesTricycleMode);
      EXPECT_EQ(eng::Prefs::GetString("ActionToPerform"), r.storesAction ? kAction : "Before");
    };
    prefsAsTheRowSays();
    // The number of frames that must pass with nothing happening. A delay of 1 s ends in frame 60,
    // so 59 frames stay on the bench and the next one leaves; 0.1 s gives 5 and then the 6th. For
    // a load asked for at the release it is 0, the loop below is skipped and the first frame
    // changes the screen.
    const int lastOld = r.loads == W::AfterWait ? FrameOfEnd(r.delay) - 1 : 0;
    EXPECT_EQ(eng::SceneManager::HasPendingLoad(), lastOld == 0);
    for (int f = 1; f <= lastOld; ++f) {
      h.Frames(1);
      ASSERT_EQ(h.scene().name(), "Bench") << "left after " << f << " frames";
      ASSERT_FALSE(eng::Platform::quitRequested()) << "quit after " << f << " frames";
    }
    prefsAsTheRowSays();
    h.Frames(1);
    if (std::string(r.leadsTo) == "quit") {
      EXPECT_TRUE(eng::Platform::quitRequested());
      EXPECT_EQ(h.scene().name(), "Bench");
      // The request stays set until it is cleared, and would fail the next row's check that
      // nothing has quit yet.
      eng::Platform::ClearQuit();
    } else {
      EXPECT_EQ(h.scene().name(), r.leadsTo);
    }
  }
}

// The buttons that load before their wait: the wait is seen when the load fails and
// the screen stays; the fixed ones wait 0.1 s whatever the scene set.
TEST_F(NavigationRows, LoadersBeforeTheWaitWaitTheirRowsDelay) {
  for (const Row& r : kRows) {
    if (r.loads != W::BeforeWait) continue;
    for (float sceneDelay : {-1.0f, 0.5f}) {
      SCOPED_TRACE(std::string(r.name) + (sceneDelay < 0 ? "" : ", scene sets 0.5 s"));
      // Serves twice: the builder sets it as the button's level, and ReleaseRow sends it as the
      // name to a Plain button.
      g_sceneLevel = "NoSuchScreen";
      g_sceneDelay = sceneDelay;
      Open(r);
      button().levelToLoad = "NoSuchScreen";  // also past ButtonLoadLevelWithPrefs' own choice
      ReleaseRow(r);
      ASSERT_EQ(button().RoutineCount(), 1u);
      // With 0.5 s from the scene, ButtonLoadLevelSkins waits 30 frames, but the fixed
      // ButtonLoadLevel keeps 0.1 s and waits 6. With -1 the skins button keeps its 0.01 s, which
      // rounds up to a single frame, so the check before the end runs after no frames at all.
      const double delay = sceneDelay < 0 || r.fixed ? r.delay : sceneDelay;
      const int end = FrameOfEnd(delay);
      h.Frames(end - 1);
      EXPECT_EQ(button().RoutineCount(), 1u) << "ended before " << end << " frames";
      h.Frames(1);
      EXPECT_EQ(button().RoutineCount(), 0u) << "still waiting after " << end << " frames";
      EXPECT_TRUE(h.Logged("error: Scene 'NoSuchScreen' couldn't be loaded because it is not in the build list"));
      EXPECT_EQ(h.scene().name(), "Bench");
    }
  }
}

// Two classes take their textures as optional: without any they keep the look and
// say nothing; the other skin buttons want both and say so when their screen opens.
TEST_F(NavigationRows, OnlyTheOptionalSkinsDoWithoutTextures) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    g_noSkins = true;
    // Cleared before the bench opens, unlike in the row test above, because the warning looked for
    // is logged during the opening.
    h.ClearLog();
    Open(r);
    auto* look = object().GetComponent<eng::MeshRenderer>();
    const auto before = look->material.mainTexture;
    object().SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
    // Holds for the sprite buttons as well: their look changes in the glue and leaves the
    // renderer's texture alone.
    EXPECT_EQ(look->material.mainTexture, before);
    object().SendMessage("FingerCancel", eng::MessageArg::Of(eng::Touch{}));
    EXPECT_EQ(look->material.mainTexture, before);
    // The immediate buttons ask for two skins just as the Skin ones do. Sprite, Plain and
    // OptionalSkin rows must open without a warning of any kind.
    const bool wantsBoth = r.kind == K::Skin || r.kind == K::Immediate;
    EXPECT_EQ(h.LoggedContaining("warning: " + std::string(r.name) + " on Button needs two skins, has 0"), wantsBoth);
    if (!wantsBoth) { EXPECT_FALSE(h.LoggedContaining("warning:")); }
  }
}

// [SECTION] Their own rules

TEST_F(NavigationTest, Next2ChoosesMainMenu2ForTheFirstOpeningOnlyPressedOrNot) {
  // The preference is used up by one opening: the screen reads it, picks "MainMenu2" and deletes
  // it. The two later loads find no key and fall back to "MainMenu", though no press came between
  // them.
  eng::Prefs::SetString("Next2", "True");
  h.Load("SwitchOptions");
  EXPECT_FALSE(eng::Prefs::HasKey("Next2")) << "deleted when the screen opens";
  auto& back = *h.Find("ButtonLoadLevelWithPrefs")->GetComponent<sg::ButtonLoadLevelWithPrefs>();
  EXPECT_EQ(back.levelToLoad, "MainMenu2");
  Release(back.gameObject());
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "SwitchOptions") << "no such screen: the load fails and the screen stays";
  EXPECT_TRUE(h.LoggedContaining("'MainMenu2'"));

  h.Load("SwitchOptions");  // opened again, never pressed in between
  h.Load("SwitchOptions");
  auto& again = *h.Find("ButtonLoadLevelWithPrefs")->GetComponent<sg::ButtonLoadLevelWithPrefs>();
  EXPECT_EQ(again.levelToLoad, "MainMenu");
  Release(again.gameObject());
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "MainMenu") << "it loads before its wait";
}

// The builder sets a level on the finished component, yet the choice made at the opening replaces
// it; with no "Next2" stored that choice is "MainMenu".
TEST_F(NavigationTest, SceneSetLevelToLoadNeverSurvivesTheOpening) {
  eng::SceneManager::Register(99, "Bench", [](eng::Scene& s) {
    s.CreateObject("Back").AddComponent<sg::ButtonLoadLevelWithPrefs>().levelToLoad = "CreatePlaylist";
  });
  h.Load("Bench");
  EXPECT_EQ(h.Find("Back")->GetComponent<sg::ButtonLoadLevelWithPrefs>()->levelToLoad, "MainMenu");
}

// Both leave for their play screen one delay after the release, and the flag is gone from
// the release on, even when the screen is left before the delay is over.
TEST_F(NavigationTest, TimedAndUserChoosesSongDeleteTricycleModeAtTheRelease) {
  struct Case {
    const char* button;
    const char* opens;
  };
  // No screen carries the unguarded user-chooses-song button; it stands on one of its own.
  eng::SceneManager::Register(99, "UserChoosesBench", [](eng::Scene& s) {
    s.CreateObject("ButtonSwitchUserChooseSongMain").AddComponent<sg::ButtonSwitchUserChooseSongMain>();
  });
  for (const Case& c : {Case{"ButtonTimedSwitchPlay", "TimedSwitchPlay"},
                        Case{"ButtonSwitchUserChooseSongMain", "SwitchUserChoosesSong"}}) {
    SCOPED_TRACE(c.button);
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    const char* from = c.opens == std::string("TimedSwitchPlay") ? "MainMenu" : "UserChoosesBench";
    for (bool leaveEarly : {false, true}) {
      // Stored anew for each pass, because the release in the pass before has deleted it.
      eng::Prefs::SetString("TricycleMode", "True");
      h.Load(from);
      h.Frames(2);
      Release(*h.Find(c.button));
      EXPECT_FALSE(eng::Prefs::HasKey("TricycleMode"));
      // Leaves the screen while the button is still waiting. The checks after 0.9 s and 1.1 s then
      // show that the old wait does not pull the user away from the new screen.
      if (leaveEarly) eng::SceneManager::LoadScene("CreatePlaylist");
      // The delay is 1 s, so 0.9 s falls just short of it and the further 0.2 s goes past it.
      h.Seconds(0.9);
      EXPECT_EQ(h.scene().name(), leaveEarly ? "CreatePlaylist" : from);
      h.Seconds(0.2);
      EXPECT_EQ(h.scene().name(), leaveEarly ? "CreatePlaylist" : c.opens);
      EXPECT_FALSE(eng::Prefs::HasKey("TricycleMode"));
    }
  }
}

TEST_F(NavigationTest, ButtonLoadLevelNewLoadsTheNameItIsGivenAndIgnoresTouches) {
  // No level is set on this button, so the screen it opens at the end can come just from the name
  // in the message.
  eng::SceneManager::Register(99, "Bench",
                              [](eng::Scene& s) { s.CreateObject("Loader").AddComponent<sg::ButtonLoadLevelNew>(); });
  h.Load("Bench");
  h.Frames(1);
  eng::GameObject& o = *h.Find("Loader");
  o.SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  Release(o);
  // Well past the button's 0.1 s wait, so a load started by the touch would have shown by now.
  h.Seconds(0.5);
  EXPECT_EQ(h.scene().name(), "Bench");
  const std::string name = "_ManageRecorded";
  // The argument is made from a std::string, the type this button answers to. The load is already
  // pending when the call returns, before its wait.
  o.SendMessage("FingerEnd", eng::MessageArg::Of(name));
  EXPECT_TRUE(eng::SceneManager::HasPendingLoad());
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "_ManageRecorded");
}

// Each release starts a wait of its own. The first, at 0 s, ends at 1 s and the second, at 0.5 s,
// ends at 1.5 s. The checks fall at 0.5 s with no request yet, at 1.1 s after the first, and at
// 1.6 s after the second.
TEST_F(NavigationTest, QuitReleasedTwiceAsksTwice) {
  h.Load("MainMenu");
  h.Frames(2);
  eng::GameObject& quit = *h.Find("ButtonQuit");
  Release(quit);
  h.Seconds(0.5);
  Release(quit);
  EXPECT_EQ(h.CountLogged("ButtonQuit.ButtonAction"), 2);
  EXPECT_FALSE(eng::Platform::quitRequested());
  h.Seconds(0.6);
  EXPECT_TRUE(eng::Platform::quitRequested());
  // Cleared between the two ends, so that the last check can be met just by a new request.
  eng::Platform::ClearQuit();
  h.Seconds(0.5);
  EXPECT_TRUE(eng::Platform::quitRequested()) << "the second routine asks again";
}

}  // namespace
