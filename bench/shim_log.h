// What the device shim (device_shim.cpp, preloaded into a program the window probe
// starts) writes for the probe to read: a file mapped by both, one per program run.
//   periods  every buffer SDL's disk driver hands to the "device": when, and how loud
//   frames   every frame that showed something: from its first SDL call (the event
//            flush the frame loop starts with) to the end of its present
#pragma once
#include <atomic>
#include <cstdint>

namespace shim {

constexpr const char* kLogEnv = "SG_SHIM_LOG";           // the file to map
constexpr const char* kPeriodEnv = "SG_SHIM_PERIOD_NS";  // the device period to pace the driver to
constexpr const char* kToneEnv = "SG_SHIM_TONE_HZ";      // the steady tone that is "the song before"

struct Period {
  std::int64_t ns;      // CLOCK_MONOTONIC when the buffer was handed over
  std::int32_t peak;    // the largest sample, 16-bit
  std::int32_t change;  // how many of its samples belong to neither the steady tone (kToneEnv) nor the click
};

struct Frame {
  std::int64_t start, end;  // CLOCK_MONOTONIC
};

constexpr std::uint64_t kPeriods = 1u << 20;  // about 46 minutes at 2.67 ms
constexpr std::uint64_t kFrames = 1u << 18;

struct Log {
  std::atomic<std::uint64_t> periods;  // written so far (the ring index is this modulo kPeriods)
  std::atomic<std::uint64_t> frames;
  std::atomic<std::int64_t> latestSleepNs;  // how late the driver's last paced wake was
  Period period[kPeriods];
  Frame frame[kFrames];
};

}  // namespace shim
