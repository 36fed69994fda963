// The navigation buttons' own rules: the "Next2" choice made when a screen opens, the
// "TricycleMode" deletion at release, the buttons that store an action and load at once,
// the scene-called loader and the double quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/NavigationButtons.h"
#include "core/GameManager.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

void Release(eng::GameObject& o) { o.SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{})); }

class NavigationTest : public test::AppTest {};

TEST_F(NavigationTest, Next2ChoosesMainMenu2ForTheFirstOpeningOnlyPressedOrNot) {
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
  for (const Case& c : {Case{"ButtonTimedSwitchPlay", "TimedSwitchPlay"},
                        Case{"ButtonSwitchUserChooseSongMain", "SwitchUserChoosesSong"}}) {
    SCOPED_TRACE(c.button);
    for (bool leaveEarly : {false, true}) {
      eng::Prefs::SetString("TricycleMode", "True");
      h.Load("MainMenu");
      h.Frames(2);
      Release(*h.Find(c.button));
      EXPECT_FALSE(eng::Prefs::HasKey("TricycleMode"));
      if (leaveEarly) eng::SceneManager::LoadScene("CreatePlaylist");
      h.Seconds(0.9);
      EXPECT_EQ(h.scene().name(), leaveEarly ? "CreatePlaylist" : "MainMenu");
      h.Seconds(0.2);
      EXPECT_EQ(h.scene().name(), leaveEarly ? "CreatePlaylist" : c.opens);
      EXPECT_FALSE(eng::Prefs::HasKey("TricycleMode"));
    }
  }
}

TEST_F(NavigationTest, ButtonsThatStoreAnActionDoSoAndLoadAtTheRelease) {
  struct Case {
    const char* name;
    std::function<sg::NavigationButton&(eng::GameObject&)> add;
  };
  const Case cases[] = {
      {"ButtonLetsDoItSkin",
       [](eng::GameObject& o) -> sg::NavigationButton& { return o.AddComponent<sg::ButtonLetsDoItSkin>(); }},
      {"ButtonLoadLevelSkins",
       [](eng::GameObject& o) -> sg::NavigationButton& { return o.AddComponent<sg::ButtonLoadLevelSkins>(); }},
      {"ButtonLoadLevelWithAction",
       [](eng::GameObject& o) -> sg::NavigationButton& { return o.AddComponent<sg::ButtonLoadLevelWithAction>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::SceneManager::Register(99, "Bench", [&c](eng::Scene& s) {
      sg::NavigationButton& b = c.add(s.CreateObject("Button"));
      b.levelToLoad = "CreatePlaylist";
      b.actionToPerform = "Save";
    });
    eng::Prefs::DeleteKey("ActionToPerform");
    h.Load("Bench");
    h.Frames(1);
    Release(*h.Find("Button"));
    EXPECT_EQ(eng::Prefs::GetString("ActionToPerform"), "Save");
    EXPECT_TRUE(eng::SceneManager::HasPendingLoad());
    h.Frames(1);
    EXPECT_EQ(h.scene().name(), "CreatePlaylist");
  }
}

TEST_F(NavigationTest, ButtonLoadLevelNewLoadsTheNameItIsGivenAndIgnoresTouches) {
  eng::SceneManager::Register(99, "Bench",
                              [](eng::Scene& s) { s.CreateObject("Loader").AddComponent<sg::ButtonLoadLevelNew>(); });
  h.Load("Bench");
  h.Frames(1);
  eng::GameObject& o = *h.Find("Loader");
  o.SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
  Release(o);
  h.Seconds(0.5);
  EXPECT_EQ(h.scene().name(), "Bench");
  const std::string name = "_ManageRecorded";
  o.SendMessage("FingerEnd", eng::MessageArg::Of(name));
  EXPECT_TRUE(eng::SceneManager::HasPendingLoad());
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "_ManageRecorded");
}

TEST_F(NavigationTest, FixedDelaysIgnoreTheSceneValue) {
  eng::SceneManager::Register(99, "Bench", [](eng::Scene& s) {
    auto& b = s.CreateObject("Button").AddComponent<sg::ButtonLoadLevel>();
    b.levelToLoad = "NoSuchScreen";
    b.buttonActionDelay = 5;
  });
  h.Load("Bench");
  h.Frames(1);
  auto& b = *h.Find("Button")->GetComponent<sg::ButtonLoadLevel>();
  Release(b.gameObject());
  EXPECT_EQ(b.RoutineCount(), 1u);
  h.Seconds(0.15);
  EXPECT_EQ(b.RoutineCount(), 0u) << "waited 0.1 s, not the 5 the scene set";
  EXPECT_TRUE(h.LoggedContaining("'NoSuchScreen'"));
}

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
  eng::Platform::ClearQuit();
  h.Seconds(0.5);
  EXPECT_TRUE(eng::Platform::quitRequested()) << "the second routine asks again";
}

}  // namespace
