// For the recording tests: a capture file for SDL's disk audio driver, so the real
// capture path runs without a sound card, and touches on screen objects.
#pragma once
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics.h"
#include "support/harness.h"

namespace test {

// A capture file of this test process's own: ctest runs the tests of one binary as
// processes side by side, and a shared name would let one test read another's tone.
inline std::string CaptureFilePath(const std::string& tag) {
  return ::testing::TempDir() + "/sg-capture-" + std::to_string(getpid()) + "-" + tag + ".raw";
}
// Raw 32-bit float mono samples, as the microphone asks for them.
inline void WriteCaptureFile(const std::string& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
}
// A sine tone of `hz` at `amplitude`, 44100 samples a second.
inline std::vector<float> Tone(double seconds, double hz = 440, double amplitude = 0.5) {
  std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 44100));
  return s;
}

// While alive, runtimes started headless capture from `path` through the disk driver.
class DiskMicrophone {
 public:
  explicit DiskMicrophone(const std::string& path) {
    setenv("SDL_DISKAUDIOFILEIN", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // faster than real time; the frames still pace it
  }
  ~DiskMicrophone() {
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

// Finger 0 down and up over the object's collider, a frame apart.
inline bool Tap(Harness& h, std::string_view name) {
  eng::GameObject* o = h.scene().Find(name);
  if (!o || !o->GetComponent<eng::BoxCollider>()) return false;
  eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(o->GetComponent<eng::BoxCollider>()->worldCenter());
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
  h.Frames(1);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
  h.Frames(1);
  return true;
}

}  // namespace test
