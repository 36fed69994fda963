// The settings screens as a teacher meets them, touched where they are drawn: what each
// control stores, that it survives a new run, and that the play screens obey it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ScanByListGUI.h"
#include "core/input/SwitchInputs.h"
#include "core/settings/HoldCounters.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Timed play: the length and the volume, kept for the next run and obeyed
// [SECTION] Song choice
// [SECTION] The switch
// [SECTION] Play order, scan by list, auto-start, repetitive play
// [SECTION] The key tests

namespace {

using eng::Prefs;
using sg::GameManager;

// The screens this work put controls on, and what each holds that a finger meets.
const char* const kSettingScreens[] = {"TimedSwitchPlay",
                                       "MomentarySwitchPlay",
                                       "SwitchUserChoosesSong",
                                       "ChooseSongSwitchPlayPreset",
                                       "ChooseSongSwitchPlayCustom",
                                       "SwitchOptions",
                                       "PlayOptions",
                                       "RepetitivePlay",
                                       "_TestSwitch",
                                       "SwitchKeyTest",
                                       "SwitchKeyEvents"};

// The helpers turn an object's name into a touch at the middle of its collider and send it through
// the input queue, so a control that is missing, or that has no collider, fails the test. Settings
// are then read back from Prefs, from the scene's texts and sprites, or from the play screen they
// act on.
class SettingScreens : public test::AppTest {
 protected:
  // Where the object is drawn, as a touch point.
  eng::Vec2 PointOf(const std::string& name) {
    eng::GameObject* o = h.scene().Find(name);
    EXPECT_NE(o, nullptr) << name << " is not on the screen";
    auto* box = o ? o->GetComponent<eng::BoxCollider>() : nullptr;
    EXPECT_NE(box, nullptr) << name;
    // The expectations above don't stop the test, so a missing object yields a point off the
    // screen instead of a null dereference.
    if (!box) return {-100, -100};
    eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(box->worldCenter());
    return {p.x, p.y};
  }
  void TouchAt(const std::string& name, eng::TouchPhase phase) { eng::Input::QueueTouch(0, phase, PointOf(name)); }
  // A finger down and up where the object is drawn (it may be gone by the lift).
  void Tap(const std::string& name) {
    // Looked up once, before the press: a second lookup at the lift would fail for an object the
    // press has removed or hidden with its screen.
    const eng::Vec2 at = PointOf(name);
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, at);
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, at);
    h.Frames(1);
  }
  // Taps, then waits out a step button's second.
  void Step(const std::string& name, int times) {
    for (int i = 0; i < times; ++i) Tap(name);
    h.Seconds(1.1);
  }
  void Open(const char* screen) {
    h.Load(screen);
    h.Frames(2);
  }
  // Finds the source afresh at each call, so a test that changes screens reads the one in the
  // scene now loaded.
  eng::AudioSource& music() { return *h.Find("GameManager")->GetComponent<eng::AudioSource>(); }
  // The left edge of the cell a digit sprite shows. Cells are 1/16 of the texture wide, so digit 3
  // starts at 3 * 0.0625 = 0.1875 and the blank, cell 11, at 0.6875.
  float CellU(const char* name) { return h.Find(name)->GetComponent<sg::SpriteGlue>()->sprite->lowerLeftUV.x; }
  std::string Text(const char* name) { return h.Find(name)->GetComponent<eng::TextMesh>()->text; }
  // Asks for the whole hierarchy, so an object whose parent is switched off counts as hidden too.
  // The object itself has to exist.
  bool Active(const std::string& name) { return h.Find(name)->activeInHierarchy(); }
};

// Touchable where it is drawn: on the screen, clear of the title, big enough, and not
// over another control; the screen opens without a warning.
TEST_F(SettingScreens, EveryControlIsOnTheScreenApartAndBigEnough) {
  for (const char* screen : kSettingScreens) {
    SCOPED_TRACE(screen);
    h.ClearLog();
    Open(screen);
    EXPECT_FALSE(h.LoggedContaining("warning:"));
    EXPECT_FALSE(h.LoggedContaining("error:"));
    struct Box {
      std::string name;
      float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (auto* c : h.scene().FindComponents<eng::BoxCollider>()) {
      eng::GameObject& o = c->gameObject();
      // Colliders on the IgnoreRaycast layer take no touches, so their size and place don't matter
      // here.
      if (!o.activeInHierarchy() || o.layer == eng::Layers::IgnoreRaycast) continue;
      eng::Vec3 m = c->worldCenter();
      Box b{o.name, m.x - c->size.x / 2, m.y - c->size.y / 2, m.x + c->size.x / 2, m.y + c->size.y / 2};
      // Rows of a song list are wide and low, so they get limits of their own: 240 x 36 where
      // other controls need 84 x 72.
      const bool songRow = o.name.rfind("Song", 0) == 0;
      EXPECT_GE(c->size.x, songRow ? 240 : 84) << o.name;
      EXPECT_GE(c->size.y, songRow ? 36 : 72) << o.name;
      EXPECT_GE(b.x0, 0) << o.name;
      EXPECT_GE(b.y0, 0) << o.name;
      EXPECT_LE(b.x1, 1024) << o.name;
      EXPECT_LE(b.y1, 768 - 90) << o.name << " runs into the title";
      // Strict comparisons let neighbours share an edge: a box ending at x 300 and one starting at
      // 300 don't overlap.
      for (const Box& other : boxes)
        EXPECT_FALSE(b.x0 < other.x1 && other.x0 < b.x1 && b.y0 < other.y1 && other.y0 < b.y1)
            << o.name << " overlaps " << other.name;
      boxes.push_back(b);
    }
    EXPECT_FALSE(boxes.empty());
  }
}

// [SECTION] Timed play: the length and the volume, kept for the next run and obeyed

TEST_F(SettingScreens, ThreeSecondsAndVolumeFourOnTheTimedScreenHoldInTheNextRunsPlay) {
  Open("TimedSwitchPlay");
  EXPECT_FLOAT_EQ(CellU("LengthReinforcement_10"), 1 * 0.0625f);  // 10
  // Each tap takes one second off, so seven bring the length from 10 to 3.
  Step("ButtonShorter", 7);
  Step("ButtonVolumeDown", 6);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 3);
  EXPECT_EQ(Prefs::GetInt("VolumeKey"), 4);
  EXPECT_TRUE(h.Logged("Set volume: 4"));
  // The listener's volume is a tenth of the stored level: 4 gives 0.4.
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.4f);

  h.Restart();
  // Statics and the listener's volume live as long as the test process, so they are put back by
  // hand. Otherwise the 0.4 expected below could be left over from the first run instead of coming
  // from the stored level.
  GameManager::ResetStatics();
  eng::Audio::SetListenerVolume(1);
  Open("TimedSwitchPlay");
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.4f);
  EXPECT_FLOAT_EQ(CellU("LengthReinforcement_10"), 11 * 0.0625f) << "blank";
  EXPECT_FLOAT_EQ(CellU("LengthReinforcement_01"), 3 * 0.0625f);
  EXPECT_FLOAT_EQ(CellU("Volume"), 4 * 0.0625f);
  Tap("ButtonLetsDoIt");
  h.Seconds(1.1);
  ASSERT_EQ(h.scene().name(), "Playground");
  h.Frames(1);
  EXPECT_TRUE(music().isPlaying());
  // The two waits bracket the end of the period: still playing just after 2.9 s, silent just after
  // 3.1 s.
  h.Seconds(2.9);
  EXPECT_TRUE(music().isPlaying());
  h.Seconds(0.2);
  EXPECT_FALSE(music().isPlaying()) << "the period ends after 3 s";
  EXPECT_FLOAT_EQ(eng::Audio::ListenerVolume(), 0.4f);
}

// [SECTION] Song choice

TEST_F(SettingScreens, ASongChosenFromTheListIsHeardAndPlaysInTimedPlay) {
  Open("ChooseSongSwitchPlayPreset");
  // Row 3 of the alphabetical list is track 2.
  Tap("Song3");
  // Taken from the row on the screen, so the checks below compare the stored, shown and played
  // song with what the teacher touched.
  const std::string title = h.Find("Song3Title")->GetComponent<eng::TextMesh>()->text;
  EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), 2);
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 2);
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), title);
  EXPECT_EQ(Text("ChosenSong"), title);
  Tap("ButtonHearSong");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().clip()->name(), title);
  EXPECT_FALSE(Active("ButtonHearSong"));
  ASSERT_TRUE(Active("ButtonStopMusic"));
  // Another song chosen while one plays: the stop button stays until it is stopped.
  Tap("Song4");
  EXPECT_TRUE(Active("ButtonStopMusic"));
  Tap("ButtonStopMusic");
  EXPECT_FALSE(music().isPlaying());
  EXPECT_TRUE(Active("ButtonHearSong"));
  EXPECT_FALSE(Active("ButtonStopMusic"));
  // The tap on Song4 changed the choice, so Song3 is chosen again before the timed screen is
  // expected to name it.
  Tap("Song3");

  Open("TimedSwitchPlay");
  EXPECT_EQ(Text("ChosenCaption"), "Song:");
  EXPECT_EQ(Text("ChosenSong"), title);
  Tap("ButtonLetsDoIt");
  h.Seconds(1.1);
  h.Frames(1);
  EXPECT_EQ(music().clip()->name(), title);
  EXPECT_TRUE(music().isPlaying());
}

// Entry k stands for slot k + 23 wherever the songs are: an empty slot leaves its gap.
TEST_F(SettingScreens, TheCustomListShowsTheFilledSlotsInTheirPlaces) {
  Open("ChooseSongSwitchPlayCustom");
  EXPECT_TRUE(Active("NoSongs"));
  for (int k = 1; k <= 24; ++k) EXPECT_FALSE(Active("Song" + std::to_string(k))) << k;
  // Slots 24 and 26 are entries 1 and 3 (24 - 23 and 26 - 23); slot 25 stays empty, so entry 2 has
  // to be hidden and not filled by the next song.
  Prefs::SetString("CustomSong24Title", "La Bamba");
  Prefs::SetString("CustomSong26Title", "Über den Wolken");
  Open("ChooseSongSwitchPlayCustom");
  // With songs stored the notice is gone from the scene, not just switched off, so Active, which
  // needs the object, can't be used for it.
  EXPECT_EQ(h.scene().FindAny("NoSongs"), nullptr);
  EXPECT_EQ(h.Find("Song3Title")->GetComponent<eng::TextMesh>()->text, "Über den Wolken");
  EXPECT_TRUE(Active("Song1"));
  EXPECT_FALSE(Active("Song2"));
  EXPECT_TRUE(Active("Song3"));
  Tap("Song3");
  EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), 26);
  EXPECT_EQ(Prefs::GetInt("whichLevel"), 2);
  EXPECT_EQ(Text("ChosenSong"), "Über den Wolken");
}

// [SECTION] The switch

TEST_F(SettingScreens, MomentaryPlayHearsTheSwitchOnlyOnceItIsTickedAttached) {
  for (bool tick : {false, true}) {
    SCOPED_TRACE(tick ? "ticked" : "not ticked");
    // Both passes begin without the key, so the tap on ButtonNoSwitch is the only difference
    // between them.
    Prefs::DeleteKey("Switch");
    Open("MomentarySwitchPlay");
    if (tick) Tap("ButtonNoSwitch");
    EXPECT_EQ(Prefs::HasKey("Switch"), tick);
    EXPECT_EQ(Active("ButtonTestSwitch"), tick);
    Tap("ButtonLetsDoIt");
    h.Seconds(1.1);
    ASSERT_EQ(h.scene().name(), "Playground");
    h.Seconds(6.5);  // past the preview
    // The preview has to be over, or its music would pass for an answer to the key below.
    ASSERT_FALSE(music().isPlaying());
    h.KeyDown("space");
    h.Frames(5);
    EXPECT_EQ(music().isPlaying(), tick);
    h.KeyUp("space");
    h.Seconds(2);
  }
}

TEST_F(SettingScreens, TheSwitchTestIsReachedOnceASwitchIsAttachedAndClearsItWithoutAPress) {
  Open("SwitchOptions");
  EXPECT_FALSE(Active("ButtonTestSwitch"));
  Tap("ButtonSwitchAttached");
  EXPECT_EQ(Prefs::GetString("Switch"), "True");
  Tap("ButtonTestSwitch");
  h.Frames(1);
  ASSERT_EQ(h.scene().name(), "_TestSwitch");
  // Just past the 10 seconds the test screen waits for a press; with none, it removes the stored
  // switch.
  h.Seconds(10.1);
  EXPECT_FALSE(Prefs::HasKey("Switch"));
  EXPECT_FALSE(Active("TheClock"));
  // Another visit, and a press this time.
  Prefs::SetString("Switch", "True");
  Open("_TestSwitch");
  h.KeyDown("space");
  h.Frames(1);
  h.KeyUp("space");
  // Waits past the same limit again, to show that a press made in time keeps the switch stored.
  h.Seconds(10.5);
  EXPECT_EQ(Text("SwitchDetectedNotice"), "Switch input\nsuccessfully detected ");
  EXPECT_TRUE(Prefs::HasKey("Switch"));
}

TEST_F(SettingScreens, TheReleaseNoticeShowsWithASwitchUntilAskedNotTo) {
  Prefs::SetString("Switch", "True");
  Open("SwitchOptions");
  Tap("ButtonReleaseRequired");
  EXPECT_TRUE(GameManager::GetReleaseRequired());
  ASSERT_TRUE(Active("SwitchNotice"));
  Tap("SwitchNoticeOK");
  EXPECT_FALSE(Active("SwitchNotice"));
  // The button is a toggle: this tap turns the setting off, and the next turns it on again and
  // brings the notice back.
  Tap("ButtonReleaseRequired");
  EXPECT_FALSE(GameManager::GetReleaseRequired());
  Tap("ButtonReleaseRequired");
  ASSERT_TRUE(Active("SwitchNotice"));
  Tap("SwitchNoticeDont");
  EXPECT_EQ(Prefs::GetString("DontShowAgainSwitch1"), "True");
  Open("SwitchOptions");
  EXPECT_FALSE(Active("SwitchNotice")) << "the bit is set, the notice asked away";
  EXPECT_TRUE(GameManager::GetReleaseRequired());
}

// The counters' values are what the switches use.
TEST_F(SettingScreens, TheIntervalAndScanCountersAreWhatTheSwitchesUse) {
  Open("SwitchOptions");
  EXPECT_EQ(Text("SwitchIntervalValue"), "3.0");
  Tap("SwitchIntervalDown");
  Tap("SwitchIntervalDown");
  EXPECT_EQ(Text("SwitchIntervalValue"), "2.8");
  // The screen shows twice the stored time: 3.0 stands for 1.5 s, and two steps down to 2.8 store
  // 1.4. The switch further down has to use the 1.4.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SwitchIntervalTime"), 1.4f);
  Open("PlayOptions");
  Tap("ScanSpeedUp");
  Tap("ScanSpeedUp");
  EXPECT_EQ(Prefs::GetInt("ScanByListScanSpeed"), 5);
  // The scan list needs entries; on an empty playlist it shows a notice instead.
  Prefs::SetString("PlaylistSong1Title", "One");
  Prefs::SetString("PlaylistSong1Name", "1");
  Prefs::SetString("PlaylistSong2Title", "Two");
  Prefs::SetString("PlaylistSong2Name", "2");
  Open("_ScanByListGUI");
  EXPECT_FLOAT_EQ(h.Find("ScanByList")->GetComponent<sg::ScanByListGUI>()->scanSpeed, 5);

  Prefs::SetInt("DynamicGameModeKey", 4);
  // In mode 4 the release setting decides which switch is shown; with it on, that is
  // SwitchReleaseTimed, the one that uses the interval.
  GameManager::SetReleaseRequired(true);
  Open("Playground");
  EXPECT_FLOAT_EQ(h.Find("SwitchReleaseTimed")->GetComponent<sg::ButtonSwitchReleaseTimed>()->switchIntervalTime, 1.4f);
}

TEST_F(SettingScreens, TheRewardCounterIsTheTimedPeriod) {
  Open("PlayOptions");
  EXPECT_EQ(Text("ReinforcementTimeValue"), "10");
  // The finger stays down, because a Tap would give a single step and not reach the repeats. Six
  // steps in all lead from 10 to 4.
  TouchAt("ReinforcementTimeDown", eng::TouchPhase::Began);
  h.Seconds(1.1);  // 9 at once, then 8, 7, 6, 5 and 4
  TouchAt("ReinforcementTimeDown", eng::TouchPhase::Ended);
  h.Frames(1);
  EXPECT_EQ(Text("ReinforcementTimeValue"), "4");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("ReinforcementTimeKey"), 4);
  Prefs::SetInt("DynamicGameModeKey", 4);
  Open("Playground");
  h.Seconds(3.9);
  EXPECT_TRUE(music().isPlaying());
  h.Seconds(0.2);
  EXPECT_FALSE(music().isPlaying());
}

// [SECTION] Play order, scan by list, auto-start, repetitive play

TEST_F(SettingScreens, ShuffleChosenOnScreenDrawsAtRandomEachEntryOnceARound) {
  for (int k = 1; k <= 6; ++k) {
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", std::string(1, 'T').append(std::to_string(k)));
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k));
  }
  Open("SwitchUserChoosesSong");
  TouchAt("ButtonShuffle", eng::TouchPhase::Began);
  h.Frames(1);
  TouchAt("ButtonShuffle", eng::TouchPhase::Ended);
  h.Frames(1);
  EXPECT_EQ(Prefs::GetString("SongPlaybackMode"), "Shuffle");
  Tap("ButtonLetsDoItSwitch");
  h.Seconds(1.1);
  ASSERT_EQ(h.scene().name(), "Playground");
  // currentPlaylistSong is one ahead of the entry playing, hence the - 1. Play has already drawn
  // its first entry here, so five presses complete the round of six.
  std::vector<int> order{GameManager::currentPlaylistSong - 1};
  for (int i = 0; i < 5; ++i) {
    h.KeyDown("space");
    h.Frames(1);
    h.KeyUp("space");
    h.Frames(1);
    order.push_back(GameManager::currentPlaylistSong - 1);
  }
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "each entry once a round";
  // Playing in list order would also pass the check above; only the comparison with the unsorted
  // draws tells a shuffle from it.
  EXPECT_NE(order, sorted) << "not in playlist order";
}

TEST_F(SettingScreens, TheScanPopUpHidesTheOptionsUntilItIsClosed) {
  Open("PlayOptions");
  Tap("ButtonScanByListMode");
  EXPECT_EQ(Prefs::GetString("ScanByListMode"), "True");
  EXPECT_TRUE(Active("ScanByListPopUp"));
  EXPECT_FALSE(Active("ButtonScanByListMode"));
  Tap("ScanByListPopUpClose");
  EXPECT_FALSE(Active("ScanByListPopUp"));
  EXPECT_TRUE(Active("ButtonScanByListMode"));
  // The second tap turns the mode off by deleting the key, not by storing another value, and opens
  // no pop-up.
  Tap("ButtonScanByListMode");
  EXPECT_FALSE(Prefs::HasKey("ScanByListMode"));
  EXPECT_FALSE(Active("ScanByListPopUp"));
}

TEST_F(SettingScreens, AutoStartOpensTheNextRunInPlayOnlyWithAPlaylist) {
  Open("PlayOptions");
  Tap("AutoStartPlayback");
  // Without a playlist the tap stores nothing and only brings up the warning.
  EXPECT_FALSE(Prefs::HasKey("AutoStartPlayback"));
  ASSERT_TRUE(Active("AutoStartWarning"));
  // While the warning is open the controls under it are moved to the layer touches skip, so a
  // finger can't work them through it; closing the warning has to undo this.
  for (const char* covered : {"ButtonScanByListMode", "ScanSpeedUp", "ButtonRepetitivePlay"})
    EXPECT_EQ(h.Find(covered)->layer, eng::Layers::IgnoreRaycast) << covered;
  Tap("OKAutoStartWarning");
  EXPECT_FALSE(Active("AutoStartWarning"));
  EXPECT_NE(h.Find("ButtonScanByListMode")->layer, eng::Layers::IgnoreRaycast);

  Prefs::SetString("PlaylistSong1Title", "One");
  Prefs::SetString("PlaylistSong1Name", "1");
  Prefs::SetInt("PlaylistTotal", 1);
  Tap("AutoStartPlayback");
  EXPECT_EQ(Prefs::GetString("AutoStartPlayback"), "True");
  h.Restart();
  GameManager::ResetStatics();
  // Scene 0 is where a run begins; with the setting stored it has to pass on to Playground without
  // a touch.
  h.Load(0);
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "Playground");
}

TEST_F(SettingScreens, RepetitivePlayStartsMomentaryPlayHeldByTheSwitch) {
  Prefs::SetString("Switch", "True");
  Open("RepetitivePlay");
  EXPECT_TRUE(Active("CrateOne"));
  EXPECT_FALSE(Active("CrateTwo"));
  // Opening the screen is enough to store mode 3, the momentary one; nothing has been tapped yet.
  EXPECT_EQ(Prefs::GetInt("DynamicGameModeKey"), 3);
  Tap("ButtonTricycleMode");
  EXPECT_FALSE(Prefs::HasKey("TricycleMode"));
  // This button acts on the press, so no wait of 1.1 s follows as after ButtonLetsDoIt, and the
  // lift queued by Tap arrives when Playground is already loaded.
  Tap("ButtonRepetitiveMode");
  EXPECT_EQ(h.scene().name(), "Playground") << "at touch-down";
  EXPECT_TRUE(Prefs::HasKey("TricycleMode"));
  // Lets the automatic preview end, so that the music heard below comes from the held key.
  h.Seconds(6.5);
  h.KeyDown("space");
  h.Frames(5);
  EXPECT_TRUE(music().isPlaying());
  h.KeyUp("space");
}

// [SECTION] The key tests

TEST_F(SettingScreens, TheKeyTestNamesTheKeyASwitchInterfaceTypes) {
  Open("SwitchKeyTest");
  h.Frames(2);
  // This screen reads typed characters, so the test queues text; the next one counts key presses
  // and gets a key going down and up.
  eng::Input::QueueText("3");
  h.Frames(2);
  EXPECT_EQ(Text("KeyTestOutput"), "PRESSED 3 SWITCH");
  Open("SwitchKeyEvents");
  h.KeyDown("space");
  h.Frames(2);
  h.KeyUp("space");
  h.Frames(2);
  // Held for two frames, the key still counts as one press.
  EXPECT_TRUE(h.Logged("GetKeyDown space PRESSED 1 TIMES"));
}

}  // namespace
