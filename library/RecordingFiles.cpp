#include "library/RecordingFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/GetDocumentPath.h"

namespace sg {

namespace {
constexpr std::size_t kMostBytes = 200;  // room for ".wav" and a temporary suffix within 255
bool Trimmed(char ch) { return ch == ' ' || ch == '.' || ch == '\t'; }
}  // namespace

std::string RecordingsFolder() { return GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Songs/"; }

std::string SafeFileName(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  for (char ch : title) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == 0x7f) continue;
    out.push_back(ch == '/' || ch == '\\' ? '-' : ch);
  }
  std::size_t b = 0, e = out.size();
  while (b < e && Trimmed(out[b])) ++b;
  while (e > b && Trimmed(out[e - 1])) --e;
  out = out.substr(b, e - b);
  if (out.size() > kMostBytes) {
    std::size_t cut = kMostBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    out.resize(cut);
    while (!out.empty() && Trimmed(out.back())) out.pop_back();
  }
  return out;
}

std::string RecordingFileName(std::string_view title) {
  std::string safe = SafeFileName(title);
  return (safe.empty() ? std::string(kDefaultRecordingName) : safe) + ".wav";
}

bool IsSafeFileName(std::string_view name) { return !name.empty() && SafeFileName(name) == name; }

DeleteResult DeleteRecordingFile(std::string_view name, std::string& fullPath, std::string& error) {
  fullPath = RecordingsFolder() + std::string(name);
  if (!IsSafeFileName(name)) return DeleteResult::Unsafe;
  struct stat st{};
  if (lstat(fullPath.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return DeleteResult::NoFile;
    error = std::strerror(errno);
    return DeleteResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) return DeleteResult::NotAFile;
  if (std::remove(fullPath.c_str()) != 0) {
    if (errno == ENOENT) return DeleteResult::NoFile;
    error = std::strerror(errno);
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

}  // namespace sg
