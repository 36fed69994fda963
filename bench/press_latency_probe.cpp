// Press-to-sound probe: the real window loop (`Engine::Run`, in a window, the app's own
// sound settings) on the playground, with "space" presses pushed from another thread at
// random moments, so they land anywhere in a frame, its work included. Each press is
// timed from the key event to the first loud buffer the mixer hands to the device; one
// device period more is when it can be heard at the earliest.
//
//   timed     timed play: the click and the paused song (what a learner hears first)
//   new-song  user-chooses-song play, a random pick from a playlist of all 24 songs, so
//             every press starts a song that was not playing (or read) before it; the
//             switch's click is taken off, so the song itself is timed
//
// Then the resident memory of the window run, and a headless soak of 10,000 presses that
// must keep memory flat. Needs a display: `make bench` starts Xvfb when there is none.
//
//   build/bench/press_latency_probe [--presses N] [--soak N]
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "core/GameManager.h"
#include "core/input/SwitchInputs.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
long long NowNs() { return Clock::now().time_since_epoch().count(); }

struct Probe {
  std::atomic<bool> armed{false};
  std::atomic<long long> soundAt{0};    // ns of the first loud buffer after the press
  std::atomic<long long> lastLoudAt{0};  // ns of the last loud buffer of all
  std::atomic<int> bufferBytes{0};
};
Probe g_probe;

bool Loud(const unsigned char* stream, int bytes) {
  const auto* s = reinterpret_cast<const short*>(stream);
  for (int i = 0; i < bytes / 2; ++i)
    if (s[i] > 64 || s[i] < -64) return true;
  return false;
}

void PostMix(void*, unsigned char* stream, int bytes) {
  g_probe.bufferBytes = bytes;
  if (!Loud(stream, bytes)) return;
  long long now = NowNs();
  g_probe.lastLoudAt = now;
  if (g_probe.armed.exchange(false)) g_probe.soundAt = now;
}

// The fixture's hand in the scene, on the main thread: silence before each press, so the
// next one is timed from quiet.
std::atomic<bool> g_hush{false};
class Hush : public eng::Component {
 public:
  void Update() override {
    if (!g_hush.exchange(false)) return;
    if (eng::GameObject* o = eng::FindObject("GameManager"))
      if (auto* src = o->GetComponent<eng::AudioSource>()) src->Stop();
  }
};

void Push(bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&e);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

enum class Mode { Timed, NewSong };

struct Result {
  std::vector<double> ms;
  int missed = 0;
  double residentMB = 0;
};

// The presses, from their own thread: wait for quiet, press at a random moment, wait
// for the sound, let go.
void Drive(Mode mode, int presses, Result& out) {
  std::mt19937 rng(mode == Mode::Timed ? 7 : 11);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the first frames and the auto-start
  for (int p = 0; p < presses; ++p) {
    if (mode == Mode::NewSong) g_hush = true;
    // Quiet for 150 ms (the timed period is short), then a random wait of up to two frames.
    auto quietSince = [] { return (NowNs() - g_probe.lastLoudAt.load()) / 1000000; };
    for (int guard = 0; guard < 400 && quietSince() < 150; ++guard) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 33333)(rng)));
    g_probe.soundAt = 0;
    g_probe.armed = true;
    long long pressed = NowNs();
    Push(true);
    for (int i = 0; i < 400 && g_probe.armed; ++i) std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Push(false);
    if (g_probe.armed.exchange(false)) {
      ++out.missed;
      continue;
    }
    out.ms.push_back(static_cast<double>(g_probe.soundAt - pressed) / 1e6);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

Result WindowRun(Mode mode, int presses) {
  char tmpl[] = "/tmp/sg-probe-XXXXXX";
  std::string home = mkdtemp(tmpl);
  eng::SetConsoleLog(false);
  eng::Platform::SetAssetPath(SG_ASSET_DIR);
  eng::Platform::ClearQuit();
  sg::RegisterScenes();
  eng::EngineConfig cfg;  // the app's own settings: a window, its sound device
  cfg.home = home;
  Result r;
  if (!eng::Engine::Init(cfg)) {
    std::fprintf(stderr, "press-to-sound: no window could open (is DISPLAY set? make bench starts Xvfb)\n");
    std::exit(1);
  }
  eng::Audio::SetPostMix(PostMix, nullptr);
  if (mode == Mode::Timed) {
    eng::Prefs::SetInt("DynamicGameModeKey", 4);
    eng::Prefs::SetFloat("ReinforcementTimeKey", 0.1f);
  } else {
    eng::Prefs::SetInt("DynamicGameModeKey", 2);
    eng::Prefs::SetString("SongPlaybackMode", "Shuffle");
    for (int k = 1; k <= 24; ++k) {
      eng::Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", "Song " + std::to_string(k));
      eng::Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k - 1));
    }
    eng::Prefs::SetInt("PlaylistTotal", 24);
  }
  eng::SceneManager::LoadImmediately("Playground");
  eng::Scene* s = eng::SceneManager::active();
  s->CreateObject("ProbeHush").AddComponent<Hush>();
  if (mode == Mode::NewSong)
    for (auto* press : s->FindComponents<sg::SwitchPressControl>()) press->theClick = nullptr;
  std::thread driver(Drive, mode, presses, std::ref(r));
  eng::Engine::Run();
  driver.join();
  r.residentMB = bench::ResidentMB();
  eng::Audio::SetPostMix(nullptr, nullptr);
  eng::Engine::Shutdown();
  return r;
}

void Report(const char* what, const Result& r, double goalMedian, double goalP99) {
  const int frames = eng::Audio::bufferFrames() > 0 ? eng::Audio::bufferFrames() : g_probe.bufferBytes / 4;
  const double period = 1000.0 * frames / 48000.0;
  double med = Percentile(r.ms, 0.5), p99 = Percentile(r.ms, 0.99);
  std::printf("%s: %zu presses (%d without sound), device %d frames a period (%.2f ms)\n", what, r.ms.size(), r.missed,
              g_probe.bufferBytes / 4, period);
  std::printf("%s: handed to the device: median %.2f ms (goal <= %.0f), p99 %.2f ms (goal <= %.0f), max %.2f ms\n", what,
              med, goalMedian, p99, goalP99, Percentile(r.ms, 1.0));
  std::printf("%s: audible (+1 period): median %.2f ms, p99 %.2f ms\n", what, med + period, p99 + period);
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
  std::printf("soak: %d presses in timed play, resident %.1f MB after warm-up, %.1f MB after (%+.1f MB; goal: flat)\n",
              presses, before, after, after - before);
  eng::Engine::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  // No sound card: SDL's dummy driver runs the mixer at the device's pace all the same.
  if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd/pcmC0D0p")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::printf("audio driver: %s\n", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "the system's");
  int presses = 120, soak = 10000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--presses") == 0) presses = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--soak") == 0) soak = std::atoi(argv[i + 1]);
  }
  // Each part in a process of its own, so what one leaves in memory does not count for
  // the next.
  auto part = [](auto&& run) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      run();
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
  };
  part([&] {
    Result timed = WindowRun(Mode::Timed, presses);
    Report("press-to-sound (timed play)", timed, 3, 8);
    std::printf("memory: resident %.1f MB on the playground in a window, after %d presses (goal < 64 MB)\n",
                timed.residentMB, presses);
  });
  part([&] {
    // Enough presses that the shuffle plays every one of the 24 songs at least once.
    Result fresh = WindowRun(Mode::NewSong, std::max(presses / 2, 30));
    Report("press-to-sound (a song not played before)", fresh, 20, 20);
    std::printf("memory: resident %.1f MB after every song has played once (goal < 80 MB)\n", fresh.residentMB);
  });
  if (soak > 0) part([&] { Soak(soak); });
  return 0;
}
