/*
 * Reads a stored time as a float, then as an integer, and returns it only when finite and within
 * the key's limit.
 */
#include "core/TimingSettings.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace sg {

float ReadTimingSetting(std::string_view key, float fallback) {
  if (!eng::Prefs::HasKey(key)) return fallback;
  // The scan-speed counter keeps whole seconds as an integer; other writers keep floats.
  float v = eng::Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (std::isnan(v)) {
    // The smallest int marks "no integer either"; it becomes NaN again and so ends in the warning.
    constexpr int kNotInt = std::numeric_limits<int>::min();
    int i = eng::Prefs::GetInt(key, kNotInt);
    v = i == kNotInt ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i);
  }
  // This limit holds for keys the table does not list.
  float longest = 3600;
  for (const TimingSetting& t : kTimingSettings)
    if (key == t.key) longest = t.longest;
  if (std::isfinite(v) && v <= longest) return v;
  eng::LogWarning(std::string(key) + " = " + eng::Str(v) + " is not a usable time; using " + eng::Str(fallback));
  return fallback;
}

}  // namespace sg
