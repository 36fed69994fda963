#include "engine/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <cmath>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "engine/log.h"
#include "engine/media.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"

namespace eng {
namespace {

constexpr int kW = Platform::kScreenWidth, kH = Platform::kScreenHeight;

// A picture that has not been on show for this many frames gives its pixels back (it
// decodes again when it is needed); its scaled cells go a second after it is hidden.
constexpr std::uint64_t kIdleFramesBeforeRelease = 120;
constexpr std::uint64_t kIdleFramesBeforeCellRelease = 60;
// Scaled cells kept at most; past it the least recently drawn go first.
constexpr std::size_t kScaledCellBudget = 32u << 20;
// A cell larger than this is drawn scaled each time instead of kept (a scaled copy that
// a partial redraw cuts may then differ from a whole one by a pixel at texel edges).
constexpr int kMaxScaledCellPx = 2048;

SDL_Renderer* g_renderer = nullptr;
SDL_Window* g_window = nullptr;
SDL_Surface* g_surface = nullptr;  // headless frame
SDL_Texture* g_target = nullptr;   // window frame before letterboxing
bool g_accelerated = false;
bool g_ttf = false;
std::uint64_t g_generation = 0;
std::uint64_t g_textureSerial = 0;
std::uint64_t g_frameNo = 0;  // frames listed
int g_lastItems = 0, g_lastCalls = 0;
bool g_lastDrew = false;
bool g_presentPending = true;  // the window shows something else than the target
std::string g_rendererName = "none";

// Never destroyed: a texture held by something static (a scene builder's closure) may
// end after every function-local static, and must still find its list.
std::vector<Texture*>& LiveTextures() {
  static auto* all = new std::vector<Texture*>;
  return *all;
}
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
  return cache;
}
std::vector<Renderer*>& Renderers() {
  static std::vector<Renderer*> all;
  return all;
}
std::uint64_t g_rendererSeq = 0;

// One open font per face, size, weight and outline.
std::map<std::tuple<const FontFace*, int, bool, int>, TTF_Font*>& FontCache() {
  static std::map<std::tuple<const FontFace*, int, bool, int>, TTF_Font*> fonts;
  return fonts;
}

TTF_Font* GetFont(const FontFace& face, int size, bool bold, int outline) {
  if (!g_ttf || size <= 0) return nullptr;
  auto key = std::make_tuple(&face, size, bold, outline);
  auto it = FontCache().find(key);
  if (it != FontCache().end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  if (!f) {
    LogError("Text: cannot open the font " + face.path + ": " + TTF_GetError());
  } else {
    if (bold && !face.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);  // a face without a bold one is emboldened
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  FontCache()[key] = f;  // a failure is remembered too, so it is reported once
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

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// False when there is no picture to draw from (a quad without a texture is a flat colour).
bool SetTexture(Texture* t, DrawQuad& q) {
  if (!t) return true;
  q.source = t;
  q.textureW = t->width();
  q.textureH = t->height();
  return t->width() > 0 && t->height() > 0;
}

bool Takes(const Component& c) {
  const GameObject& o = c.gameObject();
  return c.enabled() && o.activeInHierarchy() && o.scene() == SceneManager::active();
}

// [SECTION] Frame list
// What one frame shows, in drawing order: quads of the scene, then the pieces of the GUI
// (compared like the quads, drawn by the GUI itself).
struct FrameItem {
  DrawQuad q;
  bool overlay = false;
  std::uint64_t hash = 0;
  SDL_Rect box{0, 0, 0, 0};  // the pixels it may touch
};

// The frame's reusable buffers: grown in the first frames, then never again.
std::vector<DrawItem> g_items;
std::vector<Ref<TextMesh>> g_drawnTexts;
std::vector<FrameItem> g_frame, g_shown;  // this frame's list, the list last drawn
Render::OverlayFn g_overlay = nullptr;
void* g_overlayUser = nullptr;
Color g_frameBackground{0, 0, 0, 1}, g_shownBackground{-1, -1, -1, -1};
bool g_frameHasCamera = false, g_shownHasCamera = false;
bool g_fullRedraw = true;  // the target holds nothing we know of
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_indices;
std::vector<SDL_Rect> g_dirty;

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
std::uint64_t FnvOf(std::uint64_t h, const T& v) {
  return Fnv(h, &v, sizeof v);
}

SDL_Rect BoxOf(const Vec2* pts, int n) {
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
  }
  // A pixel of margin: filtering and rounding may touch the neighbours.
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
  ix0 = std::max(ix0, 0), iy0 = std::max(iy0, 0), ix1 = std::min(ix1, kW), iy1 = std::min(iy1, kH);
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

std::uint64_t HashQuad(const DrawQuad& q, const DrawItem& it) {
  std::uint64_t h = 1469598103934665603ull;
  std::uint64_t serial = q.source ? q.source->serial() : 0;
  h = FnvOf(h, serial);
  h = Fnv(h, q.corners, sizeof q.corners);
  h = FnvOf(h, q.uvLowerLeft);
  h = FnvOf(h, q.uvSize);
  h = FnvOf(h, q.color);
  h = FnvOf(h, it.z);
  h = FnvOf(h, it.layer);
  return FnvOf(h, it.priority);
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Adds a changed rectangle, merging it with those it touches; few rectangles stay.
void AddDirty(SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < g_dirty.size(); ++i)
      if (Overlaps(g_dirty[i], r)) {
        r = Union(r, g_dirty[i]);
        g_dirty.erase(g_dirty.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  g_dirty.push_back(r);
  constexpr std::size_t kMaxRects = 8;
  if (g_dirty.size() > kMaxRects) {
    SDL_Rect all = g_dirty[0];
    for (const SDL_Rect& d : g_dirty) all = Union(all, d);
    g_dirty.assign(1, all);
  }
}

// The rectangles where this frame differs from the one shown: items of either list
// that the other lacks (an unchanged item is found by its hash, at any place).
void FindChanges() {
  g_dirty.clear();
  if (g_fullRedraw || g_frameBackground != g_shownBackground || g_frameHasCamera != g_shownHasCamera) {
    g_dirty.push_back({0, 0, kW, kH});
    return;
  }
  // Lists are short (tens of items): a sorted copy of the hashes finds the differences.
  static std::vector<std::pair<std::uint64_t, int>> a, b;  // hash, index; grown once
  a.clear();
  b.clear();
  for (std::size_t i = 0; i < g_shown.size(); ++i) a.push_back({g_shown[i].hash, static_cast<int>(i)});
  for (std::size_t i = 0; i < g_frame.size(); ++i) b.push_back({g_frame[i].hash, static_cast<int>(i)});
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      AddDirty(g_shown[static_cast<std::size_t>(a[i++].second)].box);
    } else if (i == a.size() || b[j].first < a[i].first) {
      AddDirty(g_frame[static_cast<std::size_t>(b[j++].second)].box);
    } else {
      ++i, ++j;
    }
  }
  // Order matters where unchanged items overlap: compare the orders of what both hold.
  if (g_dirty.empty() && g_frame.size() == g_shown.size()) {
    for (std::size_t k = 0; k < g_frame.size(); ++k)
      if (g_frame[k].hash != g_shown[k].hash) AddDirty(g_frame[k].box);
  }
  // Most of the screen: one copy of everything costs less than many pieces.
  long area = 0;
  for (const SDL_Rect& d : g_dirty) area += static_cast<long>(d.w) * d.h;
  if (area > static_cast<long>(kW) * kH * 6 / 10) g_dirty.assign(1, SDL_Rect{0, 0, kW, kH});
}

// [SECTION] Drawing
void Flush(SDL_Texture* tex) {
  if (g_indices.empty()) return;
  SDL_RenderGeometry(g_renderer, tex, g_verts.data(), static_cast<int>(g_verts.size()), g_indices.data(),
                     static_cast<int>(g_indices.size()));
  ++g_lastCalls;
  g_verts.clear();
  g_indices.clear();
}

// SDL 2.26's software triangle filler crashes on triangles a few hundred pixels across, so
// big turned quads are cut into a grid of small ones.
constexpr float kMaxTrianglePx = 256;

void Append(const DrawQuad& q) {
  SDL_Color c = ToSdl(q.color);
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const Vec2& p : q.corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  int n = std::max(1, static_cast<int>(std::ceil(std::max(x1 - x0, y1 - y0) / kMaxTrianglePx)));
  n = std::min(n, 16);
  // Texture windows count in the whole picture; the texture holds only its kept part.
  float partX = 0, partY = 0, partW = 1, partH = 1, fullW = 1, fullH = 1;
  if (q.source) {
    const Texture::Rect& p = q.source->part();
    partX = static_cast<float>(p.x), partY = static_cast<float>(p.y);
    partW = static_cast<float>(std::max(p.w, 1)), partH = static_cast<float>(std::max(p.h, 1));
    fullW = static_cast<float>(q.textureW), fullH = static_cast<float>(q.textureH);
  }
  auto at = [&](float fx, float fy) {  // fx, fy in 0..1 from the lower-left corner
    const Vec2 &a = q.corners[0], &b = q.corners[1], &d = q.corners[3];
    SDL_FPoint pos{a.x + (b.x - a.x) * fx + (d.x - a.x) * fy, a.y + (b.y - a.y) * fx + (d.y - a.y) * fy};
    // v counts from the bottom of the picture; SDL's from the top.
    float u = q.uvLowerLeft.x + q.uvSize.x * fx, v = 1.0f - (q.uvLowerLeft.y + q.uvSize.y * fy);
    SDL_FPoint uv{(u * fullW - partX) / partW, (v * fullH - partY) / partH};
    return SDL_Vertex{pos, c, uv};
  };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float fx0 = static_cast<float>(i) / n, fx1 = static_cast<float>(i + 1) / n;
      float fy0 = static_cast<float>(j) / n, fy1 = static_cast<float>(j + 1) / n;
      int base = static_cast<int>(g_verts.size());
      g_verts.push_back(at(fx0, fy0));
      g_verts.push_back(at(fx1, fy0));
      g_verts.push_back(at(fx1, fy1));
      g_verts.push_back(at(fx0, fy1));
      for (int k : {0, 1, 2, 0, 2, 3}) g_indices.push_back(base + k);
    }
}

// An unturned quad in white is a plain (scaled) copy: much cheaper than triangles in software.
// Upright and unturned: a copy of the picture (tinted through the texture's colour and
// alpha), far cheaper in software than filling triangles.
bool IsUprightCopy(const DrawQuad& q) {
  return q.texture && q.corners[0].y == q.corners[1].y && q.corners[0].x == q.corners[3].x;
}
bool IsPlainCopy(const DrawQuad& q) { return IsUprightCopy(q) && q.color == Color{1, 1, 1, 1}; }

// [SECTION] Scaled cells
// In software a scaled, blended copy costs several times an unscaled one; a cell drawn at
// one size frame after frame is scaled once and kept.
struct CellKey {
  std::uint64_t serial;
  int x, y, w, h, dw, dh;
  bool operator==(const CellKey&) const = default;
};
struct CellKeyHash {
  std::size_t operator()(const CellKey& k) const { return static_cast<std::size_t>(FnvOf(1469598103934665603ull, k)); }
};
struct ScaledCell {
  SDL_Texture* tex = nullptr;
  std::size_t bytes = 0;
  std::uint64_t lastUse = 0;
};
std::unordered_map<CellKey, ScaledCell, CellKeyHash> g_cells;
std::size_t g_cellBytes = 0;

void FreeCells() {
  for (auto& [k, c] : g_cells)
    if (c.tex) SDL_DestroyTexture(c.tex);
  g_cells.clear();
  g_cellBytes = 0;
}

// The cell `src` of the source texture scaled to dw x dh; null when it can't be made.
SDL_Texture* ScaledCellFor(const DrawQuad& q, const SDL_Rect& src, int dw, int dh) {
  CellKey key{q.source->serial(), src.x, src.y, src.w, src.h, dw, dh};
  if (auto it = g_cells.find(key); it != g_cells.end()) {
    it->second.lastUse = g_frameNo;
    return it->second.tex;
  }
  SDL_Texture* cell = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
  if (!cell) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(g_renderer);
  SDL_Rect clip;
  SDL_bool clipped = SDL_RenderIsClipEnabled(g_renderer);
  SDL_RenderGetClipRect(g_renderer, &clip);
  SDL_SetRenderTarget(g_renderer, cell);
  SDL_SetTextureBlendMode(cell, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 0);
  SDL_RenderClear(g_renderer);
  // Copied, not blended, so the cell keeps its own alpha; filtered as the hint says.
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(q.texture, &mode);
  SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(g_renderer, q.texture, &src, nullptr);
  SDL_SetTextureBlendMode(q.texture, mode);
  SDL_SetRenderTarget(g_renderer, previous);
  if (clipped) SDL_RenderSetClipRect(g_renderer, &clip);
  std::size_t bytes = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
  g_cells[key] = {cell, bytes, g_frameNo};
  g_cellBytes += bytes;
  return cell;
}

// Cells of a picture on show stay (a dance comes round to all its frames); the others
// go once unused for a while, and the least recently drawn past the budget.
void TrimCells(const std::vector<std::uint64_t>& shownSerials) {
  for (auto& [key, cell] : g_cells)
    if (std::binary_search(shownSerials.begin(), shownSerials.end(), key.serial)) cell.lastUse = g_frameNo;
  std::erase_if(g_cells, [&](const auto& e) {
    if (g_frameNo - e.second.lastUse <= kIdleFramesBeforeCellRelease) return false;
    SDL_DestroyTexture(e.second.tex);
    g_cellBytes -= e.second.bytes;
    return true;
  });
  while (g_cellBytes > kScaledCellBudget && !g_cells.empty()) {
    auto oldest = g_cells.begin();
    for (auto it = g_cells.begin(); it != g_cells.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest->second.lastUse == g_frameNo) break;  // all in use this frame
    SDL_DestroyTexture(oldest->second.tex);
    g_cellBytes -= oldest->second.bytes;
    g_cells.erase(oldest);
  }
}

// A texture's colour and alpha for the copies queued while it lives (a queued copy keeps
// the values it was queued with).
class Tinted {
 public:
  Tinted(SDL_Texture* t, Color c) : t_(c == Color{1, 1, 1, 1} ? nullptr : t) {
    if (!t_) return;
    const SDL_Color k = ToSdl(c);
    SDL_SetTextureColorMod(t_, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t_, k.a);
  }
  ~Tinted() {
    if (!t_) return;
    SDL_SetTextureColorMod(t_, 255, 255, 255);
    SDL_SetTextureAlphaMod(t_, 255);
  }
  Tinted(const Tinted&) = delete;
  Tinted& operator=(const Tinted&) = delete;

 private:
  SDL_Texture* t_;
};

void Copy(const DrawQuad& q) {
  float x0 = std::min(q.corners[0].x, q.corners[2].x), x1 = std::max(q.corners[0].x, q.corners[2].x);
  float y0 = std::min(q.corners[0].y, q.corners[2].y), y1 = std::max(q.corners[0].y, q.corners[2].y);
  SDL_Rect src{static_cast<int>(std::lround(q.uvLowerLeft.x * static_cast<float>(q.textureW))),
               static_cast<int>(std::lround((1.0f - q.uvLowerLeft.y - q.uvSize.y) * static_cast<float>(q.textureH))),
               static_cast<int>(std::lround(q.uvSize.x * static_cast<float>(q.textureW))),
               static_cast<int>(std::lround(q.uvSize.y * static_cast<float>(q.textureH)))};
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (q.source && src.w > 0 && src.h > 0) {
    // Only the visible part of the window: a cell's empty margin costs nothing.
    const int in[4] = {src.x, src.y, src.w, src.h};
    int vis[4];
    if (!q.source->VisibleBounds(in, vis)) return;
    float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
    dst = {dst.x + static_cast<float>(vis[0] - src.x) * sx, dst.y + static_cast<float>(vis[1] - src.y) * sy,
           static_cast<float>(vis[2]) * sx, static_cast<float>(vis[3]) * sy};
    src = {vis[0], vis[1], vis[2], vis[3]};
  }
  if (q.source) {
    src.x -= q.source->part().x;
    src.y -= q.source->part().y;
  }
  if (!g_accelerated && q.source) {
    // Whole pixels: the copy is then exact, wherever a partial redraw cuts it.
    int dx = static_cast<int>(std::lround(dst.x)), dy = static_cast<int>(std::lround(dst.y));
    int dw = static_cast<int>(std::lround(dst.x + dst.w)) - dx, dh = static_cast<int>(std::lround(dst.y + dst.h)) - dy;
    if (dw <= 0 || dh <= 0) return;
    SDL_Rect at{dx, dy, dw, dh};
    SDL_Texture* from = q.texture;
    const SDL_Rect* part = &src;
    if ((dw != src.w || dh != src.h) && dw <= kMaxScaledCellPx && dh <= kMaxScaledCellPx) {
      if (SDL_Texture* cell = ScaledCellFor(q, src, dw, dh)) {
        from = cell;
        part = nullptr;
      }
    }
    Tinted tint(from, q.color);
    SDL_RenderCopy(g_renderer, from, part, &at);
    ++g_lastCalls;
    return;
  }
  Tinted tint(q.texture, q.color);
  SDL_RenderCopyF(g_renderer, q.texture, &src, &dst);
  ++g_lastCalls;
}

bool PngSize(const std::string& path, int& w, int& h) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char b[24];
  bool ok = std::fread(b, 1, sizeof b, f) == sizeof b && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 &&
            std::memcmp(b + 12, "IHDR", 4) == 0;
  std::fclose(f);
  if (!ok) return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return w > 0 && h > 0;
}

}  // namespace

// [SECTION] Decoding
// Pictures decode on a few threads of their own: a screen's pictures are read while it
// is built and its first frame's text is drawn, and the frame takes them when it needs them.
struct PendingDecode {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  SDL_Surface* surface = nullptr;
  std::vector<std::uint8_t> visible;  // worked out on the decoding thread too
  int tilesX = 0, tilesY = 0;
  std::uint64_t queuedAt = 0;
  SDL_Surface* Take() {
    std::unique_lock lk(mu);
    cv.wait(lk, [this] { return done; });
    return std::exchange(surface, nullptr);
  }
  ~PendingDecode() {
    if (surface) SDL_FreeSurface(surface);
  }
};

namespace {
class DecodePool {
 public:
  void Push(std::function<void()> job) {
    {
      std::lock_guard lk(mu_);
      if (threads_.empty()) {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
      }
      jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
  }
  ~DecodePool() {
    {
      std::lock_guard lk(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lk(mu_);
        cv_.wait(lk, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

DecodePool& Decoders() {
  static DecodePool pool;
  return pool;
}
}  // namespace

// [SECTION] Texture
SDL_Texture* Texture::Upload(SDL_Surface* s) {
  // In the frame's own pixel format, blits need no conversion (the software renderer's
  // fast paths); a picture without alpha keeps an opaque one.
  bool alpha = s->format->Amask != 0;
  const bool ready = s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888;
  SDL_Surface* conv = ready ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (conv && alpha && !noted_) NoteVisible(conv);
  noted_ = true;
  SDL_Texture* t = g_renderer ? SDL_CreateTextureFromSurface(g_renderer, conv ? conv : s) : nullptr;
  if (conv && conv != s) SDL_FreeSurface(conv);
  // Pictures without alpha are copied, not blended: a full-screen background costs less.
  if (t) SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  opaque_ = !alpha;
  return t;
}

void Texture::NoteVisible(SDL_Surface* argb) { Tiles::Of(argb, visible_, tilesX_, tilesY_); }

void Texture::Tiles::Of(SDL_Surface* argb, std::vector<std::uint8_t>& visible, int& tilesX, int& tilesY) {
  tilesX = (argb->w + kTile - 1) / kTile;
  tilesY = (argb->h + kTile - 1) / kTile;
  visible.assign(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY), 0);
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    std::uint8_t* out = &visible[static_cast<std::size_t>((y / kTile) * tilesX)];
    for (int x = 0; x < argb->w; ++x)
      if (row[x] >> 24) out[x / kTile] = 1;
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
}

bool Texture::VisibleBounds(const int r[4], int out[4]) const {
  // In the kept part's own pixels, then back to the whole picture's.
  const int px = part_.x, py = part_.y;
  int x0 = std::max(r[0], px), y0 = std::max(r[1], py), x1 = std::min(r[0] + r[2], px + part_.w),
      y1 = std::min(r[1] + r[3], py + part_.h);
  if (x0 >= x1 || y0 >= y1) return false;
  if (visible_.empty()) {
    out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
    return true;
  }
  x0 -= px, x1 -= px, y0 -= py, y1 -= py;
  int tx0 = x0 / kTile, ty0 = y0 / kTile, tx1 = (x1 - 1) / kTile, ty1 = (y1 - 1) / kTile;
  int minX = tx1 + 1, maxX = -1, minY = ty1 + 1, maxY = -1;
  for (int ty = ty0; ty <= ty1; ++ty) {
    const std::uint8_t* row = &visible_[static_cast<std::size_t>(ty * tilesX_)];
    for (int tx = tx0; tx <= tx1; ++tx)
      if (row[tx]) {
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
      }
  }
  if (maxX < 0) return false;
  int bx0 = std::max(x0, minX * kTile), by0 = std::max(y0, minY * kTile);
  int bx1 = std::min(x1, (maxX + 1) * kTile), by1 = std::min(y1, (maxY + 1) * kTile);
  out[0] = bx0 + px, out[1] = by0 + py, out[2] = bx1 - bx0, out[3] = by1 - by0;
  return true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) { return Load(path, Window{}); }

std::shared_ptr<Texture> Texture::Load(const std::string& path, Window part, bool decodeNow) {
  auto& cache = Cache();
  std::string key = path;
  if (part != Window{}) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "#%g,%g,%g,%g", part.u, part.v, part.w, part.h);
    key += buf;
  }
  if (auto it = cache.find(key); it != cache.end()) {
    if (decodeNow && it->second && !it->second->resident()) it->second->BeginDecode();
    return it->second;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->name_ = path.substr(path.find_last_of('/') + 1);
  t->path_ = path;
  t->serial_ = ++g_textureSerial;
  t->generation_ = g_generation;
  // A PNG says its size in its first bytes; the pixels wait for the first frame that
  // draws it. Other formats are read now.
  SDL_Surface* now = nullptr;
  const bool png = PngSize(path, t->w_, t->h_);
  if (png && static_cast<std::int64_t>(t->w_) * t->h_ > kMaxPicturePixels) {
    LogError("Texture: " + path + " is not read: " + std::to_string(t->w_) + " x " + std::to_string(t->h_) +
             " pixels is too big a picture");
    cache[key] = nullptr;
    return nullptr;
  }
  if (!png) {
    now = IMG_Load(path.c_str());
    if (!now) {
      LogError("Texture: cannot read " + path + ": " + IMG_GetError());
      cache[key] = nullptr;  // reported once
      return nullptr;
    }
    t->w_ = now->w;
    t->h_ = now->h;
  }
  // Whole pixels around the part, with one to spare for filtering; v counts from the bottom.
  auto px = [](float f, int n) { return std::clamp(static_cast<int>(std::floor(f * static_cast<float>(n))), 0, n); };
  auto pxUp = [](float f, int n) { return std::clamp(static_cast<int>(std::ceil(f * static_cast<float>(n))), 0, n); };
  int x0 = std::max(px(part.u, t->w_) - 1, 0), x1 = std::min(pxUp(part.u + part.w, t->w_) + 1, t->w_);
  int y0 = std::max(px(1.0f - part.v - part.h, t->h_) - 1, 0), y1 = std::min(pxUp(1.0f - part.v, t->h_) + 1, t->h_);
  t->part_ = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  LiveTextures().push_back(t.get());
  if (now) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(now, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(now);
    if (argb) {
      SDL_Rect r{t->part_.x, t->part_.y, t->part_.w, t->part_.h};
      SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (kept) {
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(argb, &r, kept, nullptr);
        t->Adopt(kept);
      }
      SDL_FreeSurface(argb);
    }
  }
  if (!t->tex_ && decodeNow) t->BeginDecode();
  cache[key] = t;
  return t;
}

void Texture::BeginDecode() {
  if (pending_ || path_.empty() || unreadable_ || !g_renderer) return;
  auto job = std::make_shared<PendingDecode>();
  job->queuedAt = g_frameNo;
  pending_ = job;
  // The decode reads only what it copies here, so the texture may go meanwhile.
  Decoders().Push([job, path = path_, w = w_, h = h_, part = part_] {
    SDL_Surface* s = DecodePartOf(path, w, h, part);
    std::vector<std::uint8_t> visible;
    int tx = 0, ty = 0;
    if (s && s->format->Amask) Tiles::Of(s, visible, tx, ty);
    std::lock_guard lk(job->mu);
    job->surface = s;
    job->visible = std::move(visible);
    job->tilesX = tx, job->tilesY = ty;
    job->done = true;
    job->cv.notify_all();
  });
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* s, std::string name) {
  if (!s) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->name_ = std::move(name);
  t->w_ = s->w;
  t->h_ = s->h;
  t->part_ = {0, 0, s->w, s->h};
  t->serial_ = ++g_textureSerial;
  t->tex_ = t->Upload(s);
  t->generation_ = g_generation;
  if (g_renderer && !t->tex_) LogError("Texture: cannot make " + t->name_ + ": " + SDL_GetError());
  LiveTextures().push_back(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<std::uint8_t>& bytes, std::string name) {
  std::string error;
  // Decoded here, on the main thread: only a picture fitted for the screen.
  SDL_Surface* s = DecodePicture(bytes, &error, kMaxFramePicturePixels);
  if (!s) {
    LogError("Texture: cannot decode " + name + ": " + error);
    return nullptr;
  }
  auto t = FromSurface(s, std::move(name));
  SDL_FreeSurface(s);
  if (t) t->encoded_ = bytes;
  return t;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
  std::string error = "it was drawn in code";
  SDL_Surface* s = !path_.empty() ? IMG_Load(path_.c_str()) : !encoded_.empty() ? DecodePicture(encoded_, &error) : nullptr;
  if (!path_.empty() && !s) error = IMG_GetError();
  std::vector<std::uint8_t> png = s ? EncodePNG(s, &error) : std::vector<std::uint8_t>{};
  SDL_FreeSurface(s);
  if (png.empty()) LogError("Texture: " + name_ + " cannot be encoded as PNG: " + error);
  return png;
}

Texture::~Texture() {
  if (tex_ && generation_ == g_generation && g_renderer) SDL_DestroyTexture(tex_);
  std::erase(LiveTextures(), this);
}

namespace {

// The part of a PNG at `path`, decoded row by row straight into the frame's pixel format
// (ARGB8888, or RGB888 without alpha): rows below the part are never inflated, and
// nothing of the picture outside the part is ever held. Null when libpng does not take
// the file this way (an interlaced picture, a damaged one, one that changed size since it
// was measured), for the whole decode to try.
SDL_Surface* DecodePngRows(const std::string& path, int w, int h, const Texture::Rect& part) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  SDL_Surface* volatile out = nullptr;
  std::uint8_t* volatile row = nullptr;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (static_cast<int>(png_get_image_width(png, info)) == w && static_cast<int>(png_get_image_height(png, info)) == h &&
        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && part.x >= 0 && part.y >= 0 && part.w > 0 &&
        part.h > 0 && part.x + part.w <= w && part.y + part.h <= h) {
      // Bytes B, G, R, A: the frame's 32-bit pixels on a little-endian machine.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_bgr(png);
      if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
      png_read_update_info(png, info);
      if (png_get_rowbytes(png, info) == static_cast<png_size_t>(w) * 4) {
        row = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(w) * 4));
        out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
        for (int y = 0; row && out && y < part.y + part.h; ++y) {
          png_read_row(png, row, nullptr);
          if (y >= part.y)
            std::memcpy(static_cast<std::uint8_t*>(out->pixels) + static_cast<std::size_t>(y - part.y) * static_cast<std::size_t>(out->pitch),
                        row + static_cast<std::size_t>(part.x) * 4, static_cast<std::size_t>(part.w) * 4);
        }
      }
    }
  } else if (out) {  // libpng gave up part-way
    SDL_FreeSurface(out);
    out = nullptr;
  }
  std::free(row);
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(f);
  return out;
}

}  // namespace

SDL_Surface* Texture::DecodePartOf(const std::string& path, int w, int h, Rect part) {
  int nowW = 0, nowH = 0;  // measured again: the file may have changed since
  if (PngSize(path, nowW, nowH) && static_cast<std::int64_t>(nowW) * nowH > kMaxPicturePixels) return nullptr;
  if (nowW == w && nowH == h)
    if (SDL_Surface* rows = DecodePngRows(path, w, h, part)) return rows;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  // A file that changed size since it was first read is taken as it is now.
  SDL_Rect r{part.x, part.y, part.w, part.h};
  if (s->w != w || s->h != h) r = {0, 0, std::min(s->w, part.w), std::min(s->h, part.h)};
  if (r.x == 0 && r.y == 0 && r.w == s->w && r.h == s->h) {
    // The whole picture: one conversion to the frame's format, no copy.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, s->format->Amask ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(s);
    return conv;
  }
  SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (kept) {
    SDL_FillRect(kept, nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, &r, kept, nullptr);
  }
  bool opaque = s->format->Amask == 0;
  SDL_FreeSurface(s);
  if (kept && opaque) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(kept, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(kept);
    kept = rgb;
  }
  return kept;
}

void Texture::Adopt(SDL_Surface* s) {
  if (!s) {
    if (!unreadable_) LogError("Texture: cannot read " + path_ + ": " + IMG_GetError());
    unreadable_ = true;
    return;
  }
  tex_ = Upload(s);
  generation_ = g_generation;
  SDL_FreeSurface(s);
}

void Texture::Release() {
  if (tex_ && generation_ == g_generation && g_renderer) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
}

bool Texture::resident() const { return tex_ && generation_ == g_generation; }

SDL_Texture* Texture::sdl() {
  lastUse_ = g_frameNo;
  if (resident()) return tex_;
  tex_ = nullptr;
  if (!g_renderer || path_.empty() || unreadable_) return nullptr;
  if (!pending_) BeginDecode();
  auto job = std::exchange(pending_, nullptr);
  SDL_Surface* decoded = job->Take();
  if (decoded && !noted_) {
    visible_ = std::move(job->visible);
    tilesX_ = job->tilesX, tilesY_ = job->tilesY;
    noted_ = true;
  }
  Adopt(decoded);
  return tex_;
}

// Decodes the wanted pictures that are not in memory, several at once off the main
// thread; the renderer takes them on the main thread.
void Texture::MakeResident(std::vector<Texture*>& wanted) {
  std::erase_if(wanted, [](Texture* t) { return t->resident() || t->path_.empty() || t->unreadable_ || !g_renderer; });
  for (Texture* t : wanted) t->BeginDecode();  // all at once, then each is taken in turn
  for (Texture* t : wanted) t->sdl();
}

std::size_t Texture::TotalBytes() {
  std::size_t n = g_cellBytes;
  for (Texture* t : LiveTextures())
    if (t->resident()) n += t->bytes();
  return n;
}

void Texture::ClearCache() { Cache().clear(); }

// [SECTION] View
Vec2 View::ToPixels(Vec3 w) const {
  return {(w.x - camera.x) * pixelsPerUnit + kW * 0.5f, kH * 0.5f - (w.y - camera.y) * pixelsPerUnit};
}

void View::Quad(Vec3 c, float w, float h, float degrees, Vec2 out[4]) const {
  const float hx = w * 0.5f, hy = h * 0.5f;
  const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  float s = 0, co = 1;
  if (degrees != 0) {
    float r = degrees * 3.14159265358979f / 180.0f;
    s = std::sin(r);
    co = std::cos(r);
  }
  for (int i = 0; i < 4; ++i) {
    Vec3 p{c.x + local[i].x * co - local[i].y * s, c.y + local[i].x * s + local[i].y * co, c.z};
    out[i] = ToPixels(p);
  }
}

// [SECTION] Renderers
Renderer::Renderer() : seq_(++g_rendererSeq) { Renderers().push_back(this); }
Renderer::~Renderer() { std::erase(Renderers(), this); }

void MeshRenderer::Gather(std::vector<DrawItem>& out) {
  out.push_back({transform().position().z, sortingOrder, 0, sequence(), 0, this});
}

bool MeshRenderer::Build(std::uint32_t, const View& view, DrawQuad& q) {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  if (!SetTexture(material.mainTexture.get(), q)) return false;
  view.Quad(t.position(), size.x * std::fabs(s.x), size.y * std::fabs(s.y), t.rotation().AngleZDegrees(), q.corners);
  q.uvLowerLeft = uvLowerLeft;
  q.uvSize = uvSize;
  q.color = material.lit ? Mul(material.color, Render::ambientLight()) : material.color;
  return true;
}

// [SECTION] Sprite sheets
void UVAnimation::BuildUVAnim(Vec2 start, Vec2 cellSize, int columns, int /*rows*/, int totalCells, float fps) {
  frames.clear();
  framerate = fps;
  if (columns < 1 || totalCells < 0) {
    LogWarning("UVAnimation " + name + ": a sheet of " + Str(columns) + " columns and " + Str(totalCells) +
               " cells has no frames");
    return;
  }
  frames.reserve(static_cast<std::size_t>(totalCells));
  for (int k = 0; k < totalCells; ++k) {
    int col = k % columns, row = k / columns;
    frames.push_back({start.x + static_cast<float>(col) * cellSize.x, start.y + static_cast<float>(row) * cellSize.y});
  }
}

std::shared_ptr<Sprite> SpriteManager::AddSprite(GameObject* client, float width, float height, Vec2 lowerLeftUV,
                                                 Vec2 uvDimensions, bool billboard) {
  auto s = std::make_shared<Sprite>();
  s->client_ = client;
  s->SetSize(width, height);
  s->lowerLeftUV = lowerLeftUV;
  s->uvDimensions = uvDimensions;
  s->billboard = billboard;
  sprites_.push_back(s);
  return s;
}

void SpriteManager::RemoveSprite(const std::shared_ptr<Sprite>& s) { std::erase(sprites_, s); }

void SpriteManager::PlayAnim(Sprite& s, std::shared_ptr<const UVAnimation> anim) {
  s.anim_ = std::move(anim);
  s.frame_ = 0;
  s.step_ = 1;
  s.timer_ = 0;
  s.playsLeft_ = s.anim_ ? std::max(s.anim_->loopCycles, 0) : 0;
  s.playing_ = s.anim_ && !s.anim_->frames.empty();
  if (s.playing_) s.lowerLeftUV = s.anim_->frames[0];
}

void SpriteManager::StopAnim(Sprite& s) { s.playing_ = false; }

namespace {
// One frame on; returns false when the animation has ended.
bool Advance(Sprite& s, const UVAnimation& a, int& frame, int& step, int& playsLeft) {
  const int n = a.frameCount();
  auto endOfPlay = [&]() {
    if (a.loopCycles < 0) return true;
    if (playsLeft > 0) {
      --playsLeft;
      return true;
    }
    return false;
  };
  (void)s;
  if (!a.loopReverse) {
    if (frame + 1 < n) {
      ++frame;
      return true;
    }
    if (!endOfPlay()) return false;
    frame = 0;
    return true;
  }
  if (step > 0) {
    if (frame + 1 < n) {
      ++frame;
      return true;
    }
    if (n > 1) {
      step = -1;
      --frame;
      if (frame > 0) return true;
    }
  } else if (frame - 1 > 0) {
    --frame;
    return true;
  } else {
    frame = 0;
  }
  // Back at the first frame: one play forth and back is over.
  if (!endOfPlay()) return false;
  step = 1;
  return true;
}
}  // namespace

void SpriteManager::Step(float dt) {
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    Sprite& s = *sprites_[i];
    if (!s.playing_ || !s.anim_ || s.anim_->frames.empty()) continue;
    if (s.anim_->framerate <= 0) continue;  // shows its first frame
    const float period = 1.0f / s.anim_->framerate;
    s.timer_ += dt;
    while (s.playing_ && s.timer_ >= period) {
      s.timer_ -= period;
      if (!Advance(s, *s.anim_, s.frame_, s.step_, s.playsLeft_)) {
        s.playing_ = false;
        s.lowerLeftUV = s.anim_->frames[static_cast<std::size_t>(s.frame_)];
        std::shared_ptr<Sprite> keep = sprites_[i];  // the callback may remove it
        if (s.animCompleteDelegate) s.animCompleteDelegate();
        break;
      }
      s.lowerLeftUV = s.anim_->frames[static_cast<std::size_t>(s.frame_)];
    }
    if (i < sprites_.size() && sprites_[i].get() != &s) --i;  // removed meanwhile: look at its successor
  }
}

void SpriteManager::Update() { Step(Time::deltaTime()); }

void SpriteManager::Gather(std::vector<DrawItem>& out) {
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    const Sprite& s = *sprites_[i];
    GameObject* c = s.client_.get();
    if (s.hidden || !c || !c->activeInHierarchy()) continue;
    out.push_back({c->transform().position().z, s.drawLayer, s.drawLayerPriority, sequence(), static_cast<std::uint32_t>(i), this});
  }
}

bool SpriteManager::Build(std::uint32_t index, const View& view, DrawQuad& q) {
  if (index >= sprites_.size()) return false;
  const Sprite& s = *sprites_[index];
  GameObject* c = s.client_.get();
  if (!c) return false;
  if (!SetTexture(material.mainTexture.get(), q)) return false;
  const Transform& t = c->transform();
  Vec3 sc = t.lossyScale();
  Vec3 centre = (s.offset == Vec3{}) ? t.position() : t.TransformPoint(s.offset);
  view.Quad(centre, s.width() * std::fabs(sc.x), s.height() * std::fabs(sc.y),
            s.billboard ? 0.0f : t.rotation().AngleZDegrees(), q.corners);
  q.uvLowerLeft = s.lowerLeftUV;
  q.uvSize = s.uvDimensions;
  Color col = Mul(s.color, material.color);
  q.color = material.lit ? Mul(col, Render::ambientLight()) : col;
  return true;
}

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
    const float widest = maxWidth * static_cast<float>(fontSize) / static_cast<float>(Fonts::ShrinkFloor(fontSize, minFontSize));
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
  g_drawnTexts.emplace_back(this);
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
    SDL_Surface* s = line.empty() ? nullptr : Render::TextSurface(line, fontSize, bold, color, outlineWidth, outlineColor);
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
  if (text.find('\n') != std::string::npos) return LinesSurface(text, fontSize, bold, color, outlineWidth, outlineColor);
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
  SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, above + below, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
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

// [SECTION] Frame
namespace {
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool& accelerated, std::string& name) {
  // Without a GPU, OpenGL is drawn by the processor too, at several times the cost of
  // SDL's own software renderer; a machine with no render node has no GPU to ask.
  bool renderNode = false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    renderNode = renderNode || e.path().filename().string().rfind("renderD", 0) == 0;
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = forced ? SDL_strcasecmp(forced, "software") == 0 : !renderNode;
  SDL_Renderer* r = nullptr;
  if (!software) {
    // No vsync: presenting must never hold up the next press.
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0) {
      name = info.name;
      using GetString = const unsigned char* (*)(unsigned);
      auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const char* gl = glGetString && std::string_view(info.name).rfind("opengl", 0) == 0
                           ? reinterpret_cast<const char*>(glGetString(0x1F01))  // GL_RENDERER
                           : nullptr;
      if (gl) name += std::string(" (") + gl + ")";
      // A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
      if (!forced && gl && (std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software"))) {
        SDL_DestroyRenderer(r);
        r = nullptr;
      }
    }
  }
  if (!r) {
    // The window's own framebuffer, not one that SDL would draw through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    name = "software";
    accelerated = false;
  } else {
    accelerated = true;
  }
  return r;
}

bool FillsScreen(const FrameItem* it) {
  if (!it || it->overlay || !it->q.texture || !it->q.source || !it->q.source->opaque() || !IsPlainCopy(it->q)) return false;
  const Vec2* c = it->q.corners;
  return std::min(c[0].x, c[2].x) <= 0 && std::min(c[0].y, c[2].y) <= 0 && std::max(c[0].x, c[2].x) >= kW &&
         std::max(c[0].y, c[2].y) >= kH;
}

void DrawItemAt(const FrameItem& it, SDL_Texture*& current) {
  if (it.overlay) return;  // the GUI draws itself after the scene
  const DrawQuad& q = it.q;
  if (q.source && !q.texture) return;  // its picture can't be read
  if (IsUprightCopy(q)) {
    Flush(current);
    Copy(q);
    return;
  }
  if (q.texture != current) Flush(current);
  current = q.texture;
  Append(q);
}

// Draws the frame's list into the rectangles that changed.
void Raster() {
  g_lastCalls = 0;
  SDL_Color bg = ToSdl(g_frameBackground);
  for (const SDL_Rect& d : g_dirty) {
    const bool whole = d.w == kW && d.h == kH;
    if (whole) SDL_RenderSetClipRect(g_renderer, nullptr);
    else SDL_RenderSetClipRect(g_renderer, &d);
    // An opaque picture first in line that fills the screen (a background) paints every
    // pixel anyway: no clearing first.
    SDL_SetRenderDrawColor(g_renderer, bg.r, bg.g, bg.b, 255);
    if (!FillsScreen(g_frame.empty() ? nullptr : &g_frame.front())) {
      if (whole) SDL_RenderClear(g_renderer);
      else SDL_RenderFillRect(g_renderer, &d);
    }
    SDL_Texture* current = nullptr;  // of the triangles waiting in the batch
    bool overlay = false;
    for (const FrameItem& it : g_frame) {
      if (!whole && !Overlaps(it.box, d)) continue;
      overlay = overlay || it.overlay;
      DrawItemAt(it, current);
    }
    Flush(current);
    if (overlay && g_overlay) {
      const int clip[4] = {d.x, d.y, d.w, d.h};
      g_overlay(g_overlayUser, clip);
    }
  }
  SDL_RenderSetClipRect(g_renderer, nullptr);
}
}  // namespace

bool Render::Init(SDL_Window* window) {
  ++g_generation;
  if (IMG_Init(IMG_INIT_PNG) == 0) LogWarning(std::string("PNG support did not start: ") + IMG_GetError());
  g_ttf = TTF_Init() == 0;
  if (!g_ttf) LogError(std::string("Text support did not start: ") + TTF_GetError());
  g_window = window;
  if (window) {
    g_renderer = CreateWindowRenderer(window, g_accelerated, g_rendererName);
    if (g_renderer && SDL_RenderTargetSupported(g_renderer)) {
      g_target = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    }
    if (g_renderer) Log("Renderer: " + g_rendererName);
  } else {
    g_surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (g_surface) g_renderer = SDL_CreateSoftwareRenderer(g_surface);
    g_rendererName = "software";
  }
  if (!g_renderer) {
    LogError(std::string("No renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
  g_items.reserve(256);
  g_drawnTexts.reserve(64);
  g_frame.reserve(256);
  g_shown.reserve(256);
  g_verts.reserve(1024);
  g_indices.reserve(1536);
  g_dirty.reserve(16);
  g_fullRedraw = true;
  return true;
}

void Render::Shutdown() {
  FreeCells();
  for (Texture* t : LiveTextures()) {
    if (t->tex_ && t->generation_ == g_generation) SDL_DestroyTexture(t->tex_);
    t->tex_ = nullptr;
  }
  Cache().clear();
  for (auto& [k, f] : FontCache())
    if (f) TTF_CloseFont(f);
  FontCache().clear();
  g_drawnTexts.clear();
  if (g_target) SDL_DestroyTexture(g_target);
  g_target = nullptr;
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_window = nullptr;
  if (g_surface) SDL_FreeSurface(g_surface);
  g_surface = nullptr;
  if (g_ttf) TTF_Quit();
  g_ttf = false;
  IMG_Quit();
  g_accelerated = false;
  g_frame.clear();
  g_shown.clear();
  g_overlay = nullptr;
  g_fullRedraw = true;
  g_lastDrew = false;
  ambient_ = {1, 1, 1, 1};
  ++g_generation;  // textures made before this point are gone
}

void Render::DrawFrame() {
  g_drawnTexts.clear();
  ++g_frameNo;
  g_frame.clear();
  g_overlay = nullptr;
  g_overlayUser = nullptr;
  if (!g_renderer) return;
  Camera* cam = Camera::main();
  g_frameBackground = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  g_frameBackground.a = 1;
  g_frameHasCamera = cam != nullptr;
  if (!cam) return;
  View view;
  view.camera = cam->transform().position();
  view.pixelsPerUnit = 1.0f / cam->unitsPerPixel();

  g_items.clear();
  for (Renderer* r : Renderers())
    if (Takes(*r)) r->Gather(g_items);
  std::sort(g_items.begin(), g_items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.index < b.index;
  });
  for (const DrawItem& it : g_items) {
    FrameItem f;
    if (!it.renderer->Build(it.index, view, f.q)) continue;
    f.hash = HashQuad(f.q, it);
    f.box = BoxOf(f.q.corners, 4);
    if (f.box.w <= 0 || f.box.h <= 0) continue;  // off the screen
    g_frame.push_back(f);
  }
}

void Render::AddOverlayPiece(std::uint64_t hash, const int box[4]) {
  if (!g_renderer) return;
  FrameItem f;
  f.overlay = true;
  f.hash = FnvOf(hash, g_generation);  // a renderer restart remade the GUI's textures
  const Vec2 corners[2] = {{static_cast<float>(box[0]), static_cast<float>(box[1])},
                           {static_cast<float>(box[0] + box[2]), static_cast<float>(box[1] + box[3])}};
  f.box = BoxOf(corners, 2);
  if (f.box.w > 0 && f.box.h > 0) g_frame.push_back(f);
}

void Render::SetOverlay(OverlayFn draw, void* user) {
  g_overlay = draw;
  g_overlayUser = user;
}

void Render::Present() {
  g_lastDrew = false;
  if (!g_renderer) return;
  FindChanges();
  if (!g_dirty.empty()) {
    // Every picture the changed rectangles need, decoded together.
    static std::vector<Texture*> wanted;
    wanted.clear();
    for (const FrameItem& it : g_frame)
      if (it.q.source && !it.q.source->resident()) {
        for (const SDL_Rect& d : g_dirty)
          if (Overlaps(it.box, d)) {
            wanted.push_back(it.q.source);
            break;
          }
      }
    Texture::MakeResident(wanted);
    for (FrameItem& it : g_frame)
      if (it.q.source) it.q.texture = it.q.source->sdl();
    if (g_target) SDL_SetRenderTarget(g_renderer, g_target);
    Raster();
    g_lastItems = static_cast<int>(g_frame.size());
    g_lastDrew = true;
    g_shown.swap(g_frame);
    g_shownBackground = g_frameBackground;
    g_shownHasCamera = g_frameHasCamera;
    g_frame.clear();
    g_fullRedraw = false;
  } else {
    g_frame.clear();
  }
  // Pictures and cells no frame has drawn for a while give their memory back.
  if (g_frameNo % 30 == 0) {
    static std::vector<std::uint64_t> serials;  // grown once
    serials.clear();
    for (const FrameItem& it : g_shown)
      if (it.q.source) {
        it.q.source->lastUse_ = g_frameNo;
        serials.push_back(it.q.source->serial());
      }
    std::sort(serials.begin(), serials.end());
    for (Texture* t : LiveTextures()) {
      if (!t->path_.empty() && t->resident() && g_frameNo - t->lastUse_ > kIdleFramesBeforeRelease) t->Release();
      // A picture read for a screen that never drew it.
      if (t->pending_ && g_frameNo - t->pending_->queuedAt > kIdleFramesBeforeRelease) t->pending_.reset();
    }
    TrimCells(serials);
  }
  if (!g_target || (!g_lastDrew && !g_presentPending)) return;
  SDL_SetRenderTarget(g_renderer, nullptr);  // the output's size is the target's while one is set
  int w = kW, h = kH;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  Letterbox lb = LetterboxFor(w, h);
  // The software renderer draws into the window's own framebuffer, which keeps what it
  // showed: at the layout's own size only the changed rectangles are copied and sent.
  if (!g_accelerated && !g_presentPending && lb.scale == 1 && lb.offsetX == 0 && lb.offsetY == 0) {
    for (const SDL_Rect& d : g_dirty) SDL_RenderCopy(g_renderer, g_target, &d, &d);
    SDL_RenderFlush(g_renderer);
    SDL_UpdateWindowSurfaceRects(g_window, g_dirty.data(), static_cast<int>(g_dirty.size()));
    return;
  }
  g_presentPending = false;
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_FRect dst{lb.offsetX, lb.offsetY, kW * lb.scale, kH * lb.scale};
  SDL_RenderCopyF(g_renderer, g_target, nullptr, &dst);
  SDL_RenderPresent(g_renderer);
}

void Render::Invalidate() {
  g_fullRedraw = true;
  g_presentPending = true;
}

bool Render::lastFrameDrew() { return g_lastDrew; }
const std::string& Render::rendererName() { return g_rendererName; }

Render::Letterbox Render::LetterboxFor(int width, int height) {

  Letterbox lb;
  if (width <= 0 || height <= 0) return lb;
  lb.scale = std::min(static_cast<float>(width) / kW, static_cast<float>(height) / kH);
  lb.offsetX = (static_cast<float>(width) - kW * lb.scale) / 2;
  lb.offsetY = (static_cast<float>(height) - kH * lb.scale) / 2;
  return lb;
}

bool Render::Screenshot(const std::string& pngPath) {
  if (!g_renderer) return false;
  SDL_Surface* shot = g_surface;
  if (!shot) {
    shot = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    if (g_target) SDL_SetRenderTarget(g_renderer, g_target);
    if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      LogError(std::string("Screenshot: cannot read the frame: ") + SDL_GetError());
      SDL_FreeSurface(shot);
      return false;
    }
  }
  bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) LogError("Screenshot: cannot write " + pngPath + ": " + IMG_GetError());
  if (shot != g_surface) SDL_FreeSurface(shot);
  return ok;
}

bool Render::ReadPixel(int x, int y, Color& out) {
  if (!g_renderer || x < 0 || y < 0 || x >= kW || y >= kH) return false;
  Uint32 px = 0;
  int row = kH - 1 - y;
  if (g_surface) {
    px = static_cast<const Uint32*>(g_surface->pixels)[row * (g_surface->pitch / 4) + x];
  } else {
    if (g_target) SDL_SetRenderTarget(g_renderer, g_target);
    SDL_Rect r{x, row, 1, 1};
    if (SDL_RenderReadPixels(g_renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return false;
  }
  out = {((px >> 16) & 255) / 255.0f, ((px >> 8) & 255) / 255.0f, (px & 255) / 255.0f, ((px >> 24) & 255) / 255.0f};
  return true;
}

bool Render::available() { return g_renderer != nullptr; }
SDL_Renderer* Render::sdlRenderer() { return g_renderer; }
std::span<const Ref<TextMesh>> Render::lastDrawnTexts() { return g_drawnTexts; }
bool Render::accelerated() { return g_accelerated; }
int Render::lastItemCount() { return g_lastItems; }
int Render::lastDrawCalls() { return g_lastCalls; }
std::uint64_t Render::generation() { return g_generation; }

}  // namespace eng
