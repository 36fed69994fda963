#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/jobs.h"
#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/notices.h"

// Index:
// [SECTION] Decode worker
// [SECTION] Streams
// [SECTION] AudioClip
// [SECTION] AudioSource
// [SECTION] Audio

namespace eng {
namespace {

// [SECTION] Decode worker
// Clips decode one at a time on a worker of their own.
JobQueue& DecodeWorker() {
  static JobQueue w("sound decode", 1);
  return w;
}

bool g_device = false;
// The mixer's device, paused while nothing sounds: SDL then hands the device silence of
// its own and the mixer does not run at all.
SDL_AudioDeviceID g_deviceId = 0;
bool g_resting = false;

// Before anything is started on a channel.
void Wake() {
  if (!g_resting) return;
  g_resting = false;
  SDL_PauseAudioDevice(g_deviceId, 0);
}
int g_frequency = 0, g_channels = 0, g_bytesPerFrame = 4, g_requestedFrames = 0;
Uint16 g_format = AUDIO_S16SYS;
std::atomic<int> g_mixedBytes{0};  // bytes of one mixer period, seen by the post-mix hook
bool g_reportedPeriod = false;
std::atomic<Audio::PostMixFn> g_userPostMix{nullptr};
std::atomic<void*> g_userPostMixArg{nullptr};

void PostMix(void*, Uint8* stream, int bytes) {
  g_mixedBytes.store(bytes, std::memory_order_relaxed);
  if (Audio::PostMixFn fn = g_userPostMix.load(std::memory_order_acquire)) fn(g_userPostMixArg.load(), stream, bytes);
}
bool g_deterministic = false;
float g_listener = 1;
std::uint64_t g_useClock = 0;
std::vector<std::weak_ptr<AudioClip>> g_clips;  // clips that may hold decoded samples
std::vector<AudioSource*> g_sources;
constexpr int kSourceChannels = 24;  // reserved: each playing source owns one
constexpr int kTotalChannels = 40;   // the rest serve one-shots
constexpr SDL_AudioDeviceID kMostDeviceIds = 64;
bool g_channelTaken[kSourceChannels] = {};
constexpr std::size_t kDecodedBudget = 16u << 20;  // short clips decoded whole (long ones stream)

// An Ogg Vorbis file's length from its first and last pages, without a decoder: two
// dozen long clips are measured at start-up in well under a millisecond. 0 when the
// file is not such a file.
float OggVorbisLength(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  unsigned char head[64];
  float len = 0;
  if (std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "OggS", 4) == 0) {
    const std::size_t packet = 27 + head[26];
    if (packet + 16 <= sizeof head && std::memcmp(head + packet, "\x01vorbis", 7) == 0) {
      const unsigned char* r = head + packet + 12;
      const std::uint32_t rate = r[0] | (r[1] << 8) | (r[2] << 16) | (static_cast<std::uint32_t>(r[3]) << 24);
      std::vector<unsigned char> tail(65536);
      std::fseek(f, 0, SEEK_END);
      const long size = std::ftell(f);
      const long from = std::max(0L, size - static_cast<long>(tail.size()));
      std::fseek(f, from, SEEK_SET);
      const std::size_t got = std::fread(tail.data(), 1, tail.size(), f);
      for (std::size_t i = got >= 14 ? got - 14 : 0; rate > 0 && i-- > 0;)
        if (std::memcmp(&tail[i], "OggS", 4) == 0) {
          std::uint64_t granule = 0;
          for (int b = 7; b >= 0; --b) granule = (granule << 8) | tail[i + 6 + static_cast<std::size_t>(b)];
          len = static_cast<float>(static_cast<double>(granule) / rate);
          break;
        }
    }
  }
  std::fclose(f);
  return len;
}

float HeaderLength(const std::string& path) {
  if (float ogg = OggVorbisLength(path); ogg > 0) return ogg;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return 0;
  float len = info.samplerate > 0 ? static_cast<float>(static_cast<double>(info.frames) / info.samplerate) : 0;
  sf_close(f);
  return len;
}

}  // namespace

// [SECTION] Streams
// A long clip plays from its file, read a little ahead of the mixer on a thread of its own:
// it starts within a mixer period or two of the press and holds no more than its ring
// in memory. The mixer pulls it through an effect on the source's channel, which plays
// a looping silent chunk underneath.
class StreamedClip {
 public:
  static constexpr std::size_t kRingBytes = 1u << 16;  // about 340 ms at 48 kHz stereo
  std::string path;
  std::atomic<bool> loop{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> ended{false};  // the file is over and the ring has been played out
  std::atomic<bool> failed{false};
  SoundError error;  // why it failed: written before `failed`, read after it

  // A decoder already open on the file, with the first block it read: the first play of
  // a clip loaded from outside starts on it without opening the file again. The block
  // goes into the ring now (before the stream is handed to its thread), so the mixer's
  // next period has it, however late that thread wakes.
  void Prime(std::unique_ptr<SoundDecoder> decoder, std::vector<short> firstBlock) {
    decoder_ = std::move(decoder);
    firstBlock_ = std::move(firstBlock);
    if (Open()) Put(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(conv_), 0)) & ~std::size_t(3));
  }
  bool primed() const { return decoder_ != nullptr; }

  // Audio thread: the next `len` bytes, silence where the ring is empty.
  void Pull(Uint8* out, int len) {
    std::size_t r = read_.load(std::memory_order_relaxed), w = write_.load(std::memory_order_acquire);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), w - r);
    for (std::size_t i = 0; i < n;) {
      std::size_t at = (r + i) % kRingBytes, run = std::min(n - i, kRingBytes - at);
      std::memcpy(out + i, ring_.data() + at, run);
      i += run;
    }
    if (n < static_cast<std::size_t>(len)) {
      std::memset(out + n, 0, static_cast<std::size_t>(len) - n);
      if (fileDone_.load(std::memory_order_acquire)) ended = true;
    }
    read_.store(r + n, std::memory_order_release);
  }

  // Streamer thread: opens the file on first call, then tops the ring up. False when
  // there is nothing more to do for it.
  bool Fill() {
    if (stopped || failed) return false;
    if (!conv_ && !Open()) return false;
    for (;;) {
      std::size_t free = kRingBytes - (write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
      // Converted bytes waiting in the converter go first.
      int ready = SDL_AudioStreamAvailable(conv_);
      if (ready > 0) {
        std::size_t take = std::min<std::size_t>(free, static_cast<std::size_t>(ready)) & ~std::size_t(3);
        if (take == 0) return true;
        Put(take);
        continue;
      }
      if (fileDone_) return false;
      if (free < 4096) return true;
      // The first read is small, so the clip starts at once; later ones fill the ring.
      const long want = write_.load() == 0 ? 512 : 2048;
      SoundError why;
      const long got = decoder_->Read(decoded_.data(), want, &why);
      if (got < 0) return Failed(std::move(why));
      if (got > 0) {
        readSinceTop_ = true;
        SDL_AudioStreamPut(conv_, decoded_.data(), static_cast<int>(got * decoder_->channels() * 2));
        continue;
      }
      // A file that gives nothing from its top is over, looping or not.
      if (loop && readSinceTop_) {
        if (!decoder_->Rewind(&why)) return Failed(std::move(why));
        readSinceTop_ = false;
        continue;
      }
      SDL_AudioStreamFlush(conv_);
      if (SDL_AudioStreamAvailable(conv_) == 0) {
        fileDone_ = true;
        return false;
      }
    }
  }

  ~StreamedClip() {
    if (conv_) SDL_FreeAudioStream(conv_);
  }

 private:
  bool Open() {
    if (!decoder_) {
      SoundError why;
      decoder_ = SoundDecoder::Open(path, &why);
      if (!decoder_) return Failed(std::move(why));
    }
    conv_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(decoder_->channels()), decoder_->rate(), g_format,
                               static_cast<Uint8>(g_channels), g_frequency);
    if (!conv_) return Failed({SoundTrouble::Broken, path + ": " + SDL_GetError()});
    decoded_.resize(static_cast<std::size_t>(2048 * decoder_->channels()));
    if (!firstBlock_.empty()) {
      readSinceTop_ = true;
      SDL_AudioStreamPut(conv_, firstBlock_.data(), static_cast<int>(firstBlock_.size() * sizeof(short)));
      firstBlock_ = {};
    }
    return true;
  }
  bool Failed(SoundError why) {
    error = std::move(why);
    failed = true;
    return false;
  }
  void Put(std::size_t bytes) {
    std::size_t w = write_.load(std::memory_order_relaxed);
    while (bytes > 0) {
      std::size_t at = w % kRingBytes, run = std::min(bytes, kRingBytes - at);
      int got = SDL_AudioStreamGet(conv_, ring_.data() + at, static_cast<int>(run));
      if (got <= 0) break;
      w += static_cast<std::size_t>(got);
      bytes -= static_cast<std::size_t>(got);
    }
    write_.store(w, std::memory_order_release);
  }
  std::unique_ptr<SoundDecoder> decoder_;
  std::vector<short> firstBlock_;
  bool readSinceTop_ = false;
  SDL_AudioStream* conv_ = nullptr;
  std::vector<short> decoded_;
  std::array<Uint8, kRingBytes> ring_{};
  std::atomic<std::size_t> read_{0}, write_{0};
  std::atomic<bool> fileDone_{false};
};

namespace {

class Streamer {
 public:
  void Add(std::shared_ptr<StreamedClip> s) {
    {
      std::lock_guard lk(mu_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      streams_.push_back(std::move(s));
    }
    cv_.notify_one();
  }
  void Wake() { cv_.notify_one(); }
  void Stop() {
    {
      std::lock_guard lk(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lk(mu_);
    streams_.clear();
    stop_ = false;
  }
  ~Streamer() { Stop(); }

 private:
  void Run() {
    std::vector<std::shared_ptr<StreamedClip>> work;
    std::unique_lock lk(mu_);
    while (!stop_) {
      work = streams_;
      lk.unlock();
      for (auto& s : work) s->Fill();
      work.clear();
      lk.lock();
      std::erase_if(streams_, [](const std::shared_ptr<StreamedClip>& s) { return s->stopped || s->failed; });
      // The ring lasts about 340 ms: looking again every 20 ms keeps it full.
      if (streams_.empty()) cv_.wait(lk, [this] { return stop_ || !streams_.empty(); });
      else cv_.wait_for(lk, std::chrono::milliseconds(20));
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::shared_ptr<StreamedClip>> streams_;
  std::thread thread_;
  bool stop_ = false;
};

Streamer& ClipStreamer() {
  static Streamer s;
  return s;
}

// What a streaming channel plays underneath its effect.
Uint8 g_silence[4096] = {};
Mix_Chunk g_silentChunk{1, g_silence, sizeof g_silence, MIX_MAX_VOLUME};

void StreamEffect(int, void* stream, int len, void* udata) {
  static_cast<StreamedClip*>(udata)->Pull(static_cast<Uint8*>(stream), len);
}
void StreamEffectDone(int, void*) {}

// Clips of at least this length stream from their file; shorter clips are decoded whole.
constexpr float kStreamSeconds = 5;
// How long a load from a URL may hold its caller's frame in a window run before it is
// left to a later one.
double g_loadWaitSeconds = Audio::kLoadWaitSeconds;

}  // namespace

// [SECTION] AudioClip
std::shared_ptr<AudioClip> AudioClip::FromFile(std::string path, std::string name, LoadType type) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->path_ = std::move(path);
  c->name_ = std::move(name);
  c->loadType_ = type;
  c->length_ = HeaderLength(c->path_);
  c->streamed_ = type == LoadType::Auto && c->length_ >= kStreamSeconds;
  c->state_ = LoadState::Loaded;  // app clips count as loaded; samples come on demand
  g_clips.push_back(c);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromURL(std::string_view url) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  std::string_view rest = url;
  if (rest.substr(0, 7) == "file://") rest.remove_prefix(7);
  c->path_ = std::string(rest);
  auto slash = c->path_.find_last_of('/');
  c->name_ = slash == std::string::npos ? c->path_ : c->path_.substr(slash + 1);
  if (url.substr(0, 7) != "file://") {
    LogError("Audio load refused: only file:// URLs are read (" + std::string(url) + ")");
    c->state_ = LoadState::Failed;
    c->error_ = {SoundTrouble::Unreadable, "only file:// URLs are read"};
    return c;
  }
  c->fromOutside_ = true;
  c->state_ = LoadState::Loading;
  g_clips.push_back(c);
  c->queued_ = true;
  DecodeWorker().Push([c] { c->Decode(); }, true);
  // Opening a clip and reading its first block takes a fraction of a millisecond: the
  // clip comes back loaded (or failed), so a press on it is heard in its own frame. What
  // takes longer is published at a later frame's start; headless runs always wait, so
  // the state moves on the same frame in every run.
  const double wait = g_deterministic ? -1.0 : g_loadWaitSeconds;
  if (wait != 0 && DecodeWorker().WaitUntil([&c] { return c->resultReady_.load(); }, wait)) c->Publish();
  return c;
}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

bool AudioClip::decoded() const {
  std::lock_guard lk(mu_);
  return chunk_ != nullptr;
}

void AudioClip::Preload() {
  if (streamed_ || decoded() || queued_.exchange(true)) return;
  auto self = shared_from_this();
  DecodeWorker().Push([self] { self->Decode(); });
}

void AudioClip::Decode() {
  if (fromSamples_) return DecodeSamples();
  if (fromOutside_) return DecodeFromOutside();
  // The app's own clip: short ones through SDL_mixer, long ones streamed.
  bool readable = false;
  float len = HeaderLength(path_);
  const bool stream = loadType_ == LoadType::Auto && len >= kStreamSeconds;
  Mix_Chunk* chunk = nullptr;
  if (g_device && !stream) {
    chunk = Mix_LoadWAV(path_.c_str());
    readable = chunk != nullptr;
    if (chunk && len <= 0) {
      int freq = 0, channels = 0;
      Uint16 format = 0;
      if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0)
        len = static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }
  } else {
    readable = len > 0;
  }
  {
    std::lock_guard lk(mu_);
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = chunk;
    bytes_ = chunk ? chunk->alen : 0;
  }
  resultLength_ = len;
  resultStreamed_ = stream;
  resultState_ = readable ? LoadState::Loaded : LoadState::Failed;
  resultError_ = readable ? SoundError{} : SoundError{SoundTrouble::NotSound, path_ + " could not be read"};
  queued_ = false;
  resultReady_.store(true, std::memory_order_release);
}

namespace {

// A load from outside reads this much before it calls the clip Loaded.
constexpr long kFirstBlockFrames = 512;
// A whole decode stops here: a file with more than its header said streams instead.
constexpr double kWholeSeconds = 2 * kStreamSeconds;
constexpr std::size_t kWholeBytes = 8u << 20;

// The decoder's first block into `block`; false with `error` when it gives none.
bool ReadFirstBlock(SoundDecoder& d, const std::string& path, std::vector<short>& block, SoundError* error) {
  block.resize(static_cast<std::size_t>(kFirstBlockFrames * d.channels()));
  const long got = d.Read(block.data(), kFirstBlockFrames, error);
  if (got == 0) *error = {SoundTrouble::NotSound, path + ": no sound in it"};
  if (got <= 0) return false;
  block.resize(static_cast<std::size_t>(got * d.channels()));
  return true;
}

enum class Whole { Done, TooLong, Broken };

// The rest of the file after what `all` holds, within the limits of a whole decode.
Whole ReadWhole(SoundDecoder& d, std::vector<short>& all, SoundError* error) {
  const std::size_t ch = static_cast<std::size_t>(d.channels());
  const auto mostFrames = static_cast<std::size_t>(kWholeSeconds * d.rate());
  std::vector<short> block(4096 * ch);
  for (;;) {
    const long got = d.Read(block.data(), 4096, error);
    if (got < 0) return Whole::Broken;
    if (got == 0) return Whole::Done;
    all.insert(all.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * static_cast<long>(ch)));
    if (all.size() / ch > mostFrames || all.size() * sizeof(short) > kWholeBytes) return Whole::TooLong;
  }
}

}  // namespace

void AudioClip::DecodeFromOutside() {
  SoundError error;
  LoadState state = LoadState::Failed;
  float len = 0;
  bool stream = false;
  Mix_Chunk* chunk = nullptr;
  std::vector<short> block;
  std::unique_ptr<SoundDecoder> d = SoundDecoder::Open(path_, &error);
  if (d && ReadFirstBlock(*d, path_, block, &error)) {
    state = LoadState::Loaded;
    len = static_cast<float>(d->seconds());
    stream = loadType_ == LoadType::Auto && (len <= 0 || len >= kStreamSeconds);
    if (!stream && g_device) {
      std::vector<short> all = block;
      const Whole whole = ReadWhole(*d, all, &error);
      if (whole == Whole::TooLong) {
        // Its header said it was short: it streams, from the top, for as long as it lasts.
        all = {};
        stream = true;
        len = 0;
        if (!d->Rewind(&error) || !ReadFirstBlock(*d, path_, block, &error)) state = LoadState::Failed;
      } else if (whole == Whole::Broken) {
        state = LoadState::Failed;
      } else {
        len = static_cast<float>(static_cast<double>(all.size() / static_cast<std::size_t>(d->channels())) / d->rate());
        std::string why;
        chunk = ChunkOf(all.data(), all.size() * sizeof(short), AUDIO_S16SYS, d->channels(), d->rate(), &why);
        if (!chunk) {
          state = LoadState::Failed;
          error = {SoundTrouble::Broken, path_ + ": " + why};
        }
      }
    }
  }
  {
    std::lock_guard lk(mu_);
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = chunk;
    bytes_ = chunk ? chunk->alen : 0;
    if (stream && state == LoadState::Loaded) {
      primed_ = std::move(d);
      primedBlock_ = std::move(block);
    } else {
      primed_.reset();
      primedBlock_ = {};
    }
  }
  resultLength_ = len;
  resultStreamed_ = stream;
  resultError_ = state == LoadState::Loaded ? SoundError{} : error;
  resultState_ = state;
  queued_ = false;
  resultReady_.store(true, std::memory_order_release);
}

Mix_Chunk* AudioClip::ChunkOf(const void* samples, std::size_t bytes, std::uint16_t format, int channels, int frequency,
                              std::string* why) {
  int freq = 0, outChannels = 0;
  Uint16 outFormat = 0;
  if (!Mix_QuerySpec(&freq, &outFormat, &outChannels)) {
    *why = "no audio device";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (bytes > static_cast<std::size_t>(INT32_MAX / 16) ||
      SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency, outFormat,
                        static_cast<Uint8>(outChannels), freq) < 0) {
    *why = bytes > static_cast<std::size_t>(INT32_MAX / 16) ? "too many samples" : SDL_GetError();
    return nullptr;
  }
  cvt.len = static_cast<int>(bytes);
  cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(cvt.len_mult)));
  if (!cvt.buf) {
    *why = "out of memory";
    return nullptr;
  }
  std::memcpy(cvt.buf, samples, bytes);
  Mix_Chunk* chunk = nullptr;
  if (SDL_ConvertAudio(&cvt) == 0 && (chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt)))) {
    chunk->allocated = 1;  // the chunk owns the converted buffer
  } else {
    *why = SDL_GetError();
    SDL_free(cvt.buf);
  }
  return chunk;
}

void AudioClip::Fail(SoundError error) {
  if (state_ == LoadState::Failed) return;
  state_ = LoadState::Failed;
  error_ = std::move(error);
  reported_ = true;
  LogWarning("Audio clip '" + name_ + "' stopped: " + error_.detail);
}

void AudioClip::Publish() {
  if (!resultReady_.exchange(false, std::memory_order_acquire)) return;
  length_ = resultLength_;
  streamed_ = resultStreamed_;
  state_ = resultState_;
  error_ = resultError_;
}

std::size_t AudioClip::DropSamples() {
  std::lock_guard lk(mu_);
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  return std::exchange(bytes_, 0);
}

// [SECTION] AudioSource
AudioSource::~AudioSource() {
  ReleaseChannel();
  if (clip_) --clip_->sourcesHolding_;
  std::erase(g_sources, this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  if (c == clip_) return;
  Stop();
  if (clip_) --clip_->sourcesHolding_;
  clip_ = std::move(c);
  if (clip_) ++clip_->sourcesHolding_;
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!registered_) {
    g_sources.push_back(this);
    registered_ = true;
  }
  if (state_ == State::Paused) {
    UnPause();
    return;
  }
  ReleaseChannel();
  state_ = State::Playing;
  position_ = 0;
  clip_->lastUse_ = ++g_useClock;
  if (clip_->loadState() == AudioClip::LoadState::Failed) {
    state_ = State::Stopped;
    return;
  }
  if (!clip_->streamed_ && !clip_->decoded()) clip_->Preload();
  StartChannel();
}

void AudioSource::StartChannel() {
  if (!g_device || channel_ >= 0 || !clip_) return;
  const bool streaming = clip_->streamed_;
  Mix_Chunk* chunk = nullptr;
  if (!streaming) {
    std::lock_guard lk(clip_->mu_);
    chunk = clip_->chunk_;
    if (!chunk) return;  // TickAll starts it once decoded
  }
  int ch = -1;
  for (int i = 0; i < kSourceChannels; ++i)
    if (!g_channelTaken[i]) {
      ch = i;
      break;
    }
  if (ch < 0) {
    LogWarning("No free audio channel for " + gameObject().name);
    return;
  }
  if (streaming) {
    auto st = std::make_shared<StreamedClip>();
    st->path = clip_->path();
    st->loop = loop;
    {
      std::lock_guard lk(clip_->mu_);
      if (clip_->primed_) st->Prime(std::move(clip_->primed_), std::exchange(clip_->primedBlock_, {}));
    }
    // A long clip of the app's own opens here: its first block is then in the ring for the
    // mixer's next period, not after the streaming thread has woken and opened it.
    if (!st->primed()) {
      SoundError why;
      std::vector<short> block;
      if (auto d = SoundDecoder::Open(st->path, &why); d && ReadFirstBlock(*d, st->path, block, &why))
        st->Prime(std::move(d), std::move(block));
    }
    ClipStreamer().Add(st);  // reading goes on now, before the mixer asks
    Wake();
    Mix_RegisterEffect(ch, StreamEffect, StreamEffectDone, st.get());
    if (Mix_PlayChannel(ch, &g_silentChunk, -1) < 0) {
      Mix_UnregisterAllEffects(ch);
      st->stopped = true;
      LogWarning(std::string("Audio could not play: ") + Mix_GetError());
      return;
    }
    stream_ = std::move(st);
  } else if (Wake(), Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    LogWarning(std::string("Audio could not play: ") + Mix_GetError());
    return;
  }
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  g_channelTaken[ch] = true;
  channel_ = ch;
  ++clip_->channelsUsing_;
  if (state_ == State::Paused) Mix_Pause(ch);
}

void AudioSource::ReleaseChannel() {
  if (channel_ < 0) return;
  if (g_device) Mix_HaltChannel(channel_);  // the mixer is done with the stream after this
  if (stream_) {
    stream_->stopped = true;
    stream_.reset();
  }
  g_channelTaken[channel_] = false;
  channel_ = -1;
  if (clip_) --clip_->channelsUsing_;
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (channel_ >= 0 && g_device) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (channel_ >= 0 && g_device) {
    Wake();
    Mix_Resume(channel_);
  } else {
    StartChannel();
  }
}

void AudioSource::Stop() {
  ReleaseChannel();
  state_ = State::Stopped;
  position_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
  if (!c || c->loadState() == AudioClip::LoadState::Failed) return;
  c->lastUse_ = ++g_useClock;
  if (!g_device) return;
  if (!c->decoded()) {
    c->Preload();
    return;  // a click that is not ready yet is skipped, never waited for
  }
  Mix_Chunk* chunk;
  {
    std::lock_guard lk(c->mu_);
    chunk = c->chunk_;
  }
  int ch = Mix_GroupAvailable(1);
  if (ch < 0) ch = Mix_GroupOldest(1);
  Wake();
  if (ch >= 0 && Mix_PlayChannel(ch, chunk, 0) >= 0)
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioSource::Tick(double dt) {
  if (state_ != State::Playing || !clip_) return;
  if (stream_ && stream_->failed) clip_->Fail(stream_->error);
  if (clip_->loadState() == AudioClip::LoadState::Failed) {
    if (!clip_->reported_) {
      clip_->reported_ = true;
      LogError("Audio clip '" + clip_->name() + "' could not be read from " + clip_->path());
    }
    Stop();
    return;
  }
  if (channel_ < 0) StartChannel();
  if (stream_) stream_->loop = loop;
  position_ += dt;
  float len = clip_->length();
  if (len <= 0) {
    // A clip of no stated length is over when its stream is.
    if (stream_ && stream_->ended && !loop) Stop();
    return;
  }
  if (loop) {
    while (position_ >= len) position_ -= len;
  } else if (position_ >= len) {
    Stop();
  }
}

void AudioSource::TickAll(double realDelta) {
  for (std::size_t i = 0; i < g_sources.size(); ++i) g_sources[i]->Tick(realDelta);
}

// [SECTION] Audio
bool Audio::Init(bool headless, int frequency, int bufferFrames) {
  if (headless) SDL_setenv("SDL_AUDIODRIVER", Microphone::HeadlessDriver(), 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("No audio device: ") + SDL_GetError());
    Notices::Post("audio", "No sound: no audio device was found.");
    return false;
  }
  // A small buffer is what makes a press heard at once; some devices refuse the
  // smallest, so twice that is asked for next. The device may grant something else
  // (another rate, another period): what it granted is read back and logged.
  const int tries[] = {bufferFrames, bufferFrames * 2};
  bool open = false;
  for (int frames : tries) {
    // SDL_mixer keeps its device's id to itself: it is the one that opens now.
    bool before[kMostDeviceIds] = {};
    for (SDL_AudioDeviceID id = 2; id < kMostDeviceIds; ++id)
      before[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    if (Mix_OpenAudioDevice(frequency, MIX_DEFAULT_FORMAT, 2, frames, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0) {
      open = true;
      g_requestedFrames = frames;
      g_deviceId = 0;
      for (SDL_AudioDeviceID id = 2; id < kMostDeviceIds && !g_deviceId; ++id)
        if (!before[id] && SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) g_deviceId = id;
      break;
    }
    LogWarning("Audio device refused " + Str(frequency) + " Hz with " + Str(frames) +
               "-frame buffers: " + Mix_GetError());
  }
  if (!open) {
    Notices::Post("audio", "No sound: the audio device could not be opened.");
    return false;
  }
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&g_frequency, &format, &channels);
  g_channels = channels;
  g_format = format;
  g_bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  g_mixedBytes = 0;
  g_reportedPeriod = false;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log("Audio device: " + Str(g_frequency) + " Hz, " + Str(channels) + " channels, " + Str(g_requestedFrames) +
      "-frame buffers (" + Str(static_cast<float>(1000.0 * g_requestedFrames / std::max(g_frequency, 1))) +
      " ms), driver " + (driver ? driver : "none"));
  Mix_AllocateChannels(kTotalChannels);
  Mix_ReserveChannels(kSourceChannels);
  Mix_GroupChannels(kSourceChannels, kTotalChannels - 1, 1);
  Mix_SetPostMix(PostMix, nullptr);
  g_device = true;
  SetListenerVolume(g_listener);
  return true;
}

void Audio::Shutdown() {
  Microphone::Shutdown();
  DecodeWorker().Stop();
  for (AudioSource* s : g_sources) s->ReleaseChannel();
  ClipStreamer().Stop();
  if (g_device) {
    for (auto& w : g_clips)
      if (auto c = w.lock()) {
        std::lock_guard lk(c->mu_);
        if (c->chunk_) Mix_FreeChunk(c->chunk_);
        c->chunk_ = nullptr;
      }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_device = false;
  g_deviceId = 0;
  g_resting = false;
}

bool Audio::IsAudioDeviceReady() { return g_device; }

void Audio::SetListenerVolume(float v) {
  g_listener = std::clamp(v, 0.0f, 1.0f);
  if (g_device) Mix_MasterVolume(static_cast<int>(g_listener * MIX_MAX_VOLUME + 0.5f));
}
float Audio::ListenerVolume() { return g_listener; }

void Audio::Prepare(std::string path) {
  DecodeWorker().Push([path = std::move(path)] { SoundDecoder::Open(path, nullptr); });
}

void Audio::SetDeterministicLoads(bool on) { g_deterministic = on; }
void Audio::SetLoadWait(double seconds) { g_loadWaitSeconds = seconds; }
void Audio::WaitForDecodes() { DecodeWorker().WaitIdle(); }

void Audio::SetPostMix(PostMixFn fn, void* user) {
  g_userPostMixArg.store(user);
  g_userPostMix.store(fn, std::memory_order_release);
}

int Audio::frequency() { return g_device ? g_frequency : 0; }
int Audio::bufferFrames() { return g_device ? g_requestedFrames : 0; }
int Audio::mixedFrames() { return g_mixedBytes.load() / std::max(g_bytesPerFrame, 1); }

bool Audio::mixerRunning() { return g_device && !g_resting; }

void Audio::BeginFrame() {
  if (g_deterministic) DecodeWorker().WaitIdle();
  // Nothing sounds (a tune's rest, between rewards): the mixer stops until something is
  // started; the device goes on with silence of SDL's own.
  if (g_device && g_deviceId && !g_resting) {
    bool sounding = false;
    for (const AudioSource* src : g_sources)
      sounding = sounding || (src->channel_ >= 0 && src->state_ == AudioSource::State::Playing);
    for (int ch = kSourceChannels; ch < kTotalChannels && !sounding; ++ch) sounding = Mix_Playing(ch) != 0;
    if (!sounding) {
      g_resting = true;
      SDL_PauseAudioDevice(g_deviceId, 1);
    }
  }
  // Window runs say once what period the mixer really runs at, when it is not the one asked.
  if (!g_deterministic && !g_reportedPeriod && g_device && mixedFrames() > 0) {
    g_reportedPeriod = true;
    if (mixedFrames() != g_requestedFrames)
      LogWarning("Audio device mixes " + Str(mixedFrames()) + " frames a period, not " + Str(g_requestedFrames));
  }
  for (auto& w : g_clips)
    if (auto c = w.lock()) {
      c->Publish();
      // A tune decoded whole is dropped as soon as no source holds it.
      if (c->loadType_ == AudioClip::LoadType::Decoded && c->sourcesHolding_ == 0 && c->channelsUsing_ == 0)
        c->DropSamples();
    }
  std::erase_if(g_clips, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  // Drop the decoded samples of the least recently used clips beyond the budget.
  std::size_t total = DecodedBytes();
  while (total > kDecodedBudget) {
    std::shared_ptr<AudioClip> victim;
    for (auto& w : g_clips) {
      auto c = w.lock();
      if (!c || c->channelsUsing_ > 0 || c->length() < 2.0f || !c->decoded()) continue;
      if (!victim || c->lastUse_ < victim->lastUse_) victim = c;
    }
    if (!victim) break;
    total -= victim->DropSamples();
  }
}

std::size_t Audio::DecodedBytes() {
  std::size_t total = 0;
  for (auto& w : g_clips)
    if (auto c = w.lock()) {
      std::lock_guard lk(c->mu_);
      total += c->bytes_;
    }
  return total;
}

}  // namespace eng
