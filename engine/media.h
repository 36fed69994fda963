// Pictures as bytes and the device's media: PNG encoding and decoding (SDL2_image), a
// picture fitted within a size, a video's frame as a thumbnail and a picture from a
// camera (FFmpeg's libavformat, libavcodec and libavdevice, in engine/av's module, opened
// on first use).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

using Bytes = std::vector<std::uint8_t>;

// Pictures are measured before they are decoded, and refused over a number of pixels: a
// small file can say it is 12000 x 12000 and take a gigabyte. The largest a camera takes
// (50 megapixels) still decodes, off the main thread; what is decoded on it (pictures
// made from bytes, fitted for the screen) is held to a few megapixels.
inline constexpr std::int64_t kMaxPicturePixels = 50'000'000;
inline constexpr std::int64_t kMaxFramePicturePixels = 2048 * 2048;

// The size a PNG or JPEG says in its header, as its decoder will take it; false for
// anything else, or a header that says no size.
bool MeasurePicture(const Bytes& bytes, int& width, int& height);

// PNG bytes of a surface; empty with `error` set on failure.
Bytes EncodePNG(SDL_Surface* surface, std::string* error = nullptr);
// A surface from PNG or JPEG bytes (the caller frees it), measured first: null with
// `error` set for other bytes and for a picture over `maxPixels`.
SDL_Surface* DecodePicture(const Bytes& bytes, std::string* error = nullptr,
                           std::int64_t maxPixels = kMaxPicturePixels);
// The picture's bytes as they are when it fits within max (0: no limit that way), else
// re-encoded as PNG, fitted; empty with `error` set when they do not decode. Takes as
// long as the decode does: call it off the main thread.
Bytes FittedPicture(Bytes bytes, int maxWidth, int maxHeight, std::string* error);
// The surface itself when it fits within max (0: no limit that way), else a new scaled
// copy that keeps its aspect; the caller frees what it gets when it differs.
SDL_Surface* FitWithin(SDL_Surface* surface, int maxWidth, int maxHeight);

class Media {
 public:
  // A frame from near the start of the video, fitted within max, as PNG bytes; empty
  // with `error` set when the file holds no decodable video.
  static Bytes VideoThumbnail(const std::string& videoPath, int maxWidth, int maxHeight, std::string* error);
  // The cameras video4linux2 offers (device paths such as /dev/video0), none when the
  // machine has no camera.
  static std::vector<std::string> Cameras();
  // One picture from the camera, fitted within max, as PNG bytes; empty with `error` set.
  // Takes as long as the camera needs to deliver a frame: call it off the main thread.
  static Bytes CameraPicture(const std::string& device, int maxWidth, int maxHeight, std::string* error);
};

}  // namespace eng
