// Press-to-sound probe: the real frame loop at 60 frames a second with SDL audio (dummy
// driver, 48 kHz), "space" presses in timed play, each timed from the key event to the
// first non-silent sample leaving the mixer. Then a headless soak of 10,000 presses that
// reports resident memory, which must not grow.
//
//   build/bench/press_latency_probe [presses]
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/GameManager.h"
#include "core/input/SwitchInputs.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  std::atomic<bool> armed{false};
  std::atomic<long long> soundAt{0};  // steady-clock ns of the first loud buffer
  std::atomic<int> bufferBytes{0};
};
Probe g_probe;

void PostMix(void*, unsigned char* stream, int bytes) {
  g_probe.bufferBytes = bytes;
  if (!g_probe.armed) return;
  const short* s = reinterpret_cast<const short*>(stream);
  for (int i = 0; i < bytes / 2; ++i) {
    if (s[i] > 64 || s[i] < -64) {
      g_probe.soundAt = Clock::now().time_since_epoch().count();
      g_probe.armed = false;
      return;
    }
  }
}

sg::ButtonSwitchTimed* TimedSwitch() {
  eng::GameObject* o = eng::SceneManager::active()->FindAny("SwitchTimed");
  return o ? o->GetComponent<sg::ButtonSwitchTimed>() : nullptr;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void LatencyProbe(int presses) {
  char tmpl[] = "/tmp/sg-probe-XXXXXX";
  std::string home = mkdtemp(tmpl);
  eng::SetConsoleLog(false);
  eng::Platform::SetAssetPath(SG_ASSET_DIR);
  sg::RegisterScenes();
  eng::EngineConfig cfg;
  cfg.headless = true;  // dummy video and audio drivers; frames are paced by hand below
  cfg.home = home;
  cfg.audioFrequency = 48000;
  cfg.audioBufferFrames = 256;
  eng::Engine::Init(cfg);
  eng::Audio::SetDeterministicLoads(false);
  eng::Audio::SetPostMix(PostMix, nullptr);
  eng::Prefs::SetInt("DynamicGameModeKey", 4);
  eng::Prefs::SetFloat("ReinforcementTimeKey", 0.15f);
  eng::SceneManager::LoadImmediately("Playground");

  const auto frame = std::chrono::microseconds(16667);
  auto next = Clock::now();
  auto runFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      eng::Engine::Frame();
      next += frame;
      std::this_thread::sleep_until(next);
    }
  };
  runFrames(60);
  eng::Audio::WaitForDecodes();
  std::mt19937 rng(7);
  std::vector<double> ms;
  int missed = 0;
  for (int p = 0; p < presses; ++p) {
    // quiet and re-armed before each press
    for (int guard = 0; guard < 240 && !(TimedSwitch() && TimedSwitch()->isFirstTouch); ++guard) runFrames(1);
    runFrames(24);
    // the key arrives somewhere inside a frame, as a real switch does: the frame loop
    // sees it at the start of the next frame
    std::this_thread::sleep_until(next);
    eng::Engine::Frame();
    auto slot = next;
    next += frame;
    std::this_thread::sleep_until(slot + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 16000)(rng)));
    g_probe.soundAt = 0;
    g_probe.armed = true;
    auto pressed = Clock::now();
    eng::Input::QueueKey("space", true);
    std::this_thread::sleep_until(next);
    runFrames(1);
    eng::Input::QueueKey("space", false);
    for (int f = 0; f < 30 && g_probe.armed; ++f) runFrames(1);
    if (g_probe.armed) {
      g_probe.armed = false;
      ++missed;
      continue;
    }
    ms.push_back(static_cast<double>(g_probe.soundAt - pressed.time_since_epoch().count()) / 1e6);
  }
  int bufferFrames = g_probe.bufferBytes / 4;
  std::printf("press-to-sound: %zu presses (%d without sound), audio buffer %d frames at 48000 Hz (%.2f ms)\n", ms.size(),
              missed, bufferFrames, bufferFrames / 48.0);
  std::printf("press-to-sound: median %.2f ms, 99th percentile %.2f ms, max %.2f ms (aim: median under %.2f ms)\n",
              Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0), 1000.0 / 60 + bufferFrames / 48.0);
  eng::Audio::SetPostMix(nullptr, nullptr);
  eng::Engine::Shutdown();
}

void Soak(int presses) {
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
  double before = bench::ResidentMB();
  for (int i = 0; i < presses; ++i) press();
  double after = bench::ResidentMB();
  std::printf("soak: %d presses in timed play, resident %.1f MB after warm-up, %.1f MB after (%+.1f MB)\n", presses,
              before, after, after - before);
  eng::Engine::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  int presses = argc > 1 ? std::atoi(argv[1]) : 120;
  LatencyProbe(presses);
  Soak(10000);
  return 0;
}
