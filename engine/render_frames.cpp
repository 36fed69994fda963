// The frame list and its diff: what one frame shows, hashed item by item, and the
// rectangles where it differs from the frame last drawn, so that only those are drawn.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render_internal.h"

namespace eng::render_detail {

FrameList g_list;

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

namespace {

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
    for (std::size_t i = 0; i < g_list.dirty.size(); ++i)
      if (Overlaps(g_list.dirty[i], r)) {
        r = Union(r, g_list.dirty[i]);
        g_list.dirty.erase(g_list.dirty.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  g_list.dirty.push_back(r);
  constexpr std::size_t kMaxRects = 8;
  if (g_list.dirty.size() > kMaxRects) {
    SDL_Rect all = g_list.dirty[0];
    for (const SDL_Rect& d : g_list.dirty) all = Union(all, d);
    g_list.dirty.assign(1, all);
  }
}

}  // namespace

// The rectangles where this frame differs from the one shown: items of either list
// that the other lacks (an unchanged item is found by its hash, at any place).
void FindChanges() {
  g_list.dirty.clear();
  if (g_list.fullRedraw || g_list.frameBackground != g_list.shownBackground ||
      g_list.frameHasCamera != g_list.shownHasCamera) {
    g_list.dirty.push_back({0, 0, kW, kH});
    return;
  }
  // Lists are short (tens of items): a sorted copy of the hashes finds the differences.
  auto& a = g_list.sortedShown;
  auto& b = g_list.sortedFrame;
  a.clear();
  b.clear();
  for (std::size_t i = 0; i < g_list.shown.size(); ++i) a.push_back({g_list.shown[i].hash, static_cast<int>(i)});
  for (std::size_t i = 0; i < g_list.frame.size(); ++i) b.push_back({g_list.frame[i].hash, static_cast<int>(i)});
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      AddDirty(g_list.shown[static_cast<std::size_t>(a[i++].second)].box);
    } else if (i == a.size() || b[j].first < a[i].first) {
      AddDirty(g_list.frame[static_cast<std::size_t>(b[j++].second)].box);
    } else {
      ++i, ++j;
    }
  }
  // Order matters where unchanged items overlap: compare the orders of what both hold.
  if (g_list.dirty.empty() && g_list.frame.size() == g_list.shown.size()) {
    for (std::size_t k = 0; k < g_list.frame.size(); ++k)
      if (g_list.frame[k].hash != g_list.shown[k].hash) AddDirty(g_list.frame[k].box);
  }
  // Most of the screen: one copy of everything costs less than many pieces.
  long area = 0;
  for (const SDL_Rect& d : g_list.dirty) area += static_cast<long>(d.w) * d.h;
  if (area > static_cast<long>(kW) * kH * 6 / 10) g_list.dirty.assign(1, SDL_Rect{0, 0, kW, kH});
}

}  // namespace eng::render_detail
