// The 60 sprite cells of the on-screen buttons, in 30 pairs of a normal and a pressed
// look, and how they are spread over the button sheets. The game builds each cell's
// one-frame animation from this table and tools/artgen draws the sheets from it, so the
// pictures and the texture windows cannot drift apart.
//
// Plain constexpr data: no engine types, so the art generator can include it.
//
// Index:
// [SECTION] The cell pairs
// [SECTION] Texture windows
// [SECTION] Faces and sheets
// [SECTION] The sheet plan
#pragma once
#include <array>
#include <string_view>

namespace sg::cells {

// [SECTION] The cell pairs

// What a cell shows; most are a rounded button with a label.
enum class Art { Label, Arrow, CheckBox, VolumeUp, VolumeDown };

// A cell's lower-left corner: a grid cell (col, row) counted in cells of the pair's own
// size, or a literal corner given as fractions of the sheet.
struct Corner {
  bool grid;
  int col, row;
  float u, v;
};
constexpr Corner Grid(int col, int row) { return {true, col, row, 0, 0}; }
constexpr Corner At(float u, float v) { return {false, 0, 0, u, v}; }

// X(normal class, pressed class, sheet px, cell w, cell h, normal corner, pressed corner,
//   label, pressed label or nullptr, art, colour)
#define SG_BUTTON_CELL_PAIRS(X)                                                                                        \
  X(ButtonArrowOff, ButtonArrowOn, 1024, 128, 64, Grid(6, 12), Grid(7, 12), "Next", nullptr, Art::Arrow, 0x1c7ed6)     \
  X(ButtonCancelFrame, ButtonCancelFrameActive, 2048, 320, 128, Grid(0, 3), Grid(1, 3), "Cancel", nullptr, Art::Label, \
    0xe03131)                                                                                                          \
  X(ButtonCheckBoxFrame, ButtonCheckBoxFrameActive, 2048, 128, 128, Grid(0, 1), Grid(1, 1), "", nullptr,               \
    Art::CheckBox, 0x2f9e44)                                                                                           \
  X(ButtonChooseSongFrame, ButtonChooseSongFrameActive, 2048, 512, 192, Grid(2, 3), Grid(3, 3), "Choose Song",         \
    nullptr, Art::Label, 0xd6336c)                                                                                     \
  X(ButtonCustomMusicFrame, ButtonCustomMusicFrameActive, 2048, 384, 128, Grid(2, 0), Grid(3, 0), "Custom Music",      \
    nullptr, Art::Label, 0xae3ec9)                                                                                     \
  X(ButtonDeleteMusicFrame, ButtonDeleteMusicFrameActive, 2048, 384, 128, Grid(0, 3), Grid(1, 3), "Delete Music",      \
    nullptr, Art::Label, 0xe03131)                                                                                     \
  X(ButtonDLFrame, ButtonDLFrameActive, 1024, 333, 333, Grid(0, 0), Grid(1, 0), "Download", nullptr, Art::Label,       \
    0x1098ad)                                                                                                          \
  X(ButtonHearSongFrame, ButtonHearSongFrameActive, 2048, 512, 192, Grid(0, 3), Grid(1, 3), "Hear Song", nullptr,      \
    Art::Label, 0x0ca678)                                                                                              \
  X(ButtonImDoneHereFrame, ButtonImDoneHereFrameActive, 2048, 448, 128, Grid(0, 9), Grid(1, 9), "I'm Done Here",       \
    nullptr, Art::Label, 0x2f9e44)                                                                                     \
  X(ButtonLetsDoItFrame, ButtonLetsDoItFrameActive, 2048, 384, 128, Grid(0, 2), Grid(1, 2), "Let's Do It!", nullptr,   \
    Art::Label, 0x2f9e44)                                                                                              \
  X(ButtonLongerFrame, ButtonLongerFrameActive, 2048, 320, 128, Grid(4, 3), Grid(5, 3), "Longer", nullptr, Art::Label, \
    0x1971c2)                                                                                                          \
  X(ButtonMainMenuFrame, ButtonMainMenuFrameActive, 2048, 512, 192, Grid(2, 5), Grid(3, 5), "Main Menu", nullptr,      \
    Art::Label, 0x7048e8)                                                                                              \
  X(ButtonManageCustomAudioFrame, ButtonManageCustomAudioFrameActive, 2048, 512, 192, Grid(0, 9), Grid(1, 9),          \
    "Manage Custom Audio", nullptr, Art::Label, 0x1098ad)                                                              \
  X(ButtonMomentarySwitchPlayFrame, ButtonMomentarySwitchPlayFrameActive, 2048, 512, 192, Grid(2, 4), Grid(3, 4),      \
    "Momentary Switch Play", nullptr, Art::Label, 0x099268)                                                            \
  X(ButtonPlayMusicFrame, ButtonPlayMusicFrameActive, 2048, 384, 128, Grid(0, 2), Grid(1, 2), "Play Music", nullptr,   \
    Art::Label, 0x0ca678)                                                                                              \
  X(ButtonPresetMusicFrame, ButtonPresetMusicFrameActive, 2048, 384, 128, Grid(0, 0), Grid(1, 0), "Preset Music",      \
    nullptr, Art::Label, 0xf76707)                                                                                     \
  X(ButtonQuitFrame, ButtonQuitFrameActive, 2048, 448, 128, Grid(2, 1), Grid(3, 1), "Quit", nullptr, Art::Label,       \
    0xc92a2a)                                                                                                          \
  X(ButtonRecordFrame, ButtonRecordingFrameActive, 2048, 448, 128, Grid(2, 9), Grid(3, 9), "Record", "Recording",      \
    Art::Label, 0xe03131)                                                                                              \
  X(ButtonRecordSoundsFrame, ButtonRecordSoundsFrameActive, 2048, 512, 192, Grid(2, 9), Grid(3, 9), "Record Sounds",   \
    nullptr, Art::Label, 0xae3ec9)                                                                                     \
  X(ButtonRenameFrame, ButtonRenameFrameActive, 2048, 448, 128, Grid(3, 10), Grid(3, 10), "Rename", nullptr,           \
    Art::Label, 0x1971c2)                                                                                              \
  X(ButtonSaveRecordNameFrame, ButtonSaveRecordNameFrameActive, 2048, 512, 192, Grid(2, 8), Grid(3, 8), "Save Name",   \
    nullptr, Art::Label, 0x2f9e44)                                                                                     \
  X(ButtonShorterFrame, ButtonShorterFrameActive, 2048, 320, 128, Grid(2, 3), Grid(3, 3), "Shorter", nullptr,          \
    Art::Label, 0x1971c2)                                                                                              \
  X(ButtonStopMusicFrame, ButtonStopMusicFrameActive, 2048, 384, 128, Grid(2, 2), Grid(3, 2), "Stop Music", nullptr,   \
    Art::Label, 0xe03131)                                                                                              \
  X(ButtonSwitchUserChooseSongFrame, ButtonSwitchUserChooseSongFrameActive, 2048, 512, 192, Grid(0, 4), Grid(1, 4),    \
    "User Chooses Song", nullptr, Art::Label, 0x1c7ed6)                                                                \
  X(ButtonTimedSwitchPlayFrame, ButtonTimedSwitchPlayFrameActive, 2048, 512, 192, Grid(0, 5), Grid(1, 5),              \
    "Timed Switch Play", nullptr, Art::Label, 0xe8590c)                                                                \
  X(ButtonVolumeDownFrame, ButtonVolumeDownFrameActive, 2048, 128, 128, Grid(4, 1), Grid(5, 1), "", nullptr,           \
    Art::VolumeDown, 0x1971c2)                                                                                         \
  X(ButtonVolumeUpFrame, ButtonVolumeUpFrameActive, 2048, 128, 128, Grid(2, 1), Grid(3, 1), "", nullptr,               \
    Art::VolumeUp, 0x1971c2)                                                                                           \
  X(ButtonClearPlaylistFrame, ButtonClearPlaylistFrameActive, 2048, 448, 128, At(0.44f, 0.0525f), At(0.656f, 0.0525f), \
    "Clear Playlist", nullptr, Art::Label, 0xe03131)                                                                   \
  X(ButtonCreatePlayListFrame, ButtonCreatePlayListFrameActive, 2048, 512, 192, At(0.5f, 0.675f), At(0.75f, 0.675f),   \
    "Create Playlist", nullptr, Art::Label, 0x5c940d)                                                                  \
  X(ButtonMediaPickerFrame, ButtonMediaPickerFrameActive, 2048, 512, 192, At(0.0f, 0.752f), At(0.25f, 0.752f),         \
    "Media Picker", nullptr, Art::Label, 0x1098ad)

// Pairs by the name of their normal-look class; cells by their own class name, the
// normal look of pair p at 2p and its pressed look at 2p + 1.
#define SG_CELL_PAIR_ENUM(N, P, ...) N,
enum class Pair : int { SG_BUTTON_CELL_PAIRS(SG_CELL_PAIR_ENUM) };
#undef SG_CELL_PAIR_ENUM
#define SG_CELL_ENUM(N, P, ...) N, P,
enum class Cell : int { SG_BUTTON_CELL_PAIRS(SG_CELL_ENUM) };
#undef SG_CELL_ENUM

struct CellPair {
  const char* normal;
  const char* pressed;
  int sheetPx;  // the sheet's side in full-size pixels
  int w, h;     // a cell, in full-size pixels
  Corner normalAt, pressedAt;
  const char* label;
  const char* pressedLabel;  // nullptr: the same as label
  Art art;
  unsigned colour;  // 0xRRGGBB
};

#define SG_CELL_PAIR_ROW(N, P, S, W, H, NC, PC, L, PL, A, C) {#N, #P, S, W, H, NC, PC, L, PL, A, C},
inline constexpr CellPair kPairs[] = {SG_BUTTON_CELL_PAIRS(SG_CELL_PAIR_ROW)};
#undef SG_CELL_PAIR_ROW

inline constexpr int kPairCount = static_cast<int>(std::size(kPairs));
inline constexpr int kCellCount = 2 * kPairCount;
static_assert(kCellCount == 60);

constexpr const CellPair& PairOf(Pair p) { return kPairs[static_cast<int>(p)]; }
constexpr const CellPair& PairOfCell(Cell c) { return kPairs[static_cast<int>(c) / 2]; }
constexpr bool IsPressed(Cell c) { return static_cast<int>(c) % 2 == 1; }
constexpr Cell NormalCell(Pair p) { return static_cast<Cell>(2 * static_cast<int>(p)); }
constexpr Cell PressedCell(Pair p) { return static_cast<Cell>(2 * static_cast<int>(p) + 1); }
constexpr const char* CellName(Cell c) { return IsPressed(c) ? PairOfCell(c).pressed : PairOfCell(c).normal; }

// [SECTION] Texture windows

// A texture window as fractions of the sheet: u from the left edge, v from the bottom.
struct Window {
  float u, v, w, h;
};

// Grid products are fractions with power-of-two denominators, so single precision holds
// them exactly, as the cells use them.
constexpr Window WindowOf(Cell c) {
  const CellPair& p = PairOfCell(c);
  const Corner at = IsPressed(c) ? p.pressedAt : p.normalAt;
  const float inv = 1.0f / static_cast<float>(p.sheetPx);
  Window win{at.u, at.v, static_cast<float>(p.w) / static_cast<float>(p.sheetPx),
             static_cast<float>(p.h) / static_cast<float>(p.sheetPx)};
  if (at.grid) {
    win.u = static_cast<float>(at.col) * static_cast<float>(p.w) * inv;
    win.v = static_cast<float>(at.row) * static_cast<float>(p.h) * inv;
  }
  return win;
}

constexpr bool Overlap(Window a, Window b) {
  return a.u < b.u + b.w && b.u < a.u + a.w && a.v < b.v + b.h && b.v < a.v + a.h;
}

constexpr bool FitsOnSheet(Cell c) {
  const Window w = WindowOf(c);
  return w.u >= 0 && w.v >= 0 && w.u + w.w <= 1.0f && w.v + w.h <= 1.0f;
}
constexpr bool AllCellsFit() {
  for (int i = 0; i < kCellCount; ++i)
    if (!FitsOnSheet(static_cast<Cell>(i))) return false;
  return true;
}
static_assert(AllCellsFit(), "a button cell falls outside its sheet");

// [SECTION] Faces and sheets

// A face is one drawing of a pair's two cells. Every pair has its own face; a few
// buttons that have no cell of their own borrow a pair's rectangles on a sheet of their
// own, with their own label.
struct Face {
  Pair pair;
  const char* label;  // nullptr: the pair's label
};

enum class Variant : int { RecordedSongs };
inline constexpr Face kVariants[] = {
    {Pair::ButtonManageCustomAudioFrame, "Recorded Songs"},
};
inline constexpr int kVariantCount = static_cast<int>(std::size(kVariants));
inline constexpr int kFaceCount = kPairCount + kVariantCount;

constexpr Face FaceAt(int i) {
  return i < kPairCount ? Face{static_cast<Pair>(i), nullptr} : kVariants[i - kPairCount];
}
constexpr int FaceOf(Pair p) { return static_cast<int>(p); }
constexpr int FaceOf(Variant v) { return kPairCount + static_cast<int>(v); }
constexpr const char* NormalLabel(int face) {
  const Face f = FaceAt(face);
  return f.label ? f.label : PairOf(f.pair).label;
}
constexpr const char* PressedLabel(int face) {
  const Face f = FaceAt(face);
  if (f.label) return f.label;
  const CellPair& p = PairOf(f.pair);
  return p.pressedLabel ? p.pressedLabel : p.label;
}

// [SECTION] The sheet plan

// The faces are spread over as few sheets as keep every face's rectangles clear of the
// others' on the same sheet: first fit, in table order. The game and the art generator
// both read this plan.
inline constexpr int kMaxSheets = 13;  // the sprite-renderer layers a screen can use

struct SheetPlan {
  std::array<int, kFaceCount> sheetOfFace{};
  std::array<int, kMaxSheets> sheetPx{};
  int sheetCount = 0;
};

constexpr bool FacesOverlap(int a, int b) {
  const Pair pa = FaceAt(a).pair, pb = FaceAt(b).pair;
  const Cell ca[2] = {NormalCell(pa), PressedCell(pa)};
  const Cell cb[2] = {NormalCell(pb), PressedCell(pb)};
  for (Cell x : ca)
    for (Cell y : cb)
      if (Overlap(WindowOf(x), WindowOf(y))) return true;
  return false;
}

constexpr SheetPlan PlanSheets() {
  SheetPlan plan;
  for (int f = 0; f < kFaceCount; ++f) {
    const int px = PairOf(FaceAt(f).pair).sheetPx;
    int chosen = -1;
    for (int s = 0; s < plan.sheetCount && chosen < 0; ++s) {
      if (plan.sheetPx[static_cast<std::size_t>(s)] != px) continue;
      bool clear = true;
      for (int g = 0; g < f && clear; ++g)
        if (plan.sheetOfFace[static_cast<std::size_t>(g)] == s && FacesOverlap(f, g)) clear = false;
      if (clear) chosen = s;
    }
    if (chosen < 0) {
      if (plan.sheetCount == kMaxSheets) return SheetPlan{};  // caught by the assertion below
      chosen = plan.sheetCount++;
      plan.sheetPx[static_cast<std::size_t>(chosen)] = px;
    }
    plan.sheetOfFace[static_cast<std::size_t>(f)] = chosen;
  }
  return plan;
}

inline constexpr SheetPlan kSheetPlan = PlanSheets();
static_assert(kSheetPlan.sheetCount > 0, "the button faces need more sheets than a screen has renderers");

constexpr int SheetOf(int face) { return kSheetPlan.sheetOfFace[static_cast<std::size_t>(face)]; }

// The sheets' pictures are drawn at this share of their full size; the cells address
// them by fractions, so the scale changes only sharpness and memory. At 0.75 the big
// menu buttons are drawn about as large as they appear on a 1024 x 768 screen.
inline constexpr double kButtonSheetScale = 0.75;

// "buttons01.png" for sheet 0, and so on.
constexpr std::array<char, 16> SheetFileName(int sheet) {
  std::array<char, 16> n{'b', 'u', 't', 't', 'o', 'n', 's', '0', '0', '.', 'p', 'n', 'g', 0, 0, 0};
  n[7] = static_cast<char>('0' + (sheet + 1) / 10);
  n[8] = static_cast<char>('0' + (sheet + 1) % 10);
  return n;
}

}  // namespace sg::cells
