// Shared set-up of the benchmarks: a headless runtime on a scratch documents folder.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/names.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/platform.h"
#include "scenes/Scenes.h"

namespace bench {

inline std::string StartHeadless() {
  char tmpl[] = "/tmp/sg-bench-XXXXXX";
  std::string home = mkdtemp(tmpl);
  eng::SetConsoleLog(false);
  eng::Platform::SetAssetPath(SG_ASSET_DIR);
  sg::RegisterScenes();
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.headless = true;
  cfg.home = home;
  eng::Engine::Init(cfg);
  return home;
}

// Resident memory of this process in MB.
inline double ResidentMB() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace bench
