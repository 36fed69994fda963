#include "engine/loop.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/notices.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/time.h"
#include "engine/window_fill.h"

// Index:
// [SECTION] State and events
// [SECTION] Start and stop
// [SECTION] The frame and the run

namespace eng {
namespace {

// [SECTION] State and events

bool g_init = false;
// When the program began (static start-up, before main), for the first-frame line.
const Uint64 g_programStart = SDL_GetPerformanceCounter();
const Scene* g_shownScene = nullptr;  // the scene whose first frame was last logged
SDL_Window* g_window = nullptr;
Uint64 g_lastCounter = 0;
bool g_mouseDown = false;
int g_inputEvents = 0;  // input events taken since the window loop last looked
// The window loop: running, and whether the frame it runs follows one that took input.
bool g_running = false, g_followUp = false;
constexpr double kTrimAfterLoadSeconds = 1;
constexpr double kTrimEverySeconds = 10;
double g_trimAt = 0;                              // when the heap is next trimmed (Now())
std::unordered_map<SDL_FingerID, int> g_fingers;  // SDL finger -> our finger id (0 is the mouse)

// Window pixels to layout pixels with the origin at the bottom-left, through the same
// letterbox that Present draws with.
Vec2 ToLayout(float wx, float wy) {
  int w = Platform::kScreenWidth, h = Platform::kScreenHeight;
  if (g_window) SDL_GetWindowSize(g_window, &w, &h);
  Render::Letterbox lb = Render::LetterboxFor(w, h);
  float x = (wx - lb.offsetX) / lb.scale, y = (wy - lb.offsetY) / lb.scale;
  return {x, Platform::kScreenHeight - y};
}

// The lowest free finger id from 1 up (0 is the mouse), as touch screens number fingers.
int FreeFingerId() {
  for (int id = 1;; ++id) {
    bool used = false;
    for (auto& [sdl, ours] : g_fingers) used = used || ours == id;
    if (!used) return id;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Platform::Quit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: Render::Invalidate(); break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: Render::Invalidate(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ++g_inputEvents;
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) {
        if (e.type == SDL_KEYDOWN) Engine::SetFullscreen(!Engine::fullscreen());
        break;
      }
      Input::QueueKey(Input::NormalizeKeyName(SDL_GetKeyName(e.key.keysym.sym)), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      ++g_inputEvents;
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // made by SDL from a touch
      Vec2 p = ToLayout(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Input::QueueMouseButton(b, down, p);
      if (b == 0) {
        Input::QueueTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
        g_mouseDown = down;
      }
      break;
    }
    case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      Input::QueueMouseWheel(e.wheel.preciseY);
      break;
    case SDL_MOUSEMOTION: {
      ++g_inputEvents;
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = ToLayout(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::QueueMouseMove(p);
      if (g_mouseDown) Input::QueueTouch(0, TouchPhase::Moved, p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      ++g_inputEvents;
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made by SDL from the mouse
      int w = Platform::kScreenWidth, h = Platform::kScreenHeight;
      if (g_window) SDL_GetWindowSize(g_window, &w, &h);
      Vec2 p = ToLayout(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
      if (e.type == SDL_FINGERDOWN) {
        if (g_fingers.count(e.tfinger.fingerId)) break;  // already down
        int id = FreeFingerId();
        g_fingers[e.tfinger.fingerId] = id;
        Input::QueueTouch(id, TouchPhase::Began, p);
      } else {
        auto it = g_fingers.find(e.tfinger.fingerId);
        if (it == g_fingers.end()) break;
        Input::QueueTouch(it->second, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
        if (e.type == SDL_FINGERUP) g_fingers.erase(it);
      }
      break;
    }
    default: break;
  }
}

void PollEvents() {
  // A wait leaves SDL 2.26's end-of-poll marker queued in front of what came after it,
  // which would hold a press back until the next frame.
  SDL_FlushEvent(SDL_POLLSENTINEL);
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// A press, a touch, a button or the window itself: worth a frame at once.
bool Urgent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return true;
    default: return false;
  }
}

double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until `until` (a Now() value) or an urgent event, whichever is first; other
// events (a moving mouse) are taken meanwhile and bring the end forward to `frameAt`.
void WaitForEvents(double until, double frameAt) {
  for (;;) {
    double left = until - Now();
    if (left < 0.001) return;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, static_cast<int>(left * 1000))) return;
    HandleEvent(e);
    if (Urgent(e)) return;
    until = std::min(until, frameAt);
  }
}
}  // namespace

// [SECTION] Start and stop

bool Engine::Init(const EngineConfig& cfg) {
  // Pictures and sound buffers of a few hundred kilobytes to a few megabytes come and go
  // as screens change: a fixed mmap threshold gives them back to the system when they go
  // (glibc would otherwise raise it and keep them in the heap), and two arenas keep the
  // decoding threads from holding heaps of their own.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 2);
  const AppNames& names = cfg.names;
  if (names.name.empty() || names.prefsFile.empty() || names.logFile.empty() || names.lockFile.empty()) {
    assert(!"EngineConfig::names: the app gives its name and its files");
    LogError("The runtime was started without the app's name and files");
    return false;
  }
  Platform::SetAppNames(names);
  Platform::SetHeadless(cfg.headless);
  if (!cfg.home.empty()) Platform::SetHome(cfg.home);
  if (cfg.headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Random::Seed(20270101);  // the same draws in every headless run
    Audio::SetDeterministicLoads(true);
  }
  Time::ResetForTests();
  Input::Reset();
  Notices::ClearAll();
  // One running copy per home folder: a second one reads the store and writes nothing.
  bool sole = !cfg.openPrefs || Platform::ClaimDataFolder();
  if (!cfg.headless) {
    // A user does not watch a terminal: the debug lines go to a file, the terminal
    // shows what went wrong.
    SetConsoleLevel(cfg.verbose ? LogLevel::Log : LogLevel::Warning);
    std::string logPath = Platform::persistentDataPath() + "/" + names.logFile;
    if (sole && !OpenLogFile(logPath, kLogFileBytes)) LogWarning("The log file " + logPath + " could not be opened");
  }
  if (!sole) {
    LogError("Another copy is already running with the folder " + Platform::home() +
             "; this copy reads its preferences and keeps no changes");
    Notices::Post("copy", "This app is already open in another window. Changes made here won't be kept.");
  }
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    LogError(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  if (!cfg.headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      LogError(std::string("No display: ") + SDL_GetError());
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Full screen is set before the window is first shown, by the manager or by us.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (cfg.fullscreen ? SDL_WINDOW_HIDDEN : 0);
    g_window = SDL_CreateWindow(names.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                Platform::kScreenWidth, Platform::kScreenHeight, flags);
    if (!g_window) {
      LogError(std::string("The window could not open: ") + SDL_GetError());
      return false;
    }
    if (cfg.fullscreen) {
      SetFullscreen(true);
      SDL_ShowWindow(g_window);
    }
  }
  Render::Init(g_window);
  Gui::Init();
  Audio::Init(cfg.headless, cfg.audioFrequency, cfg.audioBufferFrames);
  if (cfg.openPrefs)
    Prefs::Open(Platform::persistentDataPath() + "/" + names.prefsFile,
                sole ? Prefs::Access::ReadWrite : Prefs::Access::ReadOnly);
  g_lastCounter = SDL_GetPerformanceCounter();
  g_init = true;
  return true;
}

void Engine::Shutdown() {
  if (!g_init) return;
  SceneManager::UnloadAll();
  Prefs::Close();
  Audio::Shutdown();
  Gui::Shutdown();
  Render::Shutdown();
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
  WindowFill::Forget();
  g_fingers.clear();
  g_mouseDown = false;
  g_shownScene = nullptr;
  SDL_Quit();
  Platform::ReleaseDataFolder();
  CloseLogFile();
  SetConsoleLevel(LogLevel::Log);
  g_init = false;
}

bool Engine::initialized() { return g_init; }

void Engine::ResetStatics() {
  Platform::ResetStatics();
  Gui::ForgetWarnings();
  OnScreenKeyboard::hideInput = false;
  ServiceHub::Reset();
  Audio::SetListenerVolume(1);
  Audio::SetPostMix(nullptr, nullptr);
  Audio::SetDeterministicLoads(false);
  Audio::SetLoadWait(Audio::kLoadWaitSeconds);
  Prefs::SetStepHookForTests(nullptr);
}

void Engine::SetFullscreen(bool on) {
  if (!g_window) return;
  // Without a manager that fills the screen for a window, the window does it itself.
  if (WindowFill::active() || (on && !fullscreen() && WindowFill::Needed(g_window))) {
    if (WindowFill::Set(g_window, on)) Render::Invalidate();
    return;
  }
  // The desktop's own mode: no mode switch, and Present letterboxes the layout into it.
  if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning(std::string("Full screen could not be changed: ") + SDL_GetError());
}

bool Engine::fullscreen() {
  if (WindowFill::active()) return true;
  return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// [SECTION] The frame and the run

void Engine::Frame() {
  double dt = kHeadlessFrameTime;
  if (!Platform::isHeadless()) {
    Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - g_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    g_lastCounter = now;
  }
  if (SDL_WasInit(SDL_INIT_EVENTS)) PollEvents();
  Input::BeginFrame();
  Time::BeginFrame(dt);
  Audio::BeginFrame();
  Microphone::BeginFrame();
  AudioSource::TickAll(dt);
  if (Scene* s = SceneManager::active()) {
    s->StartPass();
    while (Time::NextFixedStep()) s->FixedUpdatePass();
    s->StartPass();
    s->UpdatePass();
    ServiceHub::Frame();  // after the frame step, as a service component's own step would run
    s->RoutinePass();
    s->LateUpdatePass();
    Render::DrawFrame();
    Gui::BeginFrame();
    s->GuiPass();
    Gui::EndFrame();
    // A frame that took input is followed at once by another, which shows what both
    // changed: what the press started (a sound, in the frame after it) does not wait for
    // the press's own picture to be drawn.
    const bool drawNext = g_running && !g_followUp && g_inputEvents > 0;
    if (!drawNext) Render::Present();
    // A window run notes when each screen is first on show (start-up is measured by it).
    if (!Platform::isHeadless() && !drawNext && Render::lastFrameDrew() && s != g_shownScene) {
      g_shownScene = s;
      double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - g_programStart) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
      Log("First frame of " + s->name() + " shown, " + Str(static_cast<int>(ms)) + " ms after start");
    }
    s->DestroyPending();
  }
  if (SceneManager::ApplyPendingLoad()) {
    g_shownScene = nullptr;
    g_trimAt = std::min(g_trimAt, Now() + kTrimAfterLoadSeconds);
  }
  // The heap's free pages go back to the system (glibc keeps them otherwise: 7 MB after
  // start-up, 9 MB after a few long clips played): a second after a screen opened, once the last one's
  // pieces are gone and the new one's decoded, and every 10 s (a trim takes under 1 ms).
  if (!Platform::isHeadless() && Now() >= g_trimAt) {
    g_trimAt = Now() + kTrimEverySeconds;
    malloc_trim(0);
  }
  Prefs::CommitFrame(Time::realtimeSinceStartup());
}

void Engine::Run() {
  // Frames come at about 60 a second while something moves; a still screen waits for
  // input, the next routine or kStillWakeSeconds, whichever is first. The loop sleeps
  // in the event wait, never in a delay or a vsync, so a press is taken the moment it
  // comes; the frame after one that took input follows at once, so what the press armed
  // for the next frame happens now too.
  double frameAt = Now();
  g_running = true;
  g_followUp = false;
  while (!Platform::quitRequested()) {
    Frame();
    double now = Now();
    bool input = g_inputEvents > 0;
    g_inputEvents = 0;
    if (input && !g_followUp) {
      g_followUp = true;
      frameAt = now;
      continue;
    }
    g_followUp = false;
    frameAt = std::max(frameAt + kFramePeriod, now);
    double until = frameAt;
    bool still =
        !Render::lastFrameDrew() && !Input::AnyHeldOrQueued() && !Gui::wantsFrames() && !SceneManager::HasPendingLoad();
    if (still) {
      Scene* s = SceneManager::active();
      double routine = s ? s->SecondsToNextRoutine() : kStillWakeSeconds;
      until = std::max(until, now + std::min(routine, kStillWakeSeconds));
    }
    WaitForEvents(until, frameAt);
  }
  g_running = false;
}

}  // namespace eng
