/*
 * Keeps process-wide state: the app's names, the home and asset folders, the data folder's lock,
 * the screen flags and one random generator. The folder paths are worked out on first use and then
 * kept, so SetAppNames has to run before anything asks for them. The lock follows the home: a
 * claim made after the home has changed gives up the old folder first.
 */
#include "engine/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace eng {
namespace {
AppNames g_names;
std::string g_home;
std::string g_assets;
int g_lockFd = -1;
std::string g_lockedFolder;
std::mt19937& Rng() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}
std::string ExeDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

void Platform::SetAppNames(AppNames names) { g_names = std::move(names); }
const AppNames& Platform::appNames() { return g_names; }

// The size check leaves "/" whole, while "/srv/app//" becomes "/srv/app". An empty string makes
// the next home() look the folder up again.
void Platform::SetHome(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  g_home = std::move(dir);
}

const std::string& Platform::home() {
  if (g_home.empty()) {
    const char* h = g_names.homeVariable.empty() ? nullptr : std::getenv(g_names.homeVariable.c_str());
    if (h && *h) {
      SetHome(h);
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
      SetHome(std::string(x) + "/" + g_names.name);
    } else {
      const char* u = std::getenv("HOME");
      SetHome(std::string(u && *u ? u : ".") + "/.local/share/" + g_names.name);
    }
  }
  return g_home;
}

std::string Platform::persistentDataPath() { return home() + "/data"; }

bool Platform::ClaimDataFolder() {
  // Returning early keeps the held lock without a gap in which another copy could take it.
  if (g_lockFd >= 0 && g_lockedFolder == persistentDataPath()) return true;
  ReleaseDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(persistentDataPath(), ec);
  std::string path = persistentDataPath() + "/" + g_names.lockFile;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock works on a read-only descriptor too, so an existing lock file that can't be written
  // still serves.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A folder where not even a lock file can be made has no store to protect.
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    ownsDataFolder_ = false;
    return false;
  }
  g_lockFd = fd;
  g_lockedFolder = persistentDataPath();
  return true;
}

void Platform::ReleaseDataFolder() {
  // Set before the early return, because a failed claim clears the flag yet leaves no descriptor
  // behind.
  ownsDataFolder_ = true;
  if (g_lockFd < 0) return;
  flock(g_lockFd, LOCK_UN);
  close(g_lockFd);
  g_lockFd = -1;
  g_lockedFolder.clear();
}

std::string Platform::assetPath() {
  if (g_assets.empty()) {
    const char* a = g_names.assetsVariable.empty() ? nullptr : std::getenv(g_names.assetsVariable.c_str());
    if (a && *a) g_assets = a;
    else g_assets = ExeDir() + "/assets";
  }
  return g_assets;
}
void Platform::SetAssetPath(std::string dir) { g_assets = std::move(dir); }

void Platform::KeepScreenAwake(bool on) {
  keepAwake_ = on;
  // SDL is called only once its video part is running; before that just the flag is kept.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

void Platform::SetScreenOrientation(std::string_view name) {
  autoRotate_ = false;
  screenOrientation_ = std::string(name);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(lo, hi - 1)(Rng());
}
float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Rng()); }
void Random::Seed(std::uint32_t seed) { Rng().seed(seed); }

void Platform::SetResolution(int width, int height, bool fullscreen) { resolution_ = {width, height, fullscreen}; }

void Platform::ResetStatics() {
  resolution_ = {};
  quitRequested_ = autoRotate_ = keepAwake_ = false;
  // Only the flag changes here; a lock already held stays held.
  ownsDataFolder_ = true;
  deviceOrientation_ = screenOrientation_ = "LandscapeLeft";
}

}  // namespace eng
