// A small music folder for the import tests, made at test time: short tones in the
// formats the app lists (WAV, Ogg Vorbis, FLAC, MP3, Opus, AAC in .m4a), with and
// without title tags, a file name with spaces, "#", "%" and non-ASCII letters, a
// subfolder, and files the picker must leave out or fail to play.
#pragma once
#include <string>
#include <vector>

namespace testsongs {

struct Song {
  const char* file;   // relative to the folder
  const char* title;  // the title tag, or nullptr for none
  double seconds;     // 0: not a song (bytes that no decoder takes, or not listed)
};

// The folder's contents, in the order they are written.
const std::vector<Song>& Songs();

// Writes the folder (made if missing); false, with the reason in `why`, on a failure.
bool WriteTestSongs(const std::string& dir, std::string& why);

// A mono 48 kHz tone in the format the extension names: .wav, .aif / .aiff, .flac,
// .ogg / .oga, .opus and .mp3 through libsndfile; .m4a, .aac (AAC) and .wma through
// FFmpeg's own encoders.
bool WriteTone(const std::string& path, double seconds, std::string& why, double hz = 440);

// "seed.EXT", a tenth of a second, for each extension WriteTone takes (made if missing).
bool WriteSeeds(const std::string& dir, std::string& why);

}  // namespace testsongs
