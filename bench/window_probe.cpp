// Window probe: what a user gets from the shipped program, measured from outside it.
// The real program runs in a window (Xvfb under `make bench`) with its own settings
// (48 kHz, 128-frame buffers, the renderer it picks); presses and clicks come through
// XTest; its sound leaves through SDL's disk driver, paced to a real device's period and
// stamped by the device shim as each buffer is handed over (bench/device_shim.cpp);
// frames are timed at the SDL boundary by the same shim. Beside each figure stands the
// floor of a bare SDL program (bench/sdl_floor.cpp) measured the same way in the same
// run, and the machine's load.
//
//   start-up     exec -> the settled main menu, as its pixels show it (batches of 5)
//   still        a share of one core over 10 s: the main menu, its tune playing; the
//                playground between rewards, where nothing sounds
//   memory       resident on the settled main menu and playground, and the run's peak,
//                with 24 imported songs and 24 recordings in the slots (with songs that
//                FFmpeg reads played, and without)
//   presses      key or click -> the first loud buffer handed to the device: timed play
//                (the preset song and the click); user-chooses-song play with a song
//                already playing before each press, the next one imported in each format,
//                recorded or preset
//   frames       a playground frame while the dancers dance, present included
//
//   build/bench/window_probe [--rounds N] [--presses N] [--only NAME[,NAME]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shim_log.h"
#include "song_files.h"

// Index:
// [SECTION] Clocks, load, statistics
// [SECTION] A program run under the shim
// [SECTION] The display: finding the window, pressing, looking at pixels
// [SECTION] What the device was handed
// [SECTION] Homes the program starts on
// [SECTION] Figures
// [SECTION] Start-up
// [SECTION] A still main menu, and its memory
// [SECTION] Presses
// [SECTION] Frames

namespace fs = std::filesystem;

namespace {

// [SECTION] Clocks, load, statistics
std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000))); }

double Load() {
  std::ifstream f("/proc/loadavg");
  double one = 0;
  f >> one;
  return one;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

constexpr std::int64_t kPeriodNs = 128LL * 1000000000 / 48000;  // the program's device period
constexpr double kToneHz = 440;  // the song playing before each press of user-chooses-song play
constexpr int kLoud = 64;        // a sample past this is heard
constexpr int kChanged = 8;      // a buffer with this many samples of neither holds another song

// [SECTION] A program run under the shim
struct Paths {
  std::string program, floor, shim, assets, work;
};
Paths g_paths;

class Run {
 public:
  // Starts `argv` with the shim preloaded, SDL's disk driver as its device and `env` added.
  Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& tag) {
    logPath_ = g_paths.work + "/" + tag + ".shim";
    fs::remove(logPath_);
    int fd = open(logPath_.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd >= 0 && ftruncate(fd, sizeof(shim::Log)) == 0) {
      void* p = mmap(nullptr, sizeof(shim::Log), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) log_ = static_cast<shim::Log*>(p);
    }
    if (fd >= 0) close(fd);
    const std::string device = g_paths.work + "/device-" + tag;  // a name of /dev/null the shim knows
    fs::remove(device);
    fs::create_symlink("/dev/null", device);
    int out[2];
    if (pipe(out) != 0) return;
    startNs_ = NowNs();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      setenv("LD_PRELOAD", g_paths.shim.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
      setenv(shim::kLogEnv, logPath_.c_str(), 1);
      setenv(shim::kPeriodEnv, std::to_string(kPeriodNs).c_str(), 1);
      setenv(shim::kToneEnv, std::to_string(kToneHz).c_str(), 1);
      setenv("SWITCHGROOVE_ASSETS", g_paths.assets.c_str(), 1);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] {
      FILE* f = fdopen(fd, "r");
      char buf[4096];
      while (f && std::fgets(buf, sizeof buf, f)) {
        std::lock_guard lk(mu_);
        lines_.emplace_back(buf);
      }
      if (f) std::fclose(f);
    });
  }
  ~Run() { Stop(); }

  bool ok() const { return pid_ > 0 && log_; }
  pid_t pid() const { return pid_; }
  std::int64_t startNs() const { return startNs_; }
  shim::Log& log() { return *log_; }

  // Waits for an output line holding `text`; the line, or empty after `seconds`.
  std::string WaitForLine(const std::string& text, double seconds = 15) {
    const std::int64_t until = NowNs() + static_cast<std::int64_t>(seconds * 1e9);
    std::size_t seen = 0;
    while (NowNs() < until) {
      {
        std::lock_guard lk(mu_);
        for (; seen < lines_.size(); ++seen)
          if (lines_[seen].find(text) != std::string::npos) return lines_[seen];
      }
      SleepMs(5);
    }
    return {};
  }

  // Processor time of the program's threads so far, to the nanosecond (the scheduler's
  // count: /proc's ticks of 10 ms are too coarse for a share under 1 %).
  double CpuSeconds(const char* thread = nullptr) const {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
      std::string name;
      std::getline(std::ifstream(task.path() / "comm"), name);
      if (thread && name.rfind(thread, 0) != 0) continue;
      std::ifstream f(task.path() / "schedstat");
      double onCpu = 0;
      if (f >> onCpu) ns += onCpu;
    }
    return ns / 1e9;
  }

  // With SG_PROBE_DEBUG: where its resident memory is, by mapping.
  void ShowMemory() const {
    if (!std::getenv("SG_PROBE_DEBUG")) return;
    std::ifstream f("/proc/" + std::to_string(pid_) + "/smaps");
    std::map<std::string, long> kb;
    std::string line, name;
    while (std::getline(f, line)) {
      if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
        std::istringstream in(line);
        std::string range, perms, offset, dev, inode;
        in >> range >> perms >> offset >> dev >> inode;
        std::getline(in, name);
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty()) name = "[anonymous]";
      } else if (line.rfind("Rss:", 0) == 0) {
        kb[name] += std::atol(line.c_str() + 4);
      }
    }
    std::vector<std::pair<long, std::string>> top;
    for (auto& [n, k] : kb) top.emplace_back(k, n);
    std::sort(top.rbegin(), top.rend());
    long total = 0;
    for (std::size_t i = 0; i < top.size(); ++i) {
      total += top[i].first;
      std::fprintf(stderr, "  %6ld KB %s\n", top[i].first, top[i].second.c_str());
    }
    std::fprintf(stderr, "  %6ld KB in all\n", total);
    if (std::getenv("SG_PROBE_TRIM")) {
      std::system(("gdb -p " + std::to_string(pid_) +
                   " -batch -ex 'call (int)malloc_trim(0)' -ex 'call (void)malloc_stats()' >/dev/null 2>&1")
                      .c_str());
      std::fprintf(stderr, "  after a trim: %.1f MB\n", MemoryMB("VmRSS:"));
    }
  }

  // VmRSS or VmHWM, in MB.
  double MemoryMB(const char* what) const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(f, line))
      if (line.rfind(what, 0) == 0) return std::atof(line.c_str() + std::strlen(what) + 1) / 1024.0;
    return 0;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);  // SDL turns it into a quit
      int status = 0;
      for (int i = 0; i < 300 && waitpid(pid_, &status, WNOHANG) == 0; ++i) SleepMs(10);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
      pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    if (std::getenv("SG_PROBE_KEEP")) {  // the program's terminal lines, kept with the run's folder
      std::ofstream out(logPath_ + ".out", std::ios::app);
      for (const std::string& l : lines_) out << l;
    }
    if (log_) munmap(log_, sizeof(shim::Log));
    log_ = nullptr;
  }

 private:
  pid_t pid_ = -1;
  std::int64_t startNs_ = 0;
  std::string logPath_;
  shim::Log* log_ = nullptr;
  std::thread reader_;
  std::mutex mu_;
  std::vector<std::string> lines_;
};

// [SECTION] The display: finding the window, pressing, looking at pixels
class Xwin {
 public:
  Xwin() {
    d_ = XOpenDisplay(nullptr);
    if (d_) XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });  // a window not yet there
  }
  ~Xwin() {
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }

  // The top-level window named `name`, or 0 after `seconds`.
  Window Find(const char* name, double seconds = 10) {
    const std::int64_t until = NowNs() + static_cast<std::int64_t>(seconds * 1e9);
    while (NowNs() < until) {
      if (Window w = Search(DefaultRootWindow(d_), name)) return w;
      SleepMs(1);
    }
    return 0;
  }

  // Puts the pointer in the middle of the window (the keyboard follows it without a
  // window manager) and remembers where that is.
  void Aim(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(d_, w, &a);
    Window child;
    XTranslateCoordinates(d_, w, DefaultRootWindow(d_), a.width / 2, a.height / 2, &x_, &y_, &child);
    XTestFakeMotionEvent(d_, -1, x_, y_, 0);
    XSync(d_, False);
  }

  // A key or the left button, now; the time it was sent.
  std::int64_t Key(bool down) {
    const std::int64_t t = NowNs();
    XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, XK_space), down, 0);
    XFlush(d_);
    return t;
  }
  std::int64_t Button(bool down) {
    const std::int64_t t = NowNs();
    XTestFakeButtonEvent(d_, 1, down, 0);
    XFlush(d_);
    return t;
  }

  // A hash of a few rows of the window's pixels; 0 when it shows nothing yet.
  std::uint64_t Look(Window w) {
    std::uint64_t h = 1469598103934665603ull;
    bool any = false;
    for (int y : {60, 200, 384, 560, 700}) {
      XImage* img = XGetImage(d_, w, 0, y, 1024, 1, AllPlanes, ZPixmap);
      if (!img) return 0;
      for (int x = 0; x < 1024; x += 2) {
        const unsigned long px = XGetPixel(img, x, 0) & 0xFFFFFF;
        any = any || px != 0;
        h = (h ^ px) * 1099511628211ull;
      }
      XDestroyImage(img);
    }
    return any ? h : 0;
  }

 private:
  Window Search(Window w, const char* name) {
    char* n = nullptr;
    if (XFetchName(d_, w, &n) && n) {
      const bool match = std::strcmp(n, name) == 0;
      XFree(n);
      if (match) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d_, w, &root, &parent, &kids, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = Search(kids[i], name);
      if (kids) XFree(kids);
    }
    return found;
  }
  ::Display* d_ = nullptr;
  int x_ = 0, y_ = 0;
};

Xwin* g_display = nullptr;

// [SECTION] What the device was handed
// The first buffer handed over at or after `since` whose `field` passes `level`, as ns
// after `since`; -1 when none came within `seconds`.
std::int64_t FirstBuffer(shim::Log& log, std::int64_t since, bool change, int level, double seconds) {
  const std::int64_t until = since + static_cast<std::int64_t>(seconds * 1e9);
  std::uint64_t i = log.periods.load();
  // Look back a little: the buffer may have left between the press and this call.
  i = i > 64 ? i - 64 : 0;
  for (;;) {
    const std::uint64_t n = log.periods.load(std::memory_order_acquire);
    for (; i < n; ++i) {
      const shim::Period& p = log.period[i % shim::kPeriods];
      if (p.ns < since) continue;
      if ((change ? p.change : p.peak) > level) return p.ns - since;
    }
    if (NowNs() > until) return -1;
    SleepMs(0.2);
  }
}

// Whether every buffer of the last `ms` milliseconds was quiet (peak at most kLoud), or,
// with `tone`, the steady tone alone (loud, and no departure from it).
bool Lately(shim::Log& log, double ms, bool tone) {
  const std::uint64_t n = log.periods.load(std::memory_order_acquire);
  const std::int64_t from = NowNs() - static_cast<std::int64_t>(ms * 1e6);
  int seen = 0;
  for (std::uint64_t i = n; i-- > 0 && i + shim::kPeriods > n;) {
    const shim::Period& p = log.period[i % shim::kPeriods];
    if (p.ns < from) break;
    ++seen;
    if (tone ? (p.peak < 1000 || p.change > 4) : p.peak > kLoud) return false;
  }
  return seen > 0;
}

bool WaitUntil(const std::function<bool()>& f, double seconds) {
  const std::int64_t until = NowNs() + static_cast<std::int64_t>(seconds * 1e9);
  while (NowNs() < until) {
    if (f()) return true;
    SleepMs(2);
  }
  return false;
}

// [SECTION] Homes the program starts on
// Preferences through the program itself: a headless run of `pref set` lines.
bool SetPrefs(const std::string& home, const std::vector<std::string>& lines) {
  const std::string script = home + "/setup.sgs";
  {
    std::ofstream f(script);
    for (const std::string& l : lines) f << "pref set " << l << "\n";
    f << "frames 1\n";
  }
  const std::string cmd = "SWITCHGROOVE_ASSETS='" + g_paths.assets + "' '" + g_paths.program + "' --headless --home '" +
                          home + "' --script '" + script + "' >'" + home + "/setup.out' 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string NewHome(const char* tag) {
  std::string home = g_paths.work + "/home-" + tag;
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}

std::string Quote(const std::string& s) { return s; }  // the rest of a `pref set` line is the value

// The songs of user-chooses-song play: a steady 440 Hz tone (the song before each
// press) and, after it each time, a song of each kind. Slots: 24 imported songs (the
// tone, one of each format, more to fill them) and 24 recordings.
struct Target {
  std::string label;
  std::string title, name;  // the playlist entry
};

std::vector<Target> PrepareSongs(const std::string& home, std::vector<std::string>& prefs,
                                 const std::vector<std::string>& formats = songfiles::Extensions()) {
  const std::string music = home + "/music";
  const std::string recordings = home + "/ozrik-media-an/Songs";
  fs::create_directories(music);
  fs::create_directories(recordings);
  std::vector<Target> targets;
  int slot = 24;
  auto custom = [&](const std::string& file, const std::string& title) {
    prefs.push_back("string CustomSong" + std::to_string(slot) + "Name " + Quote(file));
    prefs.push_back("string CustomSong" + std::to_string(slot) + "Title " + Quote(title));
    prefs.push_back("string CustomSong" + std::to_string(slot) + "Path " + Quote(music + "/" + file));
    ++slot;
  };
  std::string why;
  if (!songfiles::WriteTone(music + "/before.wav", 60, kToneHz, why)) std::fprintf(stderr, "%s\n", why.c_str());
  custom("before.wav", "Before");
  for (const std::string& ext : formats) {
    const std::string file = "song." + ext;
    if (!songfiles::WriteTone(music + "/" + file, 30, 9000, why)) {
      std::fprintf(stderr, "window probe: no %s song: %s\n", ext.c_str(), why.c_str());
      continue;
    }
    custom(file, "Song " + ext);
    targets.push_back({"imported ." + ext, "Song " + ext, file});
  }
  for (int extra = 0; slot <= 47; ++extra) {
    const std::string file = "more" + std::to_string(extra) + ".ogg";
    songfiles::WriteTone(music + "/" + file, 20, 500 + 10 * extra, why);
    custom(file, "More " + std::to_string(extra));
  }
  prefs.push_back("int CustomSongTotal 24");
  // Recordings as the recorder writes them: 16-bit mono WAV at 44.1 kHz.
  for (int n = 24; n <= 47; ++n) {
    const std::string title = "Take " + std::to_string(n - 23);
    const std::string file = title + ".wav";
    songfiles::WriteRecording(recordings + "/" + file, 20, 9000, why);
    prefs.push_back("string RecordedSong" + std::to_string(n) + "Name " + Quote(file));
    prefs.push_back("string RecordedSong" + std::to_string(n) + "Title " + Quote(title));
    if (n == 24) targets.push_back({"recorded", title, file});
  }
  prefs.push_back("int RecordedSongTotal 24");
  targets.push_back({"preset", "Preset song", "3"});
  // The playlist: the tone, then a target, over and over.
  int k = 1;
  for (const Target& t : targets) {
    for (const auto& [title, name] : {std::pair{std::string("Before"), std::string("before.wav")}, {t.title, t.name}}) {
      prefs.push_back("string PlaylistSong" + std::to_string(k) + "Title " + Quote(title));
      prefs.push_back("string PlaylistSong" + std::to_string(k) + "Name " + Quote(name));
      ++k;
    }
  }
  prefs.push_back("int PlaylistTotal " + std::to_string(k - 1));
  prefs.push_back("int HasPlaylist 1");
  return targets;
}

// [SECTION] Figures
struct Figure {
  std::string what, goal, value, floor;
  double load;
};
std::vector<Figure> g_figures;

void Note(std::string what, std::string goal, std::string value, std::string floor, double load) {
  std::printf("%-58s %-26s %-30s floor %-24s load %.1f\n", what.c_str(), goal.c_str(), value.c_str(), floor.c_str(),
              load);
  std::fflush(stdout);
  g_figures.push_back({std::move(what), std::move(goal), std::move(value), std::move(floor), load});
}

std::string Ms(const std::vector<double>& v) {
  char b[96];
  std::snprintf(b, sizeof b, "median %.2f ms, p99 %.2f ms", Percentile(v, 0.5), Percentile(v, 0.99));
  return b;
}
std::string Fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

std::vector<std::string> ProgramArgs(const std::string& home) { return {g_paths.program, "--home", home, "--verbose"}; }

// Exec -> the window's pixels settled (the last look of 2 s that stays), in ms.
double SettledMs(Run& run, const char* window, double watch = 2.0) {
  Window w = g_display->Find(window);
  if (!w) return -1;
  std::vector<std::pair<std::int64_t, std::uint64_t>> looks;
  const std::int64_t until = run.startNs() + static_cast<std::int64_t>(watch * 1e9);
  while (NowNs() < until) {
    looks.emplace_back(NowNs(), g_display->Look(w));
    SleepMs(0.5);
  }
  if (looks.empty() || looks.back().second == 0) return -1;
  std::size_t i = looks.size();
  while (i > 0 && looks[i - 1].second == looks.back().second) --i;
  return static_cast<double>(looks[i].first - run.startNs()) / 1e6;
}

// [SECTION] Start-up
void StartUp(int batches) {
  const std::string home = NewHome("startup");
  {
    Run first(ProgramArgs(home), {}, "startup-first");  // makes the store, warms the file cache
    SettledMs(first, "switchgroove");
  }
  for (int b = 0; b < batches; ++b) {
    const double load = Load();
    std::vector<double> runs, floors;
    for (int i = 0; i < 5; ++i) {
      {
        Run run(ProgramArgs(home), {}, "startup");
        runs.push_back(SettledMs(run, "switchgroove"));
      }
      {
        Run floor({g_paths.floor}, {}, "startup-floor");
        floors.push_back(SettledMs(floor, "sdl floor", 1.0));
      }
    }
    Note("start-up: exec -> settled main menu, batch " + std::to_string(b + 1), "median < 130, max < 150 ms",
         Fmt("median %.0f ms, ", Percentile(runs, 0.5)) + Fmt("max %.0f ms", Percentile(runs, 1)),
         Fmt("median %.0f ms, ", Percentile(floors, 0.5)) + Fmt("max %.0f ms", Percentile(floors, 1)), load);
  }
}

// [SECTION] A still main menu, and its memory
// The shares of one core that two runs take over the same stretches of time (so both
// see the same machine), `times` stretches of `seconds`: the medians, in %. Also checks
// that each device kept a real device's pace meanwhile.
std::pair<double, double> CpuShares(Run& a, Run& b, double seconds = 10, int times = 3) {
  std::vector<double> as, bs, audio;
  for (int i = 0; i < times; ++i) {
    const double a0 = a.CpuSeconds(), b0 = b.CpuSeconds(), s0 = a.CpuSeconds("SDLAudioP");
    const std::uint64_t p0 = a.log().periods.load();
    const std::int64_t t0 = NowNs();
    SleepMs(seconds * 1000);
    const double wall = static_cast<double>(NowNs() - t0) / 1e9;
    as.push_back(100.0 * (a.CpuSeconds() - a0) / wall);
    bs.push_back(100.0 * (b.CpuSeconds() - b0) / wall);
    audio.push_back(100.0 * (a.CpuSeconds("SDLAudioP") - s0) / wall);
    const double pace = static_cast<double>(a.log().periods.load() - p0) / wall;
    if (std::abs(pace * static_cast<double>(kPeriodNs) / 1e9 - 1) > 0.02)
      std::printf("  (the device ran %.0f buffers a second, not %.0f)\n", pace, 1e9 / static_cast<double>(kPeriodNs));
  }
  std::printf("  (of which SDL's playback thread: %.3f %%; each stretch: %.3f / %.3f, %.3f / %.3f, ...)\n",
              Percentile(audio, 0.5), as[0], bs[0], as.size() > 1 ? as[1] : 0.0, bs.size() > 1 ? bs[1] : 0.0);
  return {Percentile(as, 0.5), Percentile(bs, 0.5)};
}

double g_floorRss = 0;  // the bare program's, from the still part

void Still() {
  Run floor({g_paths.floor}, {}, "still-floor");
  SettledMs(floor, "sdl floor", 1.0);
  const double floorRss = floor.MemoryMB("VmRSS:");
  g_floorRss = floorRss;
  {
    const std::string home = NewHome("menu");
    std::vector<std::string> prefs;
    PrepareSongs(home, prefs);
    SetPrefs(home, prefs);
    Run run(ProgramArgs(home), {}, "menu");
    SettledMs(run, "switchgroove", 3.0);
    const double load = Load();
    const bool tune = !Lately(run.log(), 200, false);
    const auto [menu, bare] = CpuShares(run, floor);
    Note("still main menu, its tune playing (3 x 10 s)", "<= 1.2 x floor",
         Fmt("%.3f %% of a core", menu) + Fmt(" (%.2f x)", menu / bare) + (tune ? "" : ", no tune heard"),
         Fmt("%.3f %%", bare), load);
    Note("resident memory, settled main menu", "< 64 MB", Fmt("%.1f MB", run.MemoryMB("VmRSS:")),
         Fmt("%.1f MB", floorRss), load);
    Note("resident memory, the main menu's peak", "< 80 MB", Fmt("%.1f MB", run.MemoryMB("VmHWM:")),
         Fmt("%.1f MB", floorRss), load);
  }
  // Timed play between rewards: the song paused, nothing sounds and the mixer rests (the
  // decorations still move, so frames go on).
  const std::string timed = NewHome("rest");
  SetPrefs(timed, {"string AutoStartPlayback True", "int DynamicGameModeKey 4", "float ReinforcementTimeKey 1"});
  Run run(ProgramArgs(timed), {}, "rest");
  Window w = g_display->Find("switchgroove");
  SettledMs(run, "switchgroove", 3.0);
  g_display->Aim(w);
  g_display->Key(true);
  SleepMs(40);
  g_display->Key(false);
  WaitUntil([&] { return Lately(run.log(), 1000, false); }, 10);
  const double load = Load();
  const auto [rest, bare] = CpuShares(run, floor, 10, 1);
  Note("playground between rewards, nothing sounding, 10 s", "(mixer at rest)", Fmt("%.3f %% of a core", rest),
       Fmt("%.3f %%", bare), load);
}

// [SECTION] Presses
enum class Press { Key, Click };

std::int64_t Send(Press how, bool down) { return how == Press::Key ? g_display->Key(down) : g_display->Button(down); }

// Presses into a window that is quiet between presses; ms to the first loud buffer.
std::vector<double> FromQuiet(Run& run, Press how, int presses, int seed, double quietMs) {
  std::vector<double> ms;
  std::mt19937 rng(static_cast<unsigned>(seed));
  for (int p = 0; p < presses; ++p) {
    WaitUntil([&] { return Lately(run.log(), quietMs, false); }, 5);
    SleepMs(std::uniform_real_distribution<double>(0, 33.3)(rng));
    const std::int64_t at = Send(how, true);
    const std::int64_t got = FirstBuffer(run.log(), at, false, kLoud, 1.0);
    SleepMs(40);
    Send(how, false);
    if (got >= 0) ms.push_back(static_cast<double>(got) / 1e6);
  }
  return ms;
}

struct FloorPresses {
  std::vector<double> key, click;
  double load = 0;
};

FloorPresses FloorPressRun(int presses) {
  FloorPresses f;
  Run floor({g_paths.floor}, {}, "press-floor");
  Window w = g_display->Find("sdl floor");
  SettledMs(floor, "sdl floor", 1.0);
  g_display->Aim(w);
  f.load = Load();
  f.key = FromQuiet(floor, Press::Key, presses, 3, 150);
  f.click = FromQuiet(floor, Press::Click, presses, 5, 150);
  return f;
}

void TimedPresses(int presses, const FloorPresses& floor) {
  const std::string home = NewHome("timed");
  SetPrefs(home, {"string AutoStartPlayback True", "int DynamicGameModeKey 4", "float ReinforcementTimeKey 0.1"});
  Run run(ProgramArgs(home), {}, "timed");
  Window w = g_display->Find("switchgroove");
  SettledMs(run, "switchgroove", 3.0);
  g_display->Aim(w);
  const double load = Load();
  std::vector<double> key = FromQuiet(run, Press::Key, presses, 7, 150);
  Note("press -> first loud buffer, timed play (preset song, click)", "median <= 5, p99 <= 8 ms", Ms(key),
       Ms(floor.key), load);
  std::vector<double> click = FromQuiet(run, Press::Click, presses, 9, 150);
  Note("click -> first loud buffer, timed play", "median <= 5, p99 <= 8 ms", Ms(click), Ms(floor.click), Load());
  SleepMs(12000);  // settled: the dancers' cells gone, the heap trimmed
  run.ShowMemory();
  Note("resident memory, settled playground (timed play)", "< 64 MB", Fmt("%.1f MB", run.MemoryMB("VmRSS:")), "", load);
}

void ChosenSongs(int rounds, const FloorPresses& floor) {
  const std::string home = NewHome("chosen");
  std::vector<std::string> prefs = {"string AutoStartPlayback True", "int DynamicGameModeKey 2"};
  std::vector<Target> targets = PrepareSongs(home, prefs);
  SetPrefs(home, prefs);
  Run run(ProgramArgs(home), {}, "chosen");
  Window w = g_display->Find("switchgroove");
  SettledMs(run, "switchgroove", 3.0);
  g_display->Aim(w);
  const double load = Load();
  std::map<std::string, std::vector<double>> ms;
  std::vector<double> all;
  int missed = 0;
  std::mt19937 rng(13);
  // The first song of the playlist starts with the screen: the tone.
  for (int r = 0; r < rounds; ++r) {
    for (const Target& t : targets) {
      if (!WaitUntil([&] { return Lately(run.log(), 300, true); }, 5)) {
        std::fprintf(stderr, "window probe: the song before did not play (%s)\n", t.label.c_str());
      }
      SleepMs(std::uniform_real_distribution<double>(0, 33.3)(rng));
      const std::int64_t at = Send(Press::Key, true);
      const std::int64_t got = FirstBuffer(run.log(), at, true, kChanged, 1.0);
      SleepMs(40);
      Send(Press::Key, false);
      if (std::getenv("SG_PROBE_DEBUG")) {
        std::uint64_t n = run.log().periods.load();
        std::string d;
        for (std::uint64_t i = n > 40 ? n - 40 : 0; i < n; ++i) {
          const shim::Period& q = run.log().period[i % shim::kPeriods];
          d += Fmt("%.1f:", static_cast<double>(q.ns - at) / 1e6) + std::to_string(q.peak) + "/" +
               std::to_string(q.change) + " ";
        }
        std::fprintf(stderr, "%s got %.2f: %s\n", t.label.c_str(), static_cast<double>(got) / 1e6, d.c_str());
      }
      if (got < 0) {
        ++missed;
      } else {
        ms[t.label].push_back(static_cast<double>(got) / 1e6);
        all.push_back(static_cast<double>(got) / 1e6);
      }
      SleepMs(300);
      // The next press brings the tone back.
      Send(Press::Key, true);
      SleepMs(40);
      Send(Press::Key, false);
    }
  }
  for (const Target& t : targets)
    Note("press -> first loud buffer, a song playing, next " + t.label, "median <= 5, p99 <= 8 ms", Ms(ms[t.label]),
         Ms(floor.key), load);
  Note("press -> first loud buffer, a song playing, every kind", "median <= 5, p99 <= 8 ms",
       Ms(all) + (missed ? " (" + std::to_string(missed) + " unheard)" : ""), Ms(floor.key), load);
  SleepMs(12000);  // settled: the dancers' cells gone, the heap trimmed
  run.ShowMemory();
  Note("resident memory, settled playground, every kind played (FFmpeg in)", "< 64 MB",
       Fmt("%.1f MB", run.MemoryMB("VmRSS:")), "", Load());
  Note("resident memory, that run's peak", "< 80 MB", Fmt("%.1f MB", run.MemoryMB("VmHWM:")), "", Load());
}

// Memory as a user whose songs libsndfile reads gets it (FFmpeg, for AAC and WMA, brings
// its libraries in): 24 imported songs and 24 recordings in the slots, every song of the
// playlist played, the screen then left to settle.
void Memory(double floorRss) {
  const std::string home = NewHome("memory");
  std::vector<std::string> prefs = {"string AutoStartPlayback True", "int DynamicGameModeKey 2"};
  const std::vector<std::string> formats = {"wav", "aiff", "flac", "ogg", "opus", "mp3"};
  const std::vector<Target> targets = PrepareSongs(home, prefs, formats);
  SetPrefs(home, prefs);
  Run run(ProgramArgs(home), {}, "memory");
  Window w = g_display->Find("switchgroove");
  SettledMs(run, "switchgroove", 3.0);
  g_display->Aim(w);
  for (std::size_t i = 0; i < 2 * targets.size() + 1; ++i) {
    Send(Press::Key, true);
    SleepMs(40);
    Send(Press::Key, false);
    SleepMs(600);
  }
  SleepMs(12000);
  run.ShowMemory();
  const double load = Load();
  Note("resident memory, settled playground, every song played", "< 64 MB", Fmt("%.1f MB", run.MemoryMB("VmRSS:")),
       Fmt("%.1f MB", floorRss), load);
  Note("resident memory, the run's peak (start-up included)", "< 80 MB", Fmt("%.1f MB", run.MemoryMB("VmHWM:")),
       Fmt("%.1f MB", floorRss), load);
}

// [SECTION] Frames
std::vector<double> FrameMs(shim::Log& log, std::int64_t from, std::int64_t to) {
  std::vector<double> ms;
  const std::uint64_t n = log.frames.load(std::memory_order_acquire);
  for (std::uint64_t i = n > shim::kFrames ? n - shim::kFrames : 0; i < n; ++i) {
    const shim::Frame& f = log.frame[i % shim::kFrames];
    if (f.start >= from && f.end <= to) ms.push_back(static_cast<double>(f.end - f.start) / 1e6);
  }
  return ms;
}

void Frames() {
  std::vector<double> floorMs;
  double load = Load();
  {
    Run floor({g_paths.floor, "--frames"}, {}, "frames-floor");
    g_display->Find("sdl floor");
    SleepMs(1000);
    const std::int64_t from = NowNs();
    SleepMs(8000);
    floorMs = FrameMs(floor.log(), from, NowNs());
  }
  const std::string home = NewHome("frames");
  SetPrefs(home, {"string AutoStartPlayback True", "int DynamicGameModeKey 4", "float ReinforcementTimeKey 10"});
  Run run(ProgramArgs(home), {}, "frames");
  Window w = g_display->Find("switchgroove");
  SettledMs(run, "switchgroove", 3.0);
  g_display->Aim(w);
  const std::int64_t at = Send(Press::Key, true);
  SleepMs(40);
  Send(Press::Key, false);
  SleepMs(1000);
  const std::int64_t from = NowNs();
  SleepMs(8000);
  std::vector<double> ms = FrameMs(run.log(), from, NowNs());
  (void)at;
  Note("playground frame in the window while dancing, present included", "median < 1.5, p99 < 3 ms",
       Ms(ms) + " (" + std::to_string(ms.size()) + " frames)", Ms(floorMs), load);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 8, presses = 60, batches = 3;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--presses") == 0) presses = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--batches") == 0) batches = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  auto wanted = [&](const char* part) {
    return only.empty() || ("," + only + ",").find(std::string(",") + part + ",") != std::string::npos;
  };
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "window probe: no DISPLAY (make bench starts Xvfb)\n");
    return 1;
  }
  g_paths = {SG_PROGRAM, SG_FLOOR, SG_SHIM, SG_ASSET_DIR, ""};
  char tmpl[] = "/tmp/sg-window-XXXXXX";
  g_paths.work = mkdtemp(tmpl);
  Xwin display;
  if (!display.ok()) {
    std::fprintf(stderr, "window probe: the display does not open\n");
    return 1;
  }
  g_display = &display;
  std::printf("%-58s %-26s %-30s %-30s %s\n", "figure", "goal", "measured", "floor (bare SDL)", "load");
  if (wanted("startup")) StartUp(batches);
  if (wanted("still")) Still();
  if (wanted("presses") || wanted("chosen")) {
    FloorPresses floor = FloorPressRun(presses);
    if (wanted("presses")) TimedPresses(presses, floor);
    if (wanted("chosen")) ChosenSongs(rounds, floor);
  }
  if (wanted("frames")) Frames();
  if (wanted("memory")) Memory(g_floorRss);
  if (!std::getenv("SG_PROBE_KEEP")) fs::remove_all(g_paths.work);
  return 0;
}
