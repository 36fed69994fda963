// The fonts that drawn text comes from, for the text meshes (SDL_ttf) and the GUI's font
// atlas (ImGui) alike: DejaVu Sans, and for each character it lacks (Chinese, Japanese,
// Korean ...) an installed font that has it, found through fontconfig. Also the floor
// that a text shrinking to fit its width stops at: below it the text is cut instead.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct FontFace {
  std::string path;
  int index = 0;      // the face within a collection file (.ttc)
  bool bold = false;  // the face itself is bold; a bold text in a regular face is emboldened where the renderer can
  bool main = false;  // DejaVu Sans
};

class Fonts {
 public:
  // DejaVu Sans, regular or bold.
  static const FontFace& Main(bool bold);
  // The face that draws `c`: the main one when it has the character, else the first face
  // fontconfig offers that has it (looked up once per character), else the main one
  // again, which shows its missing-glyph mark.
  static const FontFace& For(char32_t c, bool bold);
  // Whether DejaVu Sans has the character.
  static bool MainHas(char32_t c);

  // The smallest pixel size a text that shrinks to fit is drawn at: `minSize` when it is
  // set (> 0), else 60 % of `size`, never below kReadablePx nor above `size`.
  static int ShrinkFloor(int size, int minSize = 0);
  static constexpr int kReadablePx = 16;

  // The code point at `p` (advanced past it); U+FFFD for a byte that starts none.
  static char32_t Next(const char*& p, const char* end);
  static constexpr std::string_view kEllipsis = "\u2026";

  // Forgets what was looked up (tests that install or remove fonts).
  static void ResetForTests();
};

}  // namespace eng
