// The release and scan switches' timing, the switch chooser and the scene-start components.
#include "core/input/SwitchInputs.h"

#include <cmath>

#include "../gm_fixture.h"
#include "engine/physics.h"
#include "engine/time.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] SwitchInputTest
// [SECTION] SwitchControl
// [SECTION] SwitchInputTest (2)

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

// Adds one switch of a chosen type to the play screen, so the tests can drive it with keys or
// touches and read its fields.
class SwitchInputTest : public GameManagerTest {
 protected:
  template <class T>
  T& OpenWithSwitch(int mode, const char* name = "Switch1") {
    // The scene builder runs later, inside the load, so it captures its own copy of the name.
    std::string n = name;
    Open(mode, nullptr, [n](eng::Scene& s, GameManager& gm) {
      auto& o = s.CreateObject(n);
      o.AddComponent<eng::AudioSource>();
      auto& c = o.AddComponent<T>();
      c.myAudioSource = o.GetComponent<eng::AudioSource>();
      // Only the timed release switch is connected to the game manager. The touch test depends on
      // this link, as it expects the manager to set isFirstTouch again.
      if constexpr (std::is_same_v<T, sg::ButtonSwitchReleaseTimed>) gm.buttonSwitchReleaseTimed = &c;
    });
    h->Frames(1);
    return *h->Find(n)->GetComponent<T>();
  }
};

// [SECTION] SwitchInputTest

TEST_F(SwitchInputTest, ReleaseSwitchWaitsTwiceTheIntervalThenCountsA61FrameGap) {
  struct Case {
    const char* interval;  // nullptr: absent (1.5 s)
    double wait;
  };
  for (Case c : {Case{nullptr, 3.0}, Case{"0.25", 0.5}}) {
    SCOPED_TRACE(c.wait);
    // The stored settings would otherwise carry over between rounds, and the first case needs the
    // interval to be absent.
    Prefs::DeleteAll();
    Prefs::SetInt("GameStateKey", 2);
    if (c.interval) Prefs::SetFloat("SwitchIntervalTime", std::stof(c.interval));
    h->ClearLog();
    auto& r = OpenWithSwitch<sg::ButtonSwitchReleaseTimed>(GameManager::GM_SWITCH_USER_CHOOSES_SONGS);
    h->KeyDown("space");
    h->Frames(1);
    // Taken after the frame that handled the key-down, so the wait is measured from there.
    double start = eng::Time::realtimeSinceStartup();
    EXPECT_TRUE(h->Logged("Waiting for " + eng::Str(static_cast<float>(c.wait))));
    h->KeyUp("space");  // a press shorter than the wait
    // At 60 frames a second a wait of 3.0 s is 180 frames and 0.5 s is 30. Polling must still be
    // off one frame before that and on at exactly that frame.
    const int waitFrames = static_cast<int>(std::lround(c.wait * 60));
    h->Frames(waitFrames - 1);
    EXPECT_FALSE(r.startTimer2) << "polling began early";
    h->Frames(1);
    EXPECT_TRUE(r.startTimer2) << "polling began late";
    EXPECT_NEAR(eng::Time::realtimeSinceStartup() - start, c.wait, 1e-6);
    EXPECT_TRUE(h->Logged("ReleaseRequiredTimedMode RAN"));
    h->Frames(60);
    EXPECT_FALSE(h->Logged("Space UP myTimer2"));
    h->Frames(1);  // the 61st frame without the key
    EXPECT_TRUE(h->Logged("Space UP myTimer2"));
    EXPECT_TRUE(h->Logged("GameManager SwitchUp says releaseRequired"));
    EXPECT_TRUE(r.isFirstTimeSwitch);
  }
}

TEST_F(SwitchInputTest, AHeldKeyKeepsTheReleasePollingWaiting) {
  // The wait is 0.2 s, or 12 frames. Two seconds are 120 frames, so the key stays down for far
  // more than 61 polled frames without a release being reported.
  Prefs::SetFloat("SwitchIntervalTime", 0.1f);
  auto& r = OpenWithSwitch<sg::ButtonSwitchReleaseTimed>(GameManager::GM_SWITCH_USER_CHOOSES_SONGS);
  h->KeyDown("space");
  h->Seconds(2);  // held well past the wait and the window
  EXPECT_TRUE(r.startTimer2);
  EXPECT_FALSE(h->Logged("Space UP myTimer2"));
  h->KeyUp("space");
  // One frame more than the 61 without the key that a release takes.
  h->Frames(62);
  EXPECT_TRUE(h->Logged("Space UP myTimer2"));
}

// The window counts fixed steps: the step that takes the key-down is the first of 50.
TEST_F(SwitchInputTest, ScanSwitchOpensTheListFiftyStepsAfterTheLastKeyDown) {
  GameManager::currentPlaylistSong = 3;
  // Gives the switch a screen to open, which also lets the test see when the window ends.
  eng::SceneManager::Register(40, "_ScanByListGUI", [](eng::Scene&) {});
  auto& s = OpenWithSwitch<sg::ButtonSwitchScanByListReleaseRequired>(GameManager::GM_MAIN_MENU);
  (void)s;
  double lastDown = 0;
  for (int press = 0; press < 2; ++press) {
    h->KeyDown("space");
    h->Frames(1);
    lastDown = eng::Time::fixedTime();  // the steps of the key-down's frame ran before it
    h->KeyUp("space");
    // With the key-down's frame this makes 30 frames, or 0.5 s, per press. The second press
    // therefore falls in the middle of the first one's window of 50 steps (1 s).
    h->Seconds(0.5 - 1.0 / 60);
  }
  // Playlist positions count from 1 and the stored entry from 0, so position 3 is stored as 2.
  EXPECT_EQ(Prefs::GetInt("CurrentPlayingSong"), 2);
  EXPECT_EQ(h->CountLogged("ReleaseRequiredSwitchMode Mode Started"), 1);
  EXPECT_EQ(h->CountLogged("ReleaseRequiredSwitchModeEnd"), 0) << "the second key-down restarted the window";
  // Rounded because the difference of two floating-point times may fall just short of a whole
  // number of steps.
  auto steps = [&] {
    return static_cast<int>(std::lround((eng::Time::fixedTime() - lastDown) / eng::Time::kFixedDelta));
  };
  // A frame here holds at most one fixed step, so checking after each frame cannot skip the 50th.
  // The limit of 60 only bounds the loop.
  while (h->scene().name() == "Screen" && steps() < 60) {
    ASSERT_LT(steps(), 50) << "still open after its 50th step";
    h->Frames(1);
  }
  EXPECT_EQ(steps(), 50);
  EXPECT_EQ(h->scene().name(), "_ScanByListGUI");
  EXPECT_EQ(h->CountLogged("ReleaseRequiredSwitchModeEnd"), 1);
}

TEST_F(SwitchInputTest, ScanKeyStoresThePlayingEntryNeverBelowZero) {
  for (int position : {0, 1, 5}) {
    SCOPED_TRACE(position);
    GameManager::currentPlaylistSong = position;
    OpenWithSwitch<sg::ButtonSwitchScanByListReleaseRequired>(GameManager::GM_MAIN_MENU);
    h->ClearLog();
    h->KeyDown("space");
    // Two frames, because a single one may pass without a fixed step.
    h->Frames(2);
    h->KeyUp("space");
    const int playing = std::max(0, position - 1);
    // The default of -7 tells a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("CurrentPlayingSong", -7), playing);
    EXPECT_TRUE(h->Logged("SETTING CurrentPlayingSong to " + std::to_string(playing)));
  }
}

TEST_F(SwitchInputTest, ScanSwitchSeesAKeyDownInAFrameWithoutAFixedStep) {
  auto& s = OpenWithSwitch<sg::ButtonSwitchScanByListReleaseRequired>(GameManager::GM_MAIN_MENU);
  // at 60 frames a second every sixth frame has no fixed step: try each phase
  int seen = 0;
  for (int phase = 0; phase < 6; ++phase) {
    // Ends the mode by hand, since the window from the last press would still be open and the next
    // press would not log a new start.
    s.inReleaseRequiredSwitchMode = false;
    h->ClearLog();
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
    h->Frames(6);  // seven frames a round: the next round presses one frame later in the cycle
    seen += h->CountLogged("ReleaseRequiredSwitchMode Mode Started");
  }
  // One start for each of the six phases: a press that falls in a frame without a step must be
  // kept for the next step.
  EXPECT_EQ(seen, 6);
}

TEST_F(SwitchInputTest, ScanTouchStoresThePlayingEntryNeverBelowZero) {
  eng::SceneManager::Register(40, "_ScanByListGUI", [](eng::Scene&) {});
  for (int position : {0, 4}) {
    GameManager::currentPlaylistSong = position;
    auto& s = OpenWithSwitch<sg::ButtonSwitchScanByListReleaseRequired>(GameManager::GM_MAIN_MENU);
    // A touch release needs no window of fixed steps: the list is open one frame later.
    s.FingerEnd({});
    EXPECT_EQ(Prefs::GetInt("CurrentPlayingSong"), std::max(0, position - 1));
    h->Frames(1);
    EXPECT_EQ(h->scene().name(), "_ScanByListGUI");
  }
}

// A touch release reports at once; the first one also clicks and readies the key path.
TEST_F(SwitchInputTest, ReleaseSwitchTouchReportsAtOnceAndClicksWhileArmed) {
  Prefs::SetInt("GameStateKey", 2);  // release required
  auto& r = OpenWithSwitch<sg::ButtonSwitchReleaseTimed>(GameManager::GM_SWITCH_USER_CHOOSES_SONGS);
  // Cleared so that finding it true afterwards shows that the touch set it.
  r.isFirstTimeSwitch = false;
  h->ClearLog();
  r.FingerEnd({});
  EXPECT_EQ(h->CountLogged("Play theClick"), 1);
  EXPECT_TRUE(r.isFirstTimeSwitch);
  EXPECT_TRUE(h->Logged("GameManager SwitchUp says releaseRequired"));
  EXPECT_TRUE(r.isFirstTouch) << "the game manager re-arms it";
  // disarmed (another screen's switch reported): no click, the release still counts
  r.isFirstTouch = false;
  h->ClearLog();
  // Sent by name this time, so the switch's message table is used as well as the method.
  h->Find("Switch1")->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{}));
  EXPECT_FALSE(h->Logged("Play theClick"));
  EXPECT_TRUE(r.isFirstTimeSwitch) << "no key press is waiting for its release";
  EXPECT_TRUE(h->Logged("GameManager SwitchUp says releaseRequired"));
  EXPECT_TRUE(r.isFirstTouch);
}

TEST_F(SwitchInputTest, DetectTricycleModeStartsTricyclePlayOnlyWithTheFlag) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "flag set" : "no flag");
    if (flag) Prefs::SetString("TricycleMode", "True");
    else Prefs::DeleteKey("TricycleMode");
    h->ClearLog();
    Open(GameManager::GM_MAIN_MENU, nullptr,
         [](eng::Scene& s, GameManager&) { s.CreateObject("Detector").AddComponent<sg::DetectTricycleMode>(); });
    // The clip is set before the first frame because the detector acts in that frame and the
    // source must have something to play.
    source().SetClip(clips[3]);
    h->Frames(1);
    EXPECT_EQ(h->Logged("HAS KEY"), flag);
    EXPECT_EQ(h->Logged("Tricycle Mode Started"), flag);
    EXPECT_EQ(gm()->inTricycleMode, flag);
    EXPECT_EQ(source().isPlaying(), flag);
  }
}

TEST_F(SwitchInputTest, SwitchControlScanByListShowsEntryOneOnlyWhenAReleaseIsRequired) {
  for (bool release : {true, false}) {
    SCOPED_TRACE(release);
    Prefs::SetInt("GameStateKey", release ? 2 : 0);
    Open(GameManager::GM_DYNAMIC, nullptr, [](eng::Scene& s, GameManager&) {
      // Both entries start hidden and are added in order, so the entry shown must have been chosen
      // by its index: 1 when a release is required, 0 otherwise.
      auto& chooser = s.CreateObject("Chooser").AddComponent<sg::SwitchControlScanByList>();
      for (const char* n : {"Entry0", "Entry1"}) {
        auto& o = s.CreateObject(n);
        o.SetActive(false);
        chooser.switchButtons.push_back(&o);
      }
    });
    h->Frames(1);
    EXPECT_EQ(h->Find("Entry0")->activeSelf(), !release);
    EXPECT_EQ(h->Find("Entry1")->activeSelf(), release);
  }
}

// [SECTION] SwitchControl

TEST(SwitchControl, ChoosesTheEntryOfTheTable) {
  // Choose needs no scene, so the table is tested directly. Only mode 2 uses both flags. Mode 3
  // gives 5 either way, mode 4 gives 4 with a release and 6 without, and the other modes listed
  // give 6.
  struct Case {
    int mode;
    bool release, scan;
    int entry;
  };
  const Case cases[] = {{2, true, true, 3},   {2, true, false, 2},  {2, false, true, 1}, {2, false, false, 7},
                        {3, true, true, 5},   {3, false, false, 5}, {4, true, false, 4}, {4, false, true, 6},
                        {0, false, false, 6}, {1, true, true, 6},   {5, false, false, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(sg::SwitchControl::Choose(c.mode, c.release, c.scan), c.entry)
        << c.mode << " " << c.release << " " << c.scan;
}

// [SECTION] SwitchInputTest (2)

TEST_F(SwitchInputTest, SceneStartComponentsShowNotesAndStoreTheMode) {
  Prefs::SetString("Switch", "True");
  Open(GameManager::GM_MAIN_MENU, nullptr, [](eng::Scene& s, GameManager&) {
    auto& note = s.CreateObject("note");
    note.SetActive(false);
    auto& note2 = s.CreateObject("note2");
    note2.SetActive(false);
    auto& crate0 = s.CreateObject("crate0");
    crate0.SetActive(false);
    auto& crate1 = s.CreateObject("crate1");
    crate1.SetActive(false);
    auto& o = s.CreateObject("starters");
    // Two components share this note, so it alone cannot tell which of them ran. The second note
    // belongs only to the momentary one.
    o.AddComponent<sg::CheckForSwitchPref>().myNote = &note;
    auto& m = o.AddComponent<sg::CheckForSwitchPrefMomentary>();
    m.myNote = &note;
    m.myNote2 = &note2;
    auto& b = o.AddComponent<sg::SwitchBackground>();
    b.crates[0] = &crate0;
    b.crates[1] = &crate1;
  });
  h->Frames(1);
  // The test does not write this key itself, so the 4 has to come from the scene's start.
  EXPECT_EQ(Prefs::GetInt("DynamicGameModeKey"), 4);
  EXPECT_TRUE(h->Find("note")->activeSelf());
  EXPECT_TRUE(h->Find("note2")->activeSelf());
  EXPECT_TRUE(h->Find("crate0")->activeSelf());
  // Only one crate may show, and both began hidden.
  EXPECT_FALSE(h->Find("crate1")->activeSelf());
}

}  // namespace
