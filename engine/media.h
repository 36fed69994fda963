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

// PNG bytes of a surface; empty with `error` set on failure.
Bytes EncodePNG(SDL_Surface* surface, std::string* error = nullptr);
// A surface from PNG or JPEG bytes (the caller frees it); null with `error` set.
SDL_Surface* DecodePicture(const Bytes& bytes, std::string* error = nullptr);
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
