// One frame of the play screen's visuals (update + draw, software renderer, 1024 x 768)
// with N dancer groups dancing at once: 6 is every group (the goal: under 2 ms), 1 what a
// reward shows, 0 the screen between rewards. A frame draws only what changed since the
// last; the /full runs draw every frame whole, the worst a frame can cost. Also texture
// memory (pictures and scaled cells in memory) and the allocations a frame makes once
// the screen runs (goal: none).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/sprites/Dancers.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "frame_timing.h"
#include "scenes/PlayVisuals.h"

namespace {

void BM_PlaygroundVisualsFrame(benchmark::State& state) {
  bench::StartHeadless();
  eng::SceneManager::Register(100, "BenchVisuals", [](eng::Scene& s) { sg::BuildPlayVisuals(s); });
  eng::SceneManager::LoadImmediately("BenchVisuals");
  eng::Engine::Frame();
  auto* dancers = eng::FindObject("Dancers")->GetComponent<sg::Dancers>();
  for (int g = 0; g < dancers->numGroups && g < state.range(0); ++g) dancers->AddGroup(g);
  for (int i = 0; i < 30; ++i) eng::Engine::Frame();  // every buffer has its size now

  const bool whole = state.range(1) != 0;
  bench::TimeFrames(state, [whole] {
    if (whole) eng::Render::Invalidate();
    eng::Engine::Frame();
  });
  state.counters["texture_MB"] = static_cast<double>(eng::Texture::TotalBytes()) / (1024.0 * 1024.0);
  state.counters["items_drawn"] = eng::Render::lastItemCount();
  state.counters["draw_calls"] = eng::Render::lastDrawCalls();
  eng::Engine::Shutdown();
}
BENCHMARK(BM_PlaygroundVisualsFrame)
    ->ArgsProduct({{6, 1, 0}, {0, 1}})
    ->ArgNames({"groups", "full"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
