// FFmpeg's side of the sound decoders: AAC (in MP4 / M4A or bare) and WMA, read from a
// file the engine opened and checked. Only the sound containers below are probed, no
// protocol is ever opened (the file comes in through our own reader, and every nested
// open a demuxer asks for is refused) and only audio decoders run.
// Loaded by engine/sound_decoder.cpp through sg_audio_av_api().
#include "engine/av/audio_av.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Index:
// [SECTION] Reading the file
// [SECTION] Samples
// [SECTION] Open, read, close
// [SECTION] Entry point

namespace eng::av {

struct AudioReader {
  int fd = -1;
  AVIOContext* io = nullptr;
  AVFormatContext* in = nullptr;
  AVCodecContext* dec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int channels = 0, rate = 0;
  std::vector<short> pending;  // decoded samples not handed out yet
  std::size_t pendingAt = 0;
  bool dropFirstFrame = false;  // the encoder's priming of bare AAC
  bool drained = false;         // the demuxer is done; the decoder is being emptied
  bool done = false;
  bool failed = false;
  std::string error;

  ~AudioReader() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&dec);
    avformat_close_input(&in);  // a reader of our own is left to us
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

namespace {

// The sound containers that libsndfile does not read, and the decoders of what they
// carry.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,aac,asf";
constexpr const char* kDecoders = "aac,aac_fixed,alac,mp3float,mp3,flac,opus,wmav1,wmav2,wmapro,wmalossless";
// Packets in a row that do not decode before the file counts as broken.
constexpr int kMostBadPackets = 64;
constexpr int kIoBytes = 32768;

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// [SECTION] Reading the file

int ReadBytes(void* opaque, std::uint8_t* buf, int size) {
  auto* r = static_cast<AudioReader*>(opaque);
  for (;;) {
    const ssize_t n = ::read(r->fd, buf, static_cast<std::size_t>(size));
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
  auto* r = static_cast<AudioReader*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat st {};
    return fstat(r->fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : AVERROR(errno);
  }
  const off_t at = lseek(r->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

// A demuxer that would open another file or a URL (a reference in an MP4, a playlist)
// is told no.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// [SECTION] Samples

short SampleAt(const std::uint8_t* p, AVSampleFormat packed) {
  switch (packed) {
    case AV_SAMPLE_FMT_U8: return static_cast<short>((p[0] - 128) * 256);
    case AV_SAMPLE_FMT_S16: {
      std::int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case AV_SAMPLE_FMT_S32: {
      std::int32_t v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<short>(v >> 16);
    }
    case AV_SAMPLE_FMT_S64: {
      std::int64_t v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<short>(v >> 48);
    }
    case AV_SAMPLE_FMT_FLT: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<short>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);  // NaN gives 0
    }
    case AV_SAMPLE_FMT_DBL: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<short>(std::clamp(v, -1.0, 1.0) * 32767.0);
    }
    default: return 0;
  }
}

// The frame's samples, interleaved 16-bit, after what is pending.
bool Append(AudioReader& r, const AVFrame& f) {
  if (f.ch_layout.nb_channels != r.channels || f.sample_rate != r.rate) {
    r.error = "the sound changes its channels or rate part-way";
    return false;
  }
  const auto format = static_cast<AVSampleFormat>(f.format);
  const AVSampleFormat packed = av_get_packed_sample_fmt(format);
  const int bytes = av_get_bytes_per_sample(packed);
  if (bytes <= 0 || f.nb_samples < 0 || !f.extended_data) {
    r.error = "samples of a kind this reader does not take";
    return false;
  }
  const bool planar = av_sample_fmt_is_planar(format);
  if (r.pendingAt == r.pending.size()) {
    r.pending.clear();
    r.pendingAt = 0;
  }
  const std::size_t ch = static_cast<std::size_t>(r.channels), n = static_cast<std::size_t>(f.nb_samples);
  r.pending.reserve(r.pending.size() + n * ch);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < ch; ++c) {
      const std::uint8_t* p = planar ? f.extended_data[c] + i * static_cast<std::size_t>(bytes)
                                     : f.extended_data[0] + (i * ch + c) * static_cast<std::size_t>(bytes);
      r.pending.push_back(SampleAt(p, packed));
    }
  return true;
}

// Decodes until one more frame is pending; false at the end or when the file breaks off
// (`failed`, with the reason).
bool DecodeMore(AudioReader& r) {
  int bad = 0;
  while (!r.done && !r.failed) {
    int rc = avcodec_receive_frame(r.dec, r.frame);
    if (rc >= 0) {
      if (r.channels == 0) {  // the first frame says what the samples are
        r.channels = r.frame->ch_layout.nb_channels;
        r.rate = r.frame->sample_rate;
        if (std::exchange(r.dropFirstFrame, false)) {
          av_frame_unref(r.frame);
          continue;
        }
      }
      const bool ok = r.channels > 0 && r.rate > 0 && Append(r, *r.frame);
      if (r.channels <= 0 || r.rate <= 0) r.error = "the sound has no channels or no rate";
      av_frame_unref(r.frame);
      if (!ok) r.failed = true;
      return ok;
    }
    if (rc == AVERROR_EOF) {
      r.done = true;
      break;
    }
    if (rc != AVERROR(EAGAIN)) {
      if (++bad > kMostBadPackets) {
        r.error = "the sound cannot be decoded: " + AvError(rc);
        r.failed = true;
      }
      continue;
    }
    if (r.drained) {
      r.done = true;
      break;
    }
    rc = av_read_frame(r.in, r.packet);
    if (rc == AVERROR_EOF) {
      r.drained = true;
      avcodec_send_packet(r.dec, nullptr);  // out with what the decoder holds
      continue;
    }
    if (rc < 0) {
      r.error = "the file breaks off: " + AvError(rc);
      r.failed = true;
      break;
    }
    if (r.packet->stream_index == r.stream) {
      rc = avcodec_send_packet(r.dec, r.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN) && ++bad > kMostBadPackets) {
        r.error = "the sound cannot be decoded: " + AvError(rc);
        r.failed = true;
      }
    }
    av_packet_unref(r.packet);
  }
  return false;
}

// [SECTION] Open, read, close

void Close(AudioReader* r) { delete r; }

AudioReader* Open(int fd, int* channels, int* rate, std::int64_t* frames, std::string* error) {
  auto r = std::make_unique<AudioReader>();
  r->fd = fd;
  auto fail = [&](std::string why) -> AudioReader* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (lseek(fd, 0, SEEK_SET) != 0) return fail("the file cannot be read from its start");
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBytes));
  if (!buffer) return fail("out of memory");
  r->io = avio_alloc_context(buffer, kIoBytes, 0, r.get(), ReadBytes, nullptr, SeekBytes);
  if (!r->io) {
    av_free(buffer);
    return fail("out of memory");
  }
  r->in = avformat_alloc_context();
  if (!r->in) return fail("out of memory");
  r->in->pb = r->io;
  r->in->flags |= AVFMT_FLAG_CUSTOM_IO;
  r->in->io_open = RefuseNestedOpen;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kFormats, 0);
  av_dict_set(&options, "codec_whitelist", kDecoders, 0);
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  int rc = avformat_open_input(&r->in, "", nullptr, &options);  // frees the context when it fails
  av_dict_free(&options);
  if (rc < 0) return fail("not a sound file this reader takes: " + AvError(rc));
  rc = avformat_find_stream_info(r->in, nullptr);
  if (rc < 0) return fail("the sound's format cannot be read: " + AvError(rc));
  const AVCodec* codec = nullptr;
  r->stream = av_find_best_stream(r->in, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (r->stream < 0 || !codec) return fail("no sound in the file");
  for (unsigned i = 0; i < r->in->nb_streams; ++i)
    if (static_cast<int>(i) != r->stream) r->in->streams[i]->discard = AVDISCARD_ALL;
  r->dec = avcodec_alloc_context3(codec);
  r->packet = av_packet_alloc();
  r->frame = av_frame_alloc();
  if (!r->dec || !r->packet || !r->frame) return fail("out of memory");
  rc = avcodec_parameters_to_context(r->dec, r->in->streams[r->stream]->codecpar);
  AVDictionary* decoderOptions = nullptr;
  av_dict_set(&decoderOptions, "codec_whitelist", kDecoders, 0);
  if (rc >= 0) rc = avcodec_open2(r->dec, codec, &decoderOptions);
  av_dict_free(&decoderOptions);
  if (rc < 0) return fail(std::string("the sound's codec ") + codec->name + " cannot be opened: " + AvError(rc));
  // Bare AAC (ADTS) cannot say how much its encoder put before the sound, and every AAC
  // encoder begins with at least a frame of it: heard as silence after a press. An MP4
  // says how much, and FFmpeg leaves it out itself.
  r->dropFirstFrame =
      std::strcmp(r->in->iformat->name, "aac") == 0 && r->in->streams[r->stream]->codecpar->initial_padding <= 0;
  if (!DecodeMore(*r)) return fail(r->failed ? r->error : "no sound in the file");
  const AVStream* st = r->in->streams[r->stream];
  std::int64_t length = 0;
  // A length guessed from the bit rate is no length.
  if (r->in->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
      length = av_rescale_q(st->duration, st->time_base, AVRational{1, r->rate});
    else if (r->in->duration != AV_NOPTS_VALUE && r->in->duration > 0)
      length = av_rescale(r->in->duration, r->rate, AV_TIME_BASE);
  }
  *channels = r->channels;
  *rate = r->rate;
  *frames = std::max<std::int64_t>(0, length);
  return r.release();
}

long Read(AudioReader* r, short* out, long frames, std::string* error) {
  const std::size_t ch = static_cast<std::size_t>(r->channels);
  long got = 0;
  while (got < frames) {
    if (r->pendingAt == r->pending.size() && !DecodeMore(*r)) break;
    const std::size_t have = (r->pending.size() - r->pendingAt) / ch;
    const std::size_t take = std::min(have, static_cast<std::size_t>(frames - got));
    std::copy_n(r->pending.begin() + static_cast<std::ptrdiff_t>(r->pendingAt), take * ch,
                out + static_cast<std::size_t>(got) * ch);
    r->pendingAt += take * ch;
    got += static_cast<long>(take);
  }
  if (got == 0 && r->failed) {
    if (error) *error = r->error;
    return -1;
  }
  return got;
}

const AudioApi kApi{kAudioApiVersion, Open, Read, Close};

}  // namespace
}  // namespace eng::av

// [SECTION] Entry point

extern "C" __attribute__((visibility("default"))) const eng::av::AudioApi* sg_audio_av_api() { return &eng::av::kApi; }
