// FFmpeg's half of the sound decoders (engine/sound_decoder.h), built as a module of its
// own (libsg_audio_av.so) that the program opens the first time a file needs it: AAC in
// an MP4 box or bare, and WMA, which libsndfile cannot read. FFmpeg brings some 140
// shared libraries; loading them at exec would cost every start-up about 60 ms.
#pragma once
#include <cstdint>
#include <string>

namespace eng::av {

struct AudioReader;

// What the module offers. Built in the same tree as the program, so C++ types may cross.
struct AudioApi {
  int version;
  // Opens the sound in the open file `fd` (read from its start; the caller keeps and
  // closes it) and decodes until the first samples, so `channels` and `rate` are what
  // the samples really are. `frames` is 0 when the file does not say how long it is.
  // Null with the reason in `error` when the file is none of the allowed formats.
  AudioReader* (*open)(int fd, int* channels, int* rate, std::int64_t* frames, std::string* error);
  // Up to `frames` frames of 16-bit samples, interleaved over `channels`: 0 at the end,
  // -1 with `error` when the file breaks off.
  long (*read)(AudioReader* reader, short* out, long frames, std::string* error);
  void (*close)(AudioReader* reader);
};

inline constexpr int kAudioApiVersion = 1;
inline constexpr const char* kAudioModuleFile = "libsg_audio_av.so";
inline constexpr const char* kAudioEntryPoint = "sg_audio_av_api";

}  // namespace eng::av
