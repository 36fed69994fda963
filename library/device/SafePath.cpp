#include "library/device/SafePath.h"

#include <sys/stat.h>

#include <filesystem>

namespace sg {

namespace fs = std::filesystem;

namespace {

// `full` lies below `root`; a separator after the folder, so "Photos2" is not inside "Photos".
bool Below(const fs::path& root, const fs::path& full) {
  std::string r = root.string();
  if (r.empty()) return false;
  if (r.back() != '/') r += '/';
  return full.string().rfind(r, 0) == 0 && full.string().size() > r.size();
}

// The canonical path of an existing, absolute path without NULs (which a name cut at
// them would turn into another file); none otherwise.
std::optional<fs::path> Resolved(const std::string& path, std::string* why) {
  if (path.empty() || path[0] != '/') {
    if (why) *why = "is not an absolute path";
    return std::nullopt;
  }
  if (path.find('\0') != std::string::npos) {
    if (why) *why = "holds a NUL character";
    return std::nullopt;
  }
  std::error_code ec;
  fs::path full = fs::canonical(fs::path(path), ec);
  if (ec) {
    if (why) *why = "cannot be found: " + ec.message();
    return std::nullopt;
  }
  return full;
}

}  // namespace

bool IsInsideFolder(const std::string& folder, const std::string& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
  if (ec || root.empty()) return false;
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  const fs::path full = fs::weakly_canonical(fs::path(p), ec);
  if (ec) return false;
  return Below(root, full);
}

bool IsPickableFile(const std::string& folder, const std::string& path, std::string* why) {
  const std::optional<fs::path> full = Resolved(path, why);
  if (!full) return false;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
  if (ec || !Below(root, *full)) {
    if (why) *why = "is not in " + folder;
    return false;
  }
  struct stat st {};
  if (::stat(full->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = "is not a regular file";
    return false;
  }
  return true;
}

bool IsFolderWithin(const std::string& folder, const std::string& path) {
  const std::optional<fs::path> full = Resolved(path, nullptr);
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
  return full && !ec && Below(root, *full) && fs::is_directory(*full, ec);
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
