// Platform services: folders, screen, application state, random numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

// What the runtime calls the app it runs and the files it keeps for it: the app gives
// them (EngineConfig::names) and the runtime knows none of its own.
struct AppNames {
  std::string name;            // the window's title and the home's folder under $XDG_DATA_HOME
  std::string homeVariable;    // the environment variable that names the home, if set
  std::string assetsVariable;  // the one that names the folder of the app's clips and pictures
  std::string prefsFile;       // in the data folder: the preference store,
  std::string logFile;         // a window run's log,
  std::string lockFile;        // and the lock one running copy holds
};

struct ScreenResolution {
  int width = 0, height = 0;
  bool fullscreen = false;
};

class Platform {
 public:
  static void SetAppNames(AppNames names);
  static const AppNames& appNames();
  // The user's home for this app: --home, the app's home variable, else its folder in the
  // XDG data folder.
  static void SetHome(std::string dir);
  static const std::string& home();
  // Where the preference store and the app's own data live: <home>/data.
  static std::string persistentDataPath();
  // One running copy per home: true when this run holds the data folder's lock (held
  // until ReleaseDataFolder or the process ends, also by a kill).
  static bool ClaimDataFolder();
  static void ReleaseDataFolder();
  // False while another running copy holds the data folder (a claim failed): such a run
  // writes nothing under its home. True before any claim and after the release.
  static bool OwnsDataFolder() { return ownsDataFolder_; }
  static void SetOwnsDataFolderForTests(bool owns) { ownsDataFolder_ = owns; }
  // The folder of the app's own clips and pictures: set, else the app's assets variable,
  // else "assets" beside the program.
  static std::string assetPath();
  static void SetAssetPath(std::string dir);

  static bool isEditor() { return false; }  // the program never runs inside an editor
  static bool isHeadless() { return headless_; }
  static void SetHeadless(bool on) { headless_ = on; }

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }
  // A new process's flags (see Engine::ResetStatics); the home, the asset folder and the
  // headless flag are set again by whoever starts the runtime.
  static void ResetStatics();

  // Screen: the 1024 x 768 layout.
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;
  static void SetAutoRotation(bool on) { autoRotate_ = on; }
  static bool autoRotation() { return autoRotate_; }
  // The device's orientation by name ("LandscapeLeft", "LandscapeRight", "Portrait",
  // "FaceUp", ...). A desktop screen does not turn: always "LandscapeLeft".
  static const std::string& deviceOrientation() { return deviceOrientation_; }
  static void SetDeviceOrientationForTests(std::string name) { deviceOrientation_ = std::move(name); }
  // The orientation asked for the screen ("LandscapeLeft" or "LandscapeRight"); setting
  // one ends automatic rotation. A desktop window is never turned: the name is kept only.
  static void SetScreenOrientation(std::string_view name);
  static const std::string& screenOrientation() { return screenOrientation_; }
  static void KeepScreenAwake(bool on);
  // A screen asks for a resolution; the layout is always 1024 x 768 (letterboxed in a
  // window), and a window run does not leave the user's window size for it.
  static void SetResolution(int width, int height, bool fullscreen);
  static ScreenResolution requestedResolution() { return resolution_; }
  static bool screenKeptAwake() { return keepAwake_; }

 private:
  static inline ScreenResolution resolution_{};
  static inline bool ownsDataFolder_ = true;
  static inline bool headless_ = false, quitRequested_ = false, autoRotate_ = false, keepAwake_ = false;
  static inline std::string deviceOrientation_ = "LandscapeLeft", screenOrientation_ = "LandscapeLeft";
};

class Random {
 public:
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static float Value();  // [0, 1)
  static void Seed(std::uint32_t seed);
};

}  // namespace eng
