// Bytes as a picked video file, through the thumbnailer's open and first frame (the
// FFmpeg module the program opens beside it): a file named .mp4 that holds anything at
// all, a playlist or a list of other files included, gives a thumbnail within
// 512 x 384 or an error, and reads no other file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/media.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = "/dev/shm/sg_video_fuzz_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  g_path = dir + "/picked.mp4";
  // The module opens now, so its coverage counts from the first run.
  std::string error;
  std::FILE* f = std::fopen(g_path.c_str(), "wb");
  if (f) std::fclose(f);
  (void)eng::Media::VideoThumbnail(g_path, 512, 384, &error);
  if (error == "video support is not installed") {
    std::fprintf(stderr, "the video module did not load\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string error;
  const eng::Bytes png = eng::Media::VideoThumbnail(g_path, 512, 384, &error);
  if (png.empty()) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  int w = 0, h = 0;
  if (!eng::MeasurePicture(png, w, h) || w > 512 || h > 384) __builtin_trap();
  return 0;
}
