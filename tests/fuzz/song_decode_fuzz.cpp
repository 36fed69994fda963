// The sound decoders over any bytes, as a song from outside is read: opened, a few
// blocks decoded, back to the top (a looping song) and one block more.
//   make fuzz && build/fuzz/tools/testsongs/testsongs --seeds corpus/ &&
//   build/fuzz/tests/fuzz/song_decode_fuzz -max_total_time=600 corpus/
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound_decoder.h"

namespace {

// The input lives in a file of memory that the decoders open by its path, as they open
// any song.
int InputFile() {
  static const int fd = memfd_create("song", MFD_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = InputFile();
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return 0;
    done += static_cast<std::size_t>(n);
  }
  eng::SoundError error;
  auto decoder = eng::SoundDecoder::Open("/proc/self/fd/" + std::to_string(fd), &error);
  if (!decoder) return 0;
  std::vector<short> block(4096 * static_cast<std::size_t>(decoder->channels()));
  for (int i = 0; i < 8 && decoder->Read(block.data(), 4096, &error) > 0; ++i) {}
  if (decoder->Rewind(&error)) decoder->Read(block.data(), 512, &error);
  return 0;
}
