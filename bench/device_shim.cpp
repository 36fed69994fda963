// A library the window probe preloads into the program it measures (and into the bare
// SDL program beside it), so both are timed the same way from outside their code:
// - SDL's disk driver sleeps a whole number of milliseconds a period (2 ms for 128
//   frames at 48 kHz, a period every 2.12 ms instead of 2.67): its sleeps on SDL's
//   playback thread end at the real device's pace instead (SG_SHIM_PERIOD_NS);
// - each buffer the driver writes is stamped as it leaves, with its loudness;
// - each frame is timed from the event flush the frame loop starts with to the end of
//   its present (SDL_RenderPresent, SDL_UpdateWindowSurface or ...Rects).
// Records go to the file named by SG_SHIM_LOG (bench/shim_log.h).
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shim_log.h"

// Index:
// [SECTION] Clock and log
// [SECTION] The playback thread's pace
// [SECTION] The buffers handed over
// [SECTION] Frames
// [SECTION] The calls it stands in for

namespace {

// [SECTION] Clock and log

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

shim::Log* TheLog() {
  static shim::Log* log = []() -> shim::Log* {
    const char* path = std::getenv(shim::kLogEnv);
    if (!path) return nullptr;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, sizeof(shim::Log)) != 0) {
      close(fd);
      return nullptr;
    }
    void* p = mmap(nullptr, sizeof(shim::Log), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<shim::Log*>(p);
  }();
  return log;
}

// [SECTION] The playback thread's pace
bool OnPlaybackThread() {
  thread_local int known = -1;
  if (known < 0) {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    known = std::strncmp(name, "SDLAudioP", 9) == 0 ? 1 : 0;
  }
  return known == 1;
}

std::int64_t PeriodNs() {
  static std::int64_t p = [] {
    const char* v = std::getenv(shim::kPeriodEnv);
    return v ? std::atoll(v) : 0LL;
  }();
  return p;
}

std::int64_t g_deadline = 0;  // playback thread only

// Sleeps until the next period of a device that runs at real time; a wake that comes
// more than a period late starts the count again, as a device would after an underrun.
void SleepToNextPeriod() {
  const std::int64_t now = NowNs();
  if (g_deadline == 0 || now - g_deadline > PeriodNs()) g_deadline = now;
  g_deadline += PeriodNs();
  timespec t{static_cast<time_t>(g_deadline / 1000000000), static_cast<long>(g_deadline % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
  if (shim::Log* log = TheLog()) log->latestSleepNs.store(NowNs() - g_deadline, std::memory_order_relaxed);
}

// [SECTION] The buffers handed over
FILE* g_audioFile = nullptr;
double g_toneStep = 0;  // 2 cos(w) of the steady tone
int g_last[2] = {0, 0};

void Stamp(const void* data, std::size_t bytes) {
  shim::Log* log = TheLog();
  if (!log) return;
  const auto* s = static_cast<const std::int16_t*>(data);
  const std::size_t n = bytes / 4;  // 16-bit stereo frames
  int peak = 0, change = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int x = s[2 * i], side = x - s[2 * i + 1];
    peak = std::max({peak, std::abs(x), std::abs(static_cast<int>(s[2 * i + 1]))});
    // Another sound than the steady tone and the switch's click, both centred and low:
    // one that is not centred, or whose next sample departs far from what the tone's
    // two before it give (a tone cut off departs in a sample or two).
    bool other = std::abs(side) > 200;
    if (g_toneStep != 0)
      other = other || std::abs(static_cast<int>(std::lround(x - g_toneStep * g_last[0] + g_last[1]))) > 6000;
    change += other;
    g_last[1] = g_last[0];
    g_last[0] = x;
  }
  const std::uint64_t i = log->periods.load(std::memory_order_relaxed);
  log->period[i % shim::kPeriods] = {NowNs(), peak, change};
  log->periods.store(i + 1, std::memory_order_release);
}

// [SECTION] Frames
thread_local std::int64_t t_frameStart = 0;

void FrameShown() {
  shim::Log* log = TheLog();
  if (!log || t_frameStart == 0) return;
  const std::uint64_t i = log->frames.load(std::memory_order_relaxed);
  log->frame[i % shim::kFrames] = {t_frameStart, NowNs()};
  log->frames.store(i + 1, std::memory_order_release);
  t_frameStart = 0;
}

}  // namespace

// [SECTION] The calls it stands in for

extern "C" {

int nanosleep(const timespec* req, timespec* rem) {
  static auto real = Next<int (*)(const timespec*, timespec*)>("nanosleep");
  if (PeriodNs() > 0 && OnPlaybackThread()) {
    SleepToNextPeriod();
    return 0;
  }
  return real(req, rem);
}

FILE* fopen(const char* path, const char* mode) {
  static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
  FILE* f = real(path, mode);
  const char* audio = std::getenv("SDL_DISKAUDIOFILE");
  if (f && audio && std::strcmp(path, audio) == 0 && mode[0] == 'w') {
    g_audioFile = f;
    if (const char* hz = std::getenv(shim::kToneEnv)) g_toneStep = 2 * std::cos(2 * M_PI * std::atof(hz) / 48000.0);
  }
  return f;
}
FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
  static auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  if (f == g_audioFile) Stamp(data, size * count);
  return real(data, size, count, f);
}

void SDL_FlushEvent(Uint32 type) {
  static auto real = Next<void (*)(Uint32)>("SDL_FlushEvent");
  t_frameStart = NowNs();
  real(type);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static auto real = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(r);
  FrameShown();
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
  static auto real = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  int rc = real(w);
  FrameShown();
  return rc;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
  static auto real = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  int rc = real(w, rects, n);
  FrameShown();
  return rc;
}

}  // extern "C"
