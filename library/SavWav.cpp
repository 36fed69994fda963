/*
 * Save makes its checks before it touches the disk, then holds the whole take in memory twice, as
 * floats and as 16-bit bytes. CreateEmpty reserves the header's place with zeros, the samples
 * follow, and WriteHeader fills the place in last because it needs the final length. From the
 * first write on, one flag carries success through every step, so a failure skips the rename and
 * ends in removing the temporary file.
 */
#include "library/SavWav.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "library/WholeFile.h"

namespace sg {

namespace {

// Written byte by byte, so the order does not depend on the processor: 44100 (0xAC44) becomes 44
// AC.
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xff);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}

bool EndsWithWav(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII name
  // can be.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".wav";
}

// Call it before anything else can change errno. Save sets errno to 0 first so that an old error
// is not reported.
std::string Reason() { return errno ? std::strerror(errno) : "unknown error"; }

}  // namespace

std::FILE* SavWav::CreateEmpty(const std::string& filepath) {
  std::FILE* f = std::fopen(filepath.c_str(), "wb");
  if (!f) return nullptr;
  const std::uint8_t zeros[HEADER_SIZE] = {};
  if (std::fwrite(zeros, 1, HEADER_SIZE, f) != HEADER_SIZE) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

void SavWav::ConvertAndWrite(std::vector<std::uint8_t>& memStream, const ClipData& clipData) {
  const std::size_t at = memStream.size();
  memStream.resize(at + clipData.samplesData.size() * 2);
  // Taken after the resize, which may move the buffer.
  std::uint8_t* out = memStream.data() + at;
  for (float s : clipData.samplesData) {
    // Loud input past full scale would wrap around into a crack; it is held at full scale.
    const float held = std::isnan(s) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, s));
    // 0.5 gives 16383 and -1 gives -32767, so -32768 never occurs. NaN needs its own test above,
    // because fmin and fmax would pass over it and yield full scale.
    const auto v = static_cast<std::int16_t>(std::trunc(held * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(v));
    out += 2;
  }
}

bool SavWav::WriteHeader(std::FILE* fileStream, const eng::AudioClip& clip) {
  if (std::fseek(fileStream, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(fileStream);
  // Also catches the -1 that ftell returns on failure.
  if (length < HEADER_SIZE) return false;
  const auto channels = static_cast<std::uint32_t>(clip.channels());
  const auto frequency = static_cast<std::uint32_t>(clip.frequency());
  // Counted from the clip, so it matches the file only if all its samples were written. One second
  // of mono at 44100 gives 88200 here and a file of 88244 bytes.
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples()) * channels * 2;
  std::uint8_t h[HEADER_SIZE];
  std::memcpy(h + 0, "RIFF", 4);
  // The size leaves out the "RIFF" tag and this field itself, 8 bytes: 88244 gives 88236.
  Put32(h + 4, static_cast<std::uint32_t>(length - 8));
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, static_cast<std::uint16_t>(channels));
  Put32(h + 24, frequency);
  Put32(h + 28, frequency * channels * 2);
  Put16(h + 32, static_cast<std::uint16_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  // Back to the start, so the header replaces the zeros and the samples behind it stay.
  if (std::fseek(fileStream, 0, SEEK_SET) != 0) return false;
  return std::fwrite(h, 1, HEADER_SIZE, fileStream) == HEADER_SIZE;
}

bool SavWav::Save(std::string filename, const eng::AudioClip& clip) {
  if (!EndsWithWav(filename)) filename += ".wav";
  eng::Log("filepath = " + filename);
  if (clip.samples() <= 0 || clip.channels() <= 0) {
    eng::LogError("The recording " + filename + " was not written: the take holds no samples");
    return false;
  }
  if (!eng::Platform::OwnsDataFolder()) {
    eng::LogError("The recording " + filename + " was not written: another copy owns the home folder");
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path path(filename);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    eng::LogError("The recording " + filename + " was not written: its folder could not be made (" + ec.message() +
                  ")");
    return false;
  }
  ClipData data;
  data.samples = clip.samples();
  data.channels = clip.channels();
  // Widened before multiplying, so a long take cannot overflow int.
  data.samplesData.resize(static_cast<std::size_t>(data.samples) * static_cast<std::size_t>(data.channels));
  clip.GetData(data.samplesData, 0);

  // Beside the final file, so the rename stays within one file system.
  const std::string temporary = filename + ".part";
  errno = 0;
  std::FILE* f = CreateEmpty(temporary);
  if (!f) {
    eng::LogError("The recording " + filename + " was not written: " + Reason());
    return false;
  }
  std::vector<std::uint8_t> memStream;
  ConvertAndWrite(memStream, data);
  bool ok = std::fwrite(memStream.data(), 1, memStream.size(), f) == memStream.size() && FileStep("write", temporary);
  ok = ok && WriteHeader(f, clip);
  // The order counts: fflush hands the buffered bytes to the system and fsync pushes them to disk,
  // both before the rename gives the file its final name.
  ok = ok && std::fflush(f) == 0 && fsync(fileno(f)) == 0 && FileStep("sync", temporary);
  // Kept now, since fclose may change errno.
  const std::string why = ok ? "" : Reason();
  // fclose stands first so that the file is closed even after an earlier failure.
  ok = std::fclose(f) == 0 && ok;
  if (ok && (!FileStep("rename", filename) || std::rename(temporary.c_str(), filename.c_str()) != 0)) ok = false;
  if (ok) SyncFolder(path.has_parent_path() ? path.parent_path().string() : std::string("."));
  if (!ok) {
    eng::LogError("The recording " + filename + " was not written: " + (why.empty() ? Reason() : why));
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace sg
