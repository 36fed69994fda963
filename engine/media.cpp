/*
 * Turns pictures, video frames and camera frames into encoded bytes, and encoded bytes into SDL
 * surfaces. DecodePicture reads the size from the header before it decodes, and FittedPicture
 * builds on it, FitWithin and EncodePNG to shrink a picture. Video and camera frames come from a
 * module loaded on first use and go through PngOf to the same encoder. Functions returning Bytes
 * give an empty result on failure, with the reason in `error` where the caller passed one.
 */
#include "engine/media.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/av/media_av.h"
#include "engine/log.h"
#include "engine/modules.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

// Index:
// [SECTION] Pictures as bytes
// [SECTION] The video module
// [SECTION] Thumbnails
// [SECTION] Cameras

namespace eng {

// [SECTION] Pictures as bytes

namespace {
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// SDL's growing memory writer for IMG_SavePNG_RW.
struct ByteSink {
  Bytes* out;
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).out->size()); }
  // Reports that the stream cannot seek, so the bytes must arrive in order.
  static Sint64 Seek(SDL_RWops*, Sint64, int) { return -1; }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    Of(rw).out->insert(Of(rw).out->end(), b, b + size * n);
    // SDL counts whole items here, not bytes, so n means that all of them were written.
    return n;
  }
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
  static ByteSink& Of(SDL_RWops* rw) { return *static_cast<ByteSink*>(rw->hidden.unknown.data1); }
};
}  // namespace

Bytes EncodePNG(SDL_Surface* surface, std::string* error) {
  Bytes out;
  if (!surface) {
    SetError(error, "no picture to encode");
    return out;
  }
  ByteSink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SetError(error, SDL_GetError());
    return out;
  }
  rw->size = ByteSink::Size;
  rw->seek = ByteSink::Seek;
  rw->read = ByteSink::Read;
  rw->write = ByteSink::Write;
  rw->close = ByteSink::Close;
  // The stream points at the local sink, which in turn points at `out`; both outlive it, as the
  // save below closes it.
  rw->hidden.unknown.data1 = &sink;
  // The final 1 makes SDL_image close the stream, and ByteSink::Close then frees it, so it must
  // not be freed here.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
    SetError(error, std::string("PNG encoding failed: ") + IMG_GetError());
    // Drops a partly written PNG, so that callers can take an empty result as failure.
    out.clear();
  }
  return out;
}

namespace {

// Most significant byte first: 00 00 04 00 gives 1024. The bytes are widened before the shift
// because a top byte of 0x80 or more would not fit a signed int.
std::uint32_t Big32(const std::uint8_t* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

bool IsPng(const Bytes& b) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::equal(kSignature, kSignature + 8, b.begin());
}

// The IHDR chunk, which a PNG decoder requires first.
bool PngSize(const Bytes& b, int& w, int& h) {
  // The 8-byte signature is followed by the chunk's length at 8, its type at 12, the width at 16
  // and the height at 20, hence at least 24 bytes.
  if (!IsPng(b) || b.size() < 24 || std::memcmp(&b[12], "IHDR", 4) != 0) return false;
  const std::uint32_t bw = Big32(&b[16]), bh = Big32(&b[20]);
  if (bw == 0 || bh == 0 || bw > 0x7fffffff || bh > 0x7fffffff) return false;
  w = static_cast<int>(bw), h = static_cast<int>(bh);
  return true;
}

// The first frame header, found as libjpeg finds it: segments skipped by their length,
// stray bytes and fill bytes between them passed over.
bool JpegSize(const Bytes& b, int& w, int& h) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t i = 2;
  for (;;) {
    while (i < b.size() && b[i] != 0xFF) ++i;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i >= b.size()) return false;
    const std::uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;                      // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return false;  // no frame header first
    if (i + 2 > b.size()) return false;
    // The length counts its own two bytes, and i stands on the first of them. For FF E0 00 10 it
    // is 16, and adding 16 to i reaches the next marker. A length past the end of the data is
    // caught by the bounds checks of the next round.
    const std::size_t length = (std::size_t{b[i]} << 8) | b[i + 1];
    if (length < 2) return false;
    // C4, C8 and CC lie within the range of frame markers but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8 || i + 7 > b.size()) return false;
      // After the two length bytes and one precision byte comes the height, then the width.
      h = (b[i + 3] << 8) | b[i + 4];
      w = (b[i + 5] << 8) | b[i + 6];
      return w > 0 && h > 0;
    }
    i += length;
  }
}

}  // namespace

bool MeasurePicture(const Bytes& bytes, int& width, int& height) {
  return PngSize(bytes, width, height) || JpegSize(bytes, width, height);
}

SDL_Surface* DecodePicture(const Bytes& bytes, std::string* error, std::int64_t maxPixels) {
  if (bytes.empty()) {
    SetError(error, "no bytes to decode");
    return nullptr;
  }
  int w = 0, h = 0;
  if (!MeasurePicture(bytes, w, h)) {
    SetError(error, "not a PNG or JPEG picture");
    return nullptr;
  }
  // Checked before decoding, so a small file that declares a huge picture is refused before its
  // pixels are allocated. The product is taken in 64 bits because two large int sizes would
  // overflow an int.
  if (static_cast<std::int64_t>(w) * h > maxPixels) {
    SetError(error, "the picture is too big: " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                        std::to_string(maxPixels) + " in all");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The decoder of the format measured, never a guess at another one.
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, IsPng(bytes) ? "PNG" : "JPG") : nullptr;
  if (!s) SetError(error, std::string("not a picture: ") + IMG_GetError());
  else if (s->w != w || s->h != h) {
    SDL_FreeSurface(s);
    SetError(error, "the picture is not the size it says");
    return nullptr;
  }
  return s;
}

Bytes FittedPicture(Bytes bytes, int maxWidth, int maxHeight, std::string* error) {
  SDL_Surface* s = DecodePicture(bytes, error);
  if (!s) return {};
  SDL_Surface* fitted = FitWithin(s, maxWidth, maxHeight);
  // When FitWithin hands back the same surface, the original bytes are returned untouched, so a
  // JPEG that already fits stays a JPEG; a shrunk picture becomes a PNG.
  Bytes out = fitted == s ? std::move(bytes) : EncodePNG(fitted, error);
  // Both names may refer to one surface, which must be freed only once.
  if (fitted != s) SDL_FreeSurface(fitted);
  SDL_FreeSurface(s);
  return out;
}

// Returns `s` itself when it fits or when a scaled copy cannot be allocated, otherwise a new
// surface; `s` is not freed either way, so the caller compares the pointers. A limit of 0 or less
// means none. The smaller ratio wins, which keeps the proportions: 4000 x 2000 within 1000 x 800
// gives 0.25 and 0.4, so 1000 x 500.
SDL_Surface* FitWithin(SDL_Surface* s, int maxWidth, int maxHeight) {
  if (!s) return nullptr;
  double scale = 1;
  if (maxWidth > 0 && s->w > maxWidth) scale = std::min(scale, static_cast<double>(maxWidth) / s->w);
  if (maxHeight > 0 && s->h > maxHeight) scale = std::min(scale, static_cast<double>(maxHeight) / s->h);
  if (scale >= 1) return s;
  // The cast rounds down, so a very flat picture could reach a side of 0: 5000 x 2 within 100 x
  // 100 has a height of 0.04, raised to 1.
  const int w = std::max(1, static_cast<int>(s->w * scale)), h = std::max(1, static_cast<int>(s->h * scale));
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb || !out) {
    SDL_FreeSurface(argb);
    SDL_FreeSurface(out);
    return s;
  }
  // With blending on, half-transparent pixels would be mixed into the empty target and come out
  // darker; this copies colour and alpha as they are.
  SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(argb, nullptr, out, nullptr);
  SDL_FreeSurface(argb);
  return out;
}

// [SECTION] The video module

namespace {

// Opened on first use, from beside the program, else from the build tree; kept open.
const av::Api* VideoModule() {
  // The static is set once, on failure too: a missing module is logged a single time and not
  // looked for again until the program restarts.
  static const av::Api* api = [] {
#ifdef SG_MEDIA_AV_MODULE
    const char* builtAt = SG_MEDIA_AV_MODULE;
#else
    const char* builtAt = nullptr;
#endif
    std::string why;
    const auto* found = OpenModuleOf<av::Api>(av::kModuleFile, builtAt, av::kEntryPoint, av::kApiVersion, &why);
    if (!found) LogError(std::string("Videos and cameras are unavailable: ") + av::kModuleFile + " " + why);
    return found;
  }();
  return api;
}

// PNG bytes of a decoded picture.
Bytes PngOf(av::Picture& picture, std::string* error) {
  // The surface borrows the picture's pixels without copying them, so the picture must stay alive
  // until the surface is freed. A row takes 4 bytes per pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(picture.argb.data(), picture.width, picture.height, 32,
                                                      picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    SetError(error, SDL_GetError());
    return {};
  }
  Bytes png = EncodePNG(s, error);
  SDL_FreeSurface(s);
  return png;
}

constexpr const char* kNoModule = "video support is not installed";

}  // namespace

// [SECTION] Thumbnails

Bytes Media::VideoThumbnail(const std::string& videoPath, int maxWidth, int maxHeight, std::string* error) {
  const av::Api* api = VideoModule();
  if (!api) {
    SetError(error, kNoModule);
    return {};
  }
  av::Picture picture;
  if (!api->videoFrame(videoPath, maxWidth, maxHeight, &picture, error)) return {};
  return PngOf(picture, error);
}

// [SECTION] Cameras

std::vector<std::string> Media::Cameras() {
  std::vector<std::string> out;
  // Without the module the list is just empty, as it is when no camera is found; the log line from
  // VideoModule tells the two apart.
  if (const av::Api* api = VideoModule()) api->cameras(&out);
  return out;
}

Bytes Media::CameraPicture(const std::string& device, int maxWidth, int maxHeight, std::string* error) {
  const av::Api* api = VideoModule();
  if (!api) {
    SetError(error, kNoModule);
    return {};
  }
  av::Picture picture;
  // The module fills in `error` itself, so its reason is not replaced here.
  if (!api->cameraFrame(device, maxWidth, maxHeight, &picture, error)) return {};
  return PngOf(picture, error);
}

}  // namespace eng
