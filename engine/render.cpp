#include "engine/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace eng {
namespace {

constexpr int kW = Platform::kScreenWidth, kH = Platform::kScreenHeight;
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

SDL_Renderer* g_renderer = nullptr;
SDL_Surface* g_surface = nullptr;  // headless frame
SDL_Texture* g_target = nullptr;   // window frame before letterboxing
bool g_accelerated = false;
bool g_ttf = false;
std::uint64_t g_generation = 0;
int g_lastItems = 0, g_lastCalls = 0;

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

std::map<std::tuple<int, bool, int>, TTF_Font*>& Fonts() {
  static std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
  return fonts;
}

TTF_Font* GetFont(int size, bool bold, int outline) {
  if (!g_ttf || size <= 0) return nullptr;
  auto key = std::make_tuple(size, bold, outline);
  auto it = Fonts().find(key);
  if (it != Fonts().end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, size);
  if (!f) LogError(std::string("Text: cannot open the DejaVu Sans font: ") + TTF_GetError());
  else if (outline > 0) TTF_SetFontOutline(f, outline);
  Fonts()[key] = f;  // a failure is remembered too, so it is reported once
  return f;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// False when the picture is missing (a quad without a texture is a flat colour).
bool SetTexture(Texture* t, DrawQuad& q) {
  if (!t) return true;
  q.texture = t->sdl();
  q.source = t;
  q.textureW = t->width();
  q.textureH = t->height();
  return q.texture != nullptr;
}

bool Takes(const Component& c) {
  const GameObject& o = c.gameObject();
  return c.enabled() && o.activeInHierarchy() && o.scene() == SceneManager::active();
}


// The frame's reusable buffers: grown in the first frames, then never again.
std::vector<DrawItem> g_items;
std::vector<Ref<TextMesh>> g_drawnTexts;
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_indices;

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
  auto at = [&](float fx, float fy) {  // fx, fy in 0..1 from the lower-left corner
    const Vec2 &a = q.corners[0], &b = q.corners[1], &d = q.corners[3];
    SDL_FPoint pos{a.x + (b.x - a.x) * fx + (d.x - a.x) * fy, a.y + (b.y - a.y) * fx + (d.y - a.y) * fy};
    // v counts from the bottom of the picture; SDL's from the top.
    SDL_FPoint uv{q.uvLowerLeft.x + q.uvSize.x * fx, 1.0f - (q.uvLowerLeft.y + q.uvSize.y * fy)};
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
bool IsPlainCopy(const DrawQuad& q) {
  return q.texture && q.color == Color{1, 1, 1, 1} && q.corners[0].y == q.corners[1].y &&
         q.corners[0].x == q.corners[3].x;
}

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
  SDL_RenderCopyF(g_renderer, q.texture, &src, &dst);
  ++g_lastCalls;
}

}  // namespace

// [SECTION] Texture
SDL_Texture* Texture::Upload(SDL_Surface* s) {
  // In the frame's own pixel format, blits need no conversion (the software renderer's
  // fast paths); a picture without alpha keeps an opaque one.
  bool alpha = s->format->Amask != 0;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (conv && alpha && visible_.empty()) NoteVisible(conv);
  SDL_Texture* t = g_renderer ? SDL_CreateTextureFromSurface(g_renderer, conv ? conv : s) : nullptr;
  if (conv) SDL_FreeSurface(conv);
  // Pictures without alpha are copied, not blended: a full-screen background costs less.
  if (t) SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return t;
}

void Texture::NoteVisible(SDL_Surface* argb) {
  tilesX_ = (argb->w + kTile - 1) / kTile;
  tilesY_ = (argb->h + kTile - 1) / kTile;
  visible_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), 0);
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if (row[x] >> 24) visible_[static_cast<std::size_t>((y / kTile) * tilesX_ + x / kTile)] = 1;
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
}

bool Texture::VisibleBounds(const int r[4], int out[4]) const {
  int x0 = std::max(r[0], 0), y0 = std::max(r[1], 0), x1 = std::min(r[0] + r[2], w_), y1 = std::min(r[1] + r[3], h_);
  if (x0 >= x1 || y0 >= y1) return false;
  if (visible_.empty()) {
    out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
    return true;
  }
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
  out[0] = bx0, out[1] = by0, out[2] = bx1 - bx0, out[3] = by1 - by0;
  return true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    LogError("Texture: cannot read " + path + ": " + IMG_GetError());
    cache[path] = nullptr;  // reported once
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->name_ = path.substr(path.find_last_of('/') + 1);
  t->path_ = path;
  t->w_ = s->w;
  t->h_ = s->h;
  t->tex_ = t->Upload(s);
  t->generation_ = g_generation;
  SDL_FreeSurface(s);
  LiveTextures().push_back(t.get());
  cache[path] = t;
  return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* s, std::string name) {
  if (!s) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->name_ = std::move(name);
  t->w_ = s->w;
  t->h_ = s->h;
  t->tex_ = t->Upload(s);
  t->generation_ = g_generation;
  if (g_renderer && !t->tex_) LogError("Texture: cannot make " + t->name_ + ": " + SDL_GetError());
  LiveTextures().push_back(t.get());
  return t;
}

Texture::~Texture() {
  if (tex_ && generation_ == g_generation && g_renderer) SDL_DestroyTexture(tex_);
  std::erase(LiveTextures(), this);
}

SDL_Texture* Texture::sdl() {
  if (tex_ && generation_ == g_generation) return tex_;
  tex_ = nullptr;
  if (!g_renderer || path_.empty()) return nullptr;
  if (SDL_Surface* s = IMG_Load(path_.c_str())) {
    tex_ = Upload(s);
    generation_ = g_generation;
    SDL_FreeSurface(s);
  }
  return tex_;
}

std::size_t Texture::TotalBytes() {
  std::size_t n = 0;
  for (Texture* t : LiveTextures())
    if (t->tex_ && t->generation_ == g_generation) n += t->bytes();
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
              color == shownColor_ && outlineColor == shownOutlineColor_;
  // Also a text that could not be drawn: trying again each frame would only log again.
  if (same && shownGeneration_ == Render::generation() && (!tex_ || tex_->sdl())) return;
  shownText_ = text;
  shownSize_ = fontSize;
  shownBold_ = bold;
  shownOutline_ = outlineWidth;
  shownColor_ = color;
  shownOutlineColor_ = outlineColor;
  shownGeneration_ = Render::generation();
  tex_.reset();
  if (text.empty()) return;
  SDL_Surface* out = Render::TextSurface(Render::ShortenText(text, kMaxDrawnChars), fontSize, bold, color,
                                         outlineWidth, outlineColor);
  if (!out) return;
  tex_ = Texture::FromSurface(out, "text");
  SDL_FreeSurface(out);
  ++renders_;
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

SDL_Surface* Render::TextSurface(const std::string& text, int fontSize, bool bold, Color color, int outlineWidth,
                                 Color outlineColor) {
  TTF_Font* fill = GetFont(fontSize, bold, 0);
  if (!fill || text.empty()) return nullptr;
  SDL_Surface* face = TTF_RenderUTF8_Blended(fill, text.c_str(), ToSdl(color));
  if (!face) {
    LogError("Text: cannot draw \"" + ShortenText(text, 60) + "\" (" + std::to_string(text.size()) +
             " bytes): " + TTF_GetError());
    return nullptr;
  }
  if (outlineWidth <= 0) return face;
  TTF_Font* edgeFont = GetFont(fontSize, bold, outlineWidth);
  SDL_Surface* edge = edgeFont ? TTF_RenderUTF8_Blended(edgeFont, text.c_str(), ToSdl(outlineColor)) : nullptr;
  if (!edge) return face;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, edge->w, edge->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    // The outline is copied as it is (blending onto the blank surface would darken its
    // soft edge), then the letters are blended over it.
    SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(edge, nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outlineWidth, outlineWidth, face->w, face->h};
    SDL_BlitSurface(face, nullptr, out, &at);
  }
  SDL_FreeSurface(edge);
  if (!out) return face;
  SDL_FreeSurface(face);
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
bool Render::Init(SDL_Window* window) {
  ++g_generation;
  if (IMG_Init(IMG_INIT_PNG) == 0) LogWarning(std::string("PNG support did not start: ") + IMG_GetError());
  g_ttf = TTF_Init() == 0;
  if (!g_ttf) LogError(std::string("Text support did not start: ") + TTF_GetError());
  if (window) {
    g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    g_accelerated = g_renderer != nullptr;
    if (!g_renderer) g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (g_renderer && SDL_RenderTargetSupported(g_renderer)) {
      g_target = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    }
  } else {
    g_surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (g_surface) g_renderer = SDL_CreateSoftwareRenderer(g_surface);
  }
  if (!g_renderer) {
    LogError(std::string("No renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
  g_items.reserve(256);
  g_drawnTexts.reserve(64);
  g_verts.reserve(1024);
  g_indices.reserve(1536);
  return true;
}

void Render::Shutdown() {
  for (Texture* t : LiveTextures()) {
    if (t->tex_ && t->generation_ == g_generation) SDL_DestroyTexture(t->tex_);
    t->tex_ = nullptr;
  }
  Cache().clear();
  for (auto& [k, f] : Fonts())
    if (f) TTF_CloseFont(f);
  Fonts().clear();
  g_drawnTexts.clear();
  if (g_target) SDL_DestroyTexture(g_target);
  g_target = nullptr;
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  if (g_surface) SDL_FreeSurface(g_surface);
  g_surface = nullptr;
  if (g_ttf) TTF_Quit();
  g_ttf = false;
  IMG_Quit();
  g_accelerated = false;
  ambient_ = {1, 1, 1, 1};
  ++g_generation;  // textures made before this point are gone
}

void Render::DrawFrame() {
  g_lastItems = g_lastCalls = 0;
  g_drawnTexts.clear();
  if (!g_renderer) return;
  if (g_target) SDL_SetRenderTarget(g_renderer, g_target);
  Camera* cam = Camera::main();
  SDL_Color bg = ToSdl(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  SDL_SetRenderDrawColor(g_renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(g_renderer);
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
  SDL_Texture* current = nullptr;  // of the triangles waiting in the batch
  for (const DrawItem& it : g_items) {
    DrawQuad q;
    if (!it.renderer->Build(it.index, view, q)) continue;
    ++g_lastItems;
    if (IsPlainCopy(q)) {
      Flush(current);
      Copy(q);
      continue;
    }
    if (q.texture != current) Flush(current);
    current = q.texture;
    Append(q);
  }
  Flush(current);
}

void Render::Present() {
  if (!g_renderer || !g_target) return;
  SDL_SetRenderTarget(g_renderer, nullptr);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  int w = kW, h = kH;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  Letterbox lb = LetterboxFor(w, h);
  SDL_FRect dst{lb.offsetX, lb.offsetY, kW * lb.scale, kH * lb.scale};
  SDL_RenderCopyF(g_renderer, g_target, nullptr, &dst);
  SDL_RenderPresent(g_renderer);
}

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
