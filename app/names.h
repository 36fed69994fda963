// What the app calls itself, and the files it keeps in its data folder: the runtime has
// them from here (EngineConfig::names), wherever it is started (the program, the tests,
// the benchmarks).
#pragma once
#include "engine/platform.h"

namespace app {

inline eng::AppNames Names() {
  return {.name = "switchgroove",
          .homeVariable = "SWITCHGROOVE_HOME",
          .assetsVariable = "SWITCHGROOVE_ASSETS",
          .prefsFile = "prefs.sqlite",
          .logFile = "log.txt",
          .lockFile = "running.lock"};
}

}  // namespace app
