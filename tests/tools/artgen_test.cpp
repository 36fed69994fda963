// Draws the art into scratch files and checks the pictures as the game will
// use them: sizes, where the frames sit on each sheet, that
// every frame has a figure that is not cut off, and that the dance moves.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/sprites/DancerSheets.h"
#include "tools/artgen/ArtFiles.h"
#include "tools/artgen/Png.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] DancerSheetTable
// [SECTION] DancerSheetArt
// [SECTION] ArtPng
// [SECTION] ArtStills
// [SECTION] ArtGenAll
// [SECTION] ArtGenBadInput

// [SECTION] Fixtures and helpers

namespace fs = std::filesystem;

namespace {

// A PNG read back through cairo, with straightforward pixel access.
class Image {
 public:
  explicit Image(const fs::path& path) : s_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
  bool ok() const { return cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_.get()); }
  int height() const { return cairo_image_surface_get_height(s_.get()); }
  // ARGB32, premultiplied; (x, y) with y running down.
  uint32_t pixel(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(s_.get()) + y * cairo_image_surface_get_stride(s_.get());
    if (cairo_image_surface_get_format(s_.get()) == CAIRO_FORMAT_RGB24)
      return reinterpret_cast<const uint32_t*>(row)[x] | 0xff000000u;
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  int alpha(int x, int y) const { return static_cast<int>(pixel(x, y) >> 24); }

 private:
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s_;
};

struct Rect {
  int x, y, w, h;  // pixels, y down
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

Rect frameRect(const sg::DancerSheet& s, int k) {
  const sg::DancerCell c = sg::dancerFrameCell(s, k);
  const double sc = sg::kDancerSheetScale;
  return {static_cast<int>(std::lround(c.x * sc)), static_cast<int>(std::lround((s.sheetPx - c.y - c.h) * sc)),
          static_cast<int>(std::lround(c.w * sc)), static_cast<int>(std::lround(c.h * sc))};
}

struct InkBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  long count = 0;
  bool empty() const { return count == 0; }
};

InkBox inkIn(const Image& img, const Rect& r, int minAlpha = 1) {
  InkBox b;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (img.alpha(x, y) >= minAlpha) {
        ++b.count;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

int channelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return d;
}

// Share of a cell's pixels that change clearly between two cells.
double changedShare(const Image& img, const Rect& a, const Rect& b) {
  long changed = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (channelDiff(img.pixel(a.x + x, a.y + y), img.pixel(b.x + x, b.y + y)) > 48) ++changed;
  return double(changed) / (double(a.w) * a.h);
}

fs::path scratchFile(const std::string& name) {
  return fs::temp_directory_path() / ("sg_artgen_test_" + std::to_string(::getpid()) + "_" + name);
}

// Runs one writer into a scratch file and reads the picture back.
template <class Writer>
Image drawAndLoad(const std::string& name, Writer&& write) {
  const fs::path path = scratchFile(name);
  EXPECT_TRUE(write(path.string())) << "writing " << name;
  Image img(path);
  std::error_code ec;
  fs::remove(path, ec);
  return img;
}

// ---------------------------------------------------------------------------

// [SECTION] DancerSheetTable

TEST(DancerSheetTable, FrameCellsFollowTheBottomUpGrid) {
  struct Case {
    int sheet, frame, col, row, x, y;
  };
  const Case cases[] = {
      {0, 3, 3, 0, 768, 0},       // one row of four
      {1, 12, 12, 1, 1536, 256},  // starts on row 1
      {2, 8, 0, 1, 0, 320},       // wraps to the next row up
      {4, 14, 4, 5, 768, 1280},   // starts on row 4, odd sheet size
      {11, 17, 1, 4, 448, 1536},  // last frame of a five-row sheet
  };
  for (const Case& c : cases) {
    const sg::DancerCell cell = sg::dancerFrameCell(sg::kDancerSheets[c.sheet], c.frame);
    EXPECT_EQ(cell.col, c.col) << sg::kDancerSheets[c.sheet].animName << " frame " << c.frame;
    EXPECT_EQ(cell.row, c.row) << sg::kDancerSheets[c.sheet].animName << " frame " << c.frame;
    EXPECT_EQ(cell.x, c.x) << sg::kDancerSheets[c.sheet].animName << " frame " << c.frame;
    EXPECT_EQ(cell.y, c.y) << sg::kDancerSheets[c.sheet].animName << " frame " << c.frame;
  }
}

// [SECTION] DancerSheetArt

class DancerSheetArt : public ::testing::TestWithParam<int> {};

TEST_P(DancerSheetArt, SheetHoldsADancingFigureInEveryFrame) {
  const sg::DancerSheet& s = sg::kDancerSheets[GetParam()];
  const Image img = drawAndLoad(std::string(s.animName) + ".png",
                                [&](const std::string& path) { return sg::art::writeDancerSheet(GetParam(), path); });
  ASSERT_TRUE(img.ok()) << s.animName;
  const int px = static_cast<int>(std::lround(s.sheetPx * sg::kDancerSheetScale));
  ASSERT_EQ(img.width(), px);
  ASSERT_EQ(img.height(), px);

  // Cell-relative bounds of the figure over the whole loop.
  int ux0 = 1 << 30, uy0 = 1 << 30, ux1 = -1, uy1 = -1;
  for (int k = 0; k < s.frames; ++k) {
    SCOPED_TRACE(std::string(s.animName) + " frame " + std::to_string(k));
    const Rect r = frameRect(s, k);
    const InkBox solid = inkIn(img, r, 128);
    ASSERT_FALSE(solid.empty());
    ux0 = std::min(ux0, solid.x0 - r.x);
    uy0 = std::min(uy0, solid.y0 - r.y);
    ux1 = std::max(ux1, solid.x1 - r.x);
    uy1 = std::max(uy1, solid.y1 - r.y);
    // Each pose is a full-size figure, not a speck.
    const double fillW = double(solid.x1 - solid.x0 + 1) / r.w, fillH = double(solid.y1 - solid.y0 + 1) / r.h;
    EXPECT_GT(std::max(fillW, fillH), 0.55) << "fills " << fillW << " x " << fillH;
    // Feet stand near the cell floor.
    EXPECT_GT(double(solid.y1 - r.y + 1) / r.h, 0.88);
    // Nothing touches the cell edge, so nothing is cut off.
    const InkBox any = inkIn(img, r, 1);
    EXPECT_GT(any.x0, r.x);
    EXPECT_GT(any.y0, r.y);
    EXPECT_LT(any.x1, r.x + r.w - 1);
    EXPECT_LT(any.y1, r.y + r.h - 1);
  }

  // Across the loop the dancer uses most of the cell one way or the other.
  const Rect cell = frameRect(s, 0);
  EXPECT_GT(std::max(double(ux1 - ux0 + 1) / cell.w, double(uy1 - uy0 + 1) / cell.h), 0.8);

  // Each frame differs visibly from the next, around the loop.
  for (int k = 0; k < s.frames; ++k) {
    const int next = (k + 1) % s.frames;
    const double share = changedShare(img, frameRect(s, k), frameRect(s, next));
    EXPECT_GT(share, 0.02) << s.animName << " frames " << k << " and " << next << " barely differ";
  }

  // Nothing is drawn outside the cells the frames use.
  long stray = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      bool inCell = false;
      for (int k = 0; k < s.frames && !inCell; ++k) inCell = frameRect(s, k).contains(x, y);
      if (!inCell && img.alpha(x, y) != 0) ++stray;
    }
  EXPECT_EQ(stray, 0) << "pixels outside the frame cells of " << s.animName;
}

// [SECTION] ArtPng

INSTANTIATE_TEST_SUITE_P(AllSheets, DancerSheetArt, ::testing::Range(0, sg::kDancerSheetCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sg::kDancerSheets[info.param].animName);
                         });

TEST(ArtPng, PicturesReadBackAsCairosOwnWriterGivesThemWithAlphaOnlyWhereNeeded) {
  const fs::path dir = fs::temp_directory_path() / ("sg-png-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "translucent");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 37, 23);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.9, 0.3, 0.1, opaque ? 1.0 : 0.37);
    cairo_rectangle(cr, 3, 4, 20, 11);
    cairo_fill(cr);
    if (!opaque) {
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_rectangle(cr, 30, 0, 7, 23);  // wholly transparent
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    ASSERT_EQ(sg::art::writePng(s, (dir / "ours.png").string()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_write_to_png(s, (dir / "cairo.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
    cairo_surface_t* ours = cairo_image_surface_create_from_png((dir / "ours.png").c_str());
    // An opaque picture has no alpha channel, so the game copies it instead of blending.
    EXPECT_EQ(cairo_image_surface_get_format(ours), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
    cairo_surface_destroy(ours);
    const Image a(dir / "ours.png"), b(dir / "cairo.png");
    ASSERT_TRUE(a.ok());
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
  }
  fs::remove_all(dir);
}

// [SECTION] ArtStills

TEST(ArtStills, BackgroundIsAnOpaquePlayScreen) {
  const Image img = drawAndLoad("background.png", sg::art::writeBackground);
  ASSERT_TRUE(img.ok());
  ASSERT_EQ(img.width(), 1024);
  ASSERT_EQ(img.height(), 768);
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7) ASSERT_EQ(img.alpha(x, y), 255) << x << "," << y;
}

TEST(ArtStills, PleaseWaitBadgeSitsInItsCell) {
  const Image img = drawAndLoad("pleasewait.png", sg::art::writePleaseWait);
  ASSERT_TRUE(img.ok());
  ASSERT_EQ(img.width(), sg::art::kPleaseWaitSheetPx);
  ASSERT_EQ(img.height(), sg::art::kPleaseWaitSheetPx);
  const double S = sg::art::kPleaseWaitSheetPx;
  const int x0 = static_cast<int>(std::floor(sg::art::kPleaseWaitU * S));
  const int x1 = static_cast<int>(std::ceil((sg::art::kPleaseWaitU + sg::art::kPleaseWaitW) * S));
  const int y0 = static_cast<int>(std::floor(S - (sg::art::kPleaseWaitV + sg::art::kPleaseWaitH) * S));
  const int y1 = static_cast<int>(std::ceil(S - sg::art::kPleaseWaitV * S));
  const Rect cell{x0, y0, x1 - x0, y1 - y0};
  const InkBox ink = inkIn(img, cell, 128);
  EXPECT_GT(double(ink.count) / (double(cell.w) * cell.h), 0.5) << "badge should fill most of its cell";
  long stray = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!cell.contains(x, y) && img.alpha(x, y) != 0) ++stray;
  EXPECT_EQ(stray, 0);
}

TEST(ArtStills, SwitchIsRoundAndLooksPressedWhenDown) {
  const Image up = drawAndLoad("switch_up.png", [](const std::string& p) { return sg::art::writeSwitch(p, false); });
  const Image down = drawAndLoad("switch_down.png", [](const std::string& p) { return sg::art::writeSwitch(p, true); });
  ASSERT_TRUE(up.ok());
  ASSERT_TRUE(down.ok());
  for (const Image* img : {&up, &down}) {
    ASSERT_EQ(img->width(), sg::art::kSwitchPx);
    ASSERT_EQ(img->height(), sg::art::kSwitchPx);
    EXPECT_EQ(img->alpha(256, 256), 255);
    EXPECT_EQ(img->alpha(256, 40), 255);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{511, 0}, std::pair{0, 511}, std::pair{511, 511}})
      EXPECT_EQ(img->alpha(x, y), 0) << "corner " << x << "," << y << " should be clear";
  }
  // Pressed reads darker across the dome.
  auto brightness = [](const Image& img) {
    double sum = 0;
    for (int y = 156; y < 356; ++y)
      for (int x = 156; x < 356; ++x) {
        const uint32_t p = img.pixel(x, y);
        sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
      }
    return sum;
  };
  EXPECT_LT(brightness(down), brightness(up) * 0.92);
}

// [SECTION] ArtGenAll

TEST(ArtGenAll, WritesEveryFileTheGameLoads) {
  const fs::path dir = scratchFile("all");
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_TRUE(sg::art::generateAll((dir / "art").string()));  // makes missing folders too
  std::vector<std::string> names = {"background.png", "pleasewait.png", "switch_up.png", "switch_down.png"};
  for (int i = 1; i <= sg::kDancerSheetCount; ++i) {
    char n[32];
    std::snprintf(n, sizeof n, "dancer%02d.png", i);
    names.push_back(n);
  }
  for (const std::string& n : names) EXPECT_TRUE(Image(dir / "art" / n).ok()) << n;
  fs::remove_all(dir, ec);
}

// [SECTION] ArtGenBadInput

TEST(ArtGenBadInput, FailsCleanlyWithoutAUsableFolderOrSheet) {
  const fs::path file = fs::temp_directory_path() / ("sg_artgen_notadir_" + std::to_string(::getpid()));
  { std::ofstream(file) << "x"; }
  EXPECT_FALSE(sg::art::generateAll(file.string()));
  EXPECT_FALSE(sg::art::generateAll((file / "sub").string()));
  fs::remove(file);
  EXPECT_FALSE(sg::art::writeDancerSheet(-1, "/tmp/unused.png"));
  EXPECT_FALSE(sg::art::writeDancerSheet(sg::kDancerSheetCount, "/tmp/unused.png"));
  EXPECT_FALSE(sg::art::writeBackground("/nonexistent-folder/background.png"));
}

}  // namespace
