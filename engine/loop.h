// The frame loop: input, fixed steps, frame step, routines, late step, render, GUI,
// preference commit, deferred scene load.
#pragma once
#include <string>

namespace eng {

struct EngineConfig {
  bool headless = false;   // no window, dummy audio, fixed 1/60 s frames
  std::string home;        // empty: from the environment
  bool openPrefs = true;
  bool fullscreen = false;  // a window run fills the screen, the layout letterboxed
  bool verbose = false;     // a window run prints every log line, not only warnings and errors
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
  // Window runs: fills the screen or goes back to a window (F11 toggles).
  static void SetFullscreen(bool on);
  static bool fullscreen();

  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  // A window run's log file in the data folder stays below about this size.
  static constexpr long kLogFileBytes = 1L << 20;
};

}  // namespace eng
