// One FFmpeg encoder feeding one muxer, for the files the tests make at test time (a
// video, songs): opened on a path, fed frames, finished. Header-only: testmedia and
// testsongs both write through it.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <functional>
#include <string>

namespace testmedia {

class AvWriter {
 public:
  AVCodecContext* enc = nullptr;
  AVFrame* frame = nullptr;  // for the caller to fill

  // `setUp` gives the encoder its settings before it opens; false with `why`.
  bool Open(const std::string& path, const char* muxer, AVCodecID codecId,
            const std::function<void(AVCodecContext&)>& setUp, std::string& why) {
    if (avformat_alloc_output_context2(&out_, nullptr, muxer, path.c_str()) < 0 || !out_) {
      why = std::string("no ") + muxer + " muxer";
      return false;
    }
    const AVCodec* codec = avcodec_find_encoder(codecId);
    stream_ = codec ? avformat_new_stream(out_, nullptr) : nullptr;
    enc = codec ? avcodec_alloc_context3(codec) : nullptr;
    frame = av_frame_alloc();
    packet_ = av_packet_alloc();
    bool ok = stream_ && enc && frame && packet_;
    if (ok) {
      setUp(*enc);
      if (out_->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
      ok = avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream_->codecpar, enc) >= 0;
      stream_->time_base = enc->time_base;
    }
    ok = ok && avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out_, nullptr) >= 0;
    if (!ok) why = "cannot write " + path;
    return ok;
  }

  // Encodes `f` (null: the end) and muxes what comes out.
  bool Send(AVFrame* f) {
    if (avcodec_send_frame(enc, f) < 0) return false;
    while (avcodec_receive_packet(enc, packet_) >= 0) {
      av_packet_rescale_ts(packet_, enc->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      if (av_interleaved_write_frame(out_, packet_) < 0) return false;
    }
    return true;
  }

  bool Finish() { return Send(nullptr) && av_write_trailer(out_) >= 0; }

  ~AvWriter() {
    if (out_ && out_->pb) avio_closep(&out_->pb);
    av_packet_free(&packet_);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avformat_free_context(out_);
  }

 private:
  AVFormatContext* out_ = nullptr;
  AVStream* stream_ = nullptr;
  AVPacket* packet_ = nullptr;
};

}  // namespace testmedia
