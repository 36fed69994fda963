// switchgroove: a window with sound, or a headless scripted run.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/names.h"
#include "app/script.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/scene.h"
#include "scenes/Scenes.h"

// Shared by `--help` and a wrong command line; the caller picks the exit code, 0 for the first and
// 2 for the second.
static void Usage() {
  std::fprintf(stderr,
               "usage: switchgroove [--headless] [--home DIR] [--script FILE] [--fullscreen] [--verbose]\n"
               "  --headless     no window, no sound card; fixed 1/60 s frames\n"
               "  --home DIR     the documents folder (default $SWITCHGROOVE_HOME or ~/.local/share/switchgroove)\n"
               "  --script FILE  run the commands of FILE, then exit\n"
               "  --fullscreen   fill the screen (F11 toggles)\n"
               "  --verbose      print every log line (a window run prints warnings and errors;\n"
               "                 all lines go to DIR/data/log.txt)\n");
}

// Options are read before anything starts, so a wrong one ends the run with nothing opened. After
// that the order counts: log sink, scenes, Init, then tidying. A failed Init returns 1; a script's
// result becomes the exit code, and a run without a script returns 0.
int main(int argc, char** argv) {
  // Read from the file clock, so it compares directly with files' write times, and before Init, so
  // it is earlier than what the start-up writes.
  const auto runStart = std::filesystem::file_time_type::clock::now();
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      cfg.headless = true;
    } else if (a == "--home" && i + 1 < argc) {
      // With nothing after it, `--home` fails the bounds test and ends in the last branch: usage
      // text, exit code 2.
      cfg.home = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      script = argv[++i];
    } else if (a == "--fullscreen") {
      cfg.fullscreen = true;
    } else if (a == "--verbose") {
      cfg.verbose = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      Usage();
      return 2;
    }
  }
  int sink = 0;
  if (!script.empty()) {
    eng::SetConsoleLog(false);  // the script's output carries the log
    sink = app::AttachScriptOutput(std::cout);
  }
  sg::RegisterScenes();
  if (!eng::Engine::Init(cfg)) return 1;
  sg::TidyAppFolders(runStart);
  int rc = 0;
  if (!script.empty()) {
    // The callback holds `cfg` by reference, so a restart opens the runtime with the options of
    // this run.
    rc = app::RunScript(script, std::cout, [&cfg] {
      const auto restartedAt = std::filesystem::file_time_type::clock::now();
      eng::Engine::Shutdown();
      sg::ResetStatics();  // a new process would start with them fresh
      if (!eng::Engine::Init(cfg)) return false;
      sg::TidyAppFolders(restartedAt);
      return true;
    });
  } else {
    eng::SceneManager::LoadImmediately(0);
    eng::Engine::Run();
  }
  eng::Engine::Shutdown();
  // Removed after Shutdown, so lines logged while closing still reach the script's output; 0 means
  // no sink was added.
  if (sink) eng::RemoveLogSink(sink);
  std::cout.flush();
  return rc;
}
