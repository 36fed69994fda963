// Opening the playground (the scene a learner plays in) and the playlist rewrite.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/GameManager.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace {

void BM_PlaygroundSceneLoad(benchmark::State& state) {
  bench::StartHeadless();
  eng::Prefs::SetInt("DynamicGameModeKey", 4);
  for (auto _ : state) {
    eng::SceneManager::LoadImmediately("Playground");
    eng::Engine::Frame();  // start-up and the first frame, which starts the song
  }
  eng::Audio::WaitForDecodes();
  state.counters["resident_MB"] = bench::ResidentMB();
  state.counters["decoded_MB"] = static_cast<double>(eng::Audio::DecodedBytes()) / (1024.0 * 1024.0);
  eng::Engine::Shutdown();
}
BENCHMARK(BM_PlaygroundSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RewritePlaylistAndCommit(benchmark::State& state) {
  bench::StartHeadless();
  for (int i = 0; i < 24; ++i) {
    sg::GameManager::myPlayListTitle.push_back("Song title " + std::to_string(i));
    sg::GameManager::myPlayListName.push_back(std::to_string(i));
  }
  eng::Prefs::SetInt("PlaylistTotal", 24);
  int round = 0;
  for (auto _ : state) {
    // a real change each round, so all 48 keys are written
    sg::GameManager::myPlayListTitle[0] = "Song title " + std::to_string(++round);
    sg::GameManager::UpdatePlaylistArray(8);
    eng::Prefs::Commit();
  }
  eng::Engine::Shutdown();
}
BENCHMARK(BM_RewritePlaylistAndCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
