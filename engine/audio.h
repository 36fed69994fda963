// Audio: clips that come with the app, clips loaded from a "file://" URL with a load
// state, sources (play, pause, resume, stop, loop, one-shots) and one listener volume.
//
// Decoding never blocks the frame: long clips (5 s and more) play from their file, read a
// little ahead of the mixer on a thread of their own, so they start within a mixer
// period or two and hold only a small ring in memory; short clips decode whole on first
// use or on Preload, off the main thread, and a source asked to play one that is still
// decoding starts it when ready.
//
// Files from outside (a "file://" URL) are read only by the sound decoders
// (engine/sound_decoder.h), never by SDL_mixer's loaders, which are left the app's own
// clips. Such a clip is Loaded once its decoder opened the file and gave its first
// block; a clip that stops playing for good later (its file gone, a damaged stretch)
// stops its sources and turns Failed, with the reason in trouble().
// A source's playing state is kept by the source itself (position advanced with the
// frames), so a headless run reports the same states every time.
//
// A clip can also be made from samples (a microphone take): it holds its own float
// samples and plays like any other clip.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/sound_decoder.h"

// Index:
// [SECTION] AudioClip
// [SECTION] Clips made from samples
// [SECTION] AudioSource
// [SECTION] Audio

struct Mix_Chunk;

namespace eng {

class StreamedClip;

// [SECTION] AudioClip
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  enum class LoadState { Unloaded, Loading, Loaded, Failed };

  // How a clip from a file plays. `Auto`: clips of 5 s or more stream from their file,
  // shorter clips are decoded whole. `Decoded`: decoded whole whatever its length, for a
  // long tune that plays on under a still screen, where decoding as it goes would cost
  // more than everything else the screen does; its samples are dropped once no source
  // holds the clip.
  enum class LoadType { Auto, Decoded };
  // A clip of the app's own; decoded when first needed.
  static std::shared_ptr<AudioClip> FromFile(std::string path, std::string name, LoadType type = LoadType::Auto);
  // Begins loading the file that a "file://" URL names (the rest is taken as a raw path).
  static std::shared_ptr<AudioClip> LoadFromURL(std::string_view url);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // A load from a URL comes back settled when it opens within Audio::SetLoadWait's time
  // (always in a headless run); otherwise what a caller sees moves only at a frame
  // boundary (Audio::BeginFrame), so a frame never sees a load finish half-way through.
  LoadState loadState() const { return state_; }
  // Why the clip is Failed (None while it is not); moves with loadState().
  SoundTrouble trouble() const { return error_.trouble; }
  const std::string& troubleDetail() const { return error_.detail; }
  // Seconds; 0 while unknown.
  float length() const { return length_; }
  // Starts decoding off the main thread (no-op when decoded or decoding).
  void Preload();
  bool decoded() const;

  // [SECTION] Clips made from samples
  // A silent clip of `lengthSamples` frames, filled by SetData (engine/audio_samples.cpp).
  // Null with an error line when a size is not positive or too big.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                           bool stream = false);
  // Frames, channels and rate of a clip made from samples; 0 for a clip from a file.
  int samples() const { return frames_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Interleaved samples from frame `offsetSamples` on; what lies past the end is left
  // alone. False (nothing copied) for a clip from a file or an offset outside the clip.
  bool SetData(std::span<const float> data, int offsetSamples);
  bool GetData(std::span<float> data, int offsetSamples) const;

  ~AudioClip();

 private:
  friend class AudioSource;
  friend class Audio;
  AudioClip() = default;
  void Decode();
  void DecodeFromOutside();  // a clip from a "file://" URL, through the sound decoders
  void DecodeSamples();      // a clip made from samples: its chunk from its own samples
  // A chunk for the mixer from interleaved samples of SDL's `format`; null with why.
  static Mix_Chunk* ChunkOf(const void* samples, std::size_t bytes, std::uint16_t format, int channels, int frequency,
                            std::string* why);
  void Fail(SoundError error);  // main thread: a streamed clip broke off
  void Publish();               // main thread, at the frame boundary
  std::size_t DropSamples();    // the bytes freed
  std::string name_, path_;
  LoadState state_ = LoadState::Unloaded;  // main thread
  float length_ = 0;                       // main thread
  bool streamed_ = false;                  // played from the file as it goes (main thread)
  LoadType loadType_ = LoadType::Auto;
  int sourcesHolding_ = 0;  // main thread only
  // The worker's result, waiting for the next frame boundary.
  std::atomic<bool> resultReady_{false};
  LoadState resultState_ = LoadState::Unloaded;
  float resultLength_ = 0;
  bool resultStreamed_ = false;
  SoundError resultError_;
  SoundError error_;  // main thread
  bool fromOutside_ = false;
  std::atomic<bool> queued_{false};
  mutable std::mutex mu_;
  Mix_Chunk* chunk_ = nullptr;
  std::size_t bytes_ = 0;
  // A streamed clip from outside: the decoder its load opened, with the first block it
  // read, for the first play to start on without opening the file again.
  std::unique_ptr<SoundDecoder> primed_;
  std::vector<short> primedBlock_;
  std::uint64_t lastUse_ = 0;
  int channelsUsing_ = 0;  // main thread only
  bool reported_ = false;  // a failed decode is logged once
  // A clip made from samples (guarded by mu_ while the worker may read them).
  bool fromSamples_ = false;
  int frames_ = 0, channels_ = 0, frequency_ = 0;
  std::vector<float> samples_;
};

// [SECTION] AudioSource
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> c);
  bool loop = false;
  float volume = 1;

  // Play after Pause continues where the clip stopped; otherwise starts it from the top.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  float time() const { return static_cast<float>(position_); }
  void PlayOneShot(const std::shared_ptr<AudioClip>& c);

  void OnDestroy() override { Stop(); }

  // Frame loop: advances the clock of every source.
  static void TickAll(double realDelta);

 private:
  friend class Audio;
  enum class State { Stopped, Playing, Paused };
  void Tick(double dt);
  void StartChannel();
  void ReleaseChannel();
  std::shared_ptr<AudioClip> clip_;
  State state_ = State::Stopped;
  double position_ = 0;
  int channel_ = -1;
  std::shared_ptr<StreamedClip> stream_;  // a clip read from its file while it plays
  bool registered_ = false;
};

// [SECTION] Audio
class Audio {
 public:
  // Opens the device (the dummy driver when headless) at `frequency` with buffers of
  // `bufferFrames` (twice that when the device refuses), and logs what it was granted.
  // Without a device the sources still keep their states; nothing is heard.
  static bool Init(bool headless, int frequency = 48000, int bufferFrames = 128);
  static void Shutdown();
  static bool IsAudioDeviceReady();

  static void SetListenerVolume(float v);  // 0..1, for every source
  static float ListenerVolume();

  // Headless runs finish every load before the call that began it returns (and every
  // decode begun in an earlier frame before the next one), so load states change on the
  // same frame in every run.
  static void SetDeterministicLoads(bool on);
  // How long LoadFromURL may wait for its load in a window run; one that takes longer is
  // published at a later frame's start, and with 0 every one is (for tests).
  static constexpr double kLoadWaitSeconds = 0.004;
  static void SetLoadWait(double seconds);
  // Readies, off the main thread, what playing the file at `path` will need (FFmpeg's
  // reader for AAC and WMA, loaded on first use), so the first press on it is not held
  // up by loading that.
  static void Prepare(std::string path);
  // Frame loop: publishes the decodes finished since the last frame.
  static void BeginFrame();
  // Waits for the worker; its results still show only from the next BeginFrame.
  static void WaitForDecodes();
  // Sees every mixed buffer as it leaves the mixer (audio thread; for latency probes).
  using PostMixFn = void (*)(void* user, unsigned char* stream, int bytes);
  static void SetPostMix(PostMixFn fn, void* user);
  // What the device was granted: sample rate, buffer frames asked and taken, and the
  // frames of the last mixed period (0 before the first).
  static int frequency();
  static int bufferFrames();
  static int mixedFrames();
  static std::size_t DecodedBytes();
  // Whether the mixer runs: from the first frame nothing sounds (no source playing, no
  // one-shot left) until something is started, it does not, and the device plays
  // silence of its own.
  static bool mixerRunning();
};

}  // namespace eng
