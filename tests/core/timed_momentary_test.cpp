// Timed and momentary play: reinforcement periods, the preview, touch and tricycle play.
#include "core/input/SwitchInputs.h"
#include "engine/physics.h"
#include "gm_fixture.h"

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

class TimedPlayTest : public GameManagerTest {
 protected:
  sg::ButtonSwitchTimed* sw = nullptr;
  void OpenPlayground(int storedMode) {
    Prefs::SetInt("DynamicGameModeKey", storedMode);
    Open(GameManager::GM_DYNAMIC, AddDancers, [](eng::Scene& s, GameManager& gm) {
      auto& o = s.CreateObject("TimedSwitch");
      o.AddComponent<eng::AudioSource>();
      auto& t = o.AddComponent<sg::ButtonSwitchTimed>();
      t.myAudioSource = o.GetComponent<eng::AudioSource>();
      t.myBoxCol = &o.AddComponent<eng::BoxCollider>();
      gm.buttonSwitchTimed = &t;
    });
    sw = h->Find("TimedSwitch")->GetComponent<sg::ButtonSwitchTimed>();
  }
  void Press() {
    h->KeyDown("space");
    h->Frames(1);
    h->KeyUp("space");
  }
};

TEST_F(TimedPlayTest, AnAutomaticFirstPeriodOfTheStoredLengthThenIdle) {
  OpenPlayground(4);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 1);
  EXPECT_FALSE(Prefs::HasKey("ReinforcementTimeKey"));  // the period waits a frame for the playing song
  h->Frames(1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 10.0f);  // written by the first read
  h->Seconds(9.9);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(gm()->inTimedSwitchPlayMode);
  h->Seconds(0.2);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 0);
  EXPECT_TRUE(sw->isFirstTouch);
  EXPECT_FALSE(gm()->inTimedSwitchPlayMode);
}

TEST_F(TimedPlayTest, PressesDuringASwitchStartedPeriodAreIgnored) {
  Prefs::SetFloat("ReinforcementTimeKey", 4);
  OpenPlayground(4);
  h->Seconds(4.2);  // the automatic period is over
  ASSERT_FALSE(source().isPlaying());
  Press();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FALSE(sw->isFirstTouch);
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  EXPECT_EQ(h->CountLogged("Play theClick"), 1);
  int group = dancers().currentGroup;
  EXPECT_GE(group, 0);
  h->Seconds(2);
  Press();  // 2 s in: ignored
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  h->Seconds(2.1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
  Press();
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 2);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 1);
}

TEST_F(TimedPlayTest, APressDuringTheFirstPeriodStartsASecondOneAtOnce) {
  OpenPlayground(4);
  h->Seconds(3);
  Press();
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 1);
  h->Seconds(7.1);  // the first period ends at 10 s: pause and re-arm
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
  EXPECT_TRUE(gm()->inTimedSwitchPlayMode == false);
  h->Seconds(3);  // the second period's end pauses and re-arms again
  EXPECT_TRUE(sw->isFirstTouch);
}

TEST_F(TimedPlayTest, ATouchCountsLikeAPressUnlessASwitchIsAttached) {
  struct Case {
    bool switchAttached;
    bool touchPlays;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.switchAttached);
    Prefs::DeleteAll();
    Prefs::SetFloat("ReinforcementTimeKey", 1);
    if (c.switchAttached) Prefs::SetString("Switch", "True");
    OpenPlayground(4);
    h->Seconds(1.2);
    auto* col = h->Find("TimedSwitch")->GetComponent<eng::BoxCollider>();
    EXPECT_EQ(col->enabled(), !c.switchAttached);
    if (col->enabled()) h->Find("TimedSwitch")->SendMessage("FingerBegin", eng::MessageArg::Of(eng::Touch{}));
    h->Frames(1);
    EXPECT_EQ(source().isPlaying(), c.touchPlays);
    Press();  // the key works either way
    EXPECT_TRUE(source().isPlaying());
  }
}

TEST_F(TimedPlayTest, AZeroLengthPeriodEndsOnTheNextFrame) {
  Prefs::SetFloat("ReinforcementTimeKey", 0);
  OpenPlayground(4);
  h->Frames(3);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(sw->isFirstTouch);
}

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

TEST_F(MomentaryPlayTest, HeldSwitchPlaysAfterThePreviewAndStops100FramesAfterRelease) {
  OpenPlayground(true);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());  // the 6 s preview
  EXPECT_TRUE(Prefs::HasKey("TricycleMode"));
  h->KeyDown("space");
  h->Seconds(2);
  EXPECT_EQ(h->CountLogged("Tricycle Mode Started"), 0);
  EXPECT_TRUE(h->Logged("YES inMomentarySwitchPlayStartMode"));
  h->KeyUp("space");
  h->Seconds(4.2);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(activeGroups(), 0);
  h->KeyDown("space");
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(h->CountLogged("playing click"), 1);
  h->Frames(120);
  EXPECT_EQ(h->CountLogged("playing click"), 1);  // once per tricycle play
  h->KeyUp("space");
  h->Frames(99);
  EXPECT_TRUE(source().isPlaying());
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(h->Logged("End Tricycle Mode"));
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
    sw()->SendMessage("FingerBegin", eng::MessageArg::Of(t));
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(activeGroups(), 1);
    sw()->SendMessage(lift, eng::MessageArg::Of(t));
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(activeGroups(), 0);
  }
}

}  // namespace
