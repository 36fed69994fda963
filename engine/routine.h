// Routines: C++20 coroutines that wait for the next frame, game or real seconds, or a condition.
//
//   eng::Routine Blink() { Show(); co_await eng::Seconds(1); Hide(); }
//   StartRoutine(Blink());   // runs up to its first wait at once
//
// A routine belongs to the component that started it and dies with it; the frame
// loop resumes it after the frame step once its wait is over.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

class Routine {
 public:
  enum class Wait { None, NextFrame, GameTime, RealTime, Until };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;            // target clock value for GameTime / RealTime
    std::uint64_t frame = 0;     // frame in which the wait began; resumes on a later one
    std::function<bool()> pred;  // for Until

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  // True when the wait is over at this frame and clocks.
  bool Ready(std::uint64_t frame, double gameTime, double realTime) const;
  // Seconds of real time until the wait can end: 0 for a wait on the next frame or a
  // condition (looked at every frame), infinity for a routine that is over.
  double SecondsToWake(double gameTime, double realTime, float timeScale) const;
  void Resume();
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame at or after game time + seconds (seconds <= 0: the next frame).
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// As Seconds, on the unscaled real-time clock.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct Until {
  std::function<bool()> pred;
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace eng
