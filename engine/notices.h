// Short, friendly notices for the person at the screen (no sound, settings not kept, a
// second copy running). The runtime posts them beside its log lines; a screen of the app
// shows them. Each has an id, so a notice is replaced or cleared, never stacked twice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Notice {
  std::string id;
  std::string text;
};

class Notices {
 public:
  static void Post(std::string_view id, std::string_view text);
  static void Clear(std::string_view id);
  static void ClearAll();
  static const std::vector<Notice>& all();
  // Changes with every post or clear that changed something, so a display redraws only then.
  static std::uint64_t generation();
};

}  // namespace eng
