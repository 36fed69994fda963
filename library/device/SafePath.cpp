#include "library/device/SafePath.h"

#include <filesystem>

namespace sg {

namespace fs = std::filesystem;

bool IsInsideFolder(const std::string& folder, const std::string& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
  if (ec || root.empty()) return false;
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  const fs::path full = fs::weakly_canonical(fs::path(p), ec);
  if (ec) return false;
  // A separator after the folder, so "Photos-old" is not inside "Photos".
  std::string r = root.string();
  if (r.back() != '/') r += '/';
  return full.string().rfind(r, 0) == 0 && full.string().size() > r.size();
}

std::optional<std::string> PathInside(const std::string& folder, std::string_view name) {
  std::string n(name);
  for (char& c : n)
    if (c == '\\') c = '/';
  // Only a leading separator makes a name absolute here: "C:x" is an ordinary file name.
  if (n.empty() || n[0] == '/') return std::nullopt;
  for (const fs::path& step : fs::path(n))
    if (step == "..") return std::nullopt;
  std::string joined = folder;
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += n;
  if (!IsInsideFolder(folder, joined)) return std::nullopt;
  return joined;
}

}  // namespace sg
