// The touch dispatcher: which objects hear "FingerBegin", "FingerMove", "FingerEnd" and
// "FingerCancel", with what, and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/FingerManager.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] DispatchTest
// [SECTION] RectDispatchTest
// [SECTION] DispatchTest (2)

namespace {

// [SECTION] Fixtures and helpers

std::vector<std::string>* g_heard = nullptr;

// Writes "Object:Message:finger" for each message it answers.
struct Ear : eng::Component {
  // Each line starts with the object's name, so one shared list shows both who heard a message and
  // in what order. The null check covers messages that arrive after TearDown has taken the list
  // away.
  void Hear(const char* m, int finger) {
    if (g_heard) g_heard->push_back(gameObject().name + ":" + m + ":" + std::to_string(finger));
  }
  void Begin(const eng::Touch& t) { Hear("Begin", t.fingerId); }
  void Move(const eng::Touch& t) { Hear("Move", t.fingerId); }
  void End(const eng::Touch& t) { Hear("End", t.fingerId); }
  void Cancel(const eng::Touch& t) { Hear("Cancel", t.fingerId); }
  // The table ties each message name to a method. It is static because the returned span only
  // points at it and must stay valid after the call.
  std::span<const eng::MessageEntry> Messages() const override {
    static constexpr eng::MessageEntry table[] = {eng::On<&Ear::Begin>("FingerBegin"),
                                                  eng::On<&Ear::Move>("FingerMove"), eng::On<&Ear::End>("FingerEnd"),
                                                  eng::On<&Ear::Cancel>("FingerCancel")};
    return table;
  }
};

// Hears the mouse dispatcher's hit point.
struct PointEar : eng::Component {
  // Takes a point where Ear takes a touch record, though the message name is the same. The cast
  // drops the fraction, so a hit at x = 700.4 is written as 700.
  void Begin(const eng::Vec3& p) {
    if (g_heard) g_heard->push_back(gameObject().name + ":Begin@" + std::to_string(static_cast<int>(p.x)));
  }
  void End(const eng::Vec3& p) {
    if (g_heard) g_heard->push_back(gameObject().name + ":End@" + std::to_string(static_cast<int>(p.x)));
  }
  std::span<const eng::MessageEntry> Messages() const override {
    static constexpr eng::MessageEntry table[] = {eng::On<&PointEar::Begin>("FingerBegin"),
                                                  eng::On<&PointEar::End>("FingerEnd")};
    return table;
  }
};

// Each test starts from the same three buttons and an empty list. Tests queue input, run frames
// and compare the lines the Ears wrote.
class DispatchTest : public ::testing::Test {
 protected:
  // The list is connected before the scene loads, and one frame runs before a test queues its
  // first touch.
  void SetUp() override {
    g_heard = &heard;
    eng::SceneManager::Register(0, "Touch", [](eng::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      // With this camera a screen point meets the plane z = 0 at the same x and y, so touch
      // positions can be read directly as world positions.
      cam.transform().localPosition = {512, 384, -10};
      cam.AddComponent<eng::Camera>();
      cam.AddComponent<sg::FingerManager>();
      // A and B overlap around (200, 200); C stands apart.
      Button(s, "A", {200, 200, 0}, {200, 200, 1});
      // B spans x 150..350 and A spans 100..300, so x = 220 hits both and x = 120 only A. B's z of
      // 1 puts it farther from the camera at z = -10, which is why A comes first in the expected
      // lines.
      Button(s, "B", {250, 200, 1}, {200, 200, 1});
      // C covers x 650..750 and y 450..550, clear of the other two.
      Button(s, "C", {700, 500, 0}, {100, 100, 1});
    });
    h.Load("Touch");
    h.Frames(1);
  }
  void TearDown() override { g_heard = nullptr; }
  static eng::GameObject& Button(eng::Scene& s, const char* name, eng::Vec3 at, eng::Vec3 size) {
    auto& o = s.CreateObject(name);
    o.transform().localPosition = at;
    o.AddComponent<eng::BoxCollider>(eng::Vec3{}, size);
    o.AddComponent<Ear>();
    return o;
  }
  sg::FingerManager& fm() { return *h.Find("Camera")->GetComponent<sg::FingerManager>(); }
  // One call is one frame. A test that needs two touches in the same frame queues the earlier ones
  // directly and lets this call run the frame.
  void Touch(int finger, eng::TouchPhase p, float x, float y) {
    eng::Input::QueueTouch(finger, p, {x, y});
    h.Frames(1);
  }
  // Empties the list as it returns it, so each expectation sees only what was heard since the last
  // call.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }
  std::vector<std::string> heard;
  // Declared after the list, so it is destroyed first and the list outlives the scene.
  test::Harness h{false};
};

using P = eng::TouchPhase;
using Lines = std::vector<std::string>;

// [SECTION] DispatchTest

TEST_F(DispatchTest, OverlappingObjectsEachHearTheirOwnEnding) {
  Touch(0, P::Began, 220, 200);  // on A and B; A is nearer
  EXPECT_EQ(Take(), (Lines{"A:Begin:0", "B:Begin:0"}));
  Touch(0, P::Moved, 120, 200);  // off B, still on A
  // B still hears the move although the finger has left it: moves go to the objects hit at the
  // start, not to those under the finger now.
  EXPECT_EQ(Take(), (Lines{"A:Move:0", "B:Move:0"}));
  Touch(0, P::Ended, 120, 200);
  // The release point decides between the two endings. x = 120 is inside A but left of B's edge at
  // 150, so B gets a cancel.
  EXPECT_EQ(Take(), (Lines{"A:End:0", "B:Cancel:0"}));
  EXPECT_TRUE(fm().fingers.empty());
}

TEST_F(DispatchTest, OnlyTheReleasePointCounts) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> path;  // moves after pressing C at (700, 500)
    const char* ending;
  } cases[] = {{"slides off and back", {{900, 500}, {700, 510}}, "C:End:0"},
               {"lifts outside", {{900, 500}}, "C:Cancel:0"},
               {"never moves", {}, "C:End:0"}};
  for (const Case& c : cases) {
    Touch(0, P::Began, 700, 500);
    for (auto [x, y] : c.path) Touch(0, P::Moved, x, y);
    // The finger lifts at the last point of the path, or at the press point when the path is
    // empty.
    float x = c.path.empty() ? 700 : c.path.back().first, y = c.path.empty() ? 500 : c.path.back().second;
    // Drops the begin and move lines, so that only the ending is compared.
    Take();
    Touch(0, P::Ended, x, y);
    EXPECT_EQ(Take(), (Lines{c.ending})) << c.what;
  }
}

TEST_F(DispatchTest, ATouchOverNothingKeepsARecordAndEndsQuietly) {
  Touch(0, P::Began, 1000, 10);
  EXPECT_TRUE(Take().empty());
  ASSERT_EQ(fm().fingers.size(), 1u);
  EXPECT_TRUE(fm().fingers[0].colliders.empty());
  EXPECT_EQ(fm().endDebugLine, (eng::Vec3{1000, 10, 0}));  // the crossing with z = 0
  Touch(0, P::Stationary, 1000, 10);
  // C was not hit when the touch began, so it hears no ending even though the release lands on it.
  Touch(0, P::Ended, 700, 500);  // even over C
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(fm().fingers.empty());
}

TEST_F(DispatchTest, LayerTwoIsNeverHitButKeepsWhatItHad) {
  // Set before the press, so the first touch finds only A although B is under it too.
  h.Find("B")->layer = eng::Layers::IgnoreRaycast;
  Touch(0, P::Began, 220, 200);
  EXPECT_EQ(Take(), (Lines{"A:Begin:0"}));
  Touch(0, P::Ended, 220, 200);
  Take();
  h.Find("B")->layer = 0;
  Touch(0, P::Began, 220, 200);
  // A was hit at the press, so it still hears the move. The release no longer finds it, which
  // turns its ending into a cancel while B gets a normal end.
  h.Find("A")->layer = eng::Layers::IgnoreRaycast;  // while the finger is down
  Touch(0, P::Moved, 221, 200);
  Touch(0, P::Ended, 221, 200);
  EXPECT_EQ(Take(), (Lines{"A:Begin:0", "B:Begin:0", "A:Move:0", "B:Move:0", "A:Cancel:0", "B:End:0"}));
}

TEST_F(DispatchTest, AnObjectDestroyedUnderAFingerHearsNoMore) {
  Touch(0, P::Began, 220, 200);
  Take();
  // The finger's record was made while A existed. A must get neither a move nor a cancel from it,
  // and B's messages must go on as usual.
  eng::Destroy(h.Find("A"));
  Touch(0, P::Moved, 225, 200);  // A is gone at the end of the frame that destroyed it
  Touch(0, P::Ended, 225, 200);
  EXPECT_EQ(Take(), (Lines{"B:Move:0", "B:End:0"}));
}

TEST_F(DispatchTest, TwoFingersOnOneObjectEndSeparately) {
  // Queued without a frame, so both fingers begin in the frame that the next line runs.
  eng::Input::QueueTouch(1, P::Began, {690, 500});
  Touch(2, P::Began, 710, 500);
  EXPECT_EQ(Take(), (Lines{"C:Begin:1", "C:Begin:2"}));
  // (900, 100) is off C, so finger 2 is cancelled. Finger 1 keeps its own record and can still end
  // normally on the same object.
  Touch(2, P::Ended, 900, 100);
  EXPECT_EQ(Take(), (Lines{"C:Cancel:2"}));
  Touch(1, P::Ended, 700, 500);
  EXPECT_EQ(Take(), (Lines{"C:End:1"}));
}

TEST_F(DispatchTest, ALiftMovesTheLastFingerIntoTheFreedSlot) {
  eng::Input::QueueTouch(1, P::Began, {200, 200});  // A
  eng::Input::QueueTouch(2, P::Began, {600, 600});  // nothing: B's finger record
  Touch(3, P::Began, 700, 500);                     // C
  // Reads the finger ids in storage order, which is what this test is about.
  auto ids = [&] {
    std::vector<int> out;
    for (auto& f : fm().fingers) out.push_back(f.touch.fingerId);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  Touch(1, P::Ended, 200, 200);
  // Removing slot 0 from {1, 2, 3} moves the last record, 3, into it and leaves 2 where it was.
  // Code that walks the list by index must not expect the order of arrival.
  EXPECT_EQ(ids(), (std::vector<int>{3, 2}));
}

TEST_F(DispatchTest, TheTouchRecordTravelsWithTheMessages) {
  struct Keeper : eng::Component {
    std::vector<eng::Touch> seen;
    // Keeps a copy of each record, so all three can be compared after the touch is over.
    void Any(const eng::Touch& t) { seen.push_back(t); }
    std::span<const eng::MessageEntry> Messages() const override {
      static constexpr eng::MessageEntry table[] = {eng::On<&Keeper::Any>("FingerBegin"),
                                                    eng::On<&Keeper::Any>("FingerMove"),
                                                    eng::On<&Keeper::Any>("FingerEnd")};
      return table;
    }
  };
  auto& keeper = h.Find("C")->AddComponent<Keeper>();
  // Gives the component added to the running scene a frame before the first touch.
  h.Frames(1);
  Touch(0, P::Began, 700, 500);
  Touch(0, P::Moved, 705, 498);
  Touch(0, P::Ended, 705, 498);
  ASSERT_EQ(keeper.seen.size(), 3u);
  EXPECT_EQ(keeper.seen[0].phase, P::Began);
  // The delta is the step from the last position: 705 - 700 = 5 and 498 - 500 = -2.
  EXPECT_EQ(keeper.seen[1].deltaPosition, (eng::Vec2{5, -2}));
  EXPECT_EQ(keeper.seen[2].phase, P::Ended);
  EXPECT_EQ(keeper.seen[2].position, (eng::Vec2{705, 498}));
}

// [SECTION] RectDispatchTest

class RectDispatchTest : public DispatchTest {
 protected:
  // The plain dispatcher is switched off first, or the Ears would hear its messages as well. The
  // fields are filled in before the frame runs, and by its end layerMask holds the number found
  // for layerName.
  sg::FingerRectManager& Rect(const std::string& layerName) {
    fm().SetEnabled(false);
    auto& o = h.scene().CreateObject("RectTouch");
    auto& r = o.AddComponent<sg::FingerRectManager>();
    r.boundingBox = {100, 100, 200, 200};  // x 100..300, y 100..300
    r.layerName = layerName;
    r.cameraMain = eng::Camera::main();
    h.Frames(1);
    return r;
  }
};

TEST_F(RectDispatchTest, TouchesBeginOnlyInsideTheBoxAndOnItsLayer) {
  auto& r = Rect("Default");
  // Despite its name the field holds a layer number, not a set of bits: "Default" gives 0.
  EXPECT_EQ(r.layerMask, 0);
  Touch(0, P::Began, 320, 200);  // on A and B, outside the box
  Touch(0, P::Ended, 320, 200);
  EXPECT_TRUE(Take().empty());
  Touch(0, P::Began, 300, 200);  // the right edge is outside
  Touch(0, P::Ended, 300, 200);
  EXPECT_TRUE(Take().empty());
  // The box includes its left edge and excludes its right one. B starts at x = 150, so only A is
  // hit here.
  Touch(0, P::Began, 100, 200);  // the left edge is inside
  Touch(0, P::Ended, 100, 200);
  EXPECT_EQ(Take(), (Lines{"A:Begin:0", "A:End:0"}));
  h.Find("B")->layer = eng::Layers::NameToLayer("MAIN");
  Touch(0, P::Began, 220, 200);  // B is on another layer: only A begins
  Touch(0, P::Ended, 220, 200);
  EXPECT_EQ(Take(), (Lines{"A:Begin:0", "A:End:0"}));
}

TEST_F(RectDispatchTest, AnUnknownLayerNameMeansLayerThirtyOne) {
  auto& r = Rect("NoSuchLayer");
  EXPECT_EQ(r.layerMask, -1);
  EXPECT_TRUE(h.LoggedContaining("no layer is named \"NoSuchLayer\""));
  Touch(0, P::Began, 200, 200);
  EXPECT_TRUE(Take().empty());
  Touch(0, P::Ended, 200, 200);
  // The stored -1 acts as layer 31. The same touch that found nothing while A was on layer 0 now
  // reaches it.
  h.Find("A")->layer = 31;
  Touch(0, P::Began, 200, 200);
  Touch(0, P::Ended, 200, 200);
  EXPECT_EQ(Take(), (Lines{"A:Begin:0", "A:End:0"}));
}

// [SECTION] DispatchTest (2)

TEST_F(DispatchTest, TheMouseDispatcherStaysOffOutsideAnEditorAndSendsHitPointsWhenOn) {
  auto& cam = *h.Find("Camera");
  auto& mouse = cam.AddComponent<sg::MouseManager>();
  auto& both = cam.AddComponent<sg::MouseFingerManager>();
  both.myFingermanager = &fm();
  both.myMousemanager = &mouse;
  // Switched off beforehand, so finding it enabled after the frame proves that the chooser turned
  // it on.
  fm().SetEnabled(false);
  h.Frames(1);
  EXPECT_TRUE(fm().enabled());
  EXPECT_FALSE(mouse.enabled());
  // Switched on by hand, it sends only begin and end, to whatever is under the pointer.
  h.Find("C")->AddComponent<PointEar>();
  h.Find("A")->AddComponent<PointEar>();
  // Reverses the chooser's decision by hand. The mouse lines expected below show that the later
  // frames leave this alone.
  fm().SetEnabled(false);
  mouse.SetEnabled(true);
  h.Frames(1);
  eng::Input::QueueMouseButton(0, true, {700, 500});
  h.Frames(1);
  // The release is sent to what lies under the pointer at that moment, so A hears an end without
  // ever having heard a begin.
  eng::Input::QueueMouseButton(0, false, {150, 200});
  h.Frames(1);
  // A press and a release over empty space add no lines.
  eng::Input::QueueMouseButton(0, true, {1000, 10});
  eng::Input::QueueMouseButton(0, false, {1000, 10});
  h.Frames(1);
  // (the touch listeners hear the point messages too, with an empty touch)
  EXPECT_EQ(Take(), (Lines{"C:Begin:0", "C:Begin@700", "A:End:0", "A:End@150"}));
}

}  // namespace
