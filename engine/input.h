// Input: keys by name, touches and the mouse, fed by SDL events or by a script.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{};  // change since the last frame
  float deltaTime = 0;
  int tapCount = 1;
};

// Key names are the lower-case names SDL gives ("space", "backspace", "return", "left",
// "left shift"); lookups ignore case, so "BackSpace" is "backspace".
class Input {
 public:
  static bool GetKey(std::string_view name);      // held
  static bool GetKeyDown(std::string_view name);  // went down this frame
  static bool GetKeyUp(std::string_view name);    // went up this frame

  static int touchCount();
  static const Touch& GetTouch(int i);
  static const std::vector<Touch>& touches();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();  // origin bottom-left
  static bool mouseSeen();      // a mouse has moved over the window since the start
  static float mouseWheel();    // wheel steps this frame, up positive

  // Text typed this frame (UTF-8), for the GUI's focused text field.
  static const std::string& text();

  // Feeding (SDL events or a script); events apply at the next BeginFrame.
  static void QueueKey(std::string_view name, bool down);
  static void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
  static void QueueMouseButton(int button, bool down, Vec2 position);
  static void QueueMouseMove(Vec2 position);
  static void QueueMouseWheel(float steps);
  static void QueueText(std::string_view utf8);
  static void BeginFrame();
  static void Reset();

  // Screen rectangles (origin bottom-left) that an open window over the screen takes
  // every touch on, such as an in-app list: touch dispatchers send nothing for a touch
  // or a click that begins on one. Set again to move it; gone by its owner or by Reset.
  static void ShieldTouches(const void* owner, Rect area);
  static void UnshieldTouches(const void* owner);
  static bool TouchShielded(Vec2 position);
  // A key, a finger or a mouse button is down now, or an event waits for a frame: the
  // window loop keeps its frames coming, since holds are timed in frames.
  static bool AnyHeldOrQueued();
  // SDL key names ("Space", "Left Shift") as the lower-case names the app asks for.
  static std::string NormalizeKeyName(std::string_view sdlName);
};

}  // namespace eng
