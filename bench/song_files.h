// The window probe's songs: steady tones in each format a user may import (the import
// tests' writer), and recordings as the recorder writes them.
#pragma once
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSongs.h"

namespace songfiles {

// The formats of imported songs, by extension.
inline const std::vector<std::string>& Extensions() {
  static const std::vector<std::string> e = {"wav", "aiff", "flac", "ogg", "opus", "mp3", "m4a", "aac", "wma"};
  return e;
}

// A mono 48 kHz tone in the format the extension names.
inline bool WriteTone(const std::string& path, double seconds, double hz, std::string& why) {
  return testsongs::WriteTone(path, seconds, why, hz);
}

// A take as the recorder keeps it: 16-bit PCM WAV, mono, 44.1 kHz, at a quarter of full scale.
inline bool WriteRecording(const std::string& path, double seconds, double hz, std::string& why) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    why = path + ": " + sf_strerror(nullptr);
    return false;
  }
  std::vector<short> samples(static_cast<std::size_t>(seconds * info.samplerate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        static_cast<short>(std::lround(8192 * std::sin(2 * M_PI * hz * static_cast<double>(i) / info.samplerate)));
  sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  return true;
}

}  // namespace songfiles
