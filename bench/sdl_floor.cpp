// The floor the window probe sets beside each of the program's figures: a bare SDL
// program with what the program cannot do without and nothing else. A 1024 x 768 window
// drawn by SDL's software renderer on the window's own framebuffer, and the sound device
// the program asks for (48 kHz, 16-bit stereo, 128-frame buffers) fed silence by its
// callback. A key or a button down sounds a tone from the next buffer on, for 100 ms.
//
//   sdl_floor            shows one frame, then waits for events (start-up, memory, a
//                        still window, press to sound)
//   sdl_floor --frames   draws and shows the whole window at 60 frames a second
//
// Its frame loop starts each frame with the event flush the program's loop starts with,
// so the window probe's device shim times both the same way.
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

std::atomic<int> g_toneFrames{0};  // frames of tone still to sound
int g_phase = 0;

void Callback(void*, Uint8* stream, int bytes) {
  auto* s = reinterpret_cast<Sint16*>(stream);
  const int frames = bytes / 4;
  int left = g_toneFrames.load();
  for (int i = 0; i < frames; ++i) {
    Sint16 v = 0;
    if (left > 0) {
      v = static_cast<Sint16>(8000 * std::sin(2 * M_PI * 1000.0 * g_phase++ / 48000.0));
      --left;
    }
    s[2 * i] = s[2 * i + 1] = v;
  }
  g_toneFrames.store(left);
}

}  // namespace

int main(int argc, char** argv) {
  const bool frames = argc > 1 && std::strcmp(argv[1], "--frames") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("sdl floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_AudioSpec want{}, got{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 128;
  want.callback = Callback;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (dev == 0) return 1;
  SDL_PauseAudioDevice(dev, 0);

  int n = 0;
  bool quit = false;
  Uint64 next = SDL_GetPerformanceCounter();
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  while (!quit) {
    SDL_FlushEvent(SDL_POLLSENTINEL);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN) g_toneFrames = 4800;
    }
    if (frames || n == 0) {
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(n * 3), 90, 160, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      ++n;
    }
    if (frames) {
      next += period;
      const Uint64 now = SDL_GetPerformanceCounter();
      if (next > now)
        SDL_WaitEventTimeout(nullptr, static_cast<int>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
      else next = now;
    } else {
      SDL_WaitEvent(nullptr);
    }
  }
  SDL_CloseAudioDevice(dev);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
