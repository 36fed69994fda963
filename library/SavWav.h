// Writes a clip as a 16-bit PCM RIFF WAVE file: the recorded-song format, a 44-byte
// header and the samples, little-endian. The file is written under a temporary name in
// the same folder and renamed when complete, so a crash leaves the whole take or none.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
}

namespace sg {

class SavWav {
 public:
  static constexpr int HEADER_SIZE = 44;

  struct ClipData {
    int samples = 0;  // frames per channel
    int channels = 0;
    std::vector<float> samplesData;  // frames x channels, interleaved
  };

  // Writes the clip to `filename` (".wav" appended unless it ends so, in any case),
  // making its folder. False, with an error line, when it could not be written; an
  // older file of that name is then left as it was.
  static bool Save(std::string filename, const eng::AudioClip& clip);

  // Creates (replacing) the file and writes HEADER_SIZE zero bytes; null on failure.
  static std::FILE* CreateEmpty(const std::string& filepath);
  // Each sample, held to -1..1, times 32767 truncated toward zero, little-endian.
  static void ConvertAndWrite(std::vector<std::uint8_t>& memStream, const ClipData& clipData);
  // The header at the start of the file; the chunk size from the file's length now.
  static bool WriteHeader(std::FILE* fileStream, const eng::AudioClip& clip);
};

}  // namespace sg
