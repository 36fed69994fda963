// Timed and momentary play: reinforcement periods, the preview, touch and tricycle play.
#include "core/input/FingerManager.h"
#include "core/input/SwitchInputs.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "gm_fixture.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] TimedPlayTest
// [SECTION] MomentaryPlayTest
// [SECTION] TimedPlayTest (2)

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

class TimedPlayTest : public GameManagerTest {
 protected:
  sg::ButtonSwitchTimed* sw = nullptr;
  void OpenPlayground(int storedMode) {
    Prefs::SetInt("DynamicGameModeKey", storedMode);
    Open(GameManager::GM_DYNAMIC, WithTouches, [](eng::Scene& s, GameManager& gm) {
      auto& o = s.CreateObject("TimedSwitch");
      o.transform().localPosition = {512, 384, 0};
      o.AddComponent<eng::AudioSource>();
      auto& t = o.AddComponent<sg::ButtonSwitchTimed>();
      t.myAudioSource = o.GetComponent<eng::AudioSource>();
      t.myBoxCol = &o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{300, 300, 1});
      gm.buttonSwitchTimed = &t;
    });
    sw = h->Find("TimedSwitch")->GetComponent<sg::ButtonSwitchTimed>();
  }
  // The press counts in the frame it is made in.
  void Press() {
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
  }
  // A finger down and up on the switch, through the screen's touch dispatcher.
  void Tap() {
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, {512, 384});
    h->Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {512, 384});
    h->Frames(1);
  }
  static void WithTouches(eng::Scene& s) {
    AddDancers(s);
    auto& cam = s.CreateObject("Camera");
    cam.transform().localPosition = {512, 384, -10};
    cam.AddComponent<eng::Camera>();
    cam.AddComponent<sg::FingerManager>();
  }
  // Frames, one at a time, while `still` holds; returns how many ran.
  int FramesWhile(const std::function<bool()>& still, int limit = 2000) {
    int n = 0;
    while (still() && n < limit) {
      h->Frames(1);
      ++n;
    }
    return n;
  }
};

// [SECTION] TimedPlayTest

// Frame 1 starts the song; the period waits one frame for it to be playing, then 10 s:
// 600 frames at 60 a second, so it ends in frame 602.
TEST_F(TimedPlayTest, AnAutomaticFirstPeriodOfTheStoredLengthThenIdle) {
  OpenPlayground(4);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(source().loop);
  EXPECT_EQ(activeGroups(), 1);
  EXPECT_FALSE(Prefs::HasKey("ReinforcementTimeKey"));  // the period waits a frame for the playing song
  h->Frames(1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 10.0f);  // written by the first read
  h->Frames(599);                                                   // frame 601
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(gm()->inTimedSwitchPlayMode);
  EXPECT_EQ(activeGroups(), 1);
  h->Frames(1);  // frame 602
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 0);
  EXPECT_TRUE(sw->isFirstTouch);
  EXPECT_FALSE(gm()->inTimedSwitchPlayMode);
}

TEST_F(TimedPlayTest, PressesDuringASwitchStartedPeriodAreIgnored) {
  Prefs::SetFloat("ReinforcementTimeKey", 4);
  OpenPlayground(4);
  h->Frames(242);  // the automatic period ends in frame 2 + 240
  ASSERT_FALSE(source().isPlaying());
  source().loop = false;
  Press();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(source().loop) << "a period loops its song";
  EXPECT_FALSE(sw->isFirstTouch);
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  EXPECT_EQ(h->CountLogged("Play theClick"), 1);
  EXPECT_EQ(h->CountLogged("FingerBeginSwitch"), 1);
  EXPECT_GE(dancers().currentGroup, 0);
  h->Frames(119);  // 2 s in
  Press();         // ignored
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  EXPECT_EQ(h->CountLogged("Play theClick"), 1);
  // the press's frame, one frame for the playing song, then 240: over in its 241st frame
  h->Frames(120);  // 240 frames since the press
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FALSE(sw->isFirstTouch);
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
  EXPECT_EQ(activeGroups(), 0);
  Press();
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 2);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 1);
}

TEST_F(TimedPlayTest, APressDuringTheFirstPeriodStartsASecondOneAtOnce) {
  OpenPlayground(4);
  h->Frames(180);  // 3 s in
  Press();         // frame 181: the second period ends in frame 181 + 1 + 600
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  EXPECT_FALSE(sw->isFirstTouch);
  h->Frames(421);  // frame 602: the first period ends, pauses and re-arms
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
  EXPECT_FALSE(gm()->inTimedSwitchPlayMode);
  // to see the second period's own end: disarmed and playing again until it comes
  sw->isFirstTouch = false;
  source().Play();
  h->Frames(179);  // frame 781
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FALSE(sw->isFirstTouch);
  h->Frames(1);  // frame 782
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
}

TEST_F(TimedPlayTest, ATouchCountsLikeAPressUnlessASwitchIsAttached) {
  for (bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "a switch is attached" : "no switch");
    Prefs::DeleteAll();
    Prefs::SetFloat("ReinforcementTimeKey", 1);
    if (attached) Prefs::SetString("Switch", "True");
    h->ClearLog();
    OpenPlayground(4);
    h->Frames(62);  // the automatic period is over
    ASSERT_FALSE(source().isPlaying());
    EXPECT_EQ(h->Logged("useSwitch = True"), attached);
    Tap();
    EXPECT_EQ(source().isPlaying(), !attached);
    EXPECT_EQ(h->Logged("FingerBegin"), !attached);
    EXPECT_EQ(sw->isFirstTouch, attached);
    h->Frames(70);  // the touched period is over
    ASSERT_FALSE(source().isPlaying());
    Press();  // the key works either way
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), attached ? 1 : 2);
  }
}

TEST_F(TimedPlayTest, AZeroLengthPeriodEndsOnTheNextFrame) {
  Prefs::SetFloat("ReinforcementTimeKey", 0);
  OpenPlayground(4);
  h->Frames(3);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
}

// [SECTION] MomentaryPlayTest

class MomentaryPlayTest : public GameManagerTest {
 protected:
  void OpenPlayground(bool switchAttached) {
    Prefs::SetInt("DynamicGameModeKey", 3);
    if (switchAttached) Prefs::SetString("Switch", "True");
    Open(GameManager::GM_DYNAMIC, AddDancers, [](eng::Scene& s, GameManager&) {
      auto& o = s.CreateObject("MomentarySwitch");
      o.AddComponent<eng::AudioSource>();
      auto& m = o.AddComponent<sg::ButtonSwitchMomentary>();
      m.myBoxCol = &o.AddComponent<eng::BoxCollider>();
    });
  }
  eng::GameObject* sw() { return h->Find("MomentarySwitch"); }
};

// The preview starts in frame 1 with the song already playing and lasts 6 s: it ends in
// frame 361, after the switch has looked at the key in that frame.
TEST_F(MomentaryPlayTest, HeldSwitchPlaysAfterThePreviewAndStops100FramesAfterRelease) {
  OpenPlayground(true);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(gm()->inMomentarySwitchPlayStartMode);
  EXPECT_TRUE(Prefs::HasKey("TricycleMode"));
  h->KeyDown("space");
  h->Frames(359);  // frame 360
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 1);
  EXPECT_EQ(h->CountLogged("Tricycle Mode Started"), 0);
  EXPECT_EQ(h->CountLogged("YES inMomentarySwitchPlayStartMode"), 359);
  h->Frames(1);  // frame 361: the held key is still ignored, then the preview ends
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 0);
  EXPECT_FALSE(gm()->inMomentarySwitchPlayStartMode);
  EXPECT_EQ(h->CountLogged("Tricycle Mode Started"), 0);
  source().loop = false;
  h->Frames(1);  // frame 362: the first held frame after the preview
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(source().loop) << "a preset song loops in tricycle play";
  EXPECT_EQ(activeGroups(), 1);
  EXPECT_EQ(h->CountLogged("Tricycle Mode Started"), 1);
  EXPECT_EQ(h->CountLogged("playing click"), 1);
  h->Frames(120);
  EXPECT_EQ(h->CountLogged("playing click"), 1);  // once per tricycle play
  EXPECT_EQ(h->CountLogged("NOT playing click"), 120);
  h->KeyUp("space");
  h->Frames(99);
  EXPECT_TRUE(source().isPlaying());
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(h->Logged("End Tricycle Mode"));
}

TEST_F(MomentaryPlayTest, WithoutTheTricycleFlagAHeldSwitchPlaysNothing) {
  OpenPlayground(true);
  h->Frames(361);  // the preview is over
  Prefs::DeleteKey("TricycleMode");
  h->ClearLog();
  h->KeyDown("space");
  h->Frames(3);
  EXPECT_EQ(h->CountLogged("NO KEY  TricycleMode"), 3);
  EXPECT_FALSE(h->Logged("HAS KEY  TricycleMode"));
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FALSE(gm()->inTricycleMode);
}

// A slot song keeps its own looping setting in tricycle play; a preset one loops.
TEST_F(MomentaryPlayTest, TricyclePlayLoopsPresetSongsOnly) {
  for (bool slot : {false, true}) {
    SCOPED_TRACE(slot ? "slot song" : "preset song");
    OpenPlayground(true);
    h->Frames(361);
    GameManager::customTrackSelected = slot;
    source().loop = false;
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().loop, !slot);
  }
}

TEST_F(MomentaryPlayTest, WithoutAnAttachedSwitchTheKeyIsNotPolled) {
  OpenPlayground(false);
  h->Seconds(6.2);
  h->KeyDown("space");
  h->Frames(10);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FALSE(h->Logged("Tricycle Mode Started"));
}

TEST_F(MomentaryPlayTest, TouchPlaysFromDownToReleaseAlsoInThePreviewAndWhenTheFingerSlidesOff) {
  OpenPlayground(false);
  h->Seconds(1);
  const eng::Touch t{};
  for (const char* lift : {"FingerEnd", "FingerCancel"}) {
    SCOPED_TRACE(lift);
    source().loop = false;
    sw()->SendMessage("FingerBegin", eng::MessageArg::Of(t));
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(source().loop) << "touch play loops";
    EXPECT_EQ(activeGroups(), 1);
    sw()->SendMessage(lift, eng::MessageArg::Of(t));
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(activeGroups(), 0);
  }
}

// Presses and releases reported to the game manager in momentary and timed play.
TEST_F(MomentaryPlayTest, SwitchDownAndUpArmTheMomentaryHandlersAfterThePreview) {
  OpenPlayground(false);
  h->Frames(1);
  GameManager& g = *gm();
  g.SwitchDown();  // during the preview: ignored
  g.SwitchUp();
  h->Frames(1);
  EXPECT_EQ(h->CountLogged("SwitchDown GM"), 1);
  EXPECT_FALSE(h->Logged("UpdateMomentarySwitchPlayDown"));
  EXPECT_FALSE(h->Logged("UpdateMomentarySwitchPlayUp"));
  h->Frames(359);  // frame 361: the preview is over
  ASSERT_FALSE(source().isPlaying());
  source().loop = false;
  g.SwitchDown();
  EXPECT_FALSE(source().isPlaying()) << "the handler runs on the next frame";
  h->Frames(1);
  EXPECT_TRUE(h->Logged("UpdateMomentarySwitchPlayDown"));
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(source().loop);
  EXPECT_EQ(activeGroups(), 1);
  h->Frames(5);  // armed once, run once
  EXPECT_EQ(h->CountLogged("UpdateMomentarySwitchPlayDown"), 1);
  g.SwitchUp();
  h->Frames(1);
  EXPECT_TRUE(h->Logged("UpdateMomentarySwitchPlayUp"));
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 0);
  EXPECT_FALSE(h->Logged("GameManager SwitchDown says !releaseRequired")) << "mode 3 looks at no release flag";
}

// [SECTION] TimedPlayTest (2)

TEST_F(TimedPlayTest, SwitchDownStartsAPeriodOnlyWhenNoneRunsAndNoReleaseIsRequired) {
  Prefs::SetFloat("ReinforcementTimeKey", 1);
  OpenPlayground(4);
  h->Frames(1);
  GameManager& g = *gm();
  h->Frames(1);
  ASSERT_TRUE(g.inTimedSwitchPlayMode);
  g.SwitchDown();  // during the automatic period
  h->Frames(1);
  EXPECT_TRUE(h->Logged("GameManager SwitchDown says !releaseRequired"));
  EXPECT_FALSE(h->Logged("UpdateTimedSwitchPlay ran"));
  h->Frames(60);  // the period is over
  ASSERT_FALSE(g.inTimedSwitchPlayMode);
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  EXPECT_TRUE(source().isPlaying());
  h->Frames(70);
  g.releaseRequired = true;  // as latched at scene start with the release bit
  h->ClearLog();
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(h->log(), (std::vector<std::string>{"SwitchDown GM"}));
  EXPECT_FALSE(source().isPlaying());
}

}  // namespace
