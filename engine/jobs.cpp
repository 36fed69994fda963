/*
 * Push adds jobs to jobs_ and the Run loops, one per worker thread, take them from the front. mu_
 * guards the queue and its count but is released while a job runs, so a job may itself call Push.
 * cv_ wakes workers for new work or a stop, and idle_ wakes waiters whenever a job ends.
 */
#include "engine/jobs.h"

#include <pthread.h>

#include <chrono>
#include <utility>

namespace eng {

JobQueue::JobQueue(std::string name, unsigned workers) : name_(std::move(name)), workers_(workers < 1 ? 1 : workers) {}

void JobQueue::Push(std::function<void()> job, bool first) {
  {
    std::lock_guard lk(mu_);
    if (threads_.empty())
      for (unsigned i = 0; i < workers_; ++i) threads_.emplace_back([this] { Run(); });
    if (first) jobs_.push_front(std::move(job));
    else jobs_.push_back(std::move(job));
    ++pending_;
  }
  cv_.notify_one();
}

void JobQueue::WaitIdle() {
  std::unique_lock lk(mu_);
  idle_.wait(lk, [this] { return pending_ == 0; });
}

// `done` is called with mu_ held, so it must not call back into this queue. After a timeout the
// result is whatever `done` gives then.
bool JobQueue::WaitUntil(const std::function<bool()>& done, double seconds) {
  std::unique_lock lk(mu_);
  if (seconds < 0) {
    idle_.wait(lk, done);
    return true;
  }
  return idle_.wait_for(lk, std::chrono::duration<double>(seconds), done);
}

void JobQueue::Stop() {
  {
    std::lock_guard lk(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  for (std::thread& t : threads_) t.join();  // a job pushed meanwhile is run by them too
  std::lock_guard lk(mu_);
  threads_.clear();
  // Left true, it would end the next Push's workers as soon as the queue ran empty.
  stop_ = false;
}

void JobQueue::Run() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());  // the kernel keeps 15 bytes
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lk(mu_);
      cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
    {
      std::lock_guard lk(mu_);
      --pending_;
    }
    idle_.notify_all();
  }
}

}  // namespace eng
