#include "engine/render.h"

#include <SDL.h>

namespace eng {
namespace {
SDL_Renderer* g_renderer = nullptr;
}

bool Render::Init(SDL_Window* window) {
  if (!window) return false;
  g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!g_renderer) g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return g_renderer != nullptr;
}
void Render::Shutdown() {
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  g_renderer = nullptr;
}
void Render::DrawFrame() {
  if (!g_renderer) return;
  SDL_SetRenderDrawColor(g_renderer, 40, 60, 110, 255);
  SDL_RenderClear(g_renderer);
}
void Render::Present() {
  if (g_renderer) SDL_RenderPresent(g_renderer);
}
bool Render::Screenshot(const std::string&) { return false; }
bool Render::available() { return false; }

}  // namespace eng
