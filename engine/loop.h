// The frame loop: input, fixed steps, frame step, routines, late step, render, GUI,
// preference commit, deferred scene load.
#pragma once
#include <string>

#include "engine/platform.h"

namespace eng {

struct EngineConfig {
  AppNames names;         // the app's: Init refuses to start without its name and files
  bool headless = false;  // no window, dummy audio, fixed 1/60 s frames
  std::string home;       // empty: from the environment
  bool openPrefs = true;
  bool fullscreen = false;  // a window run fills the screen, the layout letterboxed
  bool verbose = false;     // a window run prints every log line, not only warnings and errors
  // The sound device: 48 kHz with 128-frame buffers (2.7 ms), 256 when it refuses 128.
  int audioFrequency = 48000;
  int audioBufferFrames = 128;
};

class Engine {
 public:
  static bool Init(const EngineConfig& cfg);
  static void Shutdown();
  static bool initialized();
  // Gives the runtime's state that outlives Shutdown (the quit request, the listener
  // volume, the platform's flags, the service hub, the GUI's warned styles, the store's
  // test hook) the values a new process starts with. Between Shutdown and Init: the tests
  // call it before each test, the scripted "restart" between its two runs. Log sinks and
  // the asset folder stay.
  static void ResetStatics();

  // One frame. Headless frames last exactly 1/60 s of game and real time.
  static void Frame();
  // Frames until the app quits (window mode).
  static void Run();
  // Window runs: fills the screen or goes back to a window (F11 toggles).
  static void SetFullscreen(bool on);
  static bool fullscreen();

  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
  // Window runs: the frame pace while something moves, and the longest sleep of a
  // still screen (timers that count frames go on at least this often).
  static constexpr double kFramePeriod = 1.0 / 60.0;
  static constexpr double kStillWakeSeconds = 0.2;  // below the 0.25 s a frame may step game time
  // A window run's log file in the data folder stays below about this size.
  static constexpr long kLogFileBytes = 1L << 20;
};

}  // namespace eng
