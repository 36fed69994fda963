// Any name from outside: PathInside either refuses it or gives a path that lies below
// the folder once its dots are resolved, and never throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "library/device/SafePath.h"

namespace {
const std::string& Folder() {
  static const std::string folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / "safe_path_fuzz" / "Photos";
    std::filesystem::create_directories(p);
    return std::filesystem::weakly_canonical(p).string();
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto path = sg::PathInside(Folder(), name);
  if (!path) return 0;
  const std::string root = Folder() + "/";
  if (path->rfind(root, 0) != 0) std::abort();
  const std::string normal = std::filesystem::path(*path).lexically_normal().string();
  if (normal.rfind(root, 0) != 0 || normal.size() <= root.size()) std::abort();
  if (!sg::IsInsideFolder(Folder(), *path)) std::abort();
  return 0;
}
