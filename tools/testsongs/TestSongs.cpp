#include "TestSongs.h"

#include <sndfile.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace testsongs {

namespace fs = std::filesystem;

const std::vector<Song>& Songs() {
  static const std::vector<Song> songs = {
      {"track01.ogg", "Sunny Morning", 2},
      {"plain tone.wav", nullptr, 2},
      {"Zoë's #1 100% mix.flac", nullptr, 2},
      {"Live.MP3", "Live.MP3", 2},
      {"More Songs/rainy.mp3", "Rainy\nDay", 2},
      {"More Songs/quiet.opus", "Quiet Time", 2},
      {"broken.mp3", nullptr, 0},   // not audio: listed, fails to play
      {"notes.txt", nullptr, 0},    // not a song file: not listed
      {".hidden.ogg", nullptr, 0},  // hidden: not listed
  };
  return songs;
}

namespace {

int FormatOf(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  if (ext == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (ext == ".mp3") return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (ext == ".opus") return SF_FORMAT_OGG | SF_FORMAT_OPUS;
  return 0;
}

bool WriteTone(const fs::path& p, double seconds, double hz, std::string& why) {
  SF_INFO info{};
  info.samplerate = 48000;  // Opus takes 48 kHz; the others do too
  info.channels = 1;
  info.format = FormatOf(p);
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  if (!f) {
    why = p.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  const auto frames = static_cast<sf_count_t>(seconds * info.samplerate);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (sf_count_t i = 0; i < frames; ++i)
    samples[static_cast<std::size_t>(i)] = 0.25f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / info.samplerate));
  const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  if (!ok) why = p.string() + ": " + sf_strerror(f);
  sf_close(f);
  return ok;
}

}  // namespace

bool WriteTestSongs(const std::string& dir, std::string& why) {
  std::error_code ec;
  double hz = 330;
  for (const Song& s : Songs()) {
    const fs::path p = fs::path(dir) / fs::u8path(s.file);
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
      why = p.parent_path().string() + ": " + ec.message();
      return false;
    }
    if (s.seconds <= 0) {
      std::ofstream(p, std::ios::binary) << "These bytes are no song.\n";
      continue;
    }
    if (!WriteTone(p, s.seconds, hz, why)) return false;
    hz *= 1.25;
    if (!s.title) continue;
    TagLib::FileRef f(p.c_str(), false);
    if (f.isNull() || !f.tag()) {
      why = p.string() + ": cannot be tagged";
      return false;
    }
    f.tag()->setTitle(TagLib::String(s.title, TagLib::String::UTF8));
    if (!f.save()) {
      why = p.string() + ": the tag could not be saved";
      return false;
    }
  }
  return true;
}

}  // namespace testsongs
