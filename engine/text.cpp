/*
 * Picks the font face that draws a character and steps through UTF-8 text one code point at a
 * time. For tries the main face, then the answers kept per weight, and last a fontconfig search
 * whose result is kept, even when nothing was found. The faces and answers live in one State
 * behind one lock. ShrinkFloor and Next use none of it and take no lock.
 */
#include "engine/text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/log.h"

// Index:
// [SECTION] The fonts found
// [SECTION] Faces for characters
// [SECTION] Sizes and characters

namespace eng {
namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// [SECTION] The fonts found

struct State {
  // Taken by the public functions that touch State; the helpers that get a State& expect it held.
  // It is not recursive, so a helper that called Fonts::For or Fonts::Main would deadlock.
  std::mutex lock;
  FontFace main[2];  // regular, bold
  bool mainRead = false, mainCharsRead = false;
  FcCharSet* mainChars = nullptr;  // null: the file could not be read
  // Pointers into this go into `chosen` and references go out to callers, who use them after the
  // lock is released. Elements may be added at the end but not erased.
  std::deque<FontFace> faces;      // stable addresses
  // Per weight, the face for each character looked up so far.
  std::unordered_map<char32_t, const FontFace*> chosen[2];
  bool toldNone = false;
};

State& S() {
  static State* s = new State();  // text may still be drawn while statics end
  return *s;
}

// Fills in the two main faces once. No font file is opened here, so a missing file does not show
// at this point.
void ReadMain(State& s) {
  if (s.mainRead) return;
  s.mainRead = true;
  s.main[0] = {kFontRegular, 0, false, true};
  s.main[1] = {kFontBold, 0, true, true};
}

// Read only when a character past Latin Extended-A comes: it parses the whole file.
void ReadMainChars(State& s) {
  if (s.mainCharsRead) return;
  // Set before the attempt, so a file that cannot be read is not parsed again for each new
  // character.
  s.mainCharsRead = true;
  int count = 0;
  if (FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(kFontRegular), 0, nullptr, &count)) {
    FcCharSet* cs = nullptr;
    // The set found in a pattern still belongs to the pattern, so it is copied before the pattern
    // is destroyed.
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch) s.mainChars = FcCharSetCopy(cs);
    FcPatternDestroy(p);
  }
}

bool MainHasLocked(State& s, char32_t c) {
  if (c < 0x180) return c >= 0x20;  // DejaVu Sans holds all of Latin-1 and Latin Extended-A
  ReadMainChars(s);
  // The regular file answers for both weights. If it could not be read, characters from U+0180 up
  // count as lacking and go to fontconfig.
  return s.mainChars && FcCharSetHasChar(s.mainChars, c);
}

// The first scalable face fontconfig ranks for a sans-serif text of that weight that has
// the character; null when none has it.
const FontFace* LookUp(State& s, char32_t c, bool bold) {
  FcPattern* want = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, c);
  FcPatternAddCharSet(want, FC_CHARSET, cs);
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(want, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the sort: they apply the user's configuration and fill in
  // what the pattern leaves open.
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result;
  // Untrimmed (FcFalse), so fonts that add no new characters to those before them stay in the
  // list.
  FcFontSet* set = FcFontSort(nullptr, want, FcFalse, nullptr, &result);
  const FontFace* found = nullptr;
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    FcPattern* f = set->fonts[i];
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    FcBool scalable = FcFalse;
    // The character in the pattern only influences the ranking; a font without it can still be
    // listed, so each candidate is tested.
    if (FcPatternGetCharSet(f, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c)) continue;
    if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
    // Here and for the format, a face that does not state the property is let through; only a
    // stated mismatch rejects it.
    if (FcPatternGetBool(f, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
    // Both renderers read TrueType and OpenType outlines, nothing else.
    if (FcPatternGetString(f, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
      const std::string_view fmt(reinterpret_cast<const char*>(format));
      if (fmt != "TrueType" && fmt != "CFF") continue;
    }
    int index = 0, weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(f, FC_INDEX, 0, &index);
    FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
    const std::string path(reinterpret_cast<const char*>(file));
    // Describes the face found, not the weight asked for: a bold request may end with a regular
    // face, and `bold` is then false.
    const bool isBold = weight >= FC_WEIGHT_DEMIBOLD;
    auto same = std::find_if(s.faces.begin(), s.faces.end(),
                             [&](const FontFace& x) { return x.path == path && x.index == index; });
    if (same == s.faces.end()) {
      s.faces.push_back({path, index & 0xFFFF, isBold, false});
      Log("Text: characters DejaVu Sans lacks are drawn with " + path);
      // Adding to a deque keeps references valid but not iterators, so `same` is taken anew.
      same = s.faces.end() - 1;
    }
    found = &*same;
  }
  // The strings and character sets read above belong to this set; the path was copied, so `found`
  // outlives it.
  if (set) FcFontSetDestroy(set);
  FcCharSetDestroy(cs);
  FcPatternDestroy(want);
  return found;
}

}  // namespace

// [SECTION] Faces for characters

const FontFace& Fonts::Main(bool bold) {
  State& s = S();
  std::lock_guard<std::mutex> hold(s.lock);
  ReadMain(s);
  return s.main[bold ? 1 : 0];
}

bool Fonts::MainHas(char32_t c) {
  State& s = S();
  std::lock_guard<std::mutex> hold(s.lock);
  return MainHasLocked(s, c);
}

const FontFace& Fonts::For(char32_t c, bool bold) {
  State& s = S();
  std::lock_guard<std::mutex> hold(s.lock);
  ReadMain(s);
  const FontFace& main = s.main[bold ? 1 : 0];
  if (MainHasLocked(s, c)) return main;
  auto& chosen = s.chosen[bold ? 1 : 0];
  auto it = chosen.find(c);
  if (it == chosen.end()) {
    const FontFace* f = LookUp(s, c, bold);
    // Warns for the first character without a font and then stays quiet, so a text full of them
    // does not flood the log.
    if (!f && !s.toldNone) {
      s.toldNone = true;
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
      LogWarning(std::string("Text: no installed font has ") + hex + "; such characters show as boxes or \"?\"");
    }
    // A failed search is stored as the main face, so the costly sort runs once per character and
    // weight whether or not it finds a font.
    it = chosen.emplace(c, f ? f : &main).first;
  }
  return *it->second;
}

// [SECTION] Sizes and characters

int Fonts::ShrinkFloor(int size, int minSize) {
  // 60 % rounded up: size 31 gives 97 / 5 = 19. Size 20 gives 12, raised to 16; size 12 also gets
  // 16, which the next line lowers to 12.
  const int floor = minSize > 0 ? minSize : std::max(kReadablePx, (size * 3 + 4) / 5);
  return std::min(size, floor);
}

// Needs p < end, since the first byte is read unchecked. A bad or cut-off sequence moves on by one
// byte, so a loop over the text ends: E2 80 at the end of a text gives U+FFFD twice.
char32_t Fonts::Next(const char*& p, const char* end) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const auto left = end - p;
  // Checks the bound before reading, and the && chains below stop at the first failure, so nothing
  // past `end` is read.
  auto tail = [&](int i) { return i < left && (u[i] & 0xC0) == 0x80; };
  char32_t c = 0xFFFD;
  int n = 1;
  if (u[0] < 0x80) {
    c = u[0];
  } else if ((u[0] & 0xE0) == 0xC0 && tail(1)) {
    c = (char32_t{u[0]} & 0x1F) << 6 | (u[1] & 0x3F);
    n = 2;
  } else if ((u[0] & 0xF0) == 0xE0 && tail(1) && tail(2)) {
    // E2 80 A6 gives 0x2000 | 0 | 0x26 = U+2026, the ellipsis.
    c = (char32_t{u[0]} & 0x0F) << 12 | (char32_t{u[1]} & 0x3F) << 6 | (u[2] & 0x3F);
    n = 3;
  } else if ((u[0] & 0xF8) == 0xF0 && tail(1) && tail(2) && tail(3)) {
    c = (char32_t{u[0]} & 0x07) << 18 | (char32_t{u[1]} & 0x3F) << 12 | (char32_t{u[2]} & 0x3F) << 6 | (u[3] & 0x3F);
    n = 4;
  }
  p += n;
  return c;
}

void Fonts::ResetForTests() {
  State& s = S();
  std::lock_guard<std::mutex> hold(s.lock);
  // Only the answers go. `faces` stays, because references handed out earlier still point into it.
  s.chosen[0].clear();
  s.chosen[1].clear();
  s.toldNone = false;
}

}  // namespace eng
