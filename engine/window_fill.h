// A window that fills the screen where no window manager does it for the window: bare X,
// or a manager that does not know the full-screen state (twm). SDL only asks the manager
// and then takes the screen's size for the window's, so there the picture would be drawn
// for a screen the window does not cover. Here the window is put over the whole screen
// itself (above any manager, which then leaves it alone) and back where it was.
#pragma once

struct SDL_Window;

namespace eng {

class WindowFill {
 public:
  // Whether the window is on X11 without a manager that fills the screen for it
  // (one that announces _NET_WM_STATE_FULLSCREEN).
  static bool Needed(SDL_Window* window);
  // Puts the window over the whole screen it is on, or back at the place and size it had
  // (kept inside the screen); it is shown afterwards. False, with a warning, when the
  // window could not be moved.
  static bool Set(SDL_Window* window, bool on);
  // Whether the window is over the screen by Set.
  static bool active();
  static void Forget();  // the window is gone
};

}  // namespace eng
