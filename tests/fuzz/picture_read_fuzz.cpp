// Bytes as a picked picture file, through what a pick does with them: measured, decoded
// as PNG or JPEG, fitted within the picture screen's 1024 x 768 and encoded again. What
// comes out is a picture within that size, or the bytes as they came when they fit.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

#include "engine/media.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetMainReady();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Bytes bytes(data, data + size);
  int w = 0, h = 0;
  const bool measured = eng::MeasurePicture(bytes, w, h);
  std::string error;
  const eng::Bytes out = eng::FittedPicture(bytes, 1024, 768, &error);
  if (out.empty()) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (!measured || static_cast<std::int64_t>(w) * h > eng::kMaxPicturePixels) __builtin_trap();
  int ow = 0, oh = 0;
  if (!eng::MeasurePicture(out, ow, oh) || ow > 1024 || oh > 768) __builtin_trap();
  return 0;
}
