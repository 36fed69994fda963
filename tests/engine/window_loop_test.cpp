// The real window loop (Engine::Run and its event wait) in a window of an X server of
// its own (Xvfb): a key pressed through the server reaches the scene, the frame it
// changes is drawn into the window, and the loop ends on a quit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/names.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "support/xvfb.h"

// Xlib last: its macros (None, True, Status) would change the engine's headers.
#ifdef SG_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] WindowLoop

namespace {

// [SECTION] Fixtures and helpers

#ifdef SG_HAVE_XTEST

using test::XServer;

// A quad in the middle of the layout, red until "space" goes down, green from the frame
// that sees it; the loop quits two frames later, or after 30 s without the key.
struct KeyToColour : eng::Component {
  eng::MeshRenderer* quad = nullptr;
  std::uint64_t keyFrame = 0;
  bool timedOut = false;
  void Update() override {
    if (keyFrame == 0 && eng::Input::GetKeyDown("space")) {
      keyFrame = eng::Time::frameCount();
      quad->material.color = {0, 1, 0, 1};
    }
    if (keyFrame != 0 && eng::Time::frameCount() >= keyFrame + 2) eng::Platform::Quit();
    if (eng::Time::realtimeSinceStartup() > 30) {
      timedOut = true;
      eng::Platform::Quit();
    }
  }
};

// The server's pixel at the middle of its screen, where the window's middle is.
unsigned long ScreenPixel(Display* d, int x, int y) {
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return p & 0xffffff;
}

// The program's window: a mapped child of the root named as the engine names it.
Window FindWindow(Display* d) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    char* name = nullptr;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && XFetchName(d, children[i], &name) &&
        name && std::string(name) == "switchgroove")
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// [SECTION] WindowLoop

TEST(WindowLoop, ARealKeyThroughTheServerIsTakenAndItsFrameDrawn) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could start (Xvfb missing or failing)";
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);  // a headless test before this one named the dummy
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char tmpl[] = "/tmp/sg-window-XXXXXX";
  const std::string home = mkdtemp(tmpl);

  std::vector<std::string> log;
  const int sink = eng::AddLogSink([&log](eng::LogLevel, std::string_view t) { log.emplace_back(t); });
  eng::SceneManager::ClearRegistry();
  KeyToColour* watch = nullptr;
  eng::SceneManager::Register(0, "WindowLoop", [&watch](eng::Scene& s) {
    auto& cam = s.CreateObject("Camera");
    cam.transform().localPosition = {512, 384, -10};
    cam.AddComponent<eng::Camera>().backgroundColor = {0, 0, 1, 1};
    auto& q = s.CreateObject("Quad");
    q.transform().localPosition = {512, 384, 0};
    auto& quad = q.AddComponent<eng::MeshRenderer>();
    quad.size = {200, 200};
    quad.material.color = {1, 0, 0, 1};
    watch = &s.CreateObject("Watch").AddComponent<KeyToColour>();
    watch->quad = &quad;
  });
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.home = home;
  ASSERT_TRUE(eng::Engine::Init(cfg));
  eng::SceneManager::LoadImmediately(0);

  // Another client of the server: waits for the window, then presses and releases space
  // through XTest, as a keyboard would.
  std::atomic<unsigned long> before{0};
  std::atomic<bool> pressed{false};
  std::thread keyboard([&] {
    Display* d = XOpenDisplay(server.display().c_str());
    if (!d) return;
    Window w = 0;
    for (int i = 0; i < 200 && !(w = FindWindow(d)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (w) {
      // Its first frame on show (the red quad), the loop asleep on a still screen.
      for (int i = 0; i < 400 && (before = ScreenPixel(d, 640, 512)) != 0xff0000u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
      const KeyCode space = XKeysymToKeycode(d, XK_space);
      XTestFakeKeyEvent(d, space, True, CurrentTime);
      XTestFakeKeyEvent(d, space, False, CurrentTime);
      XFlush(d);
      pressed = true;
    }
    XCloseDisplay(d);
  });
  eng::Engine::Run();
  keyboard.join();

  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  unsigned long after = 0;  // the server may still be putting the last frame up
  for (int i = 0; i < 200 && (after = ScreenPixel(d, 640, 512)) != 0x00ff00u; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  XCloseDisplay(d);
  const bool timedOut = watch->timedOut;
  const std::uint64_t keyFrame = watch->keyFrame;
  eng::Engine::Shutdown();
  eng::RemoveLogSink(sink);
  std::filesystem::remove_all(home);
  unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");

  ASSERT_TRUE(pressed) << "the window never showed on the server";
  EXPECT_FALSE(timedOut) << "the key never reached the scene";
  EXPECT_GT(keyFrame, 0u);
  bool shown = false;
  for (const auto& l : log) shown = shown || l.rfind("First frame of WindowLoop shown, ", 0) == 0;
  EXPECT_TRUE(shown) << "the window loop logs its first frame on show";
  EXPECT_EQ(before, 0xff0000u) << std::hex << "the first frame in the window: the red quad";
  EXPECT_EQ(after, 0x00ff00u) << std::hex << "the frame the key changed, drawn in the window";
}

// A window at the layout's size gets only the rectangles a frame changed: after each of
// a walk of frames (a quad moving off its old place, one changing colour where it
// stands) every pixel of the window is the frame's.
TEST(WindowLoop, TheWindowShowsEachFrameWhenOnlyItsChangesAreSent) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could start (Xvfb missing or failing)";
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  char tmpl[] = "/tmp/sg-window-XXXXXX";
  const std::string home = mkdtemp(tmpl);
  eng::SceneManager::ClearRegistry();
  eng::MeshRenderer *walker = nullptr, *blinker = nullptr;
  eng::SceneManager::Register(0, "Walk", [&](eng::Scene& s) {
    auto& cam = s.CreateObject("Camera");
    cam.transform().localPosition = {512, 384, -10};
    cam.AddComponent<eng::Camera>().backgroundColor = {0, 0, 1, 1};
    for (auto [name, quad] : {std::pair{"Walker", &walker}, {"Blinker", &blinker}}) {
      auto& q = s.CreateObject(name).AddComponent<eng::MeshRenderer>();
      q.size = {120, 90};
      *quad = &q;
    }
    blinker->transform().localPosition = {800, 600, 0};
  });
  eng::EngineConfig cfg;
  cfg.names = app::Names();
  cfg.home = home;
  ASSERT_TRUE(eng::Engine::Init(cfg));
  eng::SceneManager::LoadImmediately(0);
  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  Window w = 0;
  for (int i = 0; i < 200 && !(w = FindWindow(d)); ++i) {
    eng::Engine::Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(w, 0u) << "the window never showed on the server";
  for (int i = 0; i < 20; ++i) eng::Engine::Frame();  // the window's first exposes are behind us

  int mismatches = 0;
  for (int step = 0; step < 8 && mismatches == 0; ++step) {
    walker->transform().localPosition = {150.0f + 97.0f * static_cast<float>(step),
                                         200.0f + 31.0f * static_cast<float>(step % 3), 0};
    walker->material.color = {1, 0, 0, 1};
    blinker->material.color = step % 2 ? eng::Color{0, 1, 0, 1} : eng::Color{1, 1, 0, 1};
    eng::Engine::Frame();
    EXPECT_TRUE(eng::Render::lastFrameDrew());
    XImage* img = XGetImage(d, w, 0, 0, 1024, 768, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < 768 && mismatches < 5; y += 6)
      for (int x = 0; x < 1024 && mismatches < 5; x += 6) {
        eng::Color c;
        ASSERT_TRUE(eng::Render::ReadPixel(x, 767 - y, c));
        const unsigned long frame = (static_cast<unsigned long>(c.r * 255 + 0.5f) << 16) |
                                    (static_cast<unsigned long>(c.g * 255 + 0.5f) << 8) |
                                    static_cast<unsigned long>(c.b * 255 + 0.5f);
        const unsigned long shown = XGetPixel(img, x, y) & 0xffffff;
        if (shown != frame && ++mismatches)
          ADD_FAILURE() << "step " << step << " at " << x << "," << y << std::hex << ": the window shows " << shown
                        << ", the frame holds " << frame;
      }
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  eng::Engine::Shutdown();
  std::filesystem::remove_all(home);
  for (const char* v : {"DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER"}) unsetenv(v);
}

#else

TEST(WindowLoop, ARealKeyThroughTheServerIsTakenAndItsFrameDrawn) {
  GTEST_SKIP() << "built without libXtst, so no key can be pressed through an X server";
}

#endif

}  // namespace
