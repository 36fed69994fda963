// The button cells as the glue plays them, and the sheets they are cut from: each cell
// names itself, sits where the cell list puts it, shows one still frame; every face's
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

// Index:
// [SECTION] ButtonCells
// [SECTION] ButtonSheets

namespace {

// Wraps AddComponent<C> in a function with one signature for every cell class, so its address fits
// the plain function pointer in the case table. It compiles only for a C that converts to
// sg::SpriteUVAnimation, as the new component is returned through that base.
template <class C>
sg::SpriteUVAnimation& Add(eng::GameObject& o) {
  return o.AddComponent<C>();
}

using sg::cells::Cell;
using sg::cells::Pair;

// [SECTION] ButtonCells

// Every cell class, placed on an object of its own, against the cell list: its name, its
// corner and size as fractions of its sheet, one still frame. Grid corners are exact
// binary fractions; literal corners are the nearest floats to their decimals.
TEST(ButtonCells, AfterSceneStartEachCellHoldsItsListedCornerAndSize) {
  // One expected cell. Sizes are kept in pixels and divided by the sheet's side in the checks,
  // while the corner is already a fraction, in the form the component holds it.
  struct Case {
    const char* name;
    sg::SpriteUVAnimation& (*add)(eng::GameObject&);
    int sheet, w, h;  // pixels
    // Lower-left corner of the cell. For example 0.3251953125 is 333/1024, so the pressed
    // ButtonDLFrameActive starts exactly where the 333 pixel wide ButtonDLFrame ends.
    float u, v;
  };
  // Static storage lets the capture-free scene builder below read the table, and keeps the table
  // valid whenever that builder runs.
  static const Case cases[] = {
      // grid cells
      {"ButtonArrowOff", Add<sg::ButtonArrowOff>, 1024, 128, 64, 0.75, 0.75},
      {"ButtonArrowOn", Add<sg::ButtonArrowOn>, 1024, 128, 64, 0.875, 0.75},
      {"ButtonCancelFrame", Add<sg::ButtonCancelFrame>, 2048, 320, 128, 0, 0.1875},
      {"ButtonCancelFrameActive", Add<sg::ButtonCancelFrameActive>, 2048, 320, 128, 0.15625, 0.1875},
      {"ButtonCheckBoxFrame", Add<sg::ButtonCheckBoxFrame>, 2048, 128, 128, 0, 0.0625},
      {"ButtonCheckBoxFrameActive", Add<sg::ButtonCheckBoxFrameActive>, 2048, 128, 128, 0.0625, 0.0625},
      {"ButtonChooseSongFrame", Add<sg::ButtonChooseSongFrame>, 2048, 512, 192, 0.5, 0.28125},
      {"ButtonChooseSongFrameActive", Add<sg::ButtonChooseSongFrameActive>, 2048, 512, 192, 0.75, 0.28125},
      {"ButtonCustomMusicFrame", Add<sg::ButtonCustomMusicFrame>, 2048, 384, 128, 0.375, 0},
      {"ButtonCustomMusicFrameActive", Add<sg::ButtonCustomMusicFrameActive>, 2048, 384, 128, 0.5625, 0},
      {"ButtonDeleteMusicFrame", Add<sg::ButtonDeleteMusicFrame>, 2048, 384, 128, 0, 0.1875},
      {"ButtonDeleteMusicFrameActive", Add<sg::ButtonDeleteMusicFrameActive>, 2048, 384, 128, 0.1875, 0.1875},
      {"ButtonDLFrame", Add<sg::ButtonDLFrame>, 1024, 333, 333, 0, 0},
      {"ButtonDLFrameActive", Add<sg::ButtonDLFrameActive>, 1024, 333, 333, 0.3251953125, 0},
      {"ButtonHearSongFrame", Add<sg::ButtonHearSongFrame>, 2048, 512, 192, 0, 0.28125},
      {"ButtonHearSongFrameActive", Add<sg::ButtonHearSongFrameActive>, 2048, 512, 192, 0.25, 0.28125},
      {"ButtonImDoneHereFrame", Add<sg::ButtonImDoneHereFrame>, 2048, 448, 128, 0, 0.5625},
      {"ButtonImDoneHereFrameActive", Add<sg::ButtonImDoneHereFrameActive>, 2048, 448, 128, 0.21875, 0.5625},
      {"ButtonLetsDoItFrame", Add<sg::ButtonLetsDoItFrame>, 2048, 384, 128, 0, 0.125},
      {"ButtonLetsDoItFrameActive", Add<sg::ButtonLetsDoItFrameActive>, 2048, 384, 128, 0.1875, 0.125},
      {"ButtonLongerFrame", Add<sg::ButtonLongerFrame>, 2048, 320, 128, 0.625, 0.1875},
      {"ButtonLongerFrameActive", Add<sg::ButtonLongerFrameActive>, 2048, 320, 128, 0.78125, 0.1875},
      {"ButtonMainMenuFrame", Add<sg::ButtonMainMenuFrame>, 2048, 512, 192, 0.5, 0.46875},
      {"ButtonMainMenuFrameActive", Add<sg::ButtonMainMenuFrameActive>, 2048, 512, 192, 0.75, 0.46875},
      {"ButtonManageCustomAudioFrame", Add<sg::ButtonManageCustomAudioFrame>, 2048, 512, 192, 0, 0.84375},
      {"ButtonManageCustomAudioFrameActive", Add<sg::ButtonManageCustomAudioFrameActive>, 2048, 512, 192, 0.25,
       0.84375},
      {"ButtonMomentarySwitchPlayFrame", Add<sg::ButtonMomentarySwitchPlayFrame>, 2048, 512, 192, 0.5, 0.375},
      {"ButtonMomentarySwitchPlayFrameActive", Add<sg::ButtonMomentarySwitchPlayFrameActive>, 2048, 512, 192, 0.75,
       0.375},
      {"ButtonPlayMusicFrame", Add<sg::ButtonPlayMusicFrame>, 2048, 384, 128, 0, 0.125},
      {"ButtonPlayMusicFrameActive", Add<sg::ButtonPlayMusicFrameActive>, 2048, 384, 128, 0.1875, 0.125},
      {"ButtonPresetMusicFrame", Add<sg::ButtonPresetMusicFrame>, 2048, 384, 128, 0, 0},
      {"ButtonPresetMusicFrameActive", Add<sg::ButtonPresetMusicFrameActive>, 2048, 384, 128, 0.1875, 0},
      {"ButtonQuitFrame", Add<sg::ButtonQuitFrame>, 2048, 448, 128, 0.4375, 0.0625},
      {"ButtonQuitFrameActive", Add<sg::ButtonQuitFrameActive>, 2048, 448, 128, 0.65625, 0.0625},
      {"ButtonRecordFrame", Add<sg::ButtonRecordFrame>, 2048, 448, 128, 0.4375, 0.5625},
      {"ButtonRecordingFrameActive", Add<sg::ButtonRecordingFrameActive>, 2048, 448, 128, 0.65625, 0.5625},
      {"ButtonRecordSoundsFrame", Add<sg::ButtonRecordSoundsFrame>, 2048, 512, 192, 0.5, 0.84375},
      {"ButtonRecordSoundsFrameActive", Add<sg::ButtonRecordSoundsFrameActive>, 2048, 512, 192, 0.75, 0.84375},
      {"ButtonRenameFrame", Add<sg::ButtonRenameFrame>, 2048, 448, 128, 0.65625, 0.625},
      {"ButtonRenameFrameActive", Add<sg::ButtonRenameFrameActive>, 2048, 448, 128, 0.65625, 0.625},
      {"ButtonSaveRecordNameFrame", Add<sg::ButtonSaveRecordNameFrame>, 2048, 512, 192, 0.5, 0.75},
      {"ButtonSaveRecordNameFrameActive", Add<sg::ButtonSaveRecordNameFrameActive>, 2048, 512, 192, 0.75, 0.75},
      {"ButtonShorterFrame", Add<sg::ButtonShorterFrame>, 2048, 320, 128, 0.3125, 0.1875},
      {"ButtonShorterFrameActive", Add<sg::ButtonShorterFrameActive>, 2048, 320, 128, 0.46875, 0.1875},
      {"ButtonStopMusicFrame", Add<sg::ButtonStopMusicFrame>, 2048, 384, 128, 0.375, 0.125},
      {"ButtonStopMusicFrameActive", Add<sg::ButtonStopMusicFrameActive>, 2048, 384, 128, 0.5625, 0.125},
      {"ButtonSwitchUserChooseSongFrame", Add<sg::ButtonSwitchUserChooseSongFrame>, 2048, 512, 192, 0, 0.375},
      {"ButtonSwitchUserChooseSongFrameActive", Add<sg::ButtonSwitchUserChooseSongFrameActive>, 2048, 512, 192, 0.25,
       0.375},
      {"ButtonTimedSwitchPlayFrame", Add<sg::ButtonTimedSwitchPlayFrame>, 2048, 512, 192, 0, 0.46875},
      {"ButtonTimedSwitchPlayFrameActive", Add<sg::ButtonTimedSwitchPlayFrameActive>, 2048, 512, 192, 0.25, 0.46875},
      {"ButtonVolumeDownFrame", Add<sg::ButtonVolumeDownFrame>, 2048, 128, 128, 0.25, 0.0625},
      {"ButtonVolumeDownFrameActive", Add<sg::ButtonVolumeDownFrameActive>, 2048, 128, 128, 0.3125, 0.0625},
      {"ButtonVolumeUpFrame", Add<sg::ButtonVolumeUpFrame>, 2048, 128, 128, 0.125, 0.0625},
      {"ButtonVolumeUpFrameActive", Add<sg::ButtonVolumeUpFrameActive>, 2048, 128, 128, 0.1875, 0.0625},
      // literal corners
      {"ButtonClearPlaylistFrame", Add<sg::ButtonClearPlaylistFrame>, 2048, 448, 128, 0.44f, 0.0525f},
      {"ButtonClearPlaylistFrameActive", Add<sg::ButtonClearPlaylistFrameActive>, 2048, 448, 128, 0.656f, 0.0525f},
      {"ButtonCreatePlayListFrame", Add<sg::ButtonCreatePlayListFrame>, 2048, 512, 192, 0.5f, 0.675f},
      {"ButtonCreatePlayListFrameActive", Add<sg::ButtonCreatePlayListFrameActive>, 2048, 512, 192, 0.75f, 0.675f},
      {"ButtonMediaPickerFrame", Add<sg::ButtonMediaPickerFrame>, 2048, 512, 192, 0, 0.752f},
      {"ButtonMediaPickerFrameActive", Add<sg::ButtonMediaPickerFrameActive>, 2048, 512, 192, 0.25f, 0.752f},
  };
  // A row added or dropped stops the build until this count is changed too, so a cell can't
  // silently fall out of the test.
  static_assert(std::size(cases) == 60);
  test::Harness h(false);
  // Each object carries its cell's name, which is how the check loop finds it again; names in the
  // table must therefore be unique.
  eng::SceneManager::Register(1, "Cells", [](eng::Scene& s) {
    for (const Case& c : cases) c.add(s.CreateObject(c.name));
  });
  h.Load("Cells");
  h.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fetched through the base type, so one loop can check sixty different classes.
    const auto& a = *h.Find(c.name)->GetComponent<sg::SpriteUVAnimation>();
    EXPECT_EQ(a.animName, c.name);
    // Exact comparison is deliberate: both sides should be the same float. A literal corner such
    // as 0.44f is 901.12 pixels on a 2048 sheet, so a value rounded to whole pixels (901/2048,
    // about 0.43994) fails here.
    EXPECT_EQ(a.animSheetLowerLeftUV.x, c.u);
    EXPECT_EQ(a.animSheetLowerLeftUV.y, c.v);
    // Both sheet sizes are powers of two, so the quotient has no rounding error: 320/2048 is
    // exactly 0.15625.
    EXPECT_EQ(a.animSheetCellSize.x, static_cast<float>(c.w) / static_cast<float>(c.sheet));
    EXPECT_EQ(a.animSheetCellSize.y, static_cast<float>(c.h) / static_cast<float>(c.sheet));
    EXPECT_EQ(a.animSheetColumns, 1);
    EXPECT_EQ(a.animSheetRows, 1);
    EXPECT_EQ(a.animSheetTotalCells, 1);
    EXPECT_EQ(a.animSheetFrameRate, 1);
    EXPECT_EQ(a.loopCycles, -1);
    EXPECT_FALSE(a.loopReverse);
    // The checks above read the component's settings; from here on it is the animation built from
    // them. The pointer and the frame count are asserted because the later lines dereference the
    // one and index frames[0] by the other. A failure here ends the test, leaving the remaining
    // cases unchecked.
    ASSERT_TRUE(a.uvAnimation);
    ASSERT_EQ(a.uvAnimation->frameCount(), 1);
    EXPECT_EQ(a.uvAnimation->name, c.name);
    EXPECT_EQ(a.uvAnimation->framerate, 1);
    EXPECT_EQ(a.uvAnimation->frames[0], (eng::Vec2{c.u, c.v}));
  }
  // Checked once after the loop because the log is shared by all the objects: one matching line
  // from any cell fails the test.
  EXPECT_FALSE(h.LoggedContaining("Start SpriteUVAnimation"));
}

// [SECTION] ButtonSheets

TEST(ButtonSheets, FacesThatWouldCoverEachOtherAreOnDifferentSheets) {
  using namespace sg::cells;
  // Starting b at a + 1 visits each unordered pair once and never compares a face with itself.
  for (int a = 0; a < kFaceCount; ++a) {
    for (int b = a + 1; b < kFaceCount; ++b) {
      // Overlap matters only within one sheet; faces on different sheets may use the same
      // rectangle.
      if (SheetOf(a) == SheetOf(b)) { EXPECT_FALSE(FacesOverlap(a, b)) << NormalLabel(a) << " / " << NormalLabel(b); }
    }
  }
  // Same rectangles, different words.
  EXPECT_NE(SheetOf(FaceOf(Pair::ButtonLetsDoItFrame)), SheetOf(FaceOf(Pair::ButtonPlayMusicFrame)));
  // SheetOf takes a face, not a pair, so a variant can have a sheet different from that of the
  // pair's own face.
  EXPECT_NE(SheetOf(FaceOf(Pair::ButtonManageCustomAudioFrame)), SheetOf(FaceOf(Variant::RecordedSongs)));
  // Cell corners and sizes are fractions of the pair's sheet size, so a face must be planned on a
  // sheet of that size. A 333 pixel cell is 0.325 of a 1024 sheet but only 0.163 of a 2048 one.
  for (int f = 0; f < kFaceCount; ++f)
    EXPECT_EQ(kSheetPlan.sheetPx[static_cast<std::size_t>(SheetOf(f))], PairOf(FaceAt(f).pair).sheetPx);
}

// The generated sheets: a solid button in the middle of every cell drawn there, and clear
// pixels along each cell's edges, so a neighbour never bleeds into a texture window.
TEST(ButtonSheets, EveryCellIsDrawnOnItsSheetInsideItsOwnRectangle) {
  using namespace sg::cells;
  // Sheets form the outer loop so that each image is loaded once and only one is held at a time.
  for (int sheet = 0; sheet < kSheetPlan.sheetCount; ++sheet) {
    const std::string path = std::string(SG_ASSET_DIR) + "/art/" + SheetFileName(sheet).data();
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << path;
    // A fixed 32-bit format puts alpha in the top byte whatever the PNG's own format, which the
    // shift in the lambda below relies on. The raw surface is freed before the result is asserted,
    // so a failed conversion doesn't leak it.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    // The width serves as the side for both axes, so sheets are taken to be square.
    const int px = img->w;
    // The image may be drawn at another scale than the planned size. Sampling by fractions of px
    // keeps the checks below independent of that scale.
    EXPECT_EQ(px, static_cast<int>(kSheetPlan.sheetPx[static_cast<std::size_t>(sheet)] * kButtonSheetScale));
    // Alpha at a point given in texture fractions. Texture v grows upwards while image rows run
    // downwards, hence the flip: v = 0.1875 on a 2048 pixel image is row 0.8125 * 2048 = 1664.
    // Clamping keeps u = 1 or v = 0, which would land on index px, inside the image.
    auto alpha = [&](double u, double vFromBottom) {
      const int x = std::clamp(static_cast<int>(u * px), 0, px - 1);
      const int y = std::clamp(static_cast<int>((1 - vFromBottom) * px), 0, px - 1);
      // The pitch is in bytes and can exceed four times the width, so the row step comes from it
      // and not from px.
      return static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x] >> 24;
    };
    for (int f = 0; f < kFaceCount; ++f) {
      if (SheetOf(f) != sheet) continue;
      // A face owns two cells, normal and pressed, and both must be drawn on its sheet.
      for (Cell c : {NormalCell(FaceAt(f).pair), PressedCell(FaceAt(f).pair)}) {
        SCOPED_TRACE(std::string(CellName(c)) + " on " + SheetFileName(sheet).data());
        const Window w = WindowOf(c);
        EXPECT_EQ(alpha(w.u + w.w / 2, w.v + w.h / 2), 255u);
        // One and a half pixels lands mid-pixel, so rounding can't tip the sample into a
        // neighbour. For a cell covering pixels 0 to 319, the left sample is pixel 1 and the right
        // one 318.5, so pixel 318.
        const double in = 1.5 / px;  // just inside the edge
        // Each edge is sampled at its midpoint, where a button reaching the edge would show;
        // corners could be clear merely because the button is rounded.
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
