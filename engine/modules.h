// Modules the program opens on first use (engine/av: FFmpeg's halves of media and sound),
// so a start-up does not load the libraries behind them.
#pragma once
#include <string>

namespace eng {

// The table a module's entry point gives, from `file` beside the program, else from
// `builtAt` (the build tree's copy; may be null); null with the reason in `why`. A table
// starts with its version, and one of another version is not this build's module. The
// module stays open for the rest of the run.
const void* OpenModule(const char* file, const char* builtAt, const char* entryPoint, int version, std::string* why);

template <class Api>
const Api* OpenModuleOf(const char* file, const char* builtAt, const char* entryPoint, int version, std::string* why) {
  return static_cast<const Api*>(OpenModule(file, builtAt, entryPoint, version, why));
}

}  // namespace eng
