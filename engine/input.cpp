#include "engine/input.h"

#include <algorithm>
#include <cctype>

// Index:
// [SECTION] State
// [SECTION] Keys and mouse buttons
// [SECTION] What the frame will take
// [SECTION] The frame's input
// [SECTION] Shielded touches
// [SECTION] Reset and key names

namespace eng {
namespace {
// [SECTION] State

struct KeyState {
  std::string name;
  bool held = false, down = false, up = false;
};
struct KeyEvent {
  std::string name;
  bool down;
};
struct TouchEvent {
  int finger;
  TouchPhase phase;
  Vec2 pos;
};
struct MouseEvent {
  int button;  // -1: move only
  bool down;
  Vec2 pos;
};

std::vector<std::pair<const void*, Rect>> g_shields;
std::vector<KeyState> g_keys;
std::vector<KeyEvent> g_keyQueue;
std::vector<Touch> g_touches;
std::vector<TouchEvent> g_touchQueue;
std::vector<TouchEvent> g_touchLater;  // events held over to the next frame
std::vector<MouseEvent> g_mouseQueue;
bool g_mouseHeld[3] = {}, g_mouseDown[3] = {}, g_mouseUp[3] = {};
Vec2 g_mouse{};
bool g_mouseSeen = false;
float g_wheelQueue = 0, g_wheel = 0;
std::string g_textQueue, g_text;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
KeyState* Find(std::string_view name) {
  for (auto& k : g_keys)
    if (SameName(k.name, name)) return &k;
  return nullptr;
}
KeyState& FindOrAdd(std::string_view name) {
  if (KeyState* k = Find(name)) return *k;
  g_keys.push_back({Input::NormalizeKeyName(name)});
  return g_keys.back();
}
}  // namespace

// [SECTION] Keys and mouse buttons

bool Input::GetKey(std::string_view name) {
  KeyState* k = Find(name);
  return k && k->held;
}
bool Input::GetKeyDown(std::string_view name) {
  KeyState* k = Find(name);
  return k && k->down;
}
bool Input::GetKeyUp(std::string_view name) {
  KeyState* k = Find(name);
  return k && k->up;
}

int Input::touchCount() { return static_cast<int>(g_touches.size()); }
const Touch& Input::GetTouch(int i) { return g_touches.at(static_cast<std::size_t>(i)); }
const std::vector<Touch>& Input::touches() { return g_touches; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && g_mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && g_mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && g_mouseUp[b]; }
Vec2 Input::mousePosition() { return g_mouse; }
bool Input::mouseSeen() { return g_mouseSeen; }
float Input::mouseWheel() { return g_wheel; }
const std::string& Input::text() { return g_text; }

// [SECTION] What the frame will take

void Input::QueueKey(std::string_view name, bool down) { g_keyQueue.push_back({std::string(name), down}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
  g_touchQueue.push_back({fingerId, phase, position});
}
void Input::QueueMouseButton(int button, bool down, Vec2 position) { g_mouseQueue.push_back({button, down, position}); }
void Input::QueueMouseMove(Vec2 position) { g_mouseQueue.push_back({-1, false, position}); }
void Input::QueueMouseWheel(float steps) { g_wheelQueue += steps; }
void Input::QueueText(std::string_view utf8) { g_textQueue.append(utf8); }

bool Input::AnyHeldOrQueued() {
  if (!g_keyQueue.empty() || !g_touchQueue.empty() || !g_touchLater.empty() || !g_mouseQueue.empty() ||
      !g_touches.empty())
    return true;
  for (const auto& k : g_keys)
    if (k.held) return true;
  return g_mouseHeld[0] || g_mouseHeld[1] || g_mouseHeld[2];
}

// [SECTION] The frame's input

void Input::BeginFrame() {
  for (auto& k : g_keys) k.down = k.up = false;
  for (auto& e : g_keyQueue) {
    KeyState& k = FindOrAdd(e.name);
    if (e.down && !k.held) k.down = true;  // key repeat is not a new press
    if (!e.down && k.held) k.up = true;
    k.held = e.down;
  }
  g_keyQueue.clear();

  // Touches: ended ones leave the list; the rest become stationary until they move.
  std::erase_if(g_touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : g_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // A frame reports one phase per finger: an event that would overwrite a touch-down or a
  // lift of this frame waits for the next frame, and so does everything after it for
  // that finger, so a quick tap is seen as a press and then a release, never lost.
  g_touchLater.clear();
  auto waits = [](int finger) {
    for (const TouchEvent& l : g_touchLater)
      if (l.finger == finger) return true;
    return false;
  };
  for (const TouchEvent& e : g_touchQueue) {
    if (waits(e.finger)) {
      g_touchLater.push_back(e);
      continue;
    }
    auto it = std::find_if(g_touches.begin(), g_touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    bool liftedNow = it != g_touches.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    if (e.phase == TouchPhase::Began) {
      if (liftedNow) g_touchLater.push_back(e);  // down again: next frame
      if (it != g_touches.end()) continue;       // already down
      Touch t;
      t.fingerId = e.finger;
      t.phase = TouchPhase::Began;
      t.position = e.pos;
      g_touches.push_back(t);
      continue;
    }
    if (it == g_touches.end()) continue;  // not down: nothing to move or lift
    if (liftedNow || (it->phase == TouchPhase::Began && e.phase != TouchPhase::Moved)) {
      g_touchLater.push_back(e);
      continue;
    }
    it->deltaPosition = it->deltaPosition + (e.pos - it->position);
    it->position = e.pos;
    if (it->phase != TouchPhase::Began) it->phase = e.phase;  // a move in the frame of its touch-down keeps the begin
  }
  g_touchQueue.swap(g_touchLater);

  // Assignments keep their capacity: a frame without typing allocates nothing.
  g_text.assign(g_textQueue);
  g_textQueue.clear();
  g_wheel = g_wheelQueue;
  g_wheelQueue = 0;

  for (int b = 0; b < 3; ++b) g_mouseDown[b] = g_mouseUp[b] = false;
  for (auto& e : g_mouseQueue) {
    g_mouse = e.pos;
    g_mouseSeen = true;
    if (e.button < 0 || e.button >= 3) continue;
    if (e.down && !g_mouseHeld[e.button]) g_mouseDown[e.button] = true;
    if (!e.down && g_mouseHeld[e.button]) g_mouseUp[e.button] = true;
    g_mouseHeld[e.button] = e.down;
  }
  g_mouseQueue.clear();
}

// [SECTION] Shielded touches

void Input::ShieldTouches(const void* owner, Rect area) {
  for (auto& s : g_shields)
    if (s.first == owner) {
      s.second = area;
      return;
    }
  g_shields.emplace_back(owner, area);
}

void Input::UnshieldTouches(const void* owner) {
  std::erase_if(g_shields, [owner](const auto& s) { return s.first == owner; });
}

bool Input::TouchShielded(Vec2 position) {
  for (const auto& s : g_shields)
    if (s.second.Contains(position)) return true;
  return false;
}

// [SECTION] Reset and key names

void Input::Reset() {
  g_shields.clear();
  g_keys.clear();
  g_keyQueue.clear();
  g_touches.clear();
  g_touchQueue.clear();
  g_touchLater.clear();
  g_mouseQueue.clear();
  g_mouse = {};
  g_mouseSeen = false;
  g_wheelQueue = g_wheel = 0;
  g_textQueue.clear();
  g_text.clear();
  for (int b = 0; b < 3; ++b) g_mouseHeld[b] = g_mouseDown[b] = g_mouseUp[b] = false;
}

std::string Input::NormalizeKeyName(std::string_view sdlName) {
  std::string s(sdlName);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace eng
