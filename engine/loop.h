// The frame loop: input, fixed steps, frame step, routines, late step, render, GUI,
// preference commit, deferred scene load.
#pragma once
#include <string>

namespace eng {

struct EngineConfig {
  bool headless = false;   // no window, dummy audio, fixed 1/60 s frames
  std::string home;        // empty: from the environment
  bool openPrefs = true;
  int audioFrequency = 44100;
  int audioBufferFrames = 1024;
};

class Engine {
 public:
  static bool Init(const EngineConfig& cfg);
  static void Shutdown();
  static bool initialized();

  // One frame. Headless frames last exactly 1/60 s of game and real time.
  static void Frame();
  // Frames until the app quits (window mode).
  static void Run();

  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
};

}  // namespace eng
