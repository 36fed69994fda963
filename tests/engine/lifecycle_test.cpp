// The frame loop's promises: lifecycle order, fixed steps, routines, messages, deferred loads.
#include <gtest/gtest.h>

#include <limits>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] LifecycleTest

namespace {

// [SECTION] Fixtures and helpers

std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
  if (g_trace) g_trace->push_back(std::move(s));
}

struct Recorder : eng::Component {
  std::string tag;
  int order = 0;
  int fixedSteps = 0, updates = 0;
  explicit Recorder(std::string t, int o = 0) : tag(std::move(t)), order(o) {}
  void Awake() override { Trace(tag + ".Awake"); }
  void Start() override { Trace(tag + ".Start"); }
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
  int ExecutionOrder() const override { return order; }
};

struct Waiter : eng::Component {
  std::vector<std::pair<std::string, std::uint64_t>> hits;
  eng::Routine Wait(double s) {
    hits.push_back({"before", eng::Time::frameCount()});
    co_await eng::Seconds(s);
    hits.push_back({"after", eng::Time::frameCount()});
  }
  eng::Routine Real(double s) {
    co_await eng::RealSeconds(s);
    hits.push_back({"real", eng::Time::frameCount()});
  }
  eng::Routine Next() {
    co_await eng::NextFrame();
    hits.push_back({"next", eng::Time::frameCount()});
  }
  bool flag = false;
  eng::Routine WhenFlag() {
    co_await eng::Until([this] { return flag; });
    hits.push_back({"flag", eng::Time::frameCount()});
  }
};

// Closes its own object from inside its routines, as a panel that hides itself does.
struct SelfCloser : eng::Component {
  int steps = 0, others = 0;
  eng::Routine CloseAfter(double s) {
    co_await eng::Seconds(s);
    gameObject().SetActive(false);
    ++steps;  // the rest of the step still runs
    co_await eng::NextFrame();
    ++steps;  // never: the routine was stopped
  }
  eng::Routine CloseAtOnce() {
    gameObject().SetActive(false);
    ++steps;
    co_await eng::NextFrame();
    ++steps;
  }
  eng::Routine Other() {
    co_await eng::Seconds(10);
    ++others;
  }
};

struct Listener : eng::Component {
  int begins = 0;
  std::string lastText;
  void FingerBegin() { ++begins; }
  void Answer(const std::string& s) { lastText = s; }
  std::span<const eng::MessageEntry> Messages() const override {
    static constexpr eng::MessageEntry table[] = {eng::On<&Listener::FingerBegin>("FingerBegin"),
                                                  eng::On<&Listener::Answer>("Answer")};
    return table;
  }
};

struct Deaf : eng::Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

// [SECTION] LifecycleTest

TEST_F(LifecycleTest, AwakeAtBuildStartBeforeFirstStepLowerOrderFirst) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) {
    s.CreateObject("glue").AddComponent<Recorder>("glue", 0);
    s.CreateObject("cell").AddComponent<Recorder>("cell", -10);
    auto& off = s.CreateObject("later");
    off.AddComponent<Recorder>("later");
    off.SetActive(false);
  });
  h.Load("A");
  EXPECT_EQ(trace, (std::vector<std::string>{"glue.Awake", "cell.Awake"}));
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"glue.Awake", "cell.Awake", "cell.Start", "glue.Start"}));
  trace.clear();
  h.Find("later")->SetActive(true);  // creation at activation, start before its first step
  EXPECT_EQ(trace, (std::vector<std::string>{"later.Awake"}));
  h.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"later.Awake", "later.Start"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAtFiftyASecond) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("r").AddComponent<Recorder>("r"); });
  h.Load("A");
  h.Frames(60);  // one second at 60 frames a second
  auto* r = h.Find("r")->GetComponent<Recorder>();
  EXPECT_EQ(r->updates, 60);
  EXPECT_EQ(r->fixedSteps, 50);
}

TEST_F(LifecycleTest, RoutinesRunToFirstWaitThenResumeOnTheirClock) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
  h.Load("A");
  h.Frames(1);  // frame 1, t = 1/60
  auto* w = h.Find("w")->GetComponent<Waiter>();
  w->StartRoutine(w->Wait(0.5));
  w->StartRoutine(w->Wait(0));
  w->StartRoutine(w->Next());
  w->StartRoutine(w->Real(0.25));
  w->StartRoutine(w->WhenFlag());
  ASSERT_EQ(w->hits.size(), 2u);  // both "before" lines ran inside StartRoutine
  EXPECT_EQ(w->hits[0], (std::pair<std::string, std::uint64_t>{"before", 1}));
  h.Frames(1);
  // zero seconds and next frame resume in the following frame, never in the same one
  EXPECT_EQ(w->hits[2], (std::pair<std::string, std::uint64_t>{"after", 2}));
  EXPECT_EQ(w->hits[3], (std::pair<std::string, std::uint64_t>{"next", 2}));
  h.Frames(40);
  w->flag = true;
  h.Frames(1);
  std::vector<std::string> names;
  for (auto& [n, f] : w->hits) names.push_back(n + "@" + std::to_string(f));
  // 0.5 s after t = 1/60 is frame 31 (31/60 >= 1/60 + 0.5); real time 0.25 s is frame 16
  EXPECT_EQ(names,
            (std::vector<std::string>{"before@1", "before@1", "after@2", "next@2", "real@16", "after@31", "flag@43"}));
  EXPECT_EQ(w->RoutineCount(), 0u);
}

// Waits given in single precision end on the frame their decimal names: 0.1f is a
// little over 0.1 s, yet a tenth of a second is six frames.
TEST_F(LifecycleTest, TheSceneSaysHowLongItsRoutinesLetTheWindowLoopSleep) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
  h.Load("A");
  h.Frames(1);
  auto* w = h.Find("w")->GetComponent<Waiter>();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(h.scene().SecondsToNextRoutine(), inf);  // nothing waits
  w->StartRoutine(w->Wait(2));
  w->StartRoutine(w->Real(0.75));
  EXPECT_NEAR(h.scene().SecondsToNextRoutine(), 0.75, 1e-9);  // the soonest, on its own clock
  h.Frames(30);                                               // half a second of both clocks
  EXPECT_NEAR(h.scene().SecondsToNextRoutine(), 0.25, 1e-6);
  eng::Time::SetTimeScale(0.5f);  // game time at half speed: a game wait takes twice as long
  h.Frames(15);
  EXPECT_NEAR(h.scene().SecondsToNextRoutine(), (2.0 - 0.5 - 0.125) / 0.5, 1e-4);
  eng::Time::SetTimeScale(0);  // stopped: only real waits end
  EXPECT_EQ(h.scene().SecondsToNextRoutine(), inf);
  eng::Time::SetTimeScale(1);
  w->StartRoutine(w->WhenFlag());  // a condition is looked at every frame
  EXPECT_EQ(h.scene().SecondsToNextRoutine(), 0);
  w->flag = true;
  h.Frames(1);
  w->StartRoutine(w->Next());
  EXPECT_EQ(h.scene().SecondsToNextRoutine(), 0);
  h.Find("w")->SetActive(false);  // an inactive object's routines are gone
  EXPECT_EQ(h.scene().SecondsToNextRoutine(), inf);
}

TEST_F(LifecycleTest, SinglePrecisionWaitsEndOnTheFrameOfTheirDecimal) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
  h.Load("A");
  h.Frames(1);
  auto* w = h.Find("w")->GetComponent<Waiter>();
  struct Case {
    float seconds;
    std::uint64_t frames;  // after the start
  };
  for (Case c : {Case{0.1f, 6}, Case{0.01f, 1}, Case{0.5f, 30}, Case{1.0f, 60}, Case{0.3f, 18}, Case{10.0f, 600}}) {
    SCOPED_TRACE(c.seconds);
    w->hits.clear();
    const std::uint64_t start = eng::Time::frameCount();
    w->StartRoutine(w->Wait(c.seconds));
    h.Frames(static_cast<int>(c.frames) - 1);
    EXPECT_EQ(w->hits.size(), 1u) << "ended early";
    h.Frames(1);
    ASSERT_EQ(w->hits.size(), 2u) << "ended late";
    EXPECT_EQ(w->hits[1].second, start + c.frames);
  }
}

TEST_F(LifecycleTest, DeactivationAndSceneChangeEndRoutines) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
  eng::SceneManager::Register(1, "B", [](eng::Scene&) {});
  h.Load("A");
  h.Frames(1);
  auto* w = h.Find("w")->GetComponent<Waiter>();
  w->StartRoutine(w->Wait(0.1));
  h.Find("w")->SetActive(false);
  EXPECT_EQ(w->RoutineCount(), 0u);
  h.Find("w")->SetActive(true);
  w->StartRoutine(w->Wait(0.1));
  eng::SceneManager::LoadScene("B");
  EXPECT_EQ(h.scene().name(), "A");  // a request; the switch comes at the end of the frame
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "B");
  h.Frames(20);  // nothing of A resumes
}

TEST_F(LifecycleTest, ARoutineThatDeactivatesItsOwnObjectEndsThereWithTheOthers) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("panel").AddComponent<SelfCloser>(); });
  h.Load("A");
  h.Frames(1);
  eng::GameObject* panel = h.Find("panel");
  auto* c = panel->GetComponent<SelfCloser>();
  c->StartRoutine(c->Other());
  c->StartRoutine(c->CloseAfter(0.05));
  h.Frames(5);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(c->steps, 1);
  EXPECT_EQ(c->RoutineCount(), 0u);
  panel->SetActive(true);
  c->StartRoutine(c->CloseAtOnce());  // inside its first run
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(c->RoutineCount(), 0u);
  h.Frames(700);
  EXPECT_EQ(c->steps, 2);
  EXPECT_EQ(c->others, 0);
}

TEST_F(LifecycleTest, SceneLoadsByNameAndIndexAreDeferredAndUnknownOnesStay) {
  test::Harness h(false);
  struct LoadsInUpdate : eng::Component {
    int seen = 0;
    void Update() override {
      if (++seen == 1) eng::SceneManager::LoadScene(2);
    }
  };
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) { s.CreateObject("x").AddComponent<LoadsInUpdate>(); });
  eng::SceneManager::Register(2, "C", [](eng::Scene& s) { s.CreateObject("c"); });
  h.Load("A");
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "C");
  EXPECT_EQ(h.scene().buildIndex(), 2);
  eng::SceneManager::LoadScene("Nowhere");
  eng::SceneManager::LoadScene(9);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "C");
  EXPECT_TRUE(h.Logged("error: Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
  EXPECT_TRUE(h.LoggedContaining("build index 9"));
  // Two screens on one index: said at once, since a load by index reaches only the first.
  eng::SceneManager::Register(2, "D", [](eng::Scene&) {});
  EXPECT_TRUE(h.Logged("error: Build index 2 is given to both 'C' and 'D'"));
  h.ClearLog();
  eng::SceneManager::Register(3, "D", [](eng::Scene&) {});  // moved to an index of its own
  EXPECT_FALSE(h.LoggedContaining("Build index"));
}

TEST_F(LifecycleTest, MessagesReachEveryComponentWithAHandlerAndNoReceiverIsFine) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) {
    auto& o = s.CreateObject("o");
    o.AddComponent<Listener>();
    o.AddComponent<Deaf>();
    o.AddComponent<Listener>();
  });
  h.Load("A");
  h.Frames(1);
  auto* o = h.Find("o");
  EXPECT_TRUE(o->SendMessage("FingerBegin", eng::MessageArg::Of(42)));
  EXPECT_FALSE(o->SendMessage("FingerMove"));
  std::string text = "path|title";
  o->SendMessage("Answer", eng::MessageArg::Of(text));
  std::vector<Listener*> ls;
  o->GetComponentsInChildren(ls);
  ASSERT_EQ(ls.size(), 2u);
  for (auto* l : ls) {
    EXPECT_EQ(l->begins, 1);
    EXPECT_EQ(l->lastText, "path|title");
  }
  EXPECT_FALSE(h.LoggedContaining("error"));
  o->SendMessage("Answer", eng::MessageArg::Of(7));  // wrong argument type: a default text
  EXPECT_EQ(ls[0]->lastText, "");
  o->SetActive(false);
  EXPECT_FALSE(o->SendMessage("FingerBegin"));
}

TEST_F(LifecycleTest, RefsReadNullAfterDestroy) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene& s) {
    auto& p = s.CreateObject("parent");
    s.CreateObject("child", &p).AddComponent<Recorder>("c");
  });
  h.Load("A");
  h.Frames(1);
  eng::GameObject* child = h.Find("child");
  eng::Ref<Recorder> r = child->GetComponent<Recorder>();
  eng::Destroy(h.Find("parent"));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_NE(r.get(), nullptr);  // gone at the end of the frame
  h.Frames(1);
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(h.Find("child"), nullptr);
}

}  // namespace
