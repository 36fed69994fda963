// A queue of jobs run in the order given on worker threads of its own: the sound
// decodes (one worker) and the picture decodes (a few) each have one. The workers start
// with the first job and carry the queue's name (as `top -H` shows it).
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class JobQueue {
 public:
  JobQueue(std::string name, unsigned workers);
  ~JobQueue() { Stop(); }
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  // `first`: ahead of the jobs already waiting (what a caller is about to wait for).
  void Push(std::function<void()> job, bool first = false);
  // Until no job waits or runs.
  void WaitIdle();
  // Waits until `done` holds, checked as each job ends; at most `seconds` (< 0: no limit).
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  // The jobs already queued are run, then the workers end; a later Push starts them anew.
  void Stop();

 private:
  void Run();
  const std::string name_;
  const unsigned workers_;
  std::mutex mu_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  int pending_ = 0;  // queued or running
  bool stop_ = false;
};

}  // namespace eng
