#include "engine/media.h"

#include <SDL.h>
#include <SDL_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <filesystem>
#include <mutex>

// Index:
// [SECTION] Pictures as bytes
// [SECTION] Decoding a video frame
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
  static Sint64 Seek(SDL_RWops*, Sint64, int) { return -1; }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    Of(rw).out->insert(Of(rw).out->end(), b, b + size * n);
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
  rw->hidden.unknown.data1 = &sink;
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
    SetError(error, std::string("PNG encoding failed: ") + IMG_GetError());
    out.clear();
  }
  return out;
}

SDL_Surface* DecodePicture(const Bytes& bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "no bytes to decode");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) SetError(error, std::string("not a picture: ") + IMG_GetError());
  return s;
}

SDL_Surface* FitWithin(SDL_Surface* s, int maxWidth, int maxHeight) {
  if (!s) return nullptr;
  double scale = 1;
  if (maxWidth > 0 && s->w > maxWidth) scale = std::min(scale, static_cast<double>(maxWidth) / s->w);
  if (maxHeight > 0 && s->h > maxHeight) scale = std::min(scale, static_cast<double>(maxHeight) / s->h);
  if (scale >= 1) return s;
  const int w = std::max(1, static_cast<int>(s->w * scale)), h = std::max(1, static_cast<int>(s->h * scale));
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb || !out) {
    SDL_FreeSurface(argb);
    SDL_FreeSurface(out);
    return s;
  }
  SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(argb, nullptr, out, nullptr);
  SDL_FreeSurface(argb);
  return out;
}

// [SECTION] Decoding a video frame

namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// A decoded frame as an opaque ARGB surface fitted within max; null when it cannot be
// converted.
SDL_Surface* ToSurface(const AVFrame* frame, int maxWidth, int maxHeight) {
  const double fit = std::min({1.0, maxWidth > 0 ? static_cast<double>(maxWidth) / frame->width : 1.0,
                               maxHeight > 0 ? static_cast<double>(maxHeight) / frame->height : 1.0});
  const int w = std::max(1, static_cast<int>(frame->width * fit)), h = std::max(1, static_cast<int>(frame->height * fit));
  SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  SDL_Surface* s = sws ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (s) {
    std::uint8_t* planes[4] = {static_cast<std::uint8_t*>(s->pixels), nullptr, nullptr, nullptr};
    int strides[4] = {s->pitch, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    // A video frame is opaque, whatever alpha the conversion left.
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
    }
  }
  sws_freeContext(sws);
  return s;
}

// The first picture the input's best video stream decodes to, after `skipFrames`
// decoded frames (a camera's first frames are often dark), as an ARGB surface fitted
// within max.
SDL_Surface* DecodeFrame(AVFormatContext* in, int skipFrames, int maxWidth, int maxHeight, std::string* error) {
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    SetError(error, "no video stream");
    return nullptr;
  }
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SDL_Surface* result = nullptr;
  int rc = dec && packet && frame ? avcodec_parameters_to_context(dec, in->streams[stream]->codecpar) : AVERROR(ENOMEM);
  if (rc >= 0) rc = avcodec_open2(dec, codec, nullptr);
  if (rc < 0) SetError(error, "the video cannot be decoded: " + AvError(rc));
  int decoded = 0;
  bool drained = false;
  while (rc >= 0 && !result) {
    if (!drained) {
      if (av_read_frame(in, packet) < 0) {
        drained = true;
        avcodec_send_packet(dec, nullptr);  // the end: out with what the decoder holds
      } else {
        if (packet->stream_index == stream) avcodec_send_packet(dec, packet);
        av_packet_unref(packet);
      }
    }
    int r = 0;
    while (!result && (r = avcodec_receive_frame(dec, frame)) >= 0) {
      if (decoded++ >= skipFrames) result = ToSurface(frame, maxWidth, maxHeight);
      av_frame_unref(frame);
    }
    if (result) break;
    if (r == AVERROR_EOF || (drained && r == AVERROR(EAGAIN))) {
      SetError(error, decoded ? "too few frames in the video" : "no frame in the video");
      break;
    }
    if (r < 0 && r != AVERROR(EAGAIN)) {
      SetError(error, "the video cannot be decoded: " + AvError(r));
      break;
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&dec);
  return result;
}

Bytes PngOf(SDL_Surface* s, std::string* error) {
  Bytes png = EncodePNG(s, error);
  SDL_FreeSurface(s);
  return png;
}

}  // namespace

// [SECTION] Thumbnails

Bytes Media::VideoThumbnail(const std::string& videoPath, int maxWidth, int maxHeight, std::string* error) {
  AVFormatContext* in = nullptr;
  int rc = avformat_open_input(&in, videoPath.c_str(), nullptr, nullptr);
  if (rc < 0) {
    SetError(error, "cannot open " + videoPath + ": " + AvError(rc));
    return {};
  }
  Bytes png;
  rc = avformat_find_stream_info(in, nullptr);
  if (rc < 0) SetError(error, "cannot read " + videoPath + ": " + AvError(rc));
  else if (SDL_Surface* s = DecodeFrame(in, 0, maxWidth, maxHeight, error)) png = PngOf(s, error);
  avformat_close_input(&in);
  return png;
}

// [SECTION] Cameras

namespace {
const AVInputFormat* Video4Linux2() {
  static std::once_flag once;
  std::call_once(once, [] { avdevice_register_all(); });
  return av_find_input_format("video4linux2");
}
}  // namespace

std::vector<std::string> Media::Cameras() {
  std::vector<std::string> out;
  const AVInputFormat* v4l2 = Video4Linux2();
  if (!v4l2) return out;
  AVDeviceInfoList* list = nullptr;
  if (avdevice_list_input_sources(v4l2, nullptr, nullptr, &list) >= 0 && list) {
    for (int i = 0; i < list->nb_devices; ++i)
      if (list->devices[i]->device_name) out.emplace_back(list->devices[i]->device_name);
  }
  avdevice_free_list_devices(&list);
  std::sort(out.begin(), out.end());
  return out;
}

Bytes Media::CameraPicture(const std::string& device, int maxWidth, int maxHeight, std::string* error) {
  const AVInputFormat* v4l2 = Video4Linux2();
  if (!v4l2) {
    SetError(error, "this FFmpeg has no video4linux2 input");
    return {};
  }
  AVFormatContext* in = nullptr;
  int rc = avformat_open_input(&in, device.c_str(), v4l2, nullptr);
  if (rc < 0) {
    SetError(error, "cannot open the camera " + device + ": " + AvError(rc));
    return {};
  }
  Bytes png;
  // A few frames first: cameras set their exposure as they start.
  if (SDL_Surface* s = DecodeFrame(in, 5, maxWidth, maxHeight, error)) png = PngOf(s, error);
  avformat_close_input(&in);
  return png;
}

}  // namespace eng
