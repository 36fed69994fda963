// Damaged songs for the decoder tests, made at test time from good ones.
#pragma once
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSongs.h"

namespace test {

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An Ogg Vorbis file with its setup header (the third header packet) zeroed to the end
// of its page: the pages still come, the decoder cannot start.
inline void ZeroVorbisSetup(const std::string& from, const std::string& to) {
  std::vector<char> b = ReadBytes(from);
  const std::string setup = "\x05vorbis";
  auto at = std::search(b.begin(), b.end(), setup.begin(), setup.end());
  const std::string page = "OggS";
  auto next = std::search(at, b.end(), page.begin(), page.end());
  std::fill(at, next, '\0');
  WriteBytes(to, b);
}

// The first `bytes` of a file.
inline void CutFile(const std::string& from, const std::string& to, std::size_t bytes) {
  std::vector<char> b = ReadBytes(from);
  b.resize(std::min(bytes, b.size()));
  WriteBytes(to, b);
}

// The music folder's tagged MP3 ("Live.MP3") with its first ID3v2 frame's size changed
// from 00 09 to ff 09, in `dir`; empty when the song is not as expected.
inline std::string MutatedTestMp3(const std::string& dir) {
  std::string why;
  if (!testsongs::WriteTestSongs(dir + "/songs", why)) return "";
  std::vector<char> b = ReadBytes(dir + "/songs/Live.MP3");
  const std::string frame = "TIT2";
  auto at = std::search(b.begin(), b.end(), frame.begin(), frame.end());
  if (b.end() - at < 8 || at[6] != '\x00' || at[7] != '\x09') return "";
  at[6] = '\xff';
  WriteBytes(dir + "/mutated.mp3", b);
  return dir + "/mutated.mp3";
}

}  // namespace test
