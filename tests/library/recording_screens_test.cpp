// The small components of the recording flow: the counter at 23 and 24, the labels of
// the chosen name, and the overlays' states and rectangles.
#include "library/RecordingScreens.h"

#include <gtest/gtest.h>

#include "controls/ScreenUtilities.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] RecordingOverlays

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;

// Builds small scenes for the recording components and checks what they draw, log and store when
// preferences are set and touches arrive. Preferences a component needs are written before its
// scene is built; Screen then loads the scene and runs a frame, and the test queues touches, steps
// frames and reads the drawn list or the component fields. Touch heights count up from the bottom
// of a 768-high screen while drawn rectangles count down from the top, hence the "768 - y" in the
// touches.
class RecordingOverlays : public test::AppTest {
 protected:
  // Reuses one index and name for every builder, so a second call in a test loads a newly built
  // scene. It returns the object the builder created first, so the order of the CreateObject calls
  // decides what the test holds, and a builder has to create at least one.
  eng::GameObject& Screen(std::function<void(eng::Scene&)> build) {
    eng::SceneManager::Register(40, "Overlay", std::move(build));
    h.Load("Overlay");
    h.Frames(1);
    return *h.scene().objects().front();
  }
  // Copies the list, so a test can keep it while further frames are drawn.
  std::vector<eng::Gui::Drawn> Drawn() {
    auto f = eng::Gui::LastFrame();
    return {f.begin(), f.end()};
  }
};

// [SECTION] RecordingOverlays

TEST_F(RecordingOverlays, TheCounterHidesTheRecordControlAt24) {
  // 23 is the last total that keeps the control and 24 the first that hides it; 0 and 30 cover the
  // far sides. The object checked is Record, because the builder creates it before Counter.
  for (int total : {0, 23, 24, 30}) {
    Prefs::SetInt("RecordedSongTotal", total);
    auto& o = Screen([](eng::Scene& s) {
      auto& record = s.CreateObject("Record");
      s.CreateObject("Counter").AddComponent<sg::SongCounterRecorded>().recordButton = &record;
    });
    EXPECT_EQ(o.activeSelf(), total < 24) << total;
  }
}

TEST_F(RecordingOverlays, LabelsShowTheChosenNameOrNothing) {
  // No RecordingName is set yet, so this pass covers the empty case: the labels are still drawn,
  // with empty text, at x 452 and 422.
  auto& o = Screen([](eng::Scene& s) {
    auto& p = s.CreateObject("Play");
    p.AddComponent<sg::PlayRecordingButton>();
    p.AddComponent<sg::RecordedSongNameText>();
    p.AddComponent<eng::TextMesh>();
    p.AddComponent<sg::RecordedSongNameGuiText>();
  });
  h.Frames(1);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "");
  EXPECT_EQ(drawn[0].rect.x, 512 - 60);
  EXPECT_EQ(drawn[0].rect.width, 512);
  EXPECT_EQ(drawn[1].rect.x, 512 - 90);
  EXPECT_EQ(drawn[1].rect.y, 260);
  o.SendMessage("FingerEnd");
  // The suffix is added even to an empty name, which leaves ".caf" alone.
  EXPECT_TRUE(h.Logged("songName About to play: .caf"));
  // Has to come before the second Screen call, so that the new components find the name when they
  // start.
  Prefs::SetString("RecordingName", "Hush");
  auto& again = Screen([](eng::Scene& s) {
    auto& p = s.CreateObject("Play");
    p.AddComponent<eng::TextMesh>();
    p.AddComponent<sg::RecordedSongNameGuiText>();
    p.AddComponent<sg::PlayRecordingButton>();
  });
  EXPECT_EQ(again.GetComponent<eng::TextMesh>()->text, "Hush");
  again.SendMessage("FingerEnd");
  EXPECT_TRUE(h.Logged("songName About to play: Hush.caf"));
  // The button keeps the name with its suffix, while the text mesh above shows plain "Hush".
  EXPECT_EQ(again.GetComponent<sg::PlayRecordingButton>()->recordingName, "Hush.caf");
}

TEST_F(RecordingOverlays, RecordFromOzrikStepsThroughItsStatesAtItsRectangles) {
  // The ID picks the key of the name: 2 leads to LearnerName2 and so to "Sam" in the log.
  Prefs::SetInt("ActiveLearnerID", 2);
  Prefs::SetString("LearnerName2", "Sam");
  auto& o = Screen([](eng::Scene& s) {
    auto& back = s.CreateObject("Back");
    auto& r = s.CreateObject("Overlay").AddComponent<sg::RecordFromOzrik>();
    r.backButton = &back;
    // The styles carry nothing but their names, which is enough to tell the drawn controls apart
    // below.
    auto skin = std::make_shared<eng::GuiSkin>("Overlay");
    for (const char* name : {"btnBeginRecording", "btnRecord", "btnPlayName", "btnReRecord"}) {
      eng::GuiStyle st;
      st.name = name;
      skin->AddStyle(st);
    }
    r.guiSkin = skin;
  });
  auto* r = h.Find("Overlay")->GetComponent<sg::RecordFromOzrik>();
  EXPECT_TRUE(h.Logged("activeLearnerName = Sam"));
  EXPECT_TRUE(r->showGUIRecord);
  EXPECT_FALSE(r->useGUILayout);
  h.Frames(1);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].style, "btnBeginRecording");
  // Centred on a 1024-wide screen: 512 - 215 / 2 = 404.5.
  EXPECT_FLOAT_EQ(drawn[0].rect.x, 404.5f);
  EXPECT_EQ(drawn[0].rect.y, 445);
  EXPECT_EQ(drawn[0].rect.width, 215);
  // A press on begin shows the record button in the same pass.
  auto press = [&](float x) {
    // The finger lands 100 right of the control's left edge and 25 below its top (470 against
    // 445). Began and Ended go into separate frames, so that the control sees a press and then a
    // release.
    eng::Input::QueueTouch(0, eng::TouchPhase::Began, {x + 100, 768 - 470});
    h.Frames(1);
    eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {x + 100, 768 - 470});
    h.Frames(1);
  };
  press(404.5f);
  drawn = Drawn();
  EXPECT_TRUE(r->showGUIRecording);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].style, "btnRecord");
  h.Frames(1);
  // o is Back, the first object built. It is hidden one frame after recording starts and is shown
  // again once the recording has ended.
  EXPECT_FALSE(o.activeSelf()) << "no way back while recording";
  press(404.5f);
  h.Frames(1);
  EXPECT_TRUE(r->showGUIPlay);
  // The flag is stored as the text "True", not as a number, so a reader has to compare strings.
  EXPECT_EQ(Prefs::GetString("HasRecorded"), "True");
  EXPECT_TRUE(o.activeSelf());
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].rect.x, 287);
  EXPECT_EQ(drawn[1].rect.x, 532);
  EXPECT_EQ(drawn[1].text, "Record Again");
  // Touches x 632, inside "Record Again", which opens the naming scene.
  press(532);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "_6RecordName");
}

TEST_F(RecordingOverlays, RecordMyNameStaysRecordingWithTheFlipBook) {
  Screen([](eng::Scene& s) {
    auto& back = s.CreateObject("Back");
    auto& mic = s.CreateObject("Mic");
    mic.AddComponent<eng::MeshRenderer>();
    auto& anim = mic.AddComponent<sg::Demo_Anim>();
    auto& header = s.CreateObject("Header").AddComponent<eng::TextMesh>();
    auto& r = s.CreateObject("Overlay").AddComponent<sg::RecordMyName>();
    r.backButton = &back;
    r.theMic = &mic;
    r.otherScript = &anim;
    r.instructionsHeader = &header;
  });
  // Looked up by name because Screen returned Back, the first object built.
  auto* r = h.Find("Overlay")->GetComponent<sg::RecordMyName>();
  EXPECT_EQ(r->recordingTitle, "");
  h.Frames(1);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].rect.x, 512 - 96);
  EXPECT_EQ(drawn[1].text, "Begin Recording");
  EXPECT_EQ(drawn[1].rect.x, 572);
  EXPECT_EQ(drawn[1].rect.y, 554);
  // Lands 28 right of and 16 below the corner of "Begin Recording" at (572, 554).
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {600, 768 - 570});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {600, 768 - 570});
  h.Frames(2);
  EXPECT_TRUE(r->showGUIRecording);
  EXPECT_TRUE(r->animisPlaying);
  EXPECT_FALSE(h.Find("Back")->activeSelf());
  EXPECT_EQ(h.Find("Header")->GetComponent<eng::TextMesh>()->text, "Touch \"Stop Recording\" to end recording.");
  EXPECT_EQ(h.Find("Mic")->GetComponent<sg::Demo_Anim>()->RoutineCount(), 0u) << "no textures: one pass at once";
}

TEST_F(RecordingOverlays, RecordGuiOnlyLogs) {
  // The total leads to the slot by adding 23: 3 gives slot 26, so the song comes from
  // CustomSong26Name.
  Prefs::SetInt("CustomSongTotal", 3);
  Prefs::SetString("CustomSong26Name", "n.mp3");
  Screen([](eng::Scene& s) { s.CreateObject("G").AddComponent<sg::RecordGUI>(); });
  auto* g = h.Find("G")->GetComponent<sg::RecordGUI>();
  EXPECT_EQ(g->songName, "n.mp3");
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {800, 768 - 270});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {800, 768 - 270});
  h.Frames(1);
  EXPECT_TRUE(h.Logged("playing: n.mp3"));
  // The second control sits 100 lower than the first; the log line is the evidence that it was the
  // one pressed.
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {800, 768 - 370});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {800, 768 - 370});
  h.Frames(1);
  EXPECT_TRUE(h.Logged("AudioPlayerBinding Stopped"));
}

}  // namespace
