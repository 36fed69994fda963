// Any typed title becomes a recording's file name that the player and the delete take:
// one file-name component of the recordings folder, within 200 bytes, ending ".wav",
// whose stem is the title's own sanitised start (or the default name).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/FileNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view title(reinterpret_cast<const char*>(data), size);
  const std::string name = sg::RecordingFileName(title);
  if (!sg::IsSafeFileName(name) || !sg::IsRecordingFileName(name)) std::abort();
  if (name.size() > 200 || name.size() < 5 || name.compare(name.size() - 4, 4, ".wav") != 0) std::abort();
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) std::abort();
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string safe = sg::SafeFileName(title);
  if (stem != sg::kDefaultRecordingName) {
    if (safe.compare(0, stem.size(), stem) != 0) std::abort();
    // Cut between characters, never inside one.
    if (stem.size() < safe.size() && (static_cast<unsigned char>(safe[stem.size()]) & 0xC0) == 0x80) std::abort();
  }
  return 0;
}
