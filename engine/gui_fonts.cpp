#include "engine/gui_internal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/text.h"

// Index:
// [SECTION] The atlas's state
// [SECTION] Building the atlas
// [SECTION] Fonts and characters a frame asks for

namespace eng::gui_detail {
namespace {

// [SECTION] The atlas's state

struct Font {
  int size;
  bool bold;
  ImFont* font = nullptr;  // null until the atlas holds it
};

struct FontAtlas {
  std::vector<Font> fonts;  // what the atlas holds or should hold
  // Characters beyond kGlyphRanges that a text needed, sorted; each font holds them, drawn
  // by DejaVu Sans or by the face engine/text.h finds for them.
  std::vector<ImWchar> extra;
  std::vector<ImWchar> mainRanges;  // what the atlas was built from: it keeps pointing at them
  struct FaceRanges {
    const FontFace* face;
    std::vector<ImWchar> ranges;
  };
  std::vector<FaceRanges> faceRanges[2];                                 // regular, bold
  std::vector<std::pair<const FontFace*, std::vector<char>>> fontFiles;  // read for the build
  bool atlasDirty = true;
  SDL_Texture* atlas = nullptr;
  std::uint64_t atlasGeneration = 0;
};

FontAtlas gf;

// [SECTION] Building the atlas

// Latin-1 and Latin Extended-A, with the punctuation titles use.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022,
                                0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};

void FreeAtlasTexture() {
  const bool live = gf.atlasGeneration == Render::generation() && Render::sdlRenderer();
  if (gf.atlas && live) SDL_DestroyTexture(gf.atlas);
  DropTints(live);
  gf.atlas = nullptr;
}

// A pair of ranges for each run of consecutive characters, ended by 0.
void AppendRanges(std::vector<ImWchar>& out, ImWchar c) {
  if (out.size() >= 2 && out.back() + 1 == c) out.back() = c;
  else out.insert(out.end(), {c, c});
}

// The file's bytes, read once for this build: every size of a face shares them.
char* FontFile(const FontFace& face, int* size) {
  for (auto& [f, bytes] : gf.fontFiles)
    if (f == &face) {
      *size = static_cast<int>(bytes.size());
      return bytes.empty() ? nullptr : bytes.data();
    }
  std::vector<char> bytes;
  if (FILE* in = std::fopen(face.path.c_str(), "rb")) {
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
  }
  if (bytes.empty()) WarnOnce("GUI: cannot read the font " + face.path);
  gf.fontFiles.emplace_back(&face, std::move(bytes));
  *size = static_cast<int>(gf.fontFiles.back().second.size());
  return gf.fontFiles.back().second.empty() ? nullptr : gf.fontFiles.back().second.data();
}

// The ranges of the main fonts (kGlyphRanges and every extra character: a face skips what
// it lacks) and of each face that draws extra characters DejaVu Sans lacks.
void BuildRanges() {
  gf.mainRanges.assign(std::begin(kGlyphRanges), std::end(kGlyphRanges) - 1);
  for (ImWchar c : gf.extra) AppendRanges(gf.mainRanges, c);
  gf.mainRanges.push_back(0);
  for (int bold = 0; bold < 2; ++bold) {
    auto& faces = gf.faceRanges[bold];
    faces.clear();
    for (ImWchar c : gf.extra) {
      if (Fonts::MainHas(c)) continue;
      const FontFace& face = Fonts::For(c, bold != 0);
      if (face.main) continue;
      auto it =
          std::find_if(faces.begin(), faces.end(), [&](const FontAtlas::FaceRanges& f) { return f.face == &face; });
      if (it == faces.end()) it = faces.insert(faces.end(), {&face, {}});
      AppendRanges(it->ranges, c);
    }
    for (auto& f : faces) f.ranges.push_back(0);
  }
}

// Rebuilds the atlas with every wanted font; between frames only.
void BuildAtlas() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  gf.fontFiles.clear();
  BuildRanges();
  const bool haveRegular = std::filesystem::exists(Fonts::Main(false).path);
  const bool haveBold = std::filesystem::exists(Fonts::Main(true).path);
  if (!haveRegular || !haveBold)
    WarnOnce("GUI: DejaVu Sans is not installed (fonts-dejavu-core); texts use a plain font");
  std::sort(gf.fonts.begin(), gf.fonts.end(),
            [](const Font& a, const Font& b) { return a.bold != b.bold ? !a.bold : a.size < b.size; });
  for (Font& f : gf.fonts) {
    f.font = nullptr;
    if (!(f.bold ? haveBold : haveRegular)) continue;
    ImFontConfig cfg;
    // Glyphs at their drawn size, on whole pixels: the software renderer copies them unscaled.
    cfg.OversampleH = cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    cfg.FontDataOwnedByAtlas = false;  // gf.fontFiles holds the bytes until the next build
    std::snprintf(cfg.Name, sizeof cfg.Name, "DejaVu Sans%s %dpx", f.bold ? " Bold" : "", f.size);
    int bytes = 0;
    char* data = FontFile(Fonts::Main(f.bold), &bytes);
    if (!data) continue;
    f.font = atlas->AddFontFromMemoryTTF(data, bytes, static_cast<float>(f.size), &cfg, gf.mainRanges.data());
    // What DejaVu Sans lacks, from the faces that have it, merged into the same font.
    for (const FontAtlas::FaceRanges& extra : gf.faceRanges[f.bold ? 1 : 0]) {
      ImFontConfig more = cfg;
      more.MergeMode = true;
      more.FontNo = extra.face->index;
      if (char* d = FontFile(*extra.face, &bytes))
        atlas->AddFontFromMemoryTTF(d, bytes, static_cast<float>(f.size), &more, extra.ranges.data());
    }
  }
  ImFont* fallback = atlas->Fonts.empty() ? atlas->AddFontDefault() : nullptr;
  for (Font& f : gf.fonts)
    if (!f.font) f.font = fallback ? fallback : atlas->Fonts[0];
  atlas->Build();
  // What the build read (each size's copy of its font file) is not needed again: a later
  // build reads the files anew.
  atlas->ClearInputData();
  gf.fontFiles.clear();

  FreeAtlasTexture();
  if (SDL_Renderer* r = Render::sdlRenderer()) {
    // In the frame's own pixel format, glyph copies need no conversion.
    SDL_Surface* argb = AtlasSurface(0xFFFFFFFFu);
    gf.atlas = argb ? SDL_CreateTextureFromSurface(r, argb) : nullptr;
    if (argb) SDL_FreeSurface(argb);
    if (gf.atlas) {
      SDL_SetTextureBlendMode(gf.atlas, SDL_BLENDMODE_BLEND);
      gf.atlasGeneration = Render::generation();
    } else {
      LogError(std::string("GUI: cannot make the font texture: ") + SDL_GetError());
    }
  }
  atlas->SetTexID(reinterpret_cast<ImTextureID>(gf.atlas));
  gf.atlasDirty = false;  // its coverage stays, for the tinted copies
}

}  // namespace

// The atlas's glyphs in one colour, as an ARGB8888 surface, from the coverage ImGui
// keeps (one byte a pixel; its 32-bit copy is never made); null when there is none.
SDL_Surface* AtlasSurface(ImU32 colour) {
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&alpha, &w, &h);
  SDL_Surface* s = alpha ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!s) return nullptr;
  const Uint32 r = colour & 0xFF, gr = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF,
               opacity = colour >> 24;  // ImGui's order
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 a = alpha[y * w + x] * opacity / 255u;
      row[x] = (a << 24) | (r << 16) | (gr << 8) | b;
    }
  }
  return s;
}

// [SECTION] Fonts and characters a frame asks for

void WantFont(int size, bool bold) {
  size = std::clamp(size, 6, 160);
  for (const Font& f : gf.fonts)
    if (f.size == size && f.bold == bold) return;
  gf.fonts.push_back({size, bold});
  gf.atlasDirty = true;
}

// The font of that size and weight, or the nearest one the atlas holds.
ImFont* FontNear(int size, bool bold, bool* exact) {
  size = std::clamp(size, 6, 160);
  ImFont* nearest = nullptr;
  int best = 1 << 30;
  for (const Font& f : gf.fonts) {
    if (!f.font) continue;
    if (f.size == size && f.bold == bold) {
      if (exact) *exact = true;
      return f.font;
    }
    int d = std::abs(f.size - size) + (f.bold != bold ? 1000 : 0);
    if (d < best) best = d, nearest = f.font;
  }
  if (exact) *exact = false;
  return nearest ? nearest : ImGui::GetFont();
}

ImFont* FontFor(int size, bool bold) {
  bool exact = false;
  ImFont* f = FontNear(size, bold, &exact);
  if (!exact) WantFont(size, bold);
  return f;
}

// Beyond the first ranges the atlas takes this many characters at most: each is drawn at
// every size, and the atlas is built again with each new one.
constexpr std::size_t kMaxExtraChars = 4096;

// Characters of a text that the atlas lacks join it before the next frame, once each
// (ImGui's fonts hold only the characters they were built with; until then they show as
// "?"). A steady frame finds them all and allocates nothing.
void NoteChars(const ImFont* font, const char* b, const char* e) {
  for (const char* p = b; p < e;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    unsigned int c = 0;
    p += std::max(1, ImTextCharFromUtf8(&c, p, e));
    if (c > IM_UNICODE_CODEPOINT_MAX || c == IM_UNICODE_CODEPOINT_INVALID) continue;
    const auto ch = static_cast<ImWchar>(c);
    if (font->FindGlyphNoFallback(ch)) continue;
    auto it = std::lower_bound(gf.extra.begin(), gf.extra.end(), ch);
    if (it != gf.extra.end() && *it == ch) continue;  // asked for already, and no face has it
    if (gf.extra.size() >= kMaxExtraChars) {
      WarnOnce("GUI: the font atlas holds as many characters as it may; others show as \"?\"");
      continue;
    }
    gf.extra.insert(it, ch);
    gf.atlasDirty = true;
  }
}

void PrepareAtlas() {
  // The renderer restarted: its textures went with it.
  if (gf.atlas && gf.atlasGeneration != Render::generation()) gf.atlasDirty = true;
  if (gf.atlasDirty) BuildAtlas();
}

void WantAtlasBuilt() { gf.atlasDirty = true; }

void ReleaseAtlas() {
  FreeAtlasTexture();
  std::vector<Font> fonts = std::move(gf.fonts);
  std::vector<ImWchar> extra = std::move(gf.extra);
  gf = FontAtlas();
  gf.fonts = std::move(fonts);
  gf.extra = std::move(extra);
  for (Font& f : gf.fonts) f.font = nullptr;
  gf.atlasDirty = true;
}

SDL_Texture* AtlasTexture() { return gf.atlas; }

}  // namespace eng::gui_detail
