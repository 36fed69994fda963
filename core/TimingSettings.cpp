#include "core/TimingSettings.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace sg {

float ReadTimingSetting(std::string_view key, float fallback) {
  if (!eng::Prefs::HasKey(key)) return fallback;
  float v = eng::Prefs::GetFloat(key, fallback);
  float longest = 3600;
  for (const TimingSetting& t : kTimingSettings)
    if (key == t.key) longest = t.longest;
  if (std::isfinite(v) && v <= longest) return v;
  eng::LogWarning(std::string(key) + " = " + eng::Str(v) + " is not a usable time; using " + eng::Str(fallback));
  return fallback;
}

}  // namespace sg
