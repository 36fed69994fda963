#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sndfile.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/notices.h"

namespace eng {
namespace {

// [SECTION] Decode worker
class Worker {
 public:
  void Push(std::function<void()> job) {
    {
      std::lock_guard lk(mu_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      jobs_.push_back(std::move(job));
      ++pending_;
    }
    cv_.notify_one();
  }
  void WaitIdle() {
    std::unique_lock lk(mu_);
    idle_.wait(lk, [this] { return pending_ == 0; });
  }
  void Stop() {
    {
      std::lock_guard lk(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    stop_ = false;
  }
  ~Worker() { Stop(); }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lk(mu_);
        cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
        if (stop_ && jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
      {
        std::lock_guard lk(mu_);
        --pending_;
      }
      idle_.notify_all();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
  int pending_ = 0;
  bool stop_ = false;
};

Worker& DecodeWorker() {
  static Worker w;
  return w;
}

bool g_device = false;
bool g_deterministic = false;
float g_listener = 1;
std::uint64_t g_useClock = 0;
std::vector<std::weak_ptr<AudioClip>> g_clips;  // clips that may hold decoded samples
std::vector<AudioSource*> g_sources;
constexpr int kSourceChannels = 24;  // reserved: each playing source owns one
constexpr int kTotalChannels = 40;   // the rest serve one-shots
bool g_channelTaken[kSourceChannels] = {};
constexpr std::size_t kDecodedBudget = 48u << 20;  // decoded songs kept for a quick replay

float HeaderLength(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return 0;
  float len = info.samplerate > 0 ? static_cast<float>(static_cast<double>(info.frames) / info.samplerate) : 0;
  sf_close(f);
  return len;
}

}  // namespace

// [SECTION] AudioClip
std::shared_ptr<AudioClip> AudioClip::FromFile(std::string path, std::string name) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->path_ = std::move(path);
  c->name_ = std::move(name);
  c->length_ = HeaderLength(c->path_);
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
    return c;
  }
  c->state_ = LoadState::Loading;
  g_clips.push_back(c);
  c->queued_ = true;
  DecodeWorker().Push([c] { c->Decode(); });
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
  if (decoded() || queued_.exchange(true)) return;
  auto self = shared_from_this();
  DecodeWorker().Push([self] { self->Decode(); });
}

void AudioClip::Decode() {
  bool readable = false;
  float len = HeaderLength(path_);
  Mix_Chunk* chunk = nullptr;
  if (g_device) {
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
  resultState_ = readable ? LoadState::Loaded : LoadState::Failed;
  queued_ = false;
  resultReady_.store(true, std::memory_order_release);
}

void AudioClip::Publish() {
  if (!resultReady_.exchange(false, std::memory_order_acquire)) return;
  length_ = resultLength_;
  state_ = resultState_;
}

// [SECTION] AudioSource
AudioSource::~AudioSource() {
  ReleaseChannel();
  std::erase(g_sources, this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  if (c == clip_) return;
  Stop();
  clip_ = std::move(c);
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
  if (!clip_->decoded()) clip_->Preload();
  StartChannel();
}

void AudioSource::StartChannel() {
  if (!g_device || channel_ >= 0 || !clip_) return;
  Mix_Chunk* chunk = nullptr;
  {
    std::lock_guard lk(clip_->mu_);
    chunk = clip_->chunk_;
  }
  if (!chunk) return;  // TickAll starts it once decoded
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
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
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
  if (g_device) Mix_HaltChannel(channel_);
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
  if (channel_ >= 0 && g_device) Mix_Resume(channel_);
  else StartChannel();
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
  if (ch >= 0 && Mix_PlayChannel(ch, chunk, 0) >= 0)
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioSource::Tick(double dt) {
  if (state_ != State::Playing || !clip_) return;
  if (clip_->loadState() == AudioClip::LoadState::Failed) {
    if (!clip_->reported_) {
      clip_->reported_ = true;
      LogError("Audio clip '" + clip_->name() + "' could not be read from " + clip_->path());
    }
    Stop();
    return;
  }
  if (channel_ < 0) StartChannel();
  position_ += dt;
  float len = clip_->length();
  if (len <= 0) return;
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
  if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("No audio device: ") + SDL_GetError());
    Notices::Post("audio", "No sound: no audio device was found.");
    return false;
  }
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
    LogWarning(std::string("Audio device could not be opened: ") + Mix_GetError());
    Notices::Post("audio", "No sound: the audio device could not be opened.");
    return false;
  }
  Mix_AllocateChannels(kTotalChannels);
  Mix_ReserveChannels(kSourceChannels);
  Mix_GroupChannels(kSourceChannels, kTotalChannels - 1, 1);
  g_device = true;
  SetListenerVolume(g_listener);
  return true;
}

void Audio::Shutdown() {
  DecodeWorker().Stop();
  for (AudioSource* s : g_sources) s->ReleaseChannel();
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
}

bool Audio::IsAudioDeviceReady() { return g_device; }

void Audio::SetListenerVolume(float v) {
  g_listener = std::clamp(v, 0.0f, 1.0f);
  if (g_device) Mix_MasterVolume(static_cast<int>(g_listener * MIX_MAX_VOLUME + 0.5f));
}
float Audio::ListenerVolume() { return g_listener; }

void Audio::SetDeterministicLoads(bool on) { g_deterministic = on; }
void Audio::WaitForDecodes() { DecodeWorker().WaitIdle(); }

void Audio::SetPostMix(PostMixFn fn, void* user) {
  if (g_device) Mix_SetPostMix(fn, user);
}

void Audio::BeginFrame() {
  if (g_deterministic) DecodeWorker().WaitIdle();
  for (auto& w : g_clips)
    if (auto c = w.lock()) c->Publish();
  // Drop the decoded samples of the least recently used songs beyond the budget.
  std::erase_if(g_clips, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  std::size_t total = DecodedBytes();
  while (total > kDecodedBudget) {
    std::shared_ptr<AudioClip> victim;
    for (auto& w : g_clips) {
      auto c = w.lock();
      if (!c || c->channelsUsing_ > 0 || c->length() < 2.0f || !c->decoded()) continue;
      if (!victim || c->lastUse_ < victim->lastUse_) victim = c;
    }
    if (!victim) break;
    std::lock_guard lk(victim->mu_);
    total -= victim->bytes_;
    Mix_FreeChunk(victim->chunk_);
    victim->chunk_ = nullptr;
    victim->bytes_ = 0;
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
