// The per-frame service hub: steps once a frame, calls handed in from any thread run on
// the main thread after the steps, in the order they came.
#include "engine/services.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

// The steps, the handed-in calls and the component all append to this one log, and the tests
// compare it whole, so a wrong order, a missing call or a repeated one fails. Update and
// LateUpdate entries bracket the hub's work within a frame. The log has no lock: the worker thread
// only hands calls in, and the main thread runs them.
std::vector<std::string> g_seen;
void StepA() { g_seen.push_back("stepA"); }
void StepB() {
  g_seen.push_back("stepB");
  // Handed in during the frame's turn: runs in this frame's drain, after the steps.
  eng::ServiceHub::RunOnMainThread([] { g_seen.push_back("fromStepB"); });
}

class Updater : public eng::Component {
 public:
  void Update() override { g_seen.push_back("Update"); }
  void LateUpdate() override { g_seen.push_back("LateUpdate"); }
};

class ServiceHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ServiceHub::Reset();
    g_seen.clear();
    eng::SceneManager::Register(0, "Hub", [](eng::Scene& s) { s.CreateObject("U").AddComponent<Updater>(); });
    h.Load("Hub");
  }
  // Runs while the harness is still alive, since members are destroyed only after TearDown.
  void TearDown() override { eng::ServiceHub::Reset(); }
  test::Harness h{false};
};

TEST_F(ServiceHubTest, StepsRunOnceAFrameAfterUpdateThenTheCallsInTheOrderTheyCame) {
  EXPECT_TRUE(eng::ServiceHub::CheckStatus());
  eng::ServiceHub::RegisterService(StepA);
  eng::ServiceHub::RegisterService(StepB);
  eng::ServiceHub::RegisterService(StepA);  // kept once
  std::thread worker([] {
    eng::ServiceHub::RunOnMainThread([] { g_seen.push_back("worker1"); });
    eng::ServiceHub::RunOnMainThread([] { g_seen.push_back("worker2"); });
  });
  // Joined before the frame, so both worker calls are queued ahead of the one StepB hands in.
  worker.join();
  EXPECT_TRUE(g_seen.empty()) << "nothing runs on the caller's thread";
  h.Frames(1);
  const std::vector<std::string> frame1 = {"Update", "stepA", "stepB", "worker1", "worker2", "fromStepB", "LateUpdate"};
  EXPECT_EQ(g_seen, frame1);
  g_seen.clear();
  h.Frames(1);
  // Steps stay registered but a handed-in call runs once: the worker entries are gone, while
  // fromStepB returns because StepB hands it in anew.
  const std::vector<std::string> frame2 = {"Update", "stepA", "stepB", "fromStepB", "LateUpdate"};
  EXPECT_EQ(g_seen, frame2);
}

TEST_F(ServiceHubTest, ACallHandedInByACallWaitsForTheNextFrame) {
  eng::ServiceHub::RunOnMainThread([] {
    g_seen.push_back("first");
    // Queued while the calls are already being run, unlike StepB's, which comes before that.
    eng::ServiceHub::RunOnMainThread([] { g_seen.push_back("second"); });
  });
  h.Frames(1);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"Update", "first", "LateUpdate"}));
  g_seen.clear();
  h.Frames(1);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"Update", "second", "LateUpdate"}));
}

TEST(ServiceHubStatus, WithoutTheFrameLoopTheCheckSaysSo) {
  std::vector<std::string> lines;
  const int sink = eng::AddLogSink([&](eng::LogLevel, std::string_view t) { lines.emplace_back(t); });
  EXPECT_FALSE(eng::ServiceHub::CheckStatus());
  // Removed before the assertion that can return early, as the sink holds a reference to the local
  // lines.
  eng::RemoveLogSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("service hub is not running"), std::string::npos);
}

}  // namespace
