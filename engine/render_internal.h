// What the renderer's modules share, and nothing outside them uses. Each module keeps
// its state in one struct: the renderer and the frame (render.cpp), the frame list and
// its diff (render_frames.cpp), drawing and scaled cells (render_draw.cpp), the
// textures and their decoding (render_textures.cpp) and the text (render_text.cpp).
//
// Index:
// [SECTION] Shared helpers
// [SECTION] The renderer (render.cpp)
// [SECTION] The frame list (render_frames.cpp)
// [SECTION] Drawing and scaled cells (render_draw.cpp)
// [SECTION] Textures (render_textures.cpp)
// [SECTION] Text (render_text.cpp)
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "engine/render.h"
#include "engine/text.h"

namespace eng::render_detail {

// [SECTION] Shared helpers

constexpr int kW = Platform::kScreenWidth, kH = Platform::kScreenHeight;

// A picture that has not been on show for this many frames gives its pixels back (it
// decodes again when it is needed); its scaled cells go a second after it is hidden.
constexpr std::uint64_t kIdleFramesBeforeRelease = 120;
constexpr std::uint64_t kIdleFramesBeforeCellRelease = 60;

inline Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
inline SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
inline Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// False when there is no picture to draw from (a quad without a texture is a flat colour).
inline bool SetTexture(Texture* t, DrawQuad& q) {
  if (!t) return true;
  q.source = t;
  q.textureW = t->width();
  q.textureH = t->height();
  return t->width() > 0 && t->height() > 0;
}

inline std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
std::uint64_t FnvOf(std::uint64_t h, const T& v) {
  return Fnv(h, &v, sizeof v);
}

// [SECTION] The renderer (render.cpp)

struct Device {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless frame
  SDL_Texture* target = nullptr;   // window frame before letterboxing
  bool accelerated = false;
  std::uint64_t generation = 0;
  std::uint64_t frameNo = 0;  // frames listed
  int lastItems = 0, lastCalls = 0;
  bool lastDrew = false;
  bool presentPending = true;  // the window shows something else than the target
  std::string rendererName = "none";
  std::vector<Renderer*> renderers;
  std::uint64_t rendererSeq = 0;
  // A present's reusable lists: grown once.
  std::vector<Texture*> wanted;
  std::vector<std::uint64_t> serials;
};
extern Device g_dev;

// [SECTION] The frame list (render_frames.cpp)

// What one frame shows, in drawing order: quads of the scene, then the pieces of the GUI
// (compared like the quads, drawn by the GUI itself).
struct FrameItem {
  DrawQuad q;
  bool overlay = false;
  std::uint64_t hash = 0;
  SDL_Rect box{0, 0, 0, 0};  // the pixels it may touch
};

// The frame's reusable buffers: grown in the first frames, then never again.
struct FrameList {
  std::vector<DrawItem> items;
  std::vector<Ref<TextMesh>> drawnTexts;
  std::vector<FrameItem> frame, shown;  // this frame's list, the list last drawn
  Render::OverlayFn overlay = nullptr;
  void* overlayUser = nullptr;
  Color frameBackground{0, 0, 0, 1}, shownBackground{-1, -1, -1, -1};
  bool frameHasCamera = false, shownHasCamera = false;
  bool fullRedraw = true;  // the target holds nothing we know of
  std::vector<SDL_Rect> dirty;
  std::vector<std::pair<std::uint64_t, int>> sortedShown, sortedFrame;  // hash, index; grown once
};
extern FrameList g_list;

SDL_Rect BoxOf(const Vec2* pts, int n);
std::uint64_t HashQuad(const DrawQuad& q, const DrawItem& it);
bool Overlaps(const SDL_Rect& a, const SDL_Rect& b);
// The rectangles where this frame differs from the one shown, into g_list.dirty.
void FindChanges();

// [SECTION] Drawing and scaled cells (render_draw.cpp)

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

struct Drawing {
  std::vector<SDL_Vertex> verts;  // the batch of triangles waiting for one call
  std::vector<int> indices;
  std::unordered_map<CellKey, ScaledCell, CellKeyHash> cells;
  std::size_t cellBytes = 0;
};
extern Drawing g_draw;

// Draws the triangles waiting in the batch, from `tex`.
void Flush(SDL_Texture* tex);
// Adds a quad to the batch as triangles.
void Append(const DrawQuad& q);
// Upright and unturned: a copy of the picture, far cheaper in software than triangles.
bool IsUprightCopy(const DrawQuad& q);
bool IsPlainCopy(const DrawQuad& q);  // ... in white
void Copy(const DrawQuad& q);
void FreeCells();
// Cells of the pictures on show (their sorted serials) stay; others go when unused.
void TrimCells(const std::vector<std::uint64_t>& shownSerials);

// [SECTION] Textures (render_textures.cpp)

struct TextureStore {
  std::vector<Texture*> live;
  std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
  std::uint64_t serial = 0;
};
// Never destroyed: a texture held by something static (a scene builder's closure) may
// end after every function-local static, and must still find its list.
TextureStore& Store();

}  // namespace eng::render_detail

namespace eng {

// A picture being decoded off the main thread, until the frame that needs it takes it.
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

}  // namespace eng

namespace eng::render_detail {

// [SECTION] Text (render_text.cpp)

struct FontState {
  bool ttf = false;
  // One open font per face, size, weight and outline.
  std::map<std::tuple<const FontFace*, int, bool, int>, TTF_Font*> open;
};
extern FontState g_fonts;

}  // namespace eng::render_detail
