#include "engine/window_fill.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"

// Index:
// [SECTION] The X11 window
// [SECTION] Filling the screen

namespace eng {
namespace {

// [SECTION] The X11 window

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};
bool g_active = false;
Place g_windowed;  // where the window was before it filled the screen

bool X11Of(SDL_Window* window, Display** d, Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *d = info.info.x11.display;
  *w = info.info.x11.window;
  return *d && *w;
}

// A window that went away (a manager that quit) must not end the program through Xlib's
// error handler.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type) {
  std::vector<unsigned long> out;
  const Atom prop = XInternAtom(d, name, True);
  if (prop == None) return out;
  Atom actual = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, prop, 0, 4096, False, type, &actual, &format, &n, &after, &data) == Success && data) {
    if (format == 32) {
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      out.assign(v, v + n);
    }
    XFree(data);
  }
  return out;
}

Window ParentOf(Display* d, Window w) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  if (children) XFree(children);
  return parent;
}

// Waits up to `ms` for a manager to let go of the window (it puts it back on the root).
void WaitForRootParent(Display* d, Window w, Window root, int ms) {
  for (int waited = 0; waited < ms && ParentOf(d, w) != root; waited += 5) SDL_Delay(5);
}

// The place of the window's outermost frame (itself without a manager) and its size.
Place PlaceOf(Display* d, Window w, Window root) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

}  // namespace

// [SECTION] Filling the screen

bool WindowFill::Needed(SDL_Window* window) {
  Display* d = nullptr;
  Window w = 0;
  if (!X11Of(window, &d, &w)) return false;
  XSync(d, False);
  auto* previous = XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  bool fills = false;
  const auto check = Property(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // A manager that runs names a window of its own that names itself.
  if (!check.empty() && Property(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check) {
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    const auto supported = Property(d, root, "_NET_SUPPORTED", XA_ATOM);
    fills = fullscreen != None && std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return !fills;
}

bool WindowFill::Set(SDL_Window* window, bool on) {
  Display* d = nullptr;
  Window w = 0;
  if (!X11Of(window, &d, &w)) {
    LogWarning("Full screen could not be changed: the window is not on X11");
    return false;
  }
  if (on == g_active) return true;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &screen) != 0 || screen.w <= 0 || screen.h <= 0) {
    LogWarning(std::string("Full screen could not be changed: ") + SDL_GetError());
    return false;
  }
  XSync(d, False);
  auto* previous = XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  if (on) g_windowed = PlaceOf(d, w, root);
  // Taken from its manager first: a window over everything has no frame and no manager.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
    SDL_HideWindow(window);
    WaitForRootParent(d, w, root, 500);
  }
  XSetWindowAttributes set{};
  set.override_redirect = on ? True : False;
  XChangeWindowAttributes(d, w, CWOverrideRedirect, &set);
  Place to{screen.x, screen.y, screen.w, screen.h};
  if (!on) {
    // Back whole: no bigger than the screen, and inside it.
    to.w = std::clamp(g_windowed.w, 1, screen.w);
    to.h = std::clamp(g_windowed.h, 1, screen.h);
    to.x = std::clamp(g_windowed.x, screen.x, screen.x + screen.w - to.w);
    to.y = std::clamp(g_windowed.y, screen.y, screen.y + screen.h - to.h);
    // A manager places the window there instead of asking where.
    if (XSizeHints* hints = XAllocSizeHints()) {
      long supplied = 0;
      XGetWMNormalHints(d, w, hints, &supplied);
      hints->flags |= USPosition | USSize;
      hints->x = to.x;
      hints->y = to.y;
      hints->width = to.w;
      hints->height = to.h;
      XSetWMNormalHints(d, w, hints);
      XFree(hints);
    }
  }
  XMoveResizeWindow(d, w, to.x, to.y, static_cast<unsigned>(to.w), static_cast<unsigned>(to.h));
  XSync(d, False);
  SDL_ShowWindow(window);
  if (!on) {
    // A manager that frames the window may put it elsewhere (below its title bar): it is
    // asked again, by what it was off, until it is where it was.
    int askX = to.x, askY = to.y;
    for (int tries = 0; tries < 3; ++tries) {
      XSync(d, False);
      const Place now = PlaceOf(d, w, root);
      if (now.x == to.x && now.y == to.y) break;
      askX += to.x - now.x;
      askY += to.y - now.y;
      XMoveWindow(d, w, askX, askY);
      XSync(d, False);
      for (int waited = 0; waited < 200; waited += 5) {
        const Place moved = PlaceOf(d, w, root);
        if (moved.x != now.x || moved.y != now.y) break;
        SDL_Delay(5);
      }
    }
  }
  if (on) {
    // No manager gives a window over everything the keyboard.
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  g_active = on;
  return true;
}

bool WindowFill::active() { return g_active; }

void WindowFill::Forget() { g_active = false; }

}  // namespace eng
