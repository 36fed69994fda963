/*
 * Walks a list of candidate paths with dlopen and dlsym and hands back the first table whose
 * leading int matches the wanted version, keeping the latest telling failure as the reason.
 */
#include "engine/modules.h"

#include <SDL.h>
#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace eng {

const void* OpenModule(const char* file, const char* builtAt, const char* entryPoint, int version, std::string* why) {
  std::vector<std::string> tries;
  if (char* base = SDL_GetBasePath()) {
    tries.push_back(std::string(base) + file);
    SDL_free(base);
  }
  if (builtAt) tries.emplace_back(builtAt);
  std::string reason = "not found";
  for (const std::string& path : tries) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // A path with no file keeps the earlier reason, so a missing second copy does not hide why
      // the first one failed.
      if (std::filesystem::exists(path)) reason = dlerror();
      continue;
    }
    using Entry = const void* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, entryPoint));
    const void* table = entry ? entry() : nullptr;
    if (table && *static_cast<const int*>(table) == version) return table;
    reason = path + " is not this build's module";
    dlclose(handle);
  }
  if (why) *why = reason;
  return nullptr;
}

}  // namespace eng
