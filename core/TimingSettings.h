// The timing settings, read through one check: a NaN, an infinity or a length no lesson
// uses would stall play (a reward period that never ends locks the learner out until
// the app restarts), so such a value gives way to the reader's default, with a warning.
#pragma once
#include <string_view>

namespace sg {

struct TimingSetting {
  const char* key;
  float longest;  // seconds; anything longer is taken for a damaged value
};

inline constexpr TimingSetting kTimingSettings[] = {
    {"ReinforcementTimeKey", 86400},  // a day: the counter has no upper limit of its own
    {"SwitchIntervalTime", 3600},
    {"ScanByListScanSpeed", 3600},
};

// The stored float (or integer) under `key`, or `fallback`: silently when the key is
// absent, with a warning when the value is not a finite number or longer than the key's
// longest (readers ask once per period or screen, never per frame).
float ReadTimingSetting(std::string_view key, float fallback);

}  // namespace sg
