// Pictures and videos from outside: measured before they are decoded, refused past the
// pixel limit or when they are no PNG or JPEG; a video's container is one of the
// picker's, read from the file alone; a camera that cannot deliver never hangs.
#include "engine/media.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"
#include "support/huge_png.h"

namespace {

namespace fs = std::filesystem;

eng::Bytes Jpeg(std::vector<std::uint8_t> before, int w, int h) {
  before.insert(before.begin(), {0xFF, 0xD8});
  eng::Bytes b = std::move(before);
  const std::uint8_t sof[] = {0xFF,
                              0xC2,
                              0,
                              17,
                              8,
                              static_cast<std::uint8_t>(h >> 8),
                              static_cast<std::uint8_t>(h),
                              static_cast<std::uint8_t>(w >> 8),
                              static_cast<std::uint8_t>(w),
                              3};
  b.insert(b.end(), std::begin(sof), std::end(sof));
  b.resize(b.size() + 9, 0);
  return b;
}

TEST(MeasurePicture, TheSizeComesFromTheHeaderAsTheDecoderTakesIt) {
  struct Case {
    const char* what;
    eng::Bytes bytes;
    bool measured;
    int w, h;
  };
  const std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0x00, 0x06,
                                          'E',  'x',  'i',  'f'};   // a segment skipped by its length
  const std::vector<std::uint8_t> junk = {0x12, 0x34, 0xFF, 0xFF};  // stray and fill bytes before the frame
  // An Exif segment holding a thumbnail with a frame header of its own: skipped whole.
  const std::vector<std::uint8_t> thumb = {0xFF, 0xE1, 0x00, 0x0D, 0xFF, 0xC0, 0x00, 0x11,
                                           0x08, 0x00, 0x78, 0x00, 0xA0, 0x03, 0x00};
  const Case cases[] = {
      {"a huge PNG", test::HugePng(12000, 12000), true, 12000, 12000},
      {"a small PNG", test::HugePng(3, 2), true, 3, 2},
      {"a JPEG", Jpeg({}, 640, 480), true, 640, 480},
      {"a JPEG after an Exif segment", Jpeg(app1, 8000, 6000), true, 8000, 6000},
      {"a JPEG after stray bytes", Jpeg(junk, 10, 20), true, 10, 20},
      {"a JPEG whose Exif thumbnail says another size", Jpeg(thumb, 12000, 12000), true, 12000, 12000},
      {"a JPEG with no height (a DNL)", Jpeg({}, 640, 0), false, 0, 0},
      {"a JPEG cut in its first segment", eng::Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x40}, false, 0, 0},
      {"scan data before any frame", eng::Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0, 0}, false, 0, 0},
      {"a BMP", eng::Bytes{'B', 'M', 0, 0, 0, 0}, false, 0, 0},
      {"nothing", eng::Bytes{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    EXPECT_EQ(eng::MeasurePicture(c.bytes, w, h), c.measured);
    if (c.measured) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
  EXPECT_LT(test::HugePng(12000, 12000).size(), 200'000u) << "a small file";
}

TEST(DecodePicture, OnlyAPngOrAJpegWithinTheLimitIsDecoded) {
  test::Harness h(false);
  std::string error;
  // 12000 x 12000: a valid picture, refused before a byte of it is decoded.
  EXPECT_EQ(eng::DecodePicture(test::HugePng(12000, 12000), &error), nullptr);
  EXPECT_EQ(error, "the picture is too big: 12000 x 12000 pixels, more than 50000000 in all");
  EXPECT_TRUE(eng::FittedPicture(test::HugePng(12000, 12000), 1024, 768, &error).empty());
  // Within the limit it decodes; a picture for the main thread has a limit of its own.
  SDL_Surface* s = eng::DecodePicture(test::HugePng(5000, 4000), &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->w, 5000);
  SDL_FreeSurface(s);
  EXPECT_EQ(eng::DecodePicture(test::HugePng(5000, 4000), &error, eng::kMaxFramePicturePixels), nullptr);
  EXPECT_EQ(eng::DecodePicture(test::HugePng(2048, 2048), &error, eng::kMaxFramePicturePixels) != nullptr, true);
  // A format the pickers do not take is not guessed at: a valid BMP is refused.
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  const std::string bmp = h.home() + "/a.bmp";
  ASSERT_EQ(SDL_SaveBMP(small, bmp.c_str()), 0);
  SDL_FreeSurface(small);
  std::ifstream in(bmp, std::ios::binary);
  const eng::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(eng::DecodePicture(bytes, &error), nullptr);
  EXPECT_EQ(error, "not a PNG or JPEG picture");
}

}  // namespace
