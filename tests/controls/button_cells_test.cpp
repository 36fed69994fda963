// The button cells as the glue plays them, and the sheets they are cut from: each cell
// names itself, sits where the cell table puts it, shows one still frame; every face's
// rectangles are drawn on a sheet where nothing else covers them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/ButtonArt.h"
#include "controls/ButtonCellAnimations.h"
#include "controls/ButtonCells.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

using sg::cells::Cell;
using sg::cells::Pair;

TEST(ButtonCells, EachCellNamesItselfAndBuildsOneStillFrameAtSceneStartWithoutALogLine) {
  test::Harness h(false);
  eng::SceneManager::Register(1, "Cells", [](eng::Scene& s) {
    eng::GameObject& o = s.CreateObject("Cells");
    for (int p = 0; p < sg::cells::kPairCount; ++p) sg::AddCellPair(o, static_cast<Pair>(p));
  });
  h.Load("Cells");
  h.Frames(1);
  std::vector<sg::SpriteUVAnimation*> anims;
  h.Find("Cells")->GetComponentsInChildren(anims);
  ASSERT_EQ(anims.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    const sg::SpriteUVAnimation& a = *anims[static_cast<std::size_t>(i)];
    SCOPED_TRACE(sg::cells::CellName(static_cast<Cell>(i)));
    EXPECT_EQ(a.animName, sg::cells::CellName(static_cast<Cell>(i)));
    ASSERT_TRUE(a.uvAnimation);
    ASSERT_EQ(a.uvAnimation->frameCount(), 1);
    EXPECT_EQ(a.uvAnimation->framerate, 1);
    EXPECT_EQ(a.uvAnimation->frames[0], a.animSheetLowerLeftUV);
  }
  EXPECT_FALSE(h.Logged("Start SpriteUVAnimation"));
}

// Corners and sizes straight from the cell list, with the awkward ones: 333-pixel cells
// on a 1024 sheet, literal corners between pixels, a pair drawn on one rectangle.
TEST(ButtonCells, CornersAndSizesAreTheListedFractions) {
  struct Case {
    Cell cell;
    float u, v, w, h;
  };
  const Case cases[] = {
      {Cell::ButtonArrowOff, 0.75f, 0.75f, 0.125f, 0.0625f},
      {Cell::ButtonDLFrameActive, 0.3251953125f, 0, 0.3251953125f, 0.3251953125f},
      {Cell::ButtonCancelFrameActive, 0.15625f, 0.1875f, 0.15625f, 0.0625f},
      {Cell::ButtonManageCustomAudioFrame, 0, 0.84375f, 0.25f, 0.09375f},
      {Cell::ButtonRecordingFrameActive, 0.65625f, 0.5625f, 0.21875f, 0.0625f},
      {Cell::ButtonRenameFrame, 0.65625f, 0.625f, 0.21875f, 0.0625f},
      {Cell::ButtonRenameFrameActive, 0.65625f, 0.625f, 0.21875f, 0.0625f},
      {Cell::ButtonClearPlaylistFrame, 0.44f, 0.0525f, 0.21875f, 0.0625f},
      {Cell::ButtonClearPlaylistFrameActive, 0.656f, 0.0525f, 0.21875f, 0.0625f},
      {Cell::ButtonMediaPickerFrame, 0, 0.752f, 0.25f, 0.09375f},
      {Cell::ButtonCreatePlayListFrameActive, 0.75f, 0.675f, 0.25f, 0.09375f},
      {Cell::ButtonVolumeDownFrame, 0.25f, 0.0625f, 0.0625f, 0.0625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sg::cells::CellName(c.cell));
    const sg::cells::Window w = sg::cells::WindowOf(c.cell);
    EXPECT_EQ(w.u, c.u);
    EXPECT_EQ(w.v, c.v);
    EXPECT_EQ(w.w, c.w);
    EXPECT_EQ(w.h, c.h);
  }
}

TEST(ButtonSheets, FacesThatWouldCoverEachOtherAreOnDifferentSheets) {
  using namespace sg::cells;
  for (int a = 0; a < kFaceCount; ++a) {
    for (int b = a + 1; b < kFaceCount; ++b) {
      if (SheetOf(a) == SheetOf(b)) {
        EXPECT_FALSE(FacesOverlap(a, b)) << NormalLabel(a) << " / " << NormalLabel(b);
      }
    }
  }
  // Same rectangles, different words.
  EXPECT_NE(SheetOf(FaceOf(Pair::ButtonLetsDoItFrame)), SheetOf(FaceOf(Pair::ButtonPlayMusicFrame)));
  EXPECT_NE(SheetOf(FaceOf(Pair::ButtonManageCustomAudioFrame)), SheetOf(FaceOf(Variant::RecordedSongs)));
  for (int f = 0; f < kFaceCount; ++f)
    EXPECT_EQ(kSheetPlan.sheetPx[static_cast<std::size_t>(SheetOf(f))], PairOf(FaceAt(f).pair).sheetPx);
}

// The generated sheets: a solid button in the middle of every cell drawn there, and clear
// pixels along each cell's edges, so a neighbour never bleeds into a texture window.
TEST(ButtonSheets, EveryCellIsDrawnOnItsSheetInsideItsOwnRectangle) {
  using namespace sg::cells;
  for (int sheet = 0; sheet < kSheetPlan.sheetCount; ++sheet) {
    const std::string path = std::string(SG_ASSET_DIR) + "/art/" + SheetFileName(sheet).data();
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << path;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    const int px = img->w;
    EXPECT_EQ(px, static_cast<int>(kSheetPlan.sheetPx[static_cast<std::size_t>(sheet)] * kButtonSheetScale));
    auto alpha = [&](double u, double vFromBottom) {
      const int x = std::clamp(static_cast<int>(u * px), 0, px - 1);
      const int y = std::clamp(static_cast<int>((1 - vFromBottom) * px), 0, px - 1);
      return static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x] >> 24;
    };
    for (int f = 0; f < kFaceCount; ++f) {
      if (SheetOf(f) != sheet) continue;
      for (Cell c : {NormalCell(FaceAt(f).pair), PressedCell(FaceAt(f).pair)}) {
        SCOPED_TRACE(std::string(CellName(c)) + " on " + SheetFileName(sheet).data());
        const Window w = WindowOf(c);
        EXPECT_EQ(alpha(w.u + w.w / 2, w.v + w.h / 2), 255u);
        const double in = 1.5 / px;  // just inside the edge
        EXPECT_EQ(alpha(w.u + in, w.v + w.h / 2), 0u);
        EXPECT_EQ(alpha(w.u + w.w - in, w.v + w.h / 2), 0u);
        EXPECT_EQ(alpha(w.u + w.w / 2, w.v + in), 0u);
        EXPECT_EQ(alpha(w.u + w.w / 2, w.v + w.h - in), 0u);
      }
    }
    SDL_FreeSurface(img);
  }
}

}  // namespace
