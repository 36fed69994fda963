/*
 * Fills a folder with small sample media: two-colour pictures and a short video drawn in memory,
 * plus text saved under picture and video names so that readers also meet content that doesn't
 * match its extension. WriteTestMedia makes the two subfolders, then runs the writers one after
 * another. Each writer returns false and puts its message in the caller's `why`.
 */
#include "TestMedia.h"

#include <SDL.h>
#include <SDL_image.h>

#include "AvWriter.h"

#include <filesystem>
#include <fstream>

namespace testmedia {

namespace fs = std::filesystem;

namespace {

// A picture of two colours, top and bottom, with a white square in the middle.
SDL_Surface* TwoColours(int w, int h, unsigned top, unsigned bottom) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // The lower band takes h - h / 2 rows, so an odd height leaves no row unpainted. At 320x240 the
  // square is 80x60 at (120, 90).
  SDL_Rect upper{0, 0, w, h / 2}, lower{0, h / 2, w, h - h / 2}, mid{w / 2 - w / 8, h / 2 - h / 8, w / 4, h / 4};
  SDL_FillRect(s, &upper, 0xff000000u | top);
  SDL_FillRect(s, &lower, 0xff000000u | bottom);
  SDL_FillRect(s, &mid, 0xffffffffu);
  return s;
}

bool WritePicture(const fs::path& path, int w, int h, bool jpeg, std::string& why) {
  SDL_Surface* s = TwoColours(w, h, 0xffd43b, 0x2f9e44);
  // A surface that could not be created counts as a failed save; IMG_GetError reads SDL's own
  // error, so the message still gives the cause.
  const int rc = !s ? -1 : jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) why = "cannot write " + path.string() + ": " + IMG_GetError();
  return rc == 0;
}

bool WriteText(const fs::path& path, const char* text, std::string& why) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) why = "cannot write " + path.string();
  return static_cast<bool>(out);
}

// 2 s at 10 frames a second, MPEG-4 Part 2 (FFmpeg's own encoder) in an MP4 file.
bool WriteVideo(const fs::path& path, std::string& why) {
  constexpr int kW = 320, kH = 240, kFps = 10, kFrames = 20;
  AvWriter w;
  bool ok = w.Open(
      path.string(), "mp4", AV_CODEC_ID_MPEG4,
      [](AVCodecContext& enc) {
        enc.width = kW;
        enc.height = kH;
        enc.pix_fmt = AV_PIX_FMT_YUV420P;
        enc.time_base = {1, kFps};
        enc.framerate = {kFps, 1};
        enc.gop_size = 5;
        enc.bit_rate = 400000;
      },
      why);
  AVFrame* frame = w.frame;
  if (ok) {
    // Format and size must be set before av_frame_get_buffer, which sizes the planes from them,
    // and must match the encoder's.
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kW;
    frame->height = kH;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  // Integer RGB to limited-range YUV: 0xffd43b gives Y 194, U 56, V 158.
  auto yuv = [](unsigned rgb, int& y, int& u, int& v) {
    const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    y = (66 * r + 129 * g + 25 * b + 128) / 256 + 16;
    u = (-38 * r - 74 * g + 112 * b + 128) / 256 + 128;
    v = (112 * r - 94 * g - 18 * b + 128) / 256 + 128;
  };
  for (int i = 0; ok && i < kFrames; ++i) {
    // The encoder may still hold a reference to the last frame's buffer; this gives the loop its
    // own copy when it does.
    ok = av_frame_make_writable(frame) >= 0;
    for (int y = 0; ok && y < kH; ++y) {
      int Y, U, V;
      yuv(y < kH / 2 ? kTopColour : kBottomColour, Y, U, V);
      for (int x = 0; x < kW; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(Y);
      // In 4:2:0 one chroma sample covers 2x2 pixels, so only even rows write, filling 120 rows of
      // 160.
      if (y % 2 == 0)
        for (int x = 0; x < kW / 2; ++x) {
          frame->data[1][(y / 2) * frame->linesize[1] + x] = static_cast<uint8_t>(U);
          frame->data[2][(y / 2) * frame->linesize[2] + x] = static_cast<uint8_t>(V);
        }
    }
    // Counted in time_base units of 1/10 s: the last frame, 19, starts at 1.9 s.
    frame->pts = i;
    ok = ok && w.Send(frame);
  }
  // Drains the packets the encoder still holds, then writes the trailer, without which the MP4 has
  // no index to play from.
  ok = ok && w.Finish();
  if (!ok) why = "cannot write the video " + path.string();
  return ok;
}

}  // namespace

bool WriteTestMedia(const std::string& dir, std::string& why) {
  const fs::path pictures = fs::path(dir) / "Pictures", videos = fs::path(dir) / "Videos";
  std::error_code ec;
  fs::create_directories(pictures, ec);
  fs::create_directories(videos, ec);
  if (ec) {
    why = "cannot make " + dir + ": " + ec.message();
    return false;
  }
  // The chain stops at the first failure, so `why` describes that file; those already written
  // stay.
  return WritePicture(pictures / "Sunflower.png", 320, 240, false, why) &&
         WritePicture(pictures / "Beach.jpg", 640, 480, true, why) &&
         WritePicture(pictures / "Wide.png", 2048, 1024, false, why) &&
         WriteText(pictures / "notes.txt", "no picture", why) &&
         WriteText(pictures / "broken.png", "not a PNG at all", why) && WriteVideo(videos / "Kite.mp4", why) &&
         WriteText(videos / "broken.mp4", "not a video at all", why);
}

}  // namespace testmedia
