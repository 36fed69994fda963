// Drives scenes headless for tests: load, run frames, press keys, read prefs and log.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"

namespace test {

class Harness {
 public:
  // A fresh documents folder per harness; the scenes of the app are registered.
  explicit Harness(bool registerAppScenes = true);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  const std::string& home() const { return home_; }
  void Load(std::string_view scene);
  void Load(int buildIndex);
  void Frames(int n);
  void Seconds(double s);
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  // Finger 0 down (two frames) and up (one frame) at the middle of the object's collider,
  // where the screen shows it.
  void Tap(std::string_view object);

  eng::Scene& scene() const;
  eng::GameObject* Find(std::string_view name) const;

  // The log since the harness started (or since ClearLog).
  const std::vector<std::string>& log() const { return log_; }
  bool Logged(std::string_view line) const;  // an exact line
  int CountLogged(std::string_view line) const;
  bool LoggedContaining(std::string_view part) const;
  void ClearLog() { log_.clear(); }

  // Restarts the runtime on the same documents folder, as a new run of the app would
  // (with a new run's statics, sg::ResetStatics).
  void Restart();

 private:
  void Start();
  std::string home_;
  std::vector<std::string> log_;
  int sink_ = 0;
  bool registerApp_;
};

// A test on the app's own screens. Every test of every binary starts on a new run's
// statics (tests/support/main.cpp calls sg::ResetStatics before the fixture is made).
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Harness h;
};

// Writes a short 16-bit WAV tone (a song stand-in) and returns its path.
std::string WriteTone(const std::string& path, double seconds);

}  // namespace test
