// Sound files from outside the program (imported, recorded, picked), read by decoders
// made for hostile input: libsndfile (WAV, AIFF, FLAC, Ogg Vorbis, Opus, and MP3 through
// mpg123) and, for what it cannot read (AAC in .m4a or bare, WMA), FFmpeg in a module
// opened the first time a file needs it (engine/av/audio_av.h), so a start-up never loads
// FFmpeg. Only a regular file is opened, and a FIFO or a device is refused before it could
// block or pour endless bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Why a sound could not be had.
enum class SoundTrouble {
  None,
  Missing,     // no file at the path
  NotAFile,    // a folder, a device, a FIFO: not a regular file
  Unreadable,  // there, but it cannot be opened or read
  NotSound,    // no decoder takes it
  Broken,      // it opened, then could not be decoded further
};

struct SoundError {
  SoundTrouble trouble = SoundTrouble::None;
  std::string detail;  // for the log
};

class SoundDecoder {
 public:
  // Samples come out as 16-bit, one or two channels (more are folded into two).
  static constexpr int kMostChannels = 2;

  // Opens the file and reads its header; null with the reason in `error`.
  static std::unique_ptr<SoundDecoder> Open(const std::string& path, SoundError* error);
  virtual ~SoundDecoder();

  int channels() const { return outChannels_; }
  int rate() const { return rate_; }
  // The length the file gives; 0 when it does not say.
  std::int64_t frames() const { return frames_; }
  double seconds() const { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0; }

  // Up to `frames` frames, interleaved over channels(): 0 at the end, -1 with `error`
  // when the file breaks off.
  long Read(short* out, long frames, SoundError* error);
  // Back to the first frame (a looping clip); false with `error` when it cannot be.
  bool Rewind(SoundError* error);

 protected:
  explicit SoundDecoder(int fd);  // the descriptor is the decoder's from now on
  void Describe(int channels, int rate, std::int64_t frames);
  int fileChannels() const { return channels_; }
  // The descriptor back, when this decoder does not take the file.
  int TakeDescriptor();
  // The file's own frames, interleaved over its own channels.
  virtual long ReadNative(short* out, long frames, std::string* why) = 0;
  virtual bool RewindNative(std::string* why) = 0;
  int fd_;

 private:
  int channels_ = 0;     // the file's
  int outChannels_ = 0;  // what Read gives
  int rate_ = 0;
  std::int64_t frames_ = 0;
  std::unique_ptr<short[]> wide_;  // the file's frames before they are folded
  long wideFrames_ = 0;
};

}  // namespace eng
