// The window probe's songs: steady tones in each format a user may import, and
// recordings as the recorder writes them.
#pragma once
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace songfiles {

// The formats of imported songs, by extension.
inline const std::vector<std::string>& Extensions() {
  static const std::vector<std::string> e = {"wav", "aiff", "flac", "ogg", "opus", "mp3"};
  return e;
}

inline bool Write(const std::string& path, int format, int rate, int channels, double seconds, double hz, double level,
                  std::string& why) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    why = path + ": " + sf_strerror(nullptr);
    return false;
  }
  const long frames = static_cast<long>(seconds * rate);
  std::vector<short> block(static_cast<std::size_t>(4096 * channels));
  for (long at = 0; at < frames;) {
    const long n = std::min<long>(4096, frames - at);
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        block[static_cast<std::size_t>(i * channels + c)] =
            static_cast<short>(std::lround(32767 * level * std::sin(2 * M_PI * hz * static_cast<double>(at + i) / rate)));
    sf_writef_short(f, block.data(), n);
    at += n;
  }
  sf_close(f);
  return true;
}

// A mono 48 kHz tone of `level` (of full scale) in the format the extension names.
inline bool WriteTone(const std::string& path, double seconds, double hz, double level, std::string& why) {
  const std::string ext = path.substr(path.find_last_of('.') + 1);
  int format = 0;
  if (ext == "wav") format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  else if (ext == "aiff") format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
  else if (ext == "flac") format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  else if (ext == "ogg") format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  else if (ext == "opus") format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
  else if (ext == "mp3") format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (!format) {
    why = "no writer for ." + ext;
    return false;
  }
  return Write(path, format, 48000, 1, seconds, hz, level, why);
}

// A take as the recorder keeps it: 16-bit PCM WAV, mono, 44.1 kHz.
inline bool WriteRecording(const std::string& path, double seconds, double hz, std::string& why) {
  return Write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, seconds, hz, 0.25, why);
}

}  // namespace songfiles
