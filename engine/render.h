// Drawing: the window's renderer (hardware where the machine has it), or a software
// renderer for headless frames, so screenshots work everywhere.
#pragma once
#include <string>

struct SDL_Window;

namespace eng {

class Render {
 public:
  static bool Init(SDL_Window* window);  // null window: headless software frame
  static void Shutdown();
  static void DrawFrame();  // the active scene, as the main camera sees it
  static void Present();
  static bool Screenshot(const std::string& pngPath);
  static bool available();
};

}  // namespace eng
