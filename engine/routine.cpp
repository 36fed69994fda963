/*
 * Records what a suspended coroutine waits for and tells when it may go on. Each await_suspend
 * writes the kind of wait, the frame and any target into the promise; Ready and SecondsToWake
 * compare that with the clocks passed in, and Resume runs the body to its next wait.
 */
#include "engine/routine.h"

#include <limits>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {
namespace {
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// After this returns the coroutine goes to its final suspend point, so Done() turns true and the
// exception does not pass to Resume's caller.
void Routine::promise_type::unhandled_exception() {
  LogError("A routine threw an exception and was ended");
  wait = Wait::None;
}

bool Routine::Ready(std::uint64_t frame, double gameTime, double realTime) const {
  if (Done()) return false;
  const promise_type& p = h_.promise();
  // A wait begun in frame 7 ends in frame 8 at the earliest, even Seconds(0).
  if (frame <= p.frame) return false;
  switch (p.wait) {
    case Wait::None:
    case Wait::NextFrame: return true;
    // Summed frame times drift by rounding, and waits are mostly given in single
    // precision (0.1f is a little over 0.1): a microsecond is "at" the end of the wait.
    case Wait::GameTime: return gameTime >= p.until - kWaitTolerance;
    case Wait::RealTime: return realTime >= p.until - kWaitTolerance;
    case Wait::Until: return !p.pred || p.pred();
  }
  return true;
}

double Routine::SecondsToWake(double gameTime, double realTime, float timeScale) const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (Done()) return kNever;
  const promise_type& p = h_.promise();
  switch (p.wait) {
    case Wait::GameTime:
      if (timeScale <= 0) return kNever;  // game time stands still
      // At half speed, 3 game seconds left take 3 / 0.5 = 6 real ones.
      return p.until > gameTime ? (p.until - gameTime) / timeScale : 0;
    case Wait::RealTime: return p.until > realTime ? p.until - realTime : 0;
    default: return 0;
  }
}

void Routine::Resume() {
  if (Done()) return;
  // Cleared before the body runs: its next co_await writes into this same promise, and clearing
  // afterwards would erase that wait.
  h_.promise().wait = Wait::None;
  h_.promise().pred = nullptr;
  h_.resume();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::NextFrame;
  p.frame = Time::frameCount();
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::GameTime;
  p.until = Time::timeDouble() + seconds;
  p.frame = Time::frameCount();
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::RealTime;
  p.until = Time::realtimeSinceStartup() + seconds;
  p.frame = Time::frameCount();
}

void Until::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Until;
  p.pred = std::move(pred);
  p.frame = Time::frameCount();
}

}  // namespace eng
