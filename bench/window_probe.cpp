// Window probe: the real program in a window, as a teacher starts it.
//   start-up  exec -> the first frame of the main menu, read from the program's own
//             "First frame of MainMenu shown" log line as it arrives (median of 5 runs)
//   idle      the share of one core that a still main menu takes over 10 s, with the
//             renderer the program picks, and with SDL's OpenGL renderer forced
// Needs a display: `make bench` starts Xvfb when there is none.
//
//   build/bench/window_probe [path/to/switchgroove]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;  // the program's terminal lines (its log, with --verbose)
};

Child Launch(const std::string& program, const std::string& home, const char* renderDriver) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (renderDriver) setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    execl(program.c_str(), program.c_str(), "--home", home.c_str(), "--verbose", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  return {pid, fdopen(fds[0], "r")};
}

// Reads lines until one holds `text`; false at the end of the output or after 10 s.
bool WaitForLine(Child& c, const char* text, std::string* line = nullptr) {
  char buf[4096];
  auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until && std::fgets(buf, sizeof buf, c.out)) {
    if (std::strstr(buf, text)) {
      if (line) *line = buf;
      return true;
    }
  }
  return false;
}

void Stop(Child& c) {
  if (c.pid <= 0) return;
  kill(c.pid, SIGTERM);  // SDL turns it into a quit
  int status = 0;
  for (int i = 0; i < 200 && waitpid(c.pid, &status, WNOHANG) == 0; ++i) usleep(10000);
  if (waitpid(c.pid, &status, WNOHANG) == 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
  }
  if (c.out) std::fclose(c.out);
  c = {};
}

// User and system time of a process so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t i = close + 2;
  while (i < s.size()) {
    std::size_t j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    fields.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  if (fields.size() < 13) return 0;
  double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());  // utime, stime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double StartUpMs(const std::string& program, const std::string& home) {
  auto t0 = Clock::now();
  Child c = Launch(program, home, nullptr);
  bool seen = WaitForLine(c, "First frame of MainMenu shown");
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  Stop(c);
  return seen ? ms : -1;
}

void Idle(const std::string& program, const std::string& home, const char* driver, const char* label) {
  Child c = Launch(program, home, driver);
  std::string renderer;
  bool ok = WaitForLine(c, "Renderer:", &renderer) && WaitForLine(c, "First frame of MainMenu shown");
  if (!ok) {
    std::printf("idle: %s: the main menu did not show\n", label);
    Stop(c);
    return;
  }
  // The log goes on being read, so the program never waits on a full pipe.
  usleep(1000000);
  double a = CpuSeconds(c.pid);
  auto t0 = Clock::now();
  usleep(10000000);
  double b = CpuSeconds(c.pid);
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  renderer.erase(renderer.find_last_not_of("\r\n") + 1);
  std::printf("idle: still main menu for 10 s, %s (%s): %.2f %% of a core (goal < 1 %%)\n", label,
              renderer.substr(renderer.find("Renderer:")).c_str(), 100.0 * (b - a) / wall);
  Stop(c);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 1 ? argv[1] : SG_PROGRAM;
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "window probe: no DISPLAY (make bench starts Xvfb)\n");
    return 1;
  }
  if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd/pcmC0D0p")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("SWITCHGROOVE_ASSETS")) setenv("SWITCHGROOVE_ASSETS", SG_ASSET_DIR, 1);
  char tmpl[] = "/tmp/sg-window-XXXXXX";
  std::string home = mkdtemp(tmpl);
  StartUpMs(program, home);  // the first run makes the store and warms the file cache
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(StartUpMs(program, home));
  std::sort(runs.begin(), runs.end());
  std::printf("start-up: exec -> first frame of the main menu in a window: median %.0f ms, best %.0f ms, worst %.0f ms (goal < 150 ms)\n",
              runs[2], runs[0], runs[4]);
  Idle(program, home, nullptr, "the renderer the program picks");
  Idle(program, home, "opengl", "OpenGL forced");
  std::filesystem::remove_all(home);
  return 0;
}
