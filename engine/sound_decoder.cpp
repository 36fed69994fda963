#include "engine/sound_decoder.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/av/audio_av.h"
#include "engine/modules.h"

// Index:
// [SECTION] Opening the file
// [SECTION] libsndfile
// [SECTION] FFmpeg
// [SECTION] SoundDecoder

namespace eng {
namespace {

// What a sound file can be: past these the file is taken for no sound at all.
constexpr int kMostFileChannels = 64;
constexpr int kLowestRate = 1000, kHighestRate = 384000;
// A length past a day is no length: libsndfile gives its largest count when it cannot tell.
constexpr double kLongestSeconds = 24 * 3600.0;

void SetError(SoundError* error, SoundTrouble trouble, std::string detail) {
  if (!error) return;
  error->trouble = trouble;
  error->detail = std::move(detail);
}

// [SECTION] Opening the file

SoundTrouble TroubleOfErrno(int e) {
  return e == ENOENT || e == ENOTDIR ? SoundTrouble::Missing : SoundTrouble::Unreadable;
}

// A descriptor of the regular file at `path`, or -1. What is no regular file (a folder,
// /dev/zero, a FIFO) is refused by its name first; the open cannot block on a FIFO put
// there since, and what was opened is checked again.
int OpenRegularFile(const std::string& path, SoundError* error) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    const int e = path.empty() ? ENOENT : errno;
    SetError(error, TroubleOfErrno(e), path + ": " + std::strerror(e));
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, SoundTrouble::NotAFile, path + " is not a regular file");
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    SetError(error, TroubleOfErrno(e), path + ": " + std::strerror(e));
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetError(error, SoundTrouble::NotAFile, path + " is not a regular file");
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (st.st_size == 0) {
    ::close(fd);
    SetError(error, SoundTrouble::NotSound, path + " is empty");
    return -1;
  }
  return fd;
}

bool PlausibleSound(int channels, int rate) {
  return channels > 0 && channels <= kMostFileChannels && rate >= kLowestRate && rate <= kHighestRate;
}

std::int64_t PlausibleFrames(std::int64_t frames, int rate) {
  return frames > 0 && static_cast<double>(frames) / rate <= kLongestSeconds ? frames : 0;
}

// [SECTION] libsndfile

// libsndfile reads the descriptor we opened, never a path of its own.
sf_count_t FileLength(void* fd) {
  struct stat st {};
  return fstat(*static_cast<int*>(fd), &st) == 0 ? static_cast<sf_count_t>(st.st_size) : -1;
}
sf_count_t FileSeek(sf_count_t offset, int whence, void* fd) { return lseek(*static_cast<int*>(fd), offset, whence); }
sf_count_t FileTell(void* fd) { return lseek(*static_cast<int*>(fd), 0, SEEK_CUR); }
sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t FileRead(void* to, sf_count_t bytes, void* fd) {
  sf_count_t done = 0;
  while (done < bytes) {
    const ssize_t n =
        ::read(*static_cast<int*>(fd), static_cast<char*>(to) + done, static_cast<std::size_t>(bytes - done));
    if (n > 0) done += n;
    else if (n == 0 || errno != EINTR) break;
  }
  return done;
}
SF_VIRTUAL_IO g_fileIo{FileLength, FileSeek, FileRead, FileWrite, FileTell};

class SndfileDecoder final : public SoundDecoder {
 public:
  explicit SndfileDecoder(int fd) : SoundDecoder(fd) {}
  ~SndfileDecoder() override {
    if (file_) sf_close(file_);
  }

  // False when libsndfile does not take the file.
  bool Start(std::string* why) {
    SF_INFO info{};
    file_ = OpenOn(&info, why);
    if (file_) Describe(info.channels, info.samplerate, PlausibleFrames(info.frames, info.samplerate));
    return file_ != nullptr;
  }

 protected:
  long ReadNative(short* out, long frames, std::string*) override {
    // A file that breaks off part-way ends there: what libsndfile read is what it had.
    const sf_count_t got = file_ ? sf_readf_short(file_, out, frames) : 0;
    return got > 0 ? static_cast<long>(got) : 0;
  }
  bool RewindNative(std::string* why) override {
    if (sf_seek(file_, 0, SEEK_SET) == 0) return true;
    // Not every format seeks: open it again.
    sf_close(file_);
    SF_INFO info{};
    file_ = OpenOn(&info, why);
    return file_ != nullptr;
  }

 private:
  // libsndfile holds the address of the descriptor, which lives as long as this decoder.
  SNDFILE* OpenOn(SF_INFO* info, std::string* why) {
    if (lseek(fd_, 0, SEEK_SET) != 0) {
      *why = "the file cannot be read from its start";
      return nullptr;
    }
    SNDFILE* f = sf_open_virtual(&g_fileIo, SFM_READ, info, &fd_);
    if (!f) {
      *why = sf_strerror(nullptr);
    } else if (!PlausibleSound(info->channels, info->samplerate)) {
      *why =
          "a sound of " + std::to_string(info->channels) + " channels at " + std::to_string(info->samplerate) + " Hz";
      sf_close(f);
      f = nullptr;
    }
    return f;
  }
  SNDFILE* file_ = nullptr;
};

// [SECTION] FFmpeg

const av::AudioApi* AudioModule(std::string* why) {
  static std::string reason;
  static const av::AudioApi* api = [] {
#ifdef SG_AUDIO_AV_MODULE
    const char* builtAt = SG_AUDIO_AV_MODULE;
#else
    const char* builtAt = nullptr;
#endif
    return OpenModuleOf<av::AudioApi>(av::kAudioModuleFile, builtAt, av::kAudioEntryPoint, av::kAudioApiVersion,
                                      &reason);
  }();
  if (!api && why) *why = std::string(av::kAudioModuleFile) + " " + reason;
  return api;
}

// Whether the first bytes are those of a format only FFmpeg reads here: an MP4 box,
// a bare AAC frame (perhaps behind an ID3 tag) or an ASF header. Anything else is
// refused without loading FFmpeg at all.
bool LooksLikeFfmpegsOnly(int fd) {
  unsigned char head[16] = {};
  if (pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
  for (const char* box : {"ftyp", "moov", "mdat", "free", "skip", "wide", "uuid"})
    if (std::memcmp(head + 4, box, 4) == 0) return true;
  if (head[0] == 0xff && (head[1] & 0xf6) == 0xf0) return true;  // ADTS
  if (std::memcmp(head, "ID3", 3) == 0) return true;
  static const unsigned char kAsf[] = {0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11};
  return std::memcmp(head, kAsf, sizeof kAsf) == 0;
}

class FfmpegDecoder final : public SoundDecoder {
 public:
  FfmpegDecoder(int fd, const av::AudioApi* api) : SoundDecoder(fd), api_(api) {}
  ~FfmpegDecoder() override {
    if (reader_) api_->close(reader_);
  }

  // False when FFmpeg does not take the file as sound.
  bool Start(std::string* why) {
    int channels = 0, rate = 0;
    std::int64_t frames = 0;
    reader_ = api_->open(fd_, &channels, &rate, &frames, why);
    if (reader_ && !PlausibleSound(channels, rate)) {
      *why = "a sound of " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
      api_->close(reader_);
      reader_ = nullptr;
    }
    if (reader_) Describe(channels, rate, PlausibleFrames(frames, rate));
    return reader_ != nullptr;
  }

 protected:
  long ReadNative(short* out, long frames, std::string* error) override {
    if (!reader_) {
      *error = "the file could not be read again";
      return -1;
    }
    return api_->read(reader_, out, frames, error);
  }
  bool RewindNative(std::string* why) override {
    // Opened again from the top: FFmpeg's own seeking differs from one format to another.
    api_->close(reader_);
    int channels = 0, rate = 0;
    std::int64_t frames = 0;
    reader_ = api_->open(fd_, &channels, &rate, &frames, why);
    if (reader_ && (channels != this->fileChannels() || rate != this->rate())) {
      *why = "the file changed";
      api_->close(reader_);
      reader_ = nullptr;
    }
    return reader_ != nullptr;
  }

 private:
  const av::AudioApi* api_;
  av::AudioReader* reader_ = nullptr;
};

}  // namespace

// [SECTION] SoundDecoder

std::unique_ptr<SoundDecoder> SoundDecoder::Open(const std::string& path, SoundError* error) {
  int fd = OpenRegularFile(path, error);
  if (fd < 0) return nullptr;
  std::string why;
  auto sndfile = std::make_unique<SndfileDecoder>(fd);
  if (sndfile->Start(&why)) return sndfile;
  fd = sndfile->TakeDescriptor();
  sndfile.reset();
  if (LooksLikeFfmpegsOnly(fd)) {
    std::string moduleWhy;
    if (const av::AudioApi* api = AudioModule(&moduleWhy)) {
      auto ffmpeg = std::make_unique<FfmpegDecoder>(fd, api);
      if (ffmpeg->Start(&why)) return ffmpeg;
      fd = ffmpeg->TakeDescriptor();
    } else {
      why += "; and FFmpeg's reader is not there: " + moduleWhy;
    }
  }
  ::close(fd);
  SetError(error, SoundTrouble::NotSound, path + ": " + why);
  return nullptr;
}

SoundDecoder::SoundDecoder(int fd) : fd_(fd) {}

SoundDecoder::~SoundDecoder() {
  if (fd_ >= 0) ::close(fd_);
}

void SoundDecoder::Describe(int channels, int rate, std::int64_t frames) {
  channels_ = channels;
  outChannels_ = channels < kMostChannels ? channels : kMostChannels;
  rate_ = rate;
  frames_ = frames;
}

int SoundDecoder::TakeDescriptor() { return std::exchange(fd_, -1); }

long SoundDecoder::Read(short* out, long frames, SoundError* error) {
  if (frames <= 0) return 0;
  std::string why;
  if (channels_ <= kMostChannels) {
    const long got = ReadNative(out, frames, &why);
    if (got < 0) SetError(error, SoundTrouble::Broken, why);
    return got;
  }
  // More channels than two: the even ones go left, the odd ones right.
  if (wideFrames_ < frames) {
    wide_ = std::make_unique<short[]>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    wideFrames_ = frames;
  }
  const long got = ReadNative(wide_.get(), frames, &why);
  if (got < 0) SetError(error, SoundTrouble::Broken, why);
  for (long i = 0; i < got; ++i) {
    const short* in = wide_.get() + static_cast<std::size_t>(i) * static_cast<std::size_t>(channels_);
    long sums[2] = {0, 0};
    for (int c = 0; c < channels_; ++c) sums[c % 2] += in[c];
    const long left = (channels_ + 1) / 2, right = channels_ / 2;
    out[2 * i] = static_cast<short>(sums[0] / left);
    out[2 * i + 1] = static_cast<short>(sums[1] / right);
  }
  return got;
}

bool SoundDecoder::Rewind(SoundError* error) {
  std::string why;
  if (RewindNative(&why)) return true;
  SetError(error, SoundTrouble::Broken, why);
  return false;
}

}  // namespace eng
