// The video and camera half of engine/media, built as a module of its own
// (libsg_media_av.so) that the program opens on first use: FFmpeg brings some 140
// shared libraries, and loading them all at exec would cost every start-up about 60 ms
// for screens most sessions never open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::av {

// A decoded frame fitted within the asked size: opaque pixels, 0xAARRGGBB, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// What the module offers. Built in the same tree as the program, so C++ types may cross.
struct Api {
  int version;
  bool (*videoFrame)(const std::string& path, int maxWidth, int maxHeight, Picture* out, std::string* error);
  void (*cameras)(std::vector<std::string>* out);
  bool (*cameraFrame)(const std::string& device, int maxWidth, int maxHeight, Picture* out, std::string* error);
};

inline constexpr int kApiVersion = 1;
inline constexpr const char* kModuleFile = "libsg_media_av.so";
inline constexpr const char* kEntryPoint = "sg_media_av_api";

}  // namespace eng::av
