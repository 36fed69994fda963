/*
 * Turns the fixed list in Songs() into files on disk, and can also write one short tone per format
 * as decoder seeds. Both jobs go through WriteTone, which picks libsndfile or FFmpeg by the
 * lower-cased extension and fills the file with a mono sine from ToneAt. WriteTestSongs then
 * reopens the finished file with TagLib to add the title, so the audio has to be complete and
 * closed first. The first failure ends the run with its reason in `why`, and files already written
 * stay behind.
 */
#include "TestSongs.h"

#include <sndfile.h>
#include <taglib/fileref.h>

#include <taglib/tag.h>
#include <taglib/tstring.h>
#include "AvWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

// Index:
// [SECTION] The song list
// [SECTION] Writing a tone
// [SECTION] The folder and the seeds

namespace testsongs {

namespace fs = std::filesystem;

// [SECTION] The song list

const std::vector<Song>& Songs() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. One title holds a line break and another equals its own file name.
  static const std::vector<Song> songs = {
      {"track01.ogg", "Sunny Morning", 2},
      {"plain tone.wav", nullptr, 2},
      {"Zoë's #1 100% mix.flac", nullptr, 2},
      {"Live.MP3", "Live.MP3", 2},
      {"More Songs/rainy.mp3", "Rainy\nDay", 2},
      {"More Songs/quiet.opus", "Quiet Time", 2},
      {"More Songs/whistle.m4a", "Whistle Tune", 2},
      {"broken.mp3", nullptr, 0},   // not audio: listed, fails to play
      {"notes.txt", nullptr, 0},    // not a song file: not listed
      {".hidden.ogg", nullptr, 0},  // hidden: not listed
  };
  return songs;
}

namespace {

// [SECTION] Writing a tone

std::string ExtensionOf(const fs::path& p) {
  std::string ext = p.extension().string();
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // bytes of non-ASCII letters can be. "Live.MP3" yields ".mp3" here.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Expects a lower-case extension with its dot. 0 means libsndfile has no format for it here, which
// WriteTone tests for.
int FormatOf(const std::string& ext) {
  if (ext == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  if (ext == ".aiff" || ext == ".aif") return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
  if (ext == ".ogg" || ext == ".oga") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (ext == ".mp3") return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (ext == ".opus") return SF_FORMAT_OGG | SF_FORMAT_OPUS;
  return 0;
}

constexpr int kRate = 48000;  // Opus takes 48 kHz; the others do too

// Sample i of a sine at a quarter of full scale. The index counts from the start of the file, not
// of a block, so consecutive encoder frames join without a jump in phase.
float ToneAt(std::int64_t i, double hz) {
  return 0.25f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
}

bool WriteWithSndfile(const fs::path& p, int format, double seconds, double hz, std::string& why) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
  if (!f) {
    // No handle exists after a failed open, so the library's global error is read instead.
    why = p.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  // Frames equal samples because the file is mono: 0.1 s gives 4800.
  const auto frames = static_cast<sf_count_t>(seconds * info.samplerate);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (sf_count_t i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = ToneAt(i, hz);
  const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  // The error text belongs to the handle and must be read before sf_close.
  if (!ok) why = p.string() + ": " + sf_strerror(f);
  sf_close(f);
  return ok;
}

// AAC in an MP4 box (.m4a) or bare (.aac), or WMA, through FFmpeg's own encoders.
bool WriteWithFfmpeg(const fs::path& p, const std::string& ext, double seconds, double hz, std::string& why) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's notes are no failure
  testmedia::AvWriter w;
  // Only .m4a, .aac and .wma get here, so the last choice stands for .wma.
  const char* muxer = ext == ".m4a" ? "ipod" : ext == ".aac" ? "adts" : "asf";
  bool ok = w.Open(
      p.string(), muxer, ext == ".wma" ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_AAC,
      [](AVCodecContext& enc) {
        enc.sample_fmt = AV_SAMPLE_FMT_FLTP;
        enc.sample_rate = kRate;
        enc.bit_rate = 96000;
        av_channel_layout_default(&enc.ch_layout, 1);
        // One tick per sample, which lets the loop use the sample position as the timestamp.
        enc.time_base = {1, kRate};
      },
      why);
  const auto total = static_cast<std::int64_t>(seconds * kRate);
  AVFrame* frame = w.frame;
  // Feeds the encoder one frame at a time, the last one cut to what is left. With AAC's
  // 1024-sample frames, 2 s is 96000 samples: 93 full frames and one of 768. Testing ok first
  // keeps the loop off the encoder when Open failed.
  for (std::int64_t at = 0; ok && at < total; at += w.enc->frame_size) {
    // The unref at the end of each round resets these fields, and av_frame_get_buffer needs them
    // to size the buffer.
    frame->format = w.enc->sample_fmt;
    frame->sample_rate = kRate;
    frame->nb_samples = static_cast<int>(std::min<std::int64_t>(w.enc->frame_size, total - at));
    ok = av_channel_layout_copy(&frame->ch_layout, &w.enc->ch_layout) >= 0 && av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < frame->nb_samples; ++i) reinterpret_cast<float*>(frame->data[0])[i] = ToneAt(at + i, hz);
    frame->pts = at;
    ok = ok && w.Send(frame);
    av_frame_unref(frame);
  }
  ok = ok && w.Finish();
  if (!ok) why = "cannot write " + p.string();
  return ok;
}

}  // namespace

bool WriteTone(const std::string& path, double seconds, std::string& why, double hz) {
  const fs::path p = fs::u8path(path);
  const std::string ext = ExtensionOf(p);
  if (ext == ".m4a" || ext == ".aac" || ext == ".wma") return WriteWithFfmpeg(p, ext, seconds, hz, why);
  if (const int format = FormatOf(ext)) return WriteWithSndfile(p, format, seconds, hz, why);
  why = path + ": no writer for " + ext;
  return false;
}

namespace {}  // namespace

// [SECTION] The folder and the seeds

bool WriteSeeds(const std::string& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(fs::u8path(dir), ec);
  for (const char* ext : {"wav", "aiff", "flac", "ogg", "opus", "mp3", "m4a", "aac", "wma"})
    if (!WriteTone(dir + "/seed." + ext, 0.1, why)) return false;
  return true;
}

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
    if (!WriteTone(p.string(), s.seconds, why, hz)) return false;
    // Raises the pitch for the next song, tagged or not, so that each sounds different: 330,
    // 412.5, 515.625 Hz and so on.
    hz *= 1.25;
    if (!s.title) continue;
    // The false skips reading audio properties, since only the tag is needed.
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
