#include "core/FileNames.h"

namespace sg {

namespace {
constexpr std::size_t kMostBytes = 200;  // room for a suffix and a temporary's within 255
constexpr std::string_view kWav = ".wav";
bool Trimmed(char ch) { return ch == ' ' || ch == '.' || ch == '\t'; }

// Cut to at most `most` bytes, never inside a character, and with no blank or dot left
// at its end.
void CutTo(std::string& s, std::size_t most) {
  if (s.size() <= most) return;
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  while (!s.empty() && Trimmed(s.back())) s.pop_back();
}
}  // namespace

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
  CutTo(out, kMostBytes);
  return out;
}

std::string RecordingFileName(std::string_view title) {
  // The stem leaves room for ".wav", so the whole name passes IsSafeFileName.
  std::string safe = SafeFileName(title);
  CutTo(safe, kMostBytes - kWav.size());
  return (safe.empty() ? std::string(kDefaultRecordingName) : safe) + std::string(kWav);
}

bool IsSafeFileName(std::string_view name) { return !name.empty() && SafeFileName(name) == name; }

bool IsRecordingFileName(std::string_view name) {
  if (IsSafeFileName(name)) return true;
  // Earlier runs cut only the stem to 200 bytes, then added ".wav".
  return name.size() > kWav.size() && name.substr(name.size() - kWav.size()) == kWav &&
         IsSafeFileName(name.substr(0, name.size() - kWav.size()));
}

}  // namespace sg
