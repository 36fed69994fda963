// The renderer: its start and stop, the view and the renderers a frame gathers, and the
// frame itself (listed, compared with the one shown, drawn where it changed, presented).
// Its modules are listed in engine/render_internal.h.
//
// Index:
// [SECTION] View
// [SECTION] Renderers
// [SECTION] Frame
#include "engine/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render_internal.h"
#include "engine/scene.h"

namespace eng {
using namespace render_detail;

// The state that the functions below share. Renderers enter themselves here when constructed and
// leave when destroyed, while Init and Shutdown fill and empty the SDL handles.
Device render_detail::g_dev;

// [SECTION] View
Vec2 View::ToPixels(Vec3 w) const {
  // World y grows upward and pixel y downward, hence the subtraction. The camera's own position
  // lands in the middle: with the default View and a 1024 x 768 layout, world (0, 0) gives x =
  // -512 + 512 = 0 and y = 384 + 384 = 768, the bottom-left corner.
  return {(w.x - camera.x) * pixelsPerUnit + kW * 0.5f, kH * 0.5f - (w.y - camera.y) * pixelsPerUnit};
}

// Turns the corners about the centre in world space and converts them afterwards, so positive
// degrees turn counterclockwise on the screen. For a 4 x 2 quad at 90 degrees the lower-left
// corner (-2, -1) goes to (1, -2). The corner order is the one DrawQuad expects.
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
Renderer::Renderer() : seq_(++g_dev.rendererSeq) { g_dev.renderers.push_back(this); }
// DrawFrame walks this list of raw pointers, so a renderer must leave it before its memory goes.
Renderer::~Renderer() { std::erase(g_dev.renderers, this); }

void MeshRenderer::Gather(std::vector<DrawItem>& out) {
  out.push_back({transform().position().z, sortingOrder, 0, sequence(), 0, this});
}

// Takes the scale's absolute value, so a negative scale sizes the quad without mirroring it: width
// 100 at scale -2 is drawn 200 wide. When SetTexture refuses the picture, DrawFrame leaves the
// item out of the frame.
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

// [SECTION] Frame
namespace {
// Tries the accelerated renderer when a GPU seems present or a driver was named, and falls back to
// software if that fails or turns out to be drawn by the processor. Null when the software
// renderer can't be made either.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool& accelerated, std::string& name) {
  // Without a GPU, OpenGL is drawn by the processor too, at several times the cost of
  // SDL's own software renderer; a machine with no render node has no GPU to ask.
  bool renderNode = false;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and so
  // counts as no render node.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    renderNode = renderNode || e.path().filename().string().rfind("renderD", 0) == 0;
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // A named driver overrides the render node check both ways: "software" in any letter case skips
  // the GPU attempt, and any other name makes it even on a machine with no node.
  bool software = forced ? SDL_strcasecmp(forced, "software") == 0 : !renderNode;
  SDL_Renderer* r = nullptr;
  if (!software) {
    // No vsync: presenting must never hold up the next press.
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0) {
      name = info.name;
      using GetString = const unsigned char* (*)(unsigned);
      // The function is called only for drivers whose name starts with "opengl" (OpenGL ES
      // included); with another driver there is no GL context to ask.
      auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const char* gl = glGetString && std::string_view(info.name).rfind("opengl", 0) == 0
                           ? reinterpret_cast<const char*>(glGetString(0x1F01))  // GL_RENDERER
                           : nullptr;
      if (gl) name += std::string(" (") + gl + ")";
      // A renderer asked for by name (SDL_RENDER_DRIVER) is kept as it is.
      if (!forced && gl &&
          (std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software"))) {
        // SDL allows one renderer per window, so this one must go before the software one can be
        // made. The null pointer then leads into the fallback below, which also replaces the name.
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

// Corners 0 and 2 are opposite each other, so their minimum and maximum span the quad. (0, 768)
// and (1024, 0) cover a 1024 x 768 screen; (0, 768) and (1023, 0) leave a column bare, so the
// background must still be cleared.
bool FillsScreen(const FrameItem* it) {
  if (!it || it->overlay || !it->q.texture || !it->q.source || !it->q.source->opaque() || !IsPlainCopy(it->q))
    return false;
  const Vec2* c = it->q.corners;
  return std::min(c[0].x, c[2].x) <= 0 && std::min(c[0].y, c[2].y) <= 0 && std::max(c[0].x, c[2].x) >= kW &&
         std::max(c[0].y, c[2].y) >= kH;
}

// Consecutive quads of one texture gather in a batch, and `current` names the texture of those
// waiting. Textures A, A, B, A in that order make three batches; merging the last A into the first
// would break the draw order.
void DrawItemAt(const FrameItem& it, SDL_Texture*& current) {
  if (it.overlay) return;  // the GUI draws itself after the scene
  const DrawQuad& q = it.q;
  // A flat coloured quad has no source either, so it passes this test and is drawn.
  if (q.source && !q.texture) return;  // its picture can't be read
  if (IsUprightCopy(q)) {
    // The waiting triangles come earlier in the order, so they must be drawn before this copy
    // covers them.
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
  g_dev.lastCalls = 0;
  SDL_Color bg = ToSdl(g_list.frameBackground);
  // The list is walked again for each rectangle, in the same order and clipped to it, so an item
  // that touches two rectangles is drawn twice.
  for (const SDL_Rect& d : g_list.dirty) {
    const bool whole = d.w == kW && d.h == kH;
    if (whole) SDL_RenderSetClipRect(g_dev.renderer, nullptr);
    else SDL_RenderSetClipRect(g_dev.renderer, &d);
    // An opaque picture first in line that fills the screen (a background) paints every
    // pixel anyway: no clearing first.
    SDL_SetRenderDrawColor(g_dev.renderer, bg.r, bg.g, bg.b, 255);
    if (!FillsScreen(g_list.frame.empty() ? nullptr : &g_list.frame.front())) {
      // SDL_RenderClear ignores the clip rectangle and would wipe the unchanged parts too, so a
      // partial redraw fills its rectangle instead.
      if (whole) SDL_RenderClear(g_dev.renderer);
      else SDL_RenderFillRect(g_dev.renderer, &d);
    }
    SDL_Texture* current = nullptr;  // of the triangles waiting in the batch
    bool overlay = false;
    for (const FrameItem& it : g_list.frame) {
      if (!whole && !Overlaps(it.box, d)) continue;
      overlay = overlay || it.overlay;
      DrawItemAt(it, current);
    }
    // Must come before the overlay, or the last triangles would cover the GUI, and before the next
    // rectangle changes the clip.
    Flush(current);
    if (overlay && g_list.overlay) {
      const int clip[4] = {d.x, d.y, d.w, d.h};
      g_list.overlay(g_list.overlayUser, clip);
    }
  }
  SDL_RenderSetClipRect(g_dev.renderer, nullptr);
}
}  // namespace

// Missing PNG or text support is logged and the start goes on; only a missing renderer returns
// false. What was created before such a failure stays until Shutdown frees it.
bool Render::Init(SDL_Window* window) {
  ++g_dev.generation;
  if (IMG_Init(IMG_INIT_PNG) == 0) LogWarning(std::string("PNG support did not start: ") + IMG_GetError());
  g_fonts.ttf = TTF_Init() == 0;
  if (!g_fonts.ttf) LogError(std::string("Text support did not start: ") + TTF_GetError());
  g_dev.window = window;
  if (window) {
    g_dev.renderer = CreateWindowRenderer(window, g_dev.accelerated, g_dev.rendererName);
    // The target keeps the picture between frames, which a window's back buffer does not promise
    // after a present. Redrawing only the changed rectangles depends on that.
    if (g_dev.renderer && SDL_RenderTargetSupported(g_dev.renderer)) {
      g_dev.target = SDL_CreateTexture(g_dev.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    }
    if (g_dev.renderer) Log("Renderer: " + g_dev.rendererName);
  } else {
    // ReadPixel reads this surface directly as 32-bit ARGB, so the format here and the shifts
    // there must agree.
    g_dev.surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (g_dev.surface) g_dev.renderer = SDL_CreateSoftwareRenderer(g_dev.surface);
    g_dev.rendererName = "software";
  }
  if (!g_dev.renderer) {
    LogError(std::string("No renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(g_dev.renderer, SDL_BLENDMODE_BLEND);
  g_list.items.reserve(256);
  g_list.drawnTexts.reserve(64);
  g_list.frame.reserve(256);
  g_list.shown.reserve(256);
  // Room for 256 quads, like the lists above: 256 x 4 corners = 1024 vertices and 256 x 6 = 1536
  // indices for two triangles each.
  g_draw.verts.reserve(1024);
  g_draw.indices.reserve(1536);
  g_list.dirty.reserve(16);
  g_list.fullRedraw = true;
  return true;
}

// The order matters: textures go before the renderer that owns them, fonts before TTF_Quit, and
// the headless surface after the renderer that draws into it.
void Render::Shutdown() {
  FreeCells();
  for (Texture* t : Store().live) {
    // A texture of an earlier generation was already destroyed along with its renderer, so its
    // stale pointer is only dropped.
    if (t->tex_ && t->generation_ == g_dev.generation) SDL_DestroyTexture(t->tex_);
    t->tex_ = nullptr;
  }
  Store().cache.clear();
  for (auto& [k, f] : g_fonts.open)
    if (f) TTF_CloseFont(f);
  g_fonts.open.clear();
  g_list.drawnTexts.clear();
  if (g_dev.target) SDL_DestroyTexture(g_dev.target);
  g_dev.target = nullptr;
  if (g_dev.renderer) SDL_DestroyRenderer(g_dev.renderer);
  g_dev.renderer = nullptr;
  g_dev.window = nullptr;
  if (g_dev.surface) SDL_FreeSurface(g_dev.surface);
  g_dev.surface = nullptr;
  if (g_fonts.ttf) TTF_Quit();
  g_fonts.ttf = false;
  IMG_Quit();
  g_dev.accelerated = false;
  g_list.frame.clear();
  g_list.shown.clear();
  g_list.overlay = nullptr;
  g_list.fullRedraw = true;
  g_dev.lastDrew = false;
  ambient_ = {1, 1, 1, 1};
  ++g_dev.generation;  // textures made before this point are gone
}

// Starts a new list and draws nothing. It also drops the overlay, so the GUI must add its pieces
// and set its callback after this call and before Present, in every frame.
void Render::DrawFrame() {
  g_list.drawnTexts.clear();
  ++g_dev.frameNo;
  g_list.frame.clear();
  g_list.overlay = nullptr;
  g_list.overlayUser = nullptr;
  if (!g_dev.renderer) return;
  Camera* cam = Camera::main();
  g_list.frameBackground = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  g_list.frameBackground.a = 1;
  g_list.frameHasCamera = cam != nullptr;
  // Without a camera the scene lists nothing and the background is black, but overlay pieces can
  // still be added.
  if (!cam) return;
  View view;
  view.camera = cam->transform().position();
  view.pixelsPerUnit = 1.0f / cam->unitsPerPixel();

  g_list.items.clear();
  for (Renderer* r : g_dev.renderers)
    if (InPlay(*r)) r->Gather(g_list.items);
  // std::sort does not keep equal items in order, so the comparison goes on to sequence and index.
  // Otherwise ties could swap from one frame to the next.
  std::sort(g_list.items.begin(), g_list.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.index < b.index;
  });
  for (const DrawItem& it : g_list.items) {
    FrameItem f;
    if (!it.renderer->Build(it.index, view, f.q)) continue;
    f.hash = HashQuad(f.q, it);
    f.box = BoxOf(f.q.corners, 4);
    if (f.box.w <= 0 || f.box.h <= 0) continue;  // off the screen
    g_list.frame.push_back(f);
  }
}

// Overlay items only mark where the GUI may have changed; DrawItemAt skips them. The box becomes
// two opposite corners: {10, 20, 30, 40} gives (10, 20) and (40, 60). An empty box after clipping
// is dropped.
void Render::AddOverlayPiece(std::uint64_t hash, const int box[4]) {
  if (!g_dev.renderer) return;
  FrameItem f;
  f.overlay = true;
  f.hash = FnvOf(hash, g_dev.generation);  // a renderer restart remade the GUI's textures
  const Vec2 corners[2] = {{static_cast<float>(box[0]), static_cast<float>(box[1])},
                           {static_cast<float>(box[0] + box[2]), static_cast<float>(box[1] + box[3])}};
  f.box = BoxOf(corners, 2);
  if (f.box.w > 0 && f.box.h > 0) g_list.frame.push_back(f);
}

// Only stores the pointers. `draw` runs later, inside Present, so `user` must still be valid then.
void Render::SetOverlay(OverlayFn draw, void* user) {
  g_list.overlay = draw;
  g_list.overlayUser = user;
}

void Render::Present() {
  g_dev.lastDrew = false;
  if (!g_dev.renderer) return;
  FindChanges();
  if (!g_list.dirty.empty()) {
    // Every picture the changed rectangles need, decoded together.
    std::vector<Texture*>& wanted = g_dev.wanted;
    wanted.clear();
    for (const FrameItem& it : g_list.frame)
      if (it.q.source && !it.q.source->resident()) {
        for (const SDL_Rect& d : g_list.dirty)
          if (Overlaps(it.box, d)) {
            wanted.push_back(it.q.source);
            break;
          }
      }
    Texture::MakeResident(wanted);
    // Build listed these quads before the decoding, so they get their texture only now.
    for (FrameItem& it : g_list.frame)
      if (it.q.source) it.q.texture = it.q.source->sdl();
    if (g_dev.target) SDL_SetRenderTarget(g_dev.renderer, g_dev.target);
    Raster();
    g_dev.lastItems = static_cast<int>(g_list.frame.size());
    g_dev.lastDrew = true;
    // The drawn list becomes the one the next frame is compared with, and the old one's storage
    // serves for the next listing.
    g_list.shown.swap(g_list.frame);
    g_list.shownBackground = g_list.frameBackground;
    g_list.shownHasCamera = g_list.frameHasCamera;
    g_list.frame.clear();
    g_list.fullRedraw = false;
  } else {
    g_list.frame.clear();
  }
  // Pictures and cells no frame has drawn for a while give their memory back.
  if (g_dev.frameNo % 30 == 0) {
    std::vector<std::uint64_t>& serials = g_dev.serials;
    serials.clear();
    // A still screen is not redrawn, so its pictures are marked as used here; otherwise they would
    // count as idle while still visible.
    for (const FrameItem& it : g_list.shown)
      if (it.q.source) {
        it.q.source->lastUse_ = g_dev.frameNo;
        serials.push_back(it.q.source->serial());
      }
    std::sort(serials.begin(), serials.end());
    for (Texture* t : Store().live) {
      // Only a picture with a path is let go, since its file can be decoded again.
      if (!t->path_.empty() && t->resident() && g_dev.frameNo - t->lastUse_ > kIdleFramesBeforeRelease) t->Release();
      // A picture read for a screen that never drew it.
      if (t->pending_ && g_dev.frameNo - t->pending_->queuedAt > kIdleFramesBeforeRelease) t->pending_.reset();
    }
    TrimCells(serials);
  }
  // A headless run ends here, its picture already in the surface. A window run goes on only if
  // something was drawn or Invalidate asked for the picture again.
  if (!g_dev.target || (!g_dev.lastDrew && !g_dev.presentPending)) return;
  SDL_SetRenderTarget(g_dev.renderer, nullptr);  // the output's size is the target's while one is set
  int w = kW, h = kH;
  SDL_GetRendererOutputSize(g_dev.renderer, &w, &h);
  Letterbox lb = LetterboxFor(w, h);
  // The software renderer draws into the window's own framebuffer, which keeps what it
  // showed: at the layout's own size only the changed rectangles are copied and sent.
  if (!g_dev.accelerated && !g_dev.presentPending && lb.scale == 1 && lb.offsetX == 0 && lb.offsetY == 0) {
    for (const SDL_Rect& d : g_list.dirty) SDL_RenderCopy(g_dev.renderer, g_dev.target, &d, &d);
    // SDL may queue the copies; they must reach the window's framebuffer before the next call
    // sends its rectangles.
    SDL_RenderFlush(g_dev.renderer);
    SDL_UpdateWindowSurfaceRects(g_dev.window, g_list.dirty.data(), static_cast<int>(g_list.dirty.size()));
    return;
  }
  g_dev.presentPending = false;
  // Paints the bars around the picture black, as the buffer's old contents are undefined after a
  // present.
  SDL_SetRenderDrawColor(g_dev.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_dev.renderer);
  SDL_FRect dst{lb.offsetX, lb.offsetY, kW * lb.scale, kH * lb.scale};
  SDL_RenderCopyF(g_dev.renderer, g_dev.target, nullptr, &dst);
  SDL_RenderPresent(g_dev.renderer);
}

// Two flags, because there are two pictures: the first redraws the target, the second makes
// Present copy all of it to the window instead of only the changed rectangles.
void Render::Invalidate() {
  g_list.fullRedraw = true;
  g_dev.presentPending = true;
}

bool Render::lastFrameDrew() { return g_dev.lastDrew; }
const std::string& Render::rendererName() { return g_dev.rendererName; }

// The smaller ratio fits the whole layout, and the rest is split into equal bars. A 1920 x 1080
// window gives min(1.875, 1.40625) = 1.40625, a picture 1440 wide and bars of 240 at the left and
// right. An empty size returns scale 1, so the scale is never 0.
Render::Letterbox Render::LetterboxFor(int width, int height) {
  Letterbox lb;
  if (width <= 0 || height <= 0) return lb;
  lb.scale = std::min(static_cast<float>(width) / kW, static_cast<float>(height) / kH);
  lb.offsetX = (static_cast<float>(width) - kW * lb.scale) / 2;
  lb.offsetY = (static_cast<float>(height) - kH * lb.scale) / 2;
  return lb;
}

bool Render::Screenshot(const std::string& pngPath) {
  if (!g_dev.renderer) return false;
  SDL_Surface* shot = g_dev.surface;
  if (!shot) {
    shot = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // Present leaves the window as the render target, so the off-screen one must be set again
    // before reading.
    if (g_dev.target) SDL_SetRenderTarget(g_dev.renderer, g_dev.target);
    if (SDL_RenderReadPixels(g_dev.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      LogError(std::string("Screenshot: cannot read the frame: ") + SDL_GetError());
      SDL_FreeSurface(shot);
      return false;
    }
  }
  bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) LogError("Screenshot: cannot write " + pngPath + ": " + IMG_GetError());
  // Headless, `shot` is the frame's own surface and must survive; only the copy made here is
  // freed.
  if (shot != g_dev.surface) SDL_FreeSurface(shot);
  return ok;
}

bool Render::ReadPixel(int x, int y, Color& out) {
  if (!g_dev.renderer || x < 0 || y < 0 || x >= kW || y >= kH) return false;
  Uint32 px = 0;
  // Callers count y from the bottom and the picture's rows run from the top: y = 0 reads row 767
  // of 768.
  int row = kH - 1 - y;
  if (g_dev.surface) {
    px = static_cast<const Uint32*>(g_dev.surface->pixels)[row * (g_dev.surface->pitch / 4) + x];
  } else {
    if (g_dev.target) SDL_SetRenderTarget(g_dev.renderer, g_dev.target);
    SDL_Rect r{x, row, 1, 1};
    if (SDL_RenderReadPixels(g_dev.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return false;
  }
  // ARGB8888 holds alpha in the top byte, then red, green and blue: 0xFF336699 gives red 51/255 =
  // 0.2, green 0.4, blue 0.6 and alpha 1.
  out = {((px >> 16) & 255) / 255.0f, ((px >> 8) & 255) / 255.0f, (px & 255) / 255.0f, ((px >> 24) & 255) / 255.0f};
  return true;
}

bool Render::available() { return g_dev.renderer != nullptr; }
SDL_Renderer* Render::sdlRenderer() { return g_dev.renderer; }
// The span looks into the live list, which the next DrawFrame or Shutdown clears, so use it before
// then.
std::span<const Ref<TextMesh>> Render::lastDrawnTexts() { return g_list.drawnTexts; }
bool Render::accelerated() { return g_dev.accelerated; }
int Render::lastItemCount() { return g_dev.lastItems; }
int Render::lastDrawCalls() { return g_dev.lastCalls; }
std::uint64_t Render::generation() { return g_dev.generation; }

}  // namespace eng
