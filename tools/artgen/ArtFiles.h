#pragma once

// Build-time art for switchgroove: dancer sheets, the play background, the
// please-wait badge and the learner's big on-screen switch.

#include <string>

#include "controls/ButtonCells.h"
#include "tools/artgen/Draw.h"

namespace sg::art {

struct DancerFrame {
  int index;  // 0..frames-1
  int frames;
  double phase;  // index / frames, so a periodic pose loops seamlessly
};

using DancerDrawFn = void (*)(const Pen&, const DancerFrame&);

// Drawing for sheet i of kDancerSheets, in figure units: floor at y = 0,
// y grows downward and the figure is about one unit tall. nullptr if out of range.
DancerDrawFn dancerArt(int sheetIndex);

// The please-wait cell, as fractions of its 1024 px sheet (u from the left,
// v from the bottom).
inline constexpr int kPleaseWaitSheetPx = 1024;
inline constexpr double kPleaseWaitU = 0.0, kPleaseWaitV = 0.75;
inline constexpr double kPleaseWaitW = 0.2, kPleaseWaitH = 0.1666016;

inline constexpr int kBackgroundW = 1024, kBackgroundH = 768;
inline constexpr int kSwitchPx = 512;

// Each writer logs a line to stderr and returns false on failure.
bool writeDancerSheet(int sheetIndex, const std::string& path);
bool writeBackground(const std::string& path);
bool writePleaseWait(const std::string& path);
bool writeSwitch(const std::string& path, bool pressed);

// One button look: a rounded slab with a label or a small picture.
struct ButtonFaceArt {
  const char* label;
  cells::Art art;
  unsigned colour;  // 0xRRGGBB
  bool pressed;     // darker, pushed into its shadow
};
// Draws a button filling the cell rectangle (pixels, y down), clear of its edges.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, const ButtonFaceArt& face);

// Button sheet k of the cell table's plan, its skin pictures, the menu background.
bool writeButtonSheet(int sheet, const std::string& path);
bool writeButtonSkin(int skin, bool pressed, const std::string& path);
// Sky k of the menu backgrounds' table (controls/PanelArt.h).
bool writeMenuBackground(int skyIndex, const std::string& path);
// Picture k of the panel table (controls/PanelArt.h).
bool writePanel(int panel, const std::string& path);

// The settings screens' pictures (controls/SettingArt.h) into outDir.
bool writeSettingArt(const std::string& outDir);

// Writes every art file into outDir (which must exist). Returns false if any failed.
bool generateAll(const std::string& outDir);

}  // namespace sg::art
