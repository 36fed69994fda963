// The job queue the sound and picture decodes run on: jobs in order (a first one ahead
// of those waiting), every queued job run before a stop returns, and a queue that
// starts again after a stop.
#include "engine/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(JobQueue, OneWorkerRunsJobsInOrderWithAFirstOneAheadOfThoseWaiting) {
  eng::JobQueue q("test jobs", 1);
  std::mutex mu;
  std::vector<int> ran;
  std::atomic<bool> release{false};
  auto note = [&](int n) {
    return [&, n] {
      std::lock_guard lk(mu);
      ran.push_back(n);
    };
  };
  q.Push([&] {  // holds the worker while the rest queue up
    while (!release) std::this_thread::yield();
  });
  q.Push(note(1));
  q.Push(note(2));
  q.Push(note(0), true);
  release = true;
  q.WaitIdle();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(JobQueue, StopRunsWhatIsQueuedAndAPushAfterItStartsTheWorkersAgain) {
  eng::JobQueue q("test jobs", 3);
  std::atomic<int> done{0};
  for (int i = 0; i < 50; ++i) q.Push([&] { ++done; });
  q.Stop();
  EXPECT_EQ(done.load(), 50);
  q.Push([&] { ++done; });
  EXPECT_TRUE(q.WaitUntil([&] { return done.load() == 51; }, 5));
  q.Stop();
}

TEST(JobQueue, WaitUntilGivesUpAfterItsTimeAndWaitsForeverWithoutOne) {
  eng::JobQueue q("test jobs", 1);
  std::atomic<bool> release{false}, ended{false};
  q.Push([&] {
    while (!release) std::this_thread::yield();
    ended = true;
  });
  EXPECT_FALSE(q.WaitUntil([&] { return ended.load(); }, 0.05));
  release = true;
  EXPECT_TRUE(q.WaitUntil([&] { return ended.load(); }, -1));
}

}  // namespace
