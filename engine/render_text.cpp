// Text drawn by SDL_ttf: the open fonts, a line split into runs by the face that draws
// them, widths and cuts to a width, and the text meshes' pictures.
//
// Index:
// [SECTION] Fonts and widths
// [SECTION] Text
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/render_internal.h"
#include "engine/text.h"

namespace eng {
using namespace render_detail;

FontState render_detail::g_fonts;

namespace {

// [SECTION] Fonts and widths
TTF_Font* GetFont(const FontFace& face, int size, bool bold, int outline) {
  if (!g_fonts.ttf || size <= 0) return nullptr;
  auto key = std::make_tuple(&face, size, bold, outline);
  auto it = g_fonts.open.find(key);
  if (it != g_fonts.open.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  if (!f) {
    LogError("Text: cannot open the font " + face.path + ": " + TTF_GetError());
  } else {
    if (bold && !face.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);  // a face without a bold one is emboldened
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  g_fonts.open[key] = f;  // a failure is remembered too, so it is reported once
  return f;
}

TTF_Font* GetFont(int size, bool bold, int outline) { return GetFont(Fonts::Main(bold), size, bold, outline); }

// A line split where the face that draws it changes (DejaVu Sans, or a face that has
// the characters it lacks).
struct Run {
  const FontFace* face;
  std::size_t begin, end;
};

void SplitRuns(std::string_view line, bool bold, std::vector<Run>& out) {
  out.clear();
  const FontFace& main = Fonts::Main(bold);
  const char* const b = line.data();
  const char* const e = b + line.size();
  for (const char* p = b; p < e;) {
    const char* start = p;
    const char32_t c = Fonts::Next(p, e);
    const FontFace* f = c < 0x180 ? &main : &Fonts::For(c, bold);
    if (!out.empty() && out.back().face == f) out.back().end = static_cast<std::size_t>(p - b);
    else out.push_back({f, static_cast<std::size_t>(start - b), static_cast<std::size_t>(p - b)});
  }
}

// Pixel width of one line as TextSurface draws it; -1 when it cannot be measured.
int LineWidth(std::string_view line, int fontSize, bool bold, int outlineWidth) {
  std::vector<Run> runs;
  SplitRuns(line, bold, runs);
  int total = 0;
  for (const Run& r : runs) {
    TTF_Font* f = GetFont(*r.face, fontSize, bold, 0);
    const std::string part(line.substr(r.begin, r.end - r.begin));
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, part.c_str(), &w, &h) != 0) return -1;
    total += w + 2 * std::max(0, outlineWidth);
  }
  return total;
}

// The widest line of a text, in pixels at its own size.
int TextWidth(const std::string& text, int fontSize, bool bold, int outlineWidth) {
  int widest = 0;
  for (std::size_t b = 0;;) {
    const std::size_t e = text.find('\n', b);
    const std::string_view line = std::string_view(text).substr(b, e == std::string::npos ? std::string::npos : e - b);
    widest = std::max(widest, LineWidth(line, fontSize, bold, outlineWidth));
    if (e == std::string::npos) return widest;
    b = e + 1;
  }
}

// Each line wider than `width` pixels cut after the most whole characters that leave room
// for an ellipsis (blanks before it dropped).
std::string CutToWidth(const std::string& text, float width, int fontSize, bool bold, int outlineWidth) {
  std::string out;
  for (std::size_t b = 0;;) {
    const std::size_t e = text.find('\n', b);
    const std::string line = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
    if (LineWidth(line, fontSize, bold, outlineWidth) <= width) {
      out += line;
    } else {
      std::vector<std::size_t> ends;  // the byte after each character
      for (const char* p = line.data(); p < line.data() + line.size();) {
        Fonts::Next(p, line.data() + line.size());
        ends.push_back(static_cast<std::size_t>(p - line.data()));
      }
      auto cut = [&](std::size_t chars) {
        std::string s = line.substr(0, chars ? ends[chars - 1] : 0);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s + std::string(Fonts::kEllipsis);
      };
      std::size_t lo = 0, hi = ends.size();  // the most characters that fit lie in [lo, hi)
      while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        const int w = LineWidth(cut(mid), fontSize, bold, outlineWidth);
        if (w >= 0 && w <= width) lo = mid;
        else hi = mid;
      }
      out += cut(lo);
    }
    if (e == std::string::npos) return out;
    out += '\n';
    b = e + 1;
  }
}

}  // namespace

// [SECTION] Text
void TextMesh::Refresh() {
  bool same = text == shownText_ && fontSize == shownSize_ && bold == shownBold_ && outlineWidth == shownOutline_ &&
              color == shownColor_ && outlineColor == shownOutlineColor_ && maxWidth == shownMaxWidth_ &&
              minFontSize == shownMin_;
  // Also a text that could not be drawn: trying again each frame would only log again.
  if (same && shownGeneration_ == Render::generation() && (!tex_ || tex_->sdl())) return;
  shownText_ = text;
  shownSize_ = fontSize;
  shownBold_ = bold;
  shownOutline_ = outlineWidth;
  shownColor_ = color;
  shownOutlineColor_ = outlineColor;
  shownMaxWidth_ = maxWidth;
  shownMin_ = minFontSize;
  shownGeneration_ = Render::generation();
  tex_.reset();
  drawn_.clear();
  if (text.empty()) return;
  drawn_ = Render::ShortenText(text, kMaxDrawnChars);
  if (maxWidth > 0 && fontSize > 0) {
    // Shown no smaller than the floor: at full size a line may be this wide.
    const float widest =
        maxWidth * static_cast<float>(fontSize) / static_cast<float>(Fonts::ShrinkFloor(fontSize, minFontSize));
    if (static_cast<float>(TextWidth(drawn_, fontSize, bold, outlineWidth)) > widest)
      drawn_ = CutToWidth(drawn_, widest, fontSize, bold, outlineWidth);
  }
  SDL_Surface* out = Render::TextSurface(drawn_, fontSize, bold, color, outlineWidth, outlineColor);
  if (!out) return;
  tex_ = Texture::FromSurface(out, "text");
  SDL_FreeSurface(out);
  ++renders_;
}

const std::string& TextMesh::shownText() {
  Refresh();
  return drawn_;
}

Vec2 TextMesh::drawnSize() {
  Refresh();
  if (!tex_) return {0, 0};
  float w = static_cast<float>(tex_->width()), h = static_cast<float>(tex_->height());
  if (maxWidth > 0 && w > maxWidth) {
    h *= maxWidth / w;
    w = maxWidth;
  }
  return {w, h};
}

void TextMesh::Gather(std::vector<DrawItem>& out) {
  Refresh();
  if (tex_) out.push_back({transform().position().z, sortingOrder, 0, sequence(), 0, this});
}

bool TextMesh::Build(std::uint32_t, const View& view, DrawQuad& q) {
  if (!tex_ || !SetTexture(tex_.get(), q)) return false;
  g_list.drawnTexts.emplace_back(this);
  Vec2 sz = drawnSize();
  const Transform& t = transform();
  Vec3 sc = t.lossyScale();
  float w = sz.x * std::fabs(sc.x), h = sz.y * std::fabs(sc.y);
  int a = static_cast<int>(anchor);
  // The anchor's point of the text box sits at the object; the quad is drawn from its centre.
  Vec3 local{(1 - a % 3) * w * 0.5f, (a / 3 - 1) * h * 0.5f, 0};
  Quat r = t.rotation();
  Vec3 centre = t.position() + r.Rotate(local);
  view.Quad(centre, w, h, r.AngleZDegrees(), q.corners);
  q.uvLowerLeft = {0, 0};
  q.uvSize = {1, 1};
  q.color = {1, 1, 1, 1};
  return true;
}

namespace {
// A text with line breaks: each line drawn on its own, centred under the one before (one
// call for all would draw the breaks as boxes). An empty line keeps its height.
SDL_Surface* LinesSurface(const std::string& text, int fontSize, bool bold, Color color, int outlineWidth,
                          Color outlineColor) {
  std::vector<SDL_Surface*> lines;
  int w = 0, h = 0;
  TTF_Font* font = GetFont(fontSize, bold, 0);
  const int blank = (font ? TTF_FontHeight(font) : fontSize) + 2 * std::max(0, outlineWidth);
  for (std::size_t b = 0;;) {
    std::size_t e = text.find('\n', b);
    std::string line = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
    SDL_Surface* s =
        line.empty() ? nullptr : Render::TextSurface(line, fontSize, bold, color, outlineWidth, outlineColor);
    lines.push_back(s);
    w = std::max(w, s ? s->w : 0);
    h += s ? s->h : blank;
    if (e == std::string::npos) break;
    b = e + 1;
  }
  SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int y = 0;
  for (SDL_Surface* s : lines) {
    if (out && s) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect at{(w - s->w) / 2, y, s->w, s->h};
      SDL_BlitSurface(s, nullptr, out, &at);
    }
    y += s ? s->h : blank;
    SDL_FreeSurface(s);
  }
  return out;
}
}  // namespace

namespace {
// One run of one face: its letters over their outline, if any.
SDL_Surface* RunSurface(const FontFace& face, const std::string& text, int fontSize, bool bold, Color color,
                        int outlineWidth, Color outlineColor) {
  TTF_Font* fill = GetFont(face, fontSize, bold, 0);
  if (!fill) return nullptr;
  SDL_Surface* letters = TTF_RenderUTF8_Blended(fill, text.c_str(), ToSdl(color));
  if (!letters) {
    LogError("Text: cannot draw \"" + Render::ShortenText(text, 60) + "\" (" + std::to_string(text.size()) +
             " bytes): " + TTF_GetError());
    return nullptr;
  }
  if (outlineWidth <= 0) return letters;
  TTF_Font* edgeFont = GetFont(face, fontSize, bold, outlineWidth);
  SDL_Surface* edge = edgeFont ? TTF_RenderUTF8_Blended(edgeFont, text.c_str(), ToSdl(outlineColor)) : nullptr;
  if (!edge) return letters;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, edge->w, edge->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    // The outline is copied as it is (blending onto the blank surface would darken its
    // soft edge), then the letters are blended over it.
    SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(edge, nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(letters, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outlineWidth, outlineWidth, letters->w, letters->h};
    SDL_BlitSurface(letters, nullptr, out, &at);
  }
  SDL_FreeSurface(edge);
  if (!out) return letters;
  SDL_FreeSurface(letters);
  return out;
}
}  // namespace

SDL_Surface* Render::TextSurface(const std::string& text, int fontSize, bool bold, Color color, int outlineWidth,
                                 Color outlineColor) {
  if (!GetFont(fontSize, bold, 0) || text.empty()) return nullptr;
  if (text.find('\n') != std::string::npos)
    return LinesSurface(text, fontSize, bold, color, outlineWidth, outlineColor);
  std::vector<Run> runs;
  SplitRuns(text, bold, runs);
  if (runs.size() == 1) return RunSurface(*runs[0].face, text, fontSize, bold, color, outlineWidth, outlineColor);
  // Runs of several faces side by side on one baseline.
  struct Part {
    SDL_Surface* s;
    int ascent;
  };
  std::vector<Part> parts;
  int w = 0, above = 0, below = 0;
  const int edge = std::max(0, outlineWidth);
  for (const Run& r : runs) {
    SDL_Surface* s =
        RunSurface(*r.face, text.substr(r.begin, r.end - r.begin), fontSize, bold, color, outlineWidth, outlineColor);
    if (!s) continue;
    const int ascent = TTF_FontAscent(GetFont(*r.face, fontSize, bold, 0)) + edge;
    parts.push_back({s, ascent});
    w += s->w;
    above = std::max(above, ascent);
    below = std::max(below, s->h - ascent);
  }
  SDL_Surface* out =
      w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, above + below, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (const Part& p : parts) {
    if (out) {
      SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, above - p.ascent, p.s->w, p.s->h};
      SDL_BlitSurface(p.s, nullptr, out, &at);
    }
    x += p.s->w;
    SDL_FreeSurface(p.s);
  }
  return out;
}

std::string Render::ShortenText(const std::string& text, std::size_t chars) {
  std::size_t i = 0, n = 0;
  while (i < text.size() && n < chars) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;  // a character's tail bytes
    ++n;
  }
  if (i >= text.size()) return text;
  return text.substr(0, i) + "\u2026";
}

}  // namespace eng
