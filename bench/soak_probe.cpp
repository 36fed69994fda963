// Soak probe: 10,000 presses in timed play, headless (frames of exactly 1/60 s), and the
// resident memory before and after them: the goal is flat. Presses and memory as a user
// gets them in a window are the window probe's.
//
//   build/bench/soak_probe [--presses N]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_support.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/scene.h"

int main(int argc, char** argv) {
  int presses = 10000;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--presses") == 0) presses = std::atoi(argv[i + 1]);
  bench::StartHeadless();
  eng::Prefs::SetInt("DynamicGameModeKey", 4);
  eng::Prefs::SetFloat("ReinforcementTimeKey", 0.05f);
  eng::SceneManager::LoadImmediately("Playground");
  auto press = [] {
    eng::Input::QueueKey("space", true);
    eng::Engine::Frame();
    eng::Input::QueueKey("space", false);
    for (int i = 0; i < 6; ++i) eng::Engine::Frame();
  };
  for (int i = 0; i < 200; ++i) press();
  const double before = bench::ResidentMB();
  for (int i = 0; i < presses; ++i) press();
  const double after = bench::ResidentMB();
  std::printf("soak: %d presses in timed play, resident %.1f MB after warm-up, %.1f MB after (%+.1f MB; goal: flat)\n",
              presses, before, after, after - before);
  eng::Engine::Shutdown();
  return 0;
}
