// FFmpeg's side of engine/media: a video's first frame and a camera's picture, as
// pixels. Loaded by engine/media.cpp through sg_media_av_api().
#include "engine/av/media_av.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

// Index:
// [SECTION] Decoding a video frame
// [SECTION] Thumbnails
// [SECTION] Cameras
// [SECTION] Entry point

namespace eng::av {

// [SECTION] Decoding a video frame

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// No frame bigger than this is decoded (an 8K video's is 33 megapixels).
constexpr std::int64_t kMaxFramePixels = 7680 * 4320;

// Gives up a camera that says nothing for this long: opening it, and waiting for frames.
constexpr auto kCameraTimeLimit = std::chrono::seconds(10);

struct Deadline {
  std::chrono::steady_clock::time_point end;
  static int Passed(void* self) { return std::chrono::steady_clock::now() > static_cast<Deadline*>(self)->end ? 1 : 0; }
};

// A decoded frame as opaque ARGB pixels fitted within max; false when it cannot be
// converted.
bool ToPicture(const AVFrame* frame, int maxWidth, int maxHeight, Picture* out) {
  const double fit = std::min({1.0, maxWidth > 0 ? static_cast<double>(maxWidth) / frame->width : 1.0,
                               maxHeight > 0 ? static_cast<double>(maxHeight) / frame->height : 1.0});
  const int w = std::max(1, static_cast<int>(frame->width * fit)),
            h = std::max(1, static_cast<int>(frame->height * fit));
  SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws) return false;
  out->width = w;
  out->height = h;
  out->argb.assign(static_cast<std::size_t>(w) * h, 0);
  // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
  std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(out->argb.data()), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
  sws_freeContext(sws);
  // A video frame is opaque, whatever alpha the conversion left.
  for (std::uint32_t& p : out->argb) p |= 0xff000000u;
  return true;
}

// The first picture the input's best video stream decodes to, after `skipFrames`
// decoded frames (a camera's first frames are often dark), fitted within max. An input
// that reads without waiting (a camera) is asked again until `deadline`.
bool DecodeFrame(AVFormatContext* in, int skipFrames, int maxWidth, int maxHeight, Picture* out, std::string* error,
                 Deadline* deadline = nullptr) {
  const AVCodec* codec = nullptr;
  const int stream = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    SetError(error, "no video stream");
    return false;
  }
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool done = false;
  int rc = dec && packet && frame ? avcodec_parameters_to_context(dec, in->streams[stream]->codecpar) : AVERROR(ENOMEM);
  if (rc >= 0) {
    dec->max_pixels = kMaxFramePixels;
    rc = avcodec_open2(dec, codec, nullptr);
  }
  if (rc < 0) SetError(error, "the video cannot be decoded: " + AvError(rc));
  int decoded = 0;
  bool drained = false;
  while (rc >= 0) {
    if (!drained) {
      const int got = av_read_frame(in, packet);
      if (got == AVERROR(EAGAIN) && deadline) {
        if (Deadline::Passed(deadline)) {
          SetError(error, "no picture came in time");
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      if (got < 0) {
        drained = true;
        avcodec_send_packet(dec, nullptr);  // the end: out with what the decoder holds
      } else {
        if (packet->stream_index == stream) avcodec_send_packet(dec, packet);
        av_packet_unref(packet);
      }
    }
    int r = 0;
    bool tried = false;  // the frame that was wanted came, converted or not
    while (!tried && (r = avcodec_receive_frame(dec, frame)) >= 0) {
      if (decoded++ >= skipFrames) {
        tried = true;
        done = ToPicture(frame, maxWidth, maxHeight, out);
      }
      av_frame_unref(frame);
    }
    if (tried) {
      if (!done) SetError(error, "the video's frames cannot be converted");
      break;
    }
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
  return done;
}

// [SECTION] Thumbnails

// The containers of the files the video picker lists (mp4, m4v, mov; mkv, webm; avi;
// mpg, mpeg; ogv), by demuxer. Nothing that opens other files or URLs: no playlists
// (HLS), no concat lists, no image sequences.
constexpr const char* kVideoDemuxers = "mov,matroska,avi,mpeg,ogg";

bool VideoFrame(const std::string& path, int maxWidth, int maxHeight, Picture* out, std::string* error) {
  AVFormatContext* in = nullptr;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kVideoDemuxers, 0);
  // "file:" first: the path is a file's, whatever a name before a ':' would say as a URL.
  int rc = avformat_open_input(&in, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    SetError(error, "cannot open " + path + ": " + AvError(rc));
    return false;
  }
  bool ok = false;
  rc = avformat_find_stream_info(in, nullptr);
  if (rc < 0) SetError(error, "cannot read " + path + ": " + AvError(rc));
  else ok = DecodeFrame(in, 0, maxWidth, maxHeight, out, error);
  avformat_close_input(&in);
  return ok;
}

// [SECTION] Cameras

const AVInputFormat* Video4Linux2() {
  static std::once_flag once;
  std::call_once(once, [] { avdevice_register_all(); });
  return av_find_input_format("video4linux2");
}

void Cameras(std::vector<std::string>* out) {
  out->clear();
  const AVInputFormat* v4l2 = Video4Linux2();
  if (!v4l2) return;
  AVDeviceInfoList* list = nullptr;
  if (avdevice_list_input_sources(v4l2, nullptr, nullptr, &list) >= 0 && list) {
    for (int i = 0; i < list->nb_devices; ++i)
      if (list->devices[i]->device_name) out->emplace_back(list->devices[i]->device_name);
  }
  avdevice_free_list_devices(&list);
  std::sort(out->begin(), out->end());
}

bool CameraFrame(const std::string& device, int maxWidth, int maxHeight, Picture* out, std::string* error) {
  const AVInputFormat* v4l2 = Video4Linux2();
  if (!v4l2) {
    SetError(error, "this FFmpeg has no video4linux2 input");
    return false;
  }
  AVFormatContext* in = avformat_alloc_context();
  if (!in) {
    SetError(error, "out of memory");
    return false;
  }
  // A camera that hangs gives up in time: the device opens without waiting, frames are
  // asked for without waiting, and FFmpeg's own waits end at the deadline.
  Deadline deadline{std::chrono::steady_clock::now() + kCameraTimeLimit};
  in->interrupt_callback = {&Deadline::Passed, &deadline};
  in->flags |= AVFMT_FLAG_NONBLOCK;
  int rc = avformat_open_input(&in, device.c_str(), v4l2, nullptr);
  if (rc < 0) {
    SetError(error, "cannot open the camera " + device + ": " + AvError(rc));
    return false;
  }
  // A few frames first: cameras set their exposure as they start.
  const bool ok = DecodeFrame(in, 5, maxWidth, maxHeight, out, error, &deadline);
  avformat_close_input(&in);
  return ok;
}

const Api kApi{kApiVersion, VideoFrame, Cameras, CameraFrame};

}  // namespace
}  // namespace eng::av

// [SECTION] Entry point

extern "C" __attribute__((visibility("default"))) const eng::av::Api* sg_media_av_api() { return &eng::av::kApi; }
