#include "engine/gui_internal.h"

#include <algorithm>
#include <cmath>

#include "engine/render.h"

// Index:
// [SECTION] The adapter's state
// [SECTION] Triangles
// [SECTION] Rectangles and tinted glyphs
// [SECTION] Drawing a frame
// [SECTION] Tints

namespace eng::gui_detail {
namespace {

// [SECTION] The adapter's state

// SDL 2.26's software triangle filler crashes on big triangles from big textures, so
// bigger ones are cut into four until they are small (render.cpp keeps the same bound).
constexpr float kMaxTrianglePx = 256;

// Colour modulation set on a texture for copies; put back to white after the frame.
struct TextureMod {
  SDL_Texture* texture;
  Uint32 rgba;
};

// The font atlas in one text colour: the software renderer copies glyphs from it without
// modulating each one, which costs it three times as much.
struct Tint {
  ImU32 colour;
  SDL_Texture* texture;
};

// Buffers reused frame after frame, so a steady frame allocates nothing.
struct Adapter {
  std::vector<SDL_Vertex> batch;  // triangles waiting for one geometry call
  std::vector<TextureMod> mods;   // textures tinted this frame
  std::vector<SDL_Rect> spans;    // the rows of a filled triangle
  std::vector<Tint> tints;
};

Adapter ga;

// [SECTION] Triangles

SDL_Color ToSdl(ImU32 c) {
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF), static_cast<Uint8>((c >> 16) & 0xFF),
          static_cast<Uint8>(c >> 24)};
}
SDL_Vertex ToVertex(const ImDrawVert& v) { return {{v.pos.x, v.pos.y}, ToSdl(v.col), {v.uv.x, v.uv.y}}; }

void Modulate(SDL_Texture* t, ImU32 rgba) {
  if (!t) return;
  auto it = std::find_if(ga.mods.begin(), ga.mods.end(), [&](const TextureMod& m) { return m.texture == t; });
  if (it == ga.mods.end()) {
    ga.mods.push_back({t, 0xFFFFFFFFu});
    it = ga.mods.end() - 1;
  }
  if (it->rgba == rgba) return;
  it->rgba = rgba;
  SDL_Color c = ToSdl(rgba);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

void Flush(SDL_Renderer* r, SDL_Texture* t) {
  if (ga.batch.empty()) return;
  Modulate(t, 0xFFFFFFFFu);  // triangles carry their colour in their vertices
  SDL_RenderGeometry(r, t, ga.batch.data(), static_cast<int>(ga.batch.size()), nullptr, 0);
  ga.batch.clear();
}

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b), avg(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth = 0) {
  float x0 = std::min({a.position.x, b.position.x, c.position.x}),
        x1 = std::max({a.position.x, b.position.x, c.position.x});
  float y0 = std::min({a.position.y, b.position.y, c.position.y}),
        y1 = std::max({a.position.y, b.position.y, c.position.y});
  if ((x1 - x0 <= kMaxTrianglePx && y1 - y0 <= kMaxTrianglePx) || depth >= 5) {
    ga.batch.push_back(a);
    ga.batch.push_back(b);
    ga.batch.push_back(c);
    return;
  }
  SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  AddTriangle(a, ab, ca, depth + 1);
  AddTriangle(ab, b, bc, depth + 1);
  AddTriangle(ca, bc, c, depth + 1);
  AddTriangle(ab, bc, ca, depth + 1);
}

// SDL 2.26's software triangle filler leaves gaps in long thin triangles, the fans that
// fill rounded rectangles, so a triangle of one colour is filled here as pixel rows
// instead. A pixel belongs to the triangle whose edges hold its centre, the same rule
// on both sides of a shared edge, so the fan's triangles meet without gaps or overlap.

bool IsFlat(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
  return a.col == b.col && a.col == c.col && a.uv.x == b.uv.x && a.uv.x == c.uv.x && a.uv.y == b.uv.y &&
         a.uv.y == c.uv.y;
}

// Where the edge from p to q crosses the row at y; the same for (q, p).
float EdgeX(ImVec2 p, ImVec2 q, float y) {
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
}

void FillFlatTriangle(SDL_Renderer* r, const ImDrawVert& va, const ImDrawVert& vb, const ImDrawVert& vc) {
  ImVec2 p[3] = {va.pos, vb.pos, vc.pos};
  std::sort(p, p + 3, [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
  if (p[2].y - p[0].y <= 0) return;
  ga.spans.clear();
  const int y0 = static_cast<int>(std::ceil(p[0].y - 0.5f)), y1 = static_cast<int>(std::ceil(p[2].y - 0.5f));
  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    const float xLong = EdgeX(p[0], p[2], cy);
    const float xShort = cy < p[1].y ? EdgeX(p[0], p[1], cy) : EdgeX(p[1], p[2], cy);
    const float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
    const int x0 = static_cast<int>(std::ceil(xl - 0.5f)), x1 = static_cast<int>(std::ceil(xr - 0.5f));
    if (x1 > x0) ga.spans.push_back({x0, y, x1 - x0, 1});
  }
  if (ga.spans.empty()) return;
  SDL_Color col = ToSdl(va.col);
  SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
  SDL_RenderFillRects(r, ga.spans.data(), static_cast<int>(ga.spans.size()));
}

// [SECTION] Rectangles and tinted glyphs

// ImGui writes each rectangle (glyphs, fills, pictures) as indices a b c a c d over an
// axis-aligned quad of one colour; those become plain copies and fills.
bool IsRect(const ImDrawVert* v, const ImDrawIdx* i) {
  if (i[3] != i[0] || i[4] != i[2]) return false;
  const ImDrawVert &a = v[i[0]], &b = v[i[1]], &c = v[i[2]], &d = v[i[5]];
  return a.col == b.col && a.col == c.col && a.col == d.col && a.pos.y == b.pos.y && b.pos.x == c.pos.x &&
         c.pos.y == d.pos.y && d.pos.x == a.pos.x && a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y &&
         d.uv.x == a.uv.x && a.pos.x < c.pos.x && a.pos.y < c.pos.y && a.uv.x <= c.uv.x && a.uv.y <= c.uv.y;
}

constexpr std::size_t kMaxTints = 8;  // more colours than that are modulated copy by copy

SDL_Texture* TintedAtlas(ImU32 colour) {
  for (const Tint& t : ga.tints)
    if (t.colour == colour) return t.texture;
  if (ga.tints.size() >= kMaxTints) return nullptr;
  SDL_Surface* s = AtlasSurface(colour);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(Render::sdlRenderer(), s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ga.tints.push_back({colour, t});
  return t;
}

void DrawRect(SDL_Renderer* r, SDL_Texture* t, int tw, int th, const ImDrawVert& a, const ImDrawVert& c) {
  SDL_FRect dst{a.pos.x, a.pos.y, c.pos.x - a.pos.x, c.pos.y - a.pos.y};
  if (a.uv.x == c.uv.x && a.uv.y == c.uv.y) {  // one texel (the atlas's white one): a flat fill
    SDL_Color col = ToSdl(a.col);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(r, &dst);
    return;
  }
  SDL_Rect src{static_cast<int>(std::lround(a.uv.x * static_cast<float>(tw))),
               static_cast<int>(std::lround(a.uv.y * static_cast<float>(th))),
               static_cast<int>(std::lround((c.uv.x - a.uv.x) * static_cast<float>(tw))),
               static_cast<int>(std::lround((c.uv.y - a.uv.y) * static_cast<float>(th)))};
  if (src.w <= 0 || src.h <= 0) return;
  ImU32 mod = a.col;
  if (t == AtlasTexture() && mod != 0xFFFFFFFFu) {
    if (SDL_Texture* tinted = TintedAtlas(mod)) {
      t = tinted;
      mod = 0xFFFFFFFFu;
    }
  }
  Modulate(t, mod);
  SDL_RenderCopyF(r, t, &src, &dst);
}

// [SECTION] Drawing a frame

void DrawCommandSoftware(SDL_Renderer* r, const ImDrawList& list, const ImDrawCmd& cmd) {
  SDL_Texture* t = reinterpret_cast<SDL_Texture*>(cmd.GetTexID());
  int tw = 1, th = 1;
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
  const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
  for (unsigned i = 0; i + 2 < cmd.ElemCount;) {
    if (i + 5 < cmd.ElemCount && IsRect(v, idx + i)) {
      Flush(r, t);
      DrawRect(r, t, tw, th, v[idx[i]], v[idx[i + 2]]);
      i += 6;
      continue;
    }
    const ImDrawVert &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    if (IsFlat(a, b, c) && (!t || t == AtlasTexture())) {  // the atlas's white texel: a fill
      Flush(r, t);
      FillFlatTriangle(r, a, b, c);
    } else {
      AddTriangle(ToVertex(a), ToVertex(b), ToVertex(c));
    }
    i += 3;
  }
  Flush(r, t);
}

void DrawData(ImDrawData* data, const int limit[4]);

}  // namespace

// Each draw command is a piece of the frame's list: its pixels, its texture and where it
// may draw. The frame redraws only where a piece changed, and draws the GUI itself then.
void ListPieces(ImDrawData* data) {
  if (!data || data->CmdListsCount == 0) return;
  bool any = false;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList& list = *data->CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      float x0 = cmd.ClipRect.z, y0 = cmd.ClipRect.w, x1 = cmd.ClipRect.x, y1 = cmd.ClipRect.y;
      ImU64 h = 1469598103934665603ull;
      auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
      };
      const ImTextureID tex = cmd.GetTexID();
      mix(&tex, sizeof tex);
      mix(&cmd.ClipRect, sizeof cmd.ClipRect);
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        const ImDrawVert& p = v[idx[i]];
        mix(&p, sizeof p);
        x0 = std::min(x0, p.pos.x), y0 = std::min(y0, p.pos.y), x1 = std::max(x1, p.pos.x), y1 = std::max(y1, p.pos.y);
      }
      x0 = std::max(x0, cmd.ClipRect.x), y0 = std::max(y0, cmd.ClipRect.y);
      x1 = std::min(x1, cmd.ClipRect.z), y1 = std::min(y1, cmd.ClipRect.w);
      if (x1 <= x0 || y1 <= y0) continue;
      const int box[4] = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                          static_cast<int>(std::ceil(x1 - std::floor(x0))),
                          static_cast<int>(std::ceil(y1 - std::floor(y0)))};
      Render::AddOverlayPiece(h, box);
      any = true;
    }
  }
  if (any) Render::SetOverlay([](void*, const int clip[4]) { DrawData(ImGui::GetDrawData(), clip); }, nullptr);
}

namespace {

void DrawData(ImDrawData* data, const int limit[4]) {
  SDL_Renderer* r = Render::sdlRenderer();
  if (!r || !data || data->CmdListsCount == 0) return;
  const bool software = !Render::accelerated();
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList& list = *data->CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(std::ceil(cmd.ClipRect.z - cmd.ClipRect.x)),
                    static_cast<int>(std::ceil(cmd.ClipRect.w - cmd.ClipRect.y))};
      // Only inside the rectangle the frame redraws.
      const SDL_Rect within{limit[0], limit[1], limit[2], limit[3]};
      SDL_Rect cut;
      if (!SDL_IntersectRect(&clip, &within, &cut)) continue;
      clip = cut;
      SDL_RenderSetClipRect(r, &clip);
      if (software) {
        DrawCommandSoftware(r, list, cmd);
        continue;
      }
      SDL_Texture* t = reinterpret_cast<SDL_Texture*>(cmd.GetTexID());
      const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
      Modulate(t, 0xFFFFFFFFu);
      SDL_RenderGeometryRaw(r, t, &v->pos.x, sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&v->col),
                            sizeof(ImDrawVert), &v->uv.x, sizeof(ImDrawVert),
                            list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), list.IdxBuffer.Data + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  // Textures the scene shares (style pictures) must not stay tinted for its next frame.
  for (const TextureMod& m : ga.mods)
    if (m.rgba != 0xFFFFFFFFu) {
      SDL_SetTextureColorMod(m.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(m.texture, 255);
    }
  ga.mods.clear();
}

}  // namespace

// [SECTION] Tints

void DropTints(bool live) {
  for (const Tint& t : ga.tints)
    if (live) SDL_DestroyTexture(t.texture);
  ga.tints.clear();
}

}  // namespace eng::gui_detail
