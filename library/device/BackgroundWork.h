// Work off the main thread that must never hold up the program's exit: a camera that
// hangs on open, a big picture's decode. One job at a time; a job hands its result on
// through Deliver, which does nothing once the owner has closed. At its end the owner
// gives a job still running a moment to finish and then leaves it to end with the
// process, so it neither keeps the program from closing nor touches what exit took down.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sg {

class BackgroundWork {
 public:
  struct Gate {
    std::mutex mu;
    std::condition_variable cv;
    bool closed = false, running = false;
  };

  explicit BackgroundWork(std::chrono::milliseconds graceAtEnd = std::chrono::seconds(1)) : grace_(graceAtEnd) {}
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Starts `job` on a thread of its own, after the one before it has ended.
  void Run(std::function<void(Gate&)> job) {
    Wait();
    auto gate = gate_;
    {
      std::lock_guard lk(gate->mu);
      gate->running = true;
    }
    thread_ = std::thread([gate, job = std::move(job)] {
      job(*gate);
      std::lock_guard lk(gate->mu);
      gate->running = false;
      gate->cv.notify_all();
    });
  }
  // Runs `finish` under the gate, unless the owner has closed.
  static void Deliver(Gate& gate, const std::function<void()>& finish) {
    std::lock_guard lk(gate.mu);
    if (!gate.closed) finish();
  }
  // Waits until the job in hand has ended.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  ~BackgroundWork() {
    std::unique_lock lk(gate_->mu);
    gate_->closed = true;
    const bool ended = gate_->cv.wait_for(lk, grace_, [&] { return !gate_->running; });
    lk.unlock();
    if (!thread_.joinable()) return;
    if (ended) thread_.join();
    else thread_.detach();  // it holds its gate; nothing it delivers arrives any more
  }

 private:
  std::chrono::milliseconds grace_;
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  std::thread thread_;
};

}  // namespace sg
