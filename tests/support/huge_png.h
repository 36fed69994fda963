// A real, valid PNG of any size in a small file: 1-bit grey, every pixel black, its
// zlib stream written by hand as runs (a 12000 x 12000 picture takes about 110 KB and
// decodes to 144 MB or more).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::uint8_t> HugePng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto crcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(x >> s));
  };
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
    put32(png, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    std::uint32_t c = 0xffffffffu;
    for (std::uint8_t b : typed) c = crcTable[(c ^ b) & 0xff] ^ (c >> 8);
    put32(png, c ^ 0xffffffffu);
  };
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, width);
  put32(ihdr, height);
  ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filter, no interlace
  chunk("IHDR", ihdr);
  // The raw rows: a filter byte and the row's bits, all zero.
  const std::uint64_t raw = static_cast<std::uint64_t>(height) * (1 + (width + 7) / 8);
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t bits = 0;
  int nbits = 0;
  auto emit = [&](std::uint32_t value, int count) {  // LSB first
    bits |= value << nbits;
    nbits += count;
    while (nbits >= 8) {
      z.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      nbits -= 8;
    }
  };
  auto huffman = [&](std::uint32_t code, int count) {  // Huffman codes go MSB first
    for (int i = count - 1; i >= 0; --i) emit((code >> i) & 1, 1);
  };
  emit(1, 1);        // the last block
  emit(1, 2);        // fixed codes
  huffman(0x30, 8);  // a literal 0
  std::uint64_t left = raw - 1;
  for (; left >= 258; left -= 258) {
    huffman(0xc5, 8);  // length 258 (code 285)
    huffman(0, 5);     // distance 1
  }
  for (; left > 0; --left) huffman(0x30, 8);
  huffman(0, 7);  // end of block (256)
  if (nbits) emit(0, 8 - nbits);
  put32(z, static_cast<std::uint32_t>(((raw % 65521) << 16) | 1));  // Adler-32 of zeros
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

}  // namespace test
