// Clips made from samples: a microphone take, or any clip a component builds itself.
// They hold their float samples; the mixer's copy is made off the main thread when the
// clip is first played, like a decode.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio.h"
#include "engine/log.h"

namespace eng {

namespace {
// An hour of 8 channels at 192 kHz; anything bigger is a caller's mistake.
constexpr long long kMostSamples = 3600LL * 192000 * 8;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool /*stream: samples are always in memory*/) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0 ||
      static_cast<long long>(lengthSamples) * channels > kMostSamples) {
    LogError("AudioClip.Create refused: " + Str(lengthSamples) + " samples, " + Str(channels) + " channels, " +
             Str(frequency) + " Hz");
    return nullptr;
  }
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->name_ = std::move(name);
  c->fromSamples_ = true;
  c->frames_ = lengthSamples;
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->samples_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
  c->length_ = static_cast<float>(static_cast<double>(lengthSamples) / frequency);
  c->state_ = LoadState::Loaded;
  return c;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (!fromSamples_ || offsetSamples < 0 || offsetSamples >= frames_) return false;
  std::lock_guard lk(mu_);
  const std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  const std::size_t n = std::min(data.size(), samples_.size() - at);
  std::copy_n(data.begin(), n, samples_.begin() + static_cast<std::ptrdiff_t>(at));
  // The mixer's copy is stale now; the next play makes a new one.
  if (chunk_ && channelsUsing_ == 0) {
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    bytes_ = 0;
  }
  return true;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (!fromSamples_ || offsetSamples < 0 || offsetSamples >= frames_) return false;
  std::lock_guard lk(mu_);
  const std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  const std::size_t n = std::min(data.size(), samples_.size() - at);
  std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(at), n, data.begin());
  return true;
}

void AudioClip::DecodeSamples() {
  Mix_Chunk* chunk = nullptr;
  if (Audio::IsAudioDeviceReady()) {
    std::vector<float> copy;
    {
      std::lock_guard lk(mu_);
      copy = samples_;
    }
    std::string why;
    chunk = ChunkOf(copy.data(), copy.size() * sizeof(float), AUDIO_F32SYS, channels_, frequency_, &why);
    if (!chunk) LogWarning("Clip '" + name_ + "' could not be prepared for the mixer: " + why);
  }
  {
    std::lock_guard lk(mu_);
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = chunk;
    bytes_ = chunk ? chunk->alen : 0;
  }
  // Its length and state were known from the start.
  resultLength_ = length_;
  resultState_ = LoadState::Loaded;
  queued_ = false;
}

}  // namespace eng
