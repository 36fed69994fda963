// songgen: renders the preset songs and the switch click into OGG Vorbis
// files at build time, so the repository holds only small note tables.
//
//   songgen [--soundfont FILE] [--jobs N] [--verbose] SONGS_DIR OUT_DIR
//
// SONGS_DIR holds songs.txt and the .notes files it lists, and may hold menu.notes,
// the main menu's tune. OUT_DIR receives song00.ogg ..., click.ogg, menu.ogg and a
// songs.txt naming the songs.

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "notes.h"

// Index:
// [SECTION] Logs and files
// [SECTION] Rendering and mixing
// [SECTION] Loudness and limits
// [SECTION] Writing OGG
// [SECTION] Songs and the click
// [SECTION] The command line

namespace fs = std::filesystem;
using songgen::Arrangement;
using songgen::Event;

namespace {

constexpr int kRate = 44100;
constexpr double kTargetLoudnessDb = -18;  // the same loudness song to song
constexpr double kPeakLimit = 0.85;        // -1.4 dBFS, leaves room for the encoder
constexpr double kMaxLimitingDb = 8;       // how far the limiter may pull peaks down
constexpr double kClickSeconds = 0.12;

std::mutex gLogMutex;

// [SECTION] Logs and files

void logLine(const std::string& s) {
  std::lock_guard<std::mutex> lock(gLogMutex);
  std::fprintf(stderr, "songgen: %s\n", s.c_str());
}

void fluidLog(int level, const char* message, void*) {
  logLine(std::string(level <= FLUID_ERR ? "fluidsynth error: " : "fluidsynth: ") + message);
}

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

// [SECTION] Rendering and mixing

struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  Synth() = default;
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  bool open(const std::string& soundfont, std::string& err) {
    settings = new_fluid_settings();
    if (!settings) {
      err = "cannot create fluidsynth settings";
      return false;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.45);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.8);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.55);
    synth = new_fluid_synth(settings);
    if (!synth) {
      err = "cannot create the synthesiser";
      return false;
    }
    if (fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
      err = "cannot load soundfont '" + soundfont + "'";
      return false;
    }
    return true;
  }

  void apply(const Event& e) {
    switch (e.kind) {
      case Event::Program: fluid_synth_program_change(synth, e.channel, e.a); break;
      case Event::Control: fluid_synth_cc(synth, e.channel, e.a, e.b); break;
      case Event::NoteOff: fluid_synth_noteoff(synth, e.channel, e.a); break;
      case Event::NoteOn: fluid_synth_noteon(synth, e.channel, e.a, e.b); break;
    }
  }

  void write(std::vector<float>& buf, std::size_t fromFrame, std::size_t toFrame) {
    while (fromFrame < toFrame) {
      int n = static_cast<int>(std::min<std::size_t>(toFrame - fromFrame, 8192));
      float* p = buf.data() + 2 * fromFrame;
      fluid_synth_write_float(synth, n, p, 0, 2, p, 1, 2);
      fromFrame += n;
    }
  }
};

// Renders the notes of one part (with every program and controller change),
// skipping the silence before the part starts and after it has died away.
std::vector<float> renderPart(Synth& s, const Arrangement& a, double secondsPerTick, std::uint8_t part) {
  std::size_t total = static_cast<std::size_t>(std::ceil(a.seconds * kRate));
  std::vector<float> buf(2 * total, 0.0f);
  auto frameOf = [&](std::int64_t tick) {
    return std::min<std::size_t>(total, std::llround(tick * secondsPerTick * kRate));
  };
  std::size_t cursor = total, lastOff = 0;
  for (const Event& e : a.events) {
    if (e.part != part) continue;
    if (e.kind == Event::NoteOn) cursor = std::min(cursor, frameOf(e.tick));
    if (e.kind == Event::NoteOff) lastOff = std::max(lastOff, frameOf(e.tick));
  }
  if (cursor == total) return buf;
  const std::size_t end = std::min(total, lastOff + 3 * kRate);  // release and reverb
  for (const Event& e : a.events) {
    if (e.part != part && e.part != songgen::kAllParts) continue;
    std::size_t frame = frameOf(e.tick);
    if (frame > end) break;
    if (frame > cursor) {
      s.write(buf, cursor, frame);
      cursor = frame;
    }
    s.apply(e);
  }
  if (end > cursor) s.write(buf, cursor, end);
  return buf;
}

// Loudness as heard: the level that 90% of the 50 ms windows with sound stay
// under. Plain RMS would call a xylophone quiet because its notes are short.
double loudnessDb(const std::vector<float>& buf) {
  const std::size_t window = kRate / 20;
  std::vector<double> levels;
  for (std::size_t start = 0; start + window <= buf.size() / 2; start += window) {
    double sum = 0;
    for (std::size_t i = 2 * start; i < 2 * (start + window); ++i) sum += double(buf[i]) * buf[i];
    double ms = sum / (2 * window);
    if (ms > 1e-9) levels.push_back(ms);
  }
  if (levels.empty()) return -200;
  std::size_t k = levels.size() * 9 / 10;
  std::nth_element(levels.begin(), levels.begin() + k, levels.end());
  return 10 * std::log10(levels[k]);
}

// How far each part sits under the tune, in dB: melody on top, a clear but
// gentle accompaniment.
double partOffsetDb(std::uint8_t part) {
  switch (part) {
    case songgen::kCompPart: return -9;
    case songgen::kBassPart: return -7;
    case songgen::kDrumPart: return -11;
    default: return 0;
  }
}

bool renderMix(const std::string& soundfont, const Arrangement& a, double secondsPerTick, std::vector<float>& mix,
               std::string& err) {
  std::vector<std::uint8_t> parts;
  for (const Event& e : a.events)
    if (e.kind == Event::NoteOn && std::find(parts.begin(), parts.end(), e.part) == parts.end())
      parts.push_back(e.part);
  mix.assign(2 * static_cast<std::size_t>(std::ceil(a.seconds * kRate)), 0.0f);
  for (std::uint8_t part : parts) {
    Synth s;
    if (!s.open(soundfont, err)) return false;
    std::vector<float> buf = renderPart(s, a, secondsPerTick, part);
    double level = loudnessDb(buf);
    if (level < -150) continue;
    float gain = float(std::pow(10.0, (-20 + partOffsetDb(part) - level) / 20));
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += buf[i] * gain;
  }
  return true;
}

// [SECTION] Loudness and limits

void fadeOut(std::vector<float>& buf, double seconds) {
  std::size_t frames = buf.size() / 2;
  std::size_t n = std::min<std::size_t>(frames, static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    double g = 0.5 * (1 + std::cos(M_PI * double(i + 1) / double(n)));
    std::size_t f = frames - n + i;
    buf[2 * f] = float(buf[2 * f] * g);
    buf[2 * f + 1] = float(buf[2 * f + 1] * g);
  }
}

// Mean power of the 400 ms windows that carry sound, in dB: close to what a
// listener calls "how loud", whatever the instrument.
double shortTermLoudnessDb(const std::vector<float>& buf) {
  const std::size_t window = kRate * 2 / 5;
  std::vector<double> levels;
  for (std::size_t start = 0; start + window <= buf.size() / 2; start += window / 2) {
    double sum = 0;
    for (std::size_t i = 2 * start; i < 2 * (start + window); ++i) sum += double(buf[i]) * buf[i];
    levels.push_back(sum / (2 * window));
  }
  if (levels.empty()) return -200;
  double loudest = *std::max_element(levels.begin(), levels.end());
  double sum = 0;
  int n = 0;
  for (double l : levels) {
    if (l > loudest * 0.01 && l > 1e-10) {  // leave out the quiet ends and the silence
      sum += l;
      ++n;
    }
  }
  return n ? 10 * std::log10(sum / n) : -200;
}

// Look-ahead peak limiter: the gain is down before a peak arrives and comes
// back over a few tens of milliseconds, so attacks are softened, not clipped.
void limit(std::vector<float>& buf, double ceiling) {
  const std::size_t frames = buf.size() / 2;
  const std::size_t ahead = kRate * 3 / 1000;
  const double release = 1 - std::exp(-1.0 / (0.06 * kRate));
  std::vector<float> gain(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double p = std::max(std::fabs(buf[2 * i]), std::fabs(buf[2 * i + 1]));
    gain[i] = float(p > ceiling ? ceiling / p : 1.0);
  }
  // hold each dip for the look-ahead time, recover slowly
  std::vector<float> held(frames);
  std::vector<std::size_t> window;  // indices of increasing gain, a sliding minimum
  std::size_t head = 0;
  double g = 1;
  for (std::size_t i = 0; i < frames; ++i) {
    while (window.size() > head && gain[window.back()] >= gain[i]) window.pop_back();
    if (head > window.size()) head = window.size();
    window.push_back(i);
    while (window[head] + ahead < i) ++head;
    double m = gain[window[head]];
    g = m < g ? m : g + (m - g) * release;
    held[i] = float(g);
  }
  // smooth over the look-ahead and apply it that much earlier
  double acc = 0;
  std::vector<float> smooth(frames + ahead, 1.0f);
  for (std::size_t i = 0; i < frames + ahead; ++i) {
    acc += i < frames ? held[i] : 1.0f;
    if (i >= ahead) acc -= i - ahead < frames ? held[i - ahead] : 1.0f;
    smooth[i] = float(std::min(1.0, acc / double(ahead)));
  }
  for (std::size_t i = 0; i < frames; ++i) {
    float s = std::min(smooth[i + ahead], gain[i]);
    buf[2 * i] *= s;
    buf[2 * i + 1] *= s;
  }
}

bool normaliseSong(std::vector<float>& buf, std::string& err) {
  double peak = 0;
  for (float v : buf) peak = std::max(peak, double(std::fabs(v)));
  double loudness = shortTermLoudnessDb(buf);
  if (peak < 1e-4 || loudness < -120) {
    err = "the synthesiser produced silence";
    return false;
  }
  double gain = std::pow(10.0, (kTargetLoudnessDb - loudness) / 20);
  gain = std::min(gain, kPeakLimit * std::pow(10.0, kMaxLimitingDb / 20) / peak);
  for (float& v : buf) v = float(v * gain);
  limit(buf, kPeakLimit);
  return true;
}

bool normalisePeak(std::vector<float>& buf, double peakTarget, std::string& err) {
  double peak = 0;
  for (float v : buf) peak = std::max(peak, double(std::fabs(v)));
  if (peak < 1e-4) {
    err = "the synthesiser produced silence";
    return false;
  }
  for (float& v : buf) v = float(v * peakTarget / peak);
  return true;
}

// [SECTION] Writing OGG

bool writeOgg(const fs::path& path, const std::vector<float>& buf, std::string& err) {
  fs::path tmp = path;
  tmp += ".part";
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
  if (!f) {
    err = "cannot write " + tmp.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  double quality = 0.45;
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  // small writes: the Vorbis encoder misbehaves when handed a whole song at once
  sf_count_t frames = static_cast<sf_count_t>(buf.size() / 2);
  sf_count_t done = 0;
  while (done < frames) {
    sf_count_t n = std::min<sf_count_t>(4096, frames - done);
    sf_count_t w = sf_writef_float(f, buf.data() + 2 * done, n);
    if (w <= 0) break;
    done += w;
  }
  std::string werr = sf_strerror(f);
  if (sf_close(f) != 0 || done != frames) {
    err = "cannot write " + tmp.string() + ": " + werr;
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    err = "cannot rename " + tmp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// [SECTION] Songs and the click

struct SongJob {
  std::string title;
  std::string source;
  songgen::Tune tune;
  Arrangement arrangement;
  fs::path out;
};

constexpr const char* kMenuTune = "menu.notes";

// Reads and arranges one note table; logs what is wrong with it.
bool prepareJob(const fs::path& source, const std::string& title, const fs::path& out, SongJob& job) {
  job.title = title;
  job.source = source.string();
  job.out = out;
  std::string text;
  if (!readFile(source, text)) {
    logLine("cannot read " + job.source);
    return false;
  }
  songgen::TuneResult r = songgen::parseTune(text, job.source);
  for (const auto& e : r.errors) logLine(e.text());
  if (!r.ok()) return false;
  job.tune = std::move(r.tune);
  std::string err;
  if (!songgen::arrange(job.tune, job.arrangement, err)) {
    logLine(job.source + ": " + err);
    return false;
  }
  return true;
}

bool renderSong(const std::string& soundfont, const SongJob& job, std::string& err) {
  std::vector<float> buf;
  if (!renderMix(soundfont, job.arrangement, job.tune.secondsPerTick(), buf, err)) return false;
  fadeOut(buf, 0.08);
  if (!normaliseSong(buf, err)) return false;
  return writeOgg(job.out, buf, err);
}

// A wood block: short, warm and clearly "you pressed it".
bool renderClick(const std::string& soundfont, const fs::path& out, std::string& err) {
  constexpr int kWoodBlock = 77;  // the low one: warmer than the high block
  std::size_t frames = static_cast<std::size_t>(kClickSeconds * kRate);
  std::vector<float> buf(2 * frames, 0.0f);
  Synth s;
  if (!s.open(soundfont, err)) return false;
  fluid_synth_cc(s.synth, 9, 91, 0);
  fluid_synth_cc(s.synth, 9, 7, 127);
  fluid_synth_noteon(s.synth, 9, kWoodBlock, 110);
  std::size_t off = static_cast<std::size_t>(0.05 * kRate);
  s.write(buf, 0, off);
  fluid_synth_noteoff(s.synth, 9, kWoodBlock);
  s.write(buf, off, frames);
  // the kit pans its blocks to one side; the click belongs in the middle
  for (std::size_t i = 0; i < frames; ++i) buf[2 * i] = buf[2 * i + 1] = 0.5f * (buf[2 * i] + buf[2 * i + 1]);
  double peak = 0;
  for (float v : buf) peak = std::max(peak, double(std::fabs(v)));
  if (peak < 1e-3) {
    // soundfont without a wood block: a synthesised pop instead
    for (std::size_t i = 0; i < frames; ++i) {
      double t = double(i) / kRate;
      double phase = 2 * M_PI * (450 * t + 900 * 0.012 * (1 - std::exp(-t / 0.012)));
      double env = (1 - std::exp(-t / 0.0008)) * std::exp(-t / 0.02);
      buf[2 * i] = buf[2 * i + 1] = float(std::sin(phase) * env);
    }
  }
  fadeOut(buf, 0.03);
  if (!normalisePeak(buf, 0.6, err)) return false;
  return writeOgg(out, buf, err);
}

// [SECTION] The command line

int usage() {
  std::fprintf(stderr,
               "usage: songgen [--soundfont FILE] [--jobs N] [--verbose] SONGS_DIR OUT_DIR\n"
               "  SONGS_DIR  holds songs.txt (lines 'file.notes|Title') and the note tables\n"
               "  OUT_DIR    receives songNN.ogg, click.ogg and songs.txt\n"
               "  --soundfont FILE  General MIDI soundfont (default /usr/share/sounds/sf2/TimGM6mb.sf2)\n"
               "  --jobs N          render N songs at once (default: all cores)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  int jobs = 0;
  bool verbose = false;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--soundfont" && i + 1 < argc) soundfont = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) {
      jobs = std::atoi(argv[++i]);
      if (jobs < 1) return usage();
    } else if (a == "--verbose" || a == "-v") verbose = true;
    else if (a == "--help" || a == "-h") return usage();
    else if (!a.empty() && a[0] == '-') return usage();
    else positional.push_back(a);
  }
  if (positional.size() != 2) return usage();
  const fs::path songsDir = positional[0];
  const fs::path outDir = positional[1];

  fluid_set_log_function(FLUID_PANIC, fluidLog, nullptr);
  fluid_set_log_function(FLUID_ERR, fluidLog, nullptr);
  fluid_set_log_function(FLUID_WARN, fluidLog, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

  if (!fluid_is_soundfont(soundfont.c_str())) {
    logLine("'" + soundfont + "' is not a readable SoundFont (set one with --soundfont)");
    return 1;
  }

  const fs::path manifestPath = songsDir / "songs.txt";
  std::string text;
  if (!readFile(manifestPath, text)) {
    logLine("cannot read " + manifestPath.string());
    return 1;
  }
  songgen::ManifestResult manifest = songgen::parseManifest(text, manifestPath.string());
  bool failed = !manifest.ok();
  for (const auto& e : manifest.errors) logLine(e.text());

  std::vector<SongJob> songs;
  for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
    const auto& entry = manifest.entries[i];
    char name[32];
    std::snprintf(name, sizeof name, "song%02zu.ogg", i);
    SongJob job;
    if (!prepareJob(songsDir / entry.file, entry.title, outDir / name, job)) {
      logLine(manifestPath.string() + ":" + std::to_string(entry.line) + ": " + job.source + " not rendered");
      failed = true;
      continue;
    }
    songs.push_back(std::move(job));
  }
  // The main menu's own tune, beside the songs and not one of them.
  const bool hasMenuTune = fs::exists(songsDir / kMenuTune);
  SongJob menu;
  if (hasMenuTune && !prepareJob(songsDir / kMenuTune, "Menu", outDir / "menu.ogg", menu)) failed = true;
  if (failed) return 1;

  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    logLine("cannot create " + outDir.string() + ": " + ec.message());
    return 1;
  }

  auto started = std::chrono::steady_clock::now();
  // The click is the last job, the menu tune (when there is one) the one before it.
  if (hasMenuTune) songs.push_back(std::move(menu));
  const std::size_t songCount = songs.size() - (hasMenuTune ? 1 : 0);
  const std::size_t jobCount = songs.size() + 1;
  unsigned threads = jobs > 0 ? unsigned(jobs) : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, unsigned(jobCount));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> anyError{false};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t j; (j = next++) < jobCount;) {
        std::string err;
        bool ok;
        if (j < songs.size()) {
          ok = renderSong(soundfont, songs[j], err);
          if (ok && verbose) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s  %5.1f s  %d pass%s  %s", songs[j].out.filename().c_str(),
                          songs[j].arrangement.seconds, songs[j].arrangement.passes,
                          songs[j].arrangement.passes == 1 ? "  " : "es", songs[j].title.c_str());
            logLine(buf);
          }
          if (!ok) err = songs[j].source + ": " + err;
        } else {
          ok = renderClick(soundfont, outDir / "click.ogg", err);
          if (!ok) err = "click.ogg: " + err;
        }
        if (!ok) {
          logLine(err);
          anyError = true;
        }
      }
    });
  }
  for (auto& t : pool) t.join();
  if (anyError) return 1;

  // the list goes last, so a complete songs.txt means complete audio
  std::string list;
  for (std::size_t i = 0; i < songCount; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, "%02zu|%s|%s\n", i, songs[i].title.c_str(), songs[i].out.filename().c_str());
    list += line;
  }
  fs::path listPath = outDir / "songs.txt";
  fs::path tmp = listPath;
  tmp += ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << list;
    if (!out.flush()) {
      logLine("cannot write " + tmp.string());
      return 1;
    }
  }
  fs::rename(tmp, listPath, ec);
  if (ec) {
    logLine("cannot rename " + tmp.string() + ": " + ec.message());
    return 1;
  }

  double seconds = 0;
  for (std::size_t i = 0; i < songCount; ++i) seconds += songs[i].arrangement.seconds;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("songgen: %zu songs (%.1f min of music)%s and click.ogg rendered into %s in %.1f s\n", songCount,
              seconds / 60, hasMenuTune ? ", the menu tune" : "", outDir.c_str(), took);
  return 0;
}
