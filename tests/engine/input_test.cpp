// Touches as the dispatchers see them: one phase per finger a frame, nothing lost, nothing
// counted twice, and SDL's own mouse/touch events mapped to the layout.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] InputQueueTest
// [SECTION] SdlEventsTest

namespace {

// [SECTION] Fixtures and helpers

using P = eng::TouchPhase;

// The touch list of a frame as text: "id:phase@x,y" separated by spaces.
std::string Touches() {
  std::string out;
  // The text keeps the order of the engine's list, so the expected strings pin the order of the
  // fingers as well as their phases.
  for (const eng::Touch& t : eng::Input::touches()) {
    const char* ph = t.phase == P::Began        ? "B"
                     : t.phase == P::Moved      ? "M"
                     : t.phase == P::Stationary ? "S"
                     : t.phase == P::Ended      ? "E"
                                                : "C";
    // The space goes only between entries, so a frame without touches gives an empty string.
    if (!out.empty()) out += ' ';
    // The cast drops any fraction: a touch at 10.9 reads as 10.
    out += std::to_string(t.fingerId) + ":" + ph + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
  }
  return out;
}

struct Event {
  int finger;
  P phase;
  float x, y;
};

// [SECTION] InputQueueTest

TEST(InputQueueTest, EachFrameReportsOnePhaseAFingerAndKeepsEveryPress) {
  // Both lists run frame by frame and need the same length, because the whole vectors are
  // compared. An empty entry in the events is a frame in which nothing was queued.
  struct Case {
    const char* what;
    std::vector<std::vector<Event>> frames;  // events queued before each frame
    std::vector<std::string> seen;           // the touch list in each frame
  } cases[] = {
      {"tap in one frame", {{{0, P::Began, 10, 20}, {0, P::Ended, 10, 20}}, {}, {}}, {"0:B@10,20", "0:E@10,20", ""}},
      {"press, hold, move, lift",
       {{{0, P::Began, 10, 20}}, {}, {{0, P::Moved, 15, 20}, {0, P::Moved, 30, 25}}, {{0, P::Ended, 30, 25}}, {}},
       {"0:B@10,20", "0:S@10,20", "0:M@30,25", "0:E@30,25", ""}},
      {"two quick taps of two fingers",
       {{{1, P::Began, 1, 1}, {2, P::Began, 2, 2}, {1, P::Ended, 1, 1}, {2, P::Ended, 2, 2}}, {}, {}},
       {"1:B@1,1 2:B@2,2", "1:E@1,1 2:E@2,2", ""}},
      {"lift and press again in one frame",
       {{{0, P::Began, 5, 5}}, {{0, P::Ended, 5, 5}, {0, P::Began, 7, 7}}, {}, {{0, P::Ended, 7, 7}}, {}},
       {"0:B@5,5", "0:E@5,5", "0:B@7,7", "0:E@7,7", ""}},
      {"move after the lift is dropped",
       {{{0, P::Began, 5, 5}}, {{0, P::Ended, 5, 5}, {0, P::Moved, 9, 9}}, {}},
       {"0:B@5,5", "0:E@5,5", ""}},
      {"a move in the frame of the press keeps the press",
       {{{0, P::Began, 5, 5}, {0, P::Moved, 8, 5}}, {}},
       {"0:B@8,5", "0:S@8,5"}},
      {"lift of a finger that is not down", {{{3, P::Ended, 5, 5}}, {}}, {"", ""}},
  };
  for (const Case& c : cases) {
    // Input state is shared by the whole program. One case ends with finger 0 still down, and
    // without the reset that finger would show up in the next case.
    eng::Input::Reset();
    std::vector<std::string> seen;
    for (const auto& events : c.frames) {
      for (const Event& e : events) eng::Input::QueueTouch(e.finger, e.phase, {e.x, e.y});
      // Everything queued so far is offered to this one frame. Moves merge, so 15,20 then 30,25
      // reads as M@30,25. A phase that can't share the frame waits: a lift at 5,5 and a new press
      // at 7,7 give E@5,5 now and B@7,7 in the next frame.
      eng::Input::BeginFrame();
      seen.push_back(Touches());
    }
    EXPECT_EQ(seen, c.seen) << c.what;
  }
  eng::Input::Reset();
}

TEST(InputQueueTest, HeldKeysFingersButtonsAndWaitingEventsKeepTheWindowLoopGoing) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  h.Frames(1);
  EXPECT_FALSE(eng::Input::AnyHeldOrQueued());
  eng::Input::QueueKey("space", true);
  EXPECT_TRUE(eng::Input::AnyHeldOrQueued());  // waiting for its frame
  h.Frames(1);
  EXPECT_TRUE(eng::Input::AnyHeldOrQueued());  // held
  eng::Input::QueueKey("space", false);
  h.Frames(1);
  // A released key is gone after one frame; a lifted finger, below, counts for one frame more
  // because its lift is still being reported.
  EXPECT_FALSE(eng::Input::AnyHeldOrQueued());
  eng::Input::QueueTouch(1, P::Began, {10, 10});
  h.Frames(1);
  EXPECT_TRUE(eng::Input::AnyHeldOrQueued());
  eng::Input::QueueTouch(1, P::Ended, {10, 10});
  h.Frames(1);
  EXPECT_TRUE(eng::Input::AnyHeldOrQueued());  // the lift is reported this frame
  h.Frames(1);
  EXPECT_FALSE(eng::Input::AnyHeldOrQueued());
  eng::Input::QueueMouseButton(1, true, {5, 5});
  h.Frames(1);
  EXPECT_TRUE(eng::Input::AnyHeldOrQueued());
  eng::Input::QueueMouseButton(1, false, {5, 5});
  h.Frames(1);
  EXPECT_FALSE(eng::Input::AnyHeldOrQueued());
}

TEST(InputQueueTest, MovementDeltaIsTheChangeSinceTheLastFrame) {
  eng::Input::Reset();
  eng::Input::QueueTouch(0, P::Began, {10, 10});
  // The press gets a frame of its own, so the moves are measured from 10,10.
  eng::Input::BeginFrame();
  eng::Input::QueueTouch(0, P::Moved, {14, 10});
  eng::Input::QueueTouch(0, P::Moved, {20, 13});
  eng::Input::BeginFrame();
  // The two moves add up: from 10,10 to 20,13 is 10,3, not the 6,3 of the last move alone.
  EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, (eng::Vec2{10, 3}));
  eng::Input::BeginFrame();
  // The finger is still down, but a frame without a move has to clear the old delta.
  EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, (eng::Vec2{0, 0}));
  eng::Input::Reset();
}

// [SECTION] SdlEventsTest

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
    h.Load("A");
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled. Every type
    // other than motion is built as a left button event.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    // SDL copies the event into its queue, so the local may go; it is read when the test next runs
    // a frame.
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window from the top left, not as pixels. The
  // default device is simply one other than SDL_MOUSE_TOUCHID.
  static void FingerEvent(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  test::Harness h{false};
};

TEST_F(SdlEventsTest, TheMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
  h.Frames(1);
  // SDL counts y downwards and the layout upwards: 768 - 700 = 68.
  EXPECT_EQ(Touches(), "0:B@100,68");
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  Mouse(SDL_MOUSEMOTION, 150, 600);
  h.Frames(1);
  EXPECT_EQ(Touches(), "0:M@150,168");
  Mouse(SDL_MOUSEBUTTONUP, 150, 600);
  h.Frames(1);
  EXPECT_EQ(Touches(), "0:E@150,168");
  Mouse(SDL_MOUSEMOTION, 10, 10);  // not held: moves the pointer only
  h.Frames(1);
  EXPECT_EQ(Touches(), "");
  EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec2{10, 758}));
}

TEST_F(SdlEventsTest, TouchesCountOnceAndSdlsStandInsAreDropped) {
  // A finger press: SDL also makes a mouse press from it, which must not count again.
  FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
  // This is the same point in pixels: 0.5 * 1024 = 512 and 0.25 * 768 = 192, which is 576 from the
  // bottom.
  Mouse(SDL_MOUSEBUTTONDOWN, 512, 192, SDL_TOUCH_MOUSEID);
  h.Frames(1);
  // SDL's id 42 becomes finger 1, since 0 belongs to the mouse.
  EXPECT_EQ(Touches(), "1:B@512,576");
  FingerEvent(SDL_FINGERDOWN, 43, 0.25f, 0.5f);
  h.Frames(1);
  EXPECT_EQ(Touches(), "1:S@512,576 2:B@256,384");
  FingerEvent(SDL_FINGERUP, 42, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONUP, 512, 192, SDL_TOUCH_MOUSEID);
  h.Frames(1);
  EXPECT_EQ(Touches(), "1:E@512,576 2:S@256,384");
  FingerEvent(SDL_FINGERDOWN, 44, 0.0f, 0.0f);  // the freed number is used again
  h.Frames(1);
  // Finger 1 comes after finger 2 because the list follows the order of the presses, not the
  // numbers.
  EXPECT_EQ(Touches(), "2:S@256,384 1:B@0,768");
  // A mouse press, and the touch SDL makes from it: one finger 0, nothing else.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // The divisions turn the mouse's pixel 10,10 into the fractions a finger event carries.
  FingerEvent(SDL_FINGERDOWN, 0, 10 / 1024.0f, 10 / 768.0f, SDL_MOUSE_TOUCHID);
  h.Frames(1);
  EXPECT_EQ(Touches(), "2:S@256,384 1:S@0,768 0:B@10,758");
}

}  // namespace
