// Drawing the frame list's quads: batches of triangles for turned quads, copies for
// upright ones, and in software the scaled copies of cells kept from frame to frame.
//
// Index:
// [SECTION] Drawing
// [SECTION] Scaled cells
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render_internal.h"

namespace eng::render_detail {
namespace {

// Scaled cells kept at most; past it the least recently drawn go first.
constexpr std::size_t kScaledCellBudget = 32u << 20;
// A cell larger than this is drawn scaled each time instead of kept (a scaled copy that
// a partial redraw cuts may then differ from a whole one by a pixel at texel edges).
constexpr int kMaxScaledCellPx = 2048;

}  // namespace

Drawing g_draw;

// [SECTION] Drawing
void Flush(SDL_Texture* tex) {
  if (g_draw.indices.empty()) return;
  SDL_RenderGeometry(g_dev.renderer, tex, g_draw.verts.data(), static_cast<int>(g_draw.verts.size()),
                     g_draw.indices.data(), static_cast<int>(g_draw.indices.size()));
  ++g_dev.lastCalls;
  g_draw.verts.clear();
  g_draw.indices.clear();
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
      int base = static_cast<int>(g_draw.verts.size());
      g_draw.verts.push_back(at(fx0, fy0));
      g_draw.verts.push_back(at(fx1, fy0));
      g_draw.verts.push_back(at(fx1, fy1));
      g_draw.verts.push_back(at(fx0, fy1));
      for (int k : {0, 1, 2, 0, 2, 3}) g_draw.indices.push_back(base + k);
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
void FreeCells() {
  for (auto& [k, c] : g_draw.cells)
    if (c.tex) SDL_DestroyTexture(c.tex);
  g_draw.cells.clear();
  g_draw.cellBytes = 0;
}

namespace {

// The cell `src` of the source texture scaled to dw x dh; null when it can't be made.
SDL_Texture* ScaledCellFor(const DrawQuad& q, const SDL_Rect& src, int dw, int dh) {
  CellKey key{q.source->serial(), src.x, src.y, src.w, src.h, dw, dh};
  if (auto it = g_draw.cells.find(key); it != g_draw.cells.end()) {
    it->second.lastUse = g_dev.frameNo;
    return it->second.tex;
  }
  SDL_Texture* cell = SDL_CreateTexture(g_dev.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
  if (!cell) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(g_dev.renderer);
  SDL_Rect clip;
  SDL_bool clipped = SDL_RenderIsClipEnabled(g_dev.renderer);
  SDL_RenderGetClipRect(g_dev.renderer, &clip);
  SDL_SetRenderTarget(g_dev.renderer, cell);
  SDL_SetTextureBlendMode(cell, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(g_dev.renderer, 0, 0, 0, 0);
  SDL_RenderClear(g_dev.renderer);
  // Copied, not blended, so the cell keeps its own alpha; filtered as the hint says.
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(q.texture, &mode);
  SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(g_dev.renderer, q.texture, &src, nullptr);
  SDL_SetTextureBlendMode(q.texture, mode);
  SDL_SetRenderTarget(g_dev.renderer, previous);
  if (clipped) SDL_RenderSetClipRect(g_dev.renderer, &clip);
  std::size_t bytes = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
  g_draw.cells[key] = {cell, bytes, g_dev.frameNo};
  g_draw.cellBytes += bytes;
  return cell;
}

}  // namespace

// Cells of a picture on show stay (a dance comes round to all its frames); the others
// go once unused for a while, and the least recently drawn past the budget.
void TrimCells(const std::vector<std::uint64_t>& shownSerials) {
  for (auto& [key, cell] : g_draw.cells)
    if (std::binary_search(shownSerials.begin(), shownSerials.end(), key.serial)) cell.lastUse = g_dev.frameNo;
  std::erase_if(g_draw.cells, [&](const auto& e) {
    if (g_dev.frameNo - e.second.lastUse <= kIdleFramesBeforeCellRelease) return false;
    SDL_DestroyTexture(e.second.tex);
    g_draw.cellBytes -= e.second.bytes;
    return true;
  });
  while (g_draw.cellBytes > kScaledCellBudget && !g_draw.cells.empty()) {
    auto oldest = g_draw.cells.begin();
    for (auto it = g_draw.cells.begin(); it != g_draw.cells.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest->second.lastUse == g_dev.frameNo) break;  // all in use this frame
    SDL_DestroyTexture(oldest->second.tex);
    g_draw.cellBytes -= oldest->second.bytes;
    g_draw.cells.erase(oldest);
  }
}

namespace {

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

}  // namespace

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
  if (!g_dev.accelerated && q.source) {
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
    SDL_RenderCopy(g_dev.renderer, from, part, &at);
    ++g_dev.lastCalls;
    return;
  }
  Tinted tint(q.texture, q.color);
  SDL_RenderCopyF(g_dev.renderer, q.texture, &src, &dst);
  ++g_dev.lastCalls;
}

}  // namespace eng::render_detail
