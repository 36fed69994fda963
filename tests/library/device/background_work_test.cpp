// Work off the main thread that must not hold up exit (a camera that hangs on open):
// the owner's end waits a moment, then leaves the job to end with the process, and what
// the job delivers afterwards goes nowhere.
#include "library/device/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(BackgroundWork, AJobThatHangsNeverHoldsUpTheEndAndDeliversNothingAfterIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto delivered = std::make_shared<std::atomic<int>>(0);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  {
    sg::BackgroundWork work(std::chrono::milliseconds(50));
    work.Run([released, delivered, finished](sg::BackgroundWork::Gate& gate) {
      released.wait();  // a camera that never answers
      sg::BackgroundWork::Deliver(gate, [&] { ++*delivered; });
      *finished = true;
    });
  }  // the program closes
  EXPECT_FALSE(*finished) << "the end did not wait for the job";
  release.set_value();
  while (!*finished) std::this_thread::yield();
  EXPECT_EQ(*delivered, 0) << "nothing arrives once the owner has closed";

  // A job that ends in time is joined and delivers.
  {
    sg::BackgroundWork work;
    work.Run([delivered](sg::BackgroundWork::Gate& gate) { sg::BackgroundWork::Deliver(gate, [&] { ++*delivered; }); });
    work.Wait();
  }
  EXPECT_EQ(*delivered, 1);
}

}  // namespace
