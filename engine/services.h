// The per-frame service hub: services register a step that runs once a frame, and any
// thread hands it calls to run on the main thread. Once a frame, after every registered
// step, the hub runs the calls handed in so far, in the order they came.
#pragma once
#include <functional>

namespace eng {

class ServiceHub {
 public:
  using Step = void (*)();
  // Whether the hub runs (the engine is up); an error line when it does not.
  static bool CheckStatus();
  // Registering the same step twice keeps one.
  static void RegisterService(Step step);
  // From any thread: the call is queued under the hub's lock.
  static void RunOnMainThread(std::function<void()> call);
  // The frame loop's turn: the steps, then the queued calls.
  static void Frame();
  // Forgets the steps and drops the queued calls (a new run, for tests).
  static void Reset();
};

}  // namespace eng
