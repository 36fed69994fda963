// Textures: pictures read from their files (a PNG's size from its header, its pixels on
// the decoding threads when a frame first needs them, only the part on show kept), made
// from surfaces or encoded bytes, and let go when no frame has drawn them for a while.
//
// Index:
// [SECTION] Decoding
// [SECTION] Texture
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/jobs.h"
#include "engine/log.h"
#include "engine/media.h"
#include "engine/render_internal.h"

namespace eng {
using namespace render_detail;

TextureStore& render_detail::Store() {
  static auto* store = new TextureStore;
  return *store;
}

namespace {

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
// is built and its first frame's text is drawn, and the frame takes them when it needs them
// (a PendingDecode each).
namespace {
JobQueue& Decoders() {
  static JobQueue pool("picture decode", std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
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
  SDL_Texture* t = g_dev.renderer ? SDL_CreateTextureFromSurface(g_dev.renderer, conv ? conv : s) : nullptr;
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
  auto& cache = Store().cache;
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
  t->serial_ = ++Store().serial;
  t->generation_ = g_dev.generation;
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
  Store().live.push_back(t.get());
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
  if (pending_ || path_.empty() || unreadable_ || !g_dev.renderer) return;
  auto job = std::make_shared<PendingDecode>();
  job->queuedAt = g_dev.frameNo;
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
  t->serial_ = ++Store().serial;
  t->tex_ = t->Upload(s);
  t->generation_ = g_dev.generation;
  if (g_dev.renderer && !t->tex_) LogError("Texture: cannot make " + t->name_ + ": " + SDL_GetError());
  Store().live.push_back(t.get());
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
  SDL_Surface* s = !path_.empty()      ? IMG_Load(path_.c_str())
                   : !encoded_.empty() ? DecodePicture(encoded_, &error)
                                       : nullptr;
  if (!path_.empty() && !s) error = IMG_GetError();
  std::vector<std::uint8_t> png = s ? EncodePNG(s, &error) : std::vector<std::uint8_t>{};
  SDL_FreeSurface(s);
  if (png.empty()) LogError("Texture: " + name_ + " cannot be encoded as PNG: " + error);
  return png;
}

Texture::~Texture() {
  if (tex_ && generation_ == g_dev.generation && g_dev.renderer) SDL_DestroyTexture(tex_);
  std::erase(Store().live, this);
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
    if (static_cast<int>(png_get_image_width(png, info)) == w &&
        static_cast<int>(png_get_image_height(png, info)) == h &&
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
        out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32,
                                             alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
        for (int y = 0; row && out && y < part.y + part.h; ++y) {
          png_read_row(png, row, nullptr);
          if (y >= part.y)
            std::memcpy(static_cast<std::uint8_t*>(out->pixels) +
                            static_cast<std::size_t>(y - part.y) * static_cast<std::size_t>(out->pitch),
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
    SDL_Surface* conv =
        SDL_ConvertSurfaceFormat(s, s->format->Amask ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0);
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
  generation_ = g_dev.generation;
  SDL_FreeSurface(s);
}

void Texture::Release() {
  if (tex_ && generation_ == g_dev.generation && g_dev.renderer) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
}

bool Texture::resident() const { return tex_ && generation_ == g_dev.generation; }

SDL_Texture* Texture::sdl() {
  lastUse_ = g_dev.frameNo;
  if (resident()) return tex_;
  tex_ = nullptr;
  if (!g_dev.renderer || path_.empty() || unreadable_) return nullptr;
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
  std::erase_if(wanted,
                [](Texture* t) { return t->resident() || t->path_.empty() || t->unreadable_ || !g_dev.renderer; });
  for (Texture* t : wanted) t->BeginDecode();  // all at once, then each is taken in turn
  for (Texture* t : wanted) t->sdl();
}

std::size_t Texture::TotalBytes() {
  std::size_t n = g_draw.cellBytes;
  for (Texture* t : Store().live)
    if (t->resident()) n += t->bytes();
  return n;
}

void Texture::ClearCache() { Store().cache.clear(); }

}  // namespace eng
