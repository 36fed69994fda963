// Clocks: frame time, game time, time since the scene loaded, real time, the fixed step.
#pragma once
#include <cstdint>

namespace eng {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(delta_); }
  static float time() { return static_cast<float>(time_); }
  static double timeDouble() { return time_; }
  static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoad_); }
  static double realtimeSinceStartup() { return real_; }
  static float fixedDeltaTime() { return static_cast<float>(kFixedDelta); }
  static double fixedTime() { return fixed_; }
  static std::uint64_t frameCount() { return frame_; }
  static float timeScale() { return scale_; }
  static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }

  static constexpr double kFixedDelta = 0.02;

  // Driven by the frame loop only.
  static void BeginFrame(double realDelta);
  static bool NextFixedStep();  // advances the fixed clock when a step is due
  static void MarkLevelLoad() { levelLoad_ = time_; }
  static void ResetForTests();

 private:
  static inline double delta_ = 0, time_ = 0, levelLoad_ = 0, real_ = 0, fixed_ = 0;
  static inline std::uint64_t frame_ = 0;
  static inline float scale_ = 1;
};

}  // namespace eng
