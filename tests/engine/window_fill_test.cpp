// Full screen in a real window on an X server of its own (Xvfb) with no window manager:
// F11 and --fullscreen cover the whole screen with the picture, and F11 brings the
// window back whole, as SDL alone does only where a manager fills the screen for it.
#include "engine/window_fill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/names.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "support/xvfb.h"

// Xlib's macros (None, Status ...) after every header that could meet them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] WindowFillTest

namespace {

// [SECTION] Fixtures and helpers

constexpr int kScreenW = 1280, kScreenH = 1024;

constexpr unsigned long kRed = 0xFF0000;

// A failed request fails the test instead of ending the process (Xlib's own handler).
int FailOnXError(Display*, XErrorEvent* e) {
  ADD_FAILURE() << "X error " << static_cast<int>(e->error_code) << " on request " << static_cast<int>(e->request_code);
  return 0;
}

class WindowFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (x_.display().empty()) GTEST_SKIP() << "no X server could start (Xvfb, from scripts/install-deps)";
    // A headless run earlier in this process left SDL on its dummy video driver.
    for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
      const char* was = std::getenv(name);
      saved_.push_back({name, was ? was : "", was != nullptr});
    }
    setenv("DISPLAY", x_.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    previousHandler_ = XSetErrorHandler(FailOnXError);
    peer_ = XOpenDisplay(x_.display().c_str());
    ASSERT_NE(peer_, nullptr);
    eng::SceneManager::ClearRegistry();
    eng::SceneManager::Register(0, "Red", [](eng::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      cam.transform().localPosition = {512, 384, -10};
      cam.AddComponent<eng::Camera>().backgroundColor = {1, 0, 0, 1};
    });
    char tmpl[] = "/tmp/sg-window-XXXXXX";
    home_ = mkdtemp(tmpl) ? tmpl : "/tmp/sg-window";
  }
  void TearDown() override {
    eng::Engine::Shutdown();
    if (peer_) XCloseDisplay(peer_);
    if (previousHandler_) XSetErrorHandler(previousHandler_);
    for (const Saved& v : saved_) {
      if (v.had) setenv(v.name, v.value.c_str(), 1);
      else unsetenv(v.name);
    }
    std::error_code ec;
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }

  void Start(bool fullscreen) {
    eng::EngineConfig cfg;
    cfg.names = app::Names();
    cfg.home = home_;
    cfg.fullscreen = fullscreen;
    ASSERT_TRUE(eng::Engine::Init(cfg));
    eng::SceneManager::LoadImmediately("Red");
    Frames();
  }
  // Frames while the X server and the window settle.
  static void Frames() {
    for (int i = 0; i < 20; ++i) {
      eng::Engine::Frame();
      SDL_Delay(10);
    }
  }
  static void PressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_F11;
      e.key.keysym.scancode = SDL_SCANCODE_F11;
      SDL_PushEvent(&e);
    }
    Frames();
  }

  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }
  struct Seen {
    int x, y, w, h;  // where the X server has the window's contents, on the screen
    int sdlW, sdlH;  // the size SDL draws for
    bool viewable;
  };
  Seen Look() {
    Seen s{};
    SDL_Window* window = TheWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return s;
    const Window w = info.info.x11.window;
    XWindowAttributes a{};
    XGetWindowAttributes(peer_, w, &a);
    Window child;
    XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), 0, 0, &s.x, &s.y, &child);
    s.w = a.width;
    s.h = a.height;
    s.viewable = a.map_state == IsViewable;
    SDL_GetWindowSize(window, &s.sdlW, &s.sdlH);
    return s;
  }
  // A pixel of the screen as the X server shows it; off the screen, none.
  unsigned long ScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0x123456;
    XImage* img = XGetImage(peer_, DefaultRootWindow(peer_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0x123456;
    const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
  }

  void ExpectFillsTheScreen() {
    const Seen s = Look();
    EXPECT_TRUE(s.viewable);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.w, kScreenW);
    EXPECT_EQ(s.h, kScreenH);
    EXPECT_EQ(s.sdlW, kScreenW) << "the picture is drawn for the size the window has";
    EXPECT_EQ(s.sdlH, kScreenH);
    EXPECT_TRUE(eng::Engine::fullscreen());
    // 1024 x 768 letterboxed into 1280 x 1024: 1280 x 960, bars of 32 above and below.
    EXPECT_EQ(ScreenPixel(kScreenW - 2, kScreenH - 34), kRed) << "the picture reaches the screen's corner";
    EXPECT_EQ(ScreenPixel(2, 33), kRed);
    EXPECT_EQ(ScreenPixel(kScreenW - 2, kScreenH - 2), 0u) << "letterbox bar";
  }
  void ExpectAWholeWindow() {
    const Seen s = Look();
    EXPECT_TRUE(s.viewable);
    EXPECT_EQ(s.w, 1024);
    EXPECT_EQ(s.h, 768);
    EXPECT_EQ(s.sdlW, 1024);
    EXPECT_EQ(s.sdlH, 768);
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.x + s.w, kScreenW);
    EXPECT_LE(s.y + s.h, kScreenH);
    EXPECT_FALSE(eng::Engine::fullscreen());
    EXPECT_EQ(ScreenPixel(s.x + s.w - 2, s.y + s.h - 2), kRed) << "the window's own corner shows the picture";
    EXPECT_EQ(ScreenPixel(s.x + 1, s.y + 1), kRed);
  }

  test::XServer x_{"1280x1024x24"};
  Display* peer_ = nullptr;  // the test's own look at the screen
  XErrorHandler previousHandler_ = nullptr;
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
  std::string home_;
};

// [SECTION] WindowFillTest

TEST_F(WindowFillTest, F11FillsTheScreenWithoutAWindowManagerAndBringsTheWindowBackWhole) {
  Start(false);
  EXPECT_TRUE(eng::WindowFill::Needed(TheWindow()));
  ExpectAWholeWindow();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    PressF11();
    ExpectFillsTheScreen();
    PressF11();
    ExpectAWholeWindow();
  }
}

TEST_F(WindowFillTest, TheFullscreenOptionStartsOverTheScreenAndF11LeavesIt) {
  Start(true);
  ExpectFillsTheScreen();
  PressF11();
  ExpectAWholeWindow();
}

}  // namespace
