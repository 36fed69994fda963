/*
 * Runs the frame cycle of the immediate-mode GUI over Dear ImGui and keeps its state in one
 * global, g. Init creates the context; a frame is then BeginFrame, a BeginComponent and
 * EndComponent pair around a component's drawing, and EndFrame. BeginFrame without a context, and
 * the other three outside a frame, return without effect. Input is handed to ImGui before its new
 * frame starts, and EndFrame renders, notes the focused control and passes the draw data to
 * ListPieces. Skins hold the styles and request the fonts they need, while on-screen keyboards are
 * one more reason to keep SDL's text input on.
 */
#include "engine/gui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/gui_internal.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/time.h"

// Index:
// [SECTION] State
// [SECTION] Styles and skins
// [SECTION] The pass: input in, frame out
// [SECTION] On-screen keyboard
//
// The fonts are gui_fonts.cpp's, the controls gui_controls.cpp's, the drawing onto the
// frame gui_draw.cpp's.

namespace eng {
namespace gui_detail {

// [SECTION] State

// The pass's state and what every module of the GUI asks of it.

Pass g;

// Built on the first call, so its constructor's font requests are made then; Init calls it early
// for that reason.
GuiSkin& DefaultSkin() {
  static GuiSkin skin("default");
  return skin;
}

// True from BeginFrame until EndFrame clears inFrame; the context test also covers the time before
// Init and after Shutdown.
bool InPass() { return g.ctx && g.inFrame; }

ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Compares the whole text, so the same fault on another object or style is still reported once of
// its own.
void WarnOnce(const std::string& what) {
  for (const std::string& w : g.warned)
    if (w == what) return;
  g.warned.push_back(what);
  LogWarning(what);
}

// The member pointer picks the control's own kind in whichever skin is current. It answers an
// empty name, and also a name the skin lacks, after one warning, so the caller gets a usable style
// either way. The reference points into the skin and lasts no longer than it.
const GuiStyle& Resolve(std::string_view styleName, const GuiStyle GuiSkin::*kind) {
  const GuiSkin& skin = g.skin ? *g.skin : DefaultSkin();
  if (styleName.empty()) return skin.*kind;
  if (const GuiStyle* s = skin.FindStyle(styleName)) return *s;
  WarnOnce("GUI: the skin \"" + skin.name + "\" has no style \"" + std::string(styleName) + "\"");
  return skin.*kind;
}

}  // namespace gui_detail

using namespace gui_detail;

// [SECTION] Styles and skins

namespace {
// Fields not passed keep GuiStyle's defaults, such as no border and a padding of 4, 4, 2, 2.
GuiStyle KindStyle(const char* name, int size, bool bold, Color text, Color bg, TextAnchor align, float rounding) {
  GuiStyle s;
  s.name = name;
  s.fontSize = size;
  s.bold = bold;
  s.textColor = text;
  s.background = bg;
  s.alignment = align;
  s.rounding = rounding;
  return s;
}
}  // namespace

GuiSkin::GuiSkin(std::string skinName) : name(std::move(skinName)) {
  constexpr Color kInk{0.11f, 0.10f, 0.29f, 1}, kWhite{1, 1, 1, 1}, kPurple{0.44f, 0.28f, 0.91f, 1};
  label = KindStyle("label", 20, false, kWhite, {0, 0, 0, 0}, TextAnchor::UpperLeft, 0);
  button = KindStyle("button", 22, true, kWhite, kPurple, TextAnchor::MiddleCenter, 12);
  button.activeBackground = {0.30f, 0.18f, 0.66f, 1};
  button.border = {0.16f, 0.11f, 0.33f, 1};
  button.borderWidth = 2;
  textField = KindStyle("textfield", 24, false, kInk, kWhite, TextAnchor::MiddleLeft, 8);
  textField.border = {0.16f, 0.11f, 0.33f, 1};
  textField.borderWidth = 2;
  textField.padding = {10, 10, 4, 4};
  // Copied once textField is complete, so the border and padding carry over; a change to textField
  // below this line would not reach textArea.
  textArea = textField;
  textArea.name = "textarea";
  textArea.alignment = TextAnchor::UpperLeft;
  textArea.wordWrap = true;
  window = KindStyle("window", 24, true, kWhite, {0.16f, 0.11f, 0.33f, 0.92f}, TextAnchor::UpperCenter, 14);
  window.padding = {8, 8, 8, 8};
  horizontalSlider = KindStyle("horizontalslider", 20, false, kWhite, {1, 1, 1, 0.55f}, TextAnchor::MiddleLeft, 6);
  horizontalSliderThumb = KindStyle("horizontalsliderthumb", 20, false, kWhite, kPurple, TextAnchor::MiddleCenter, 10);
  horizontalSliderThumb.border = kWhite;
  horizontalSliderThumb.borderWidth = 2;
  // The two slider styles are left out: they are 20 and regular, the same font that label already
  // requests.
  for (const GuiStyle* s : {&label, &button, &textField, &textArea, &window}) WantFont(s->fontSize, s->bold);
}

// The font is requested for the size and weight passed in, so set both before the call. It must
// come before the move, which empties `style`.
GuiStyle& GuiSkin::AddStyle(GuiStyle style) {
  WantFont(style.fontSize, style.bold);
  custom_.push_back(std::make_unique<GuiStyle>(std::move(style)));
  return *custom_.back();
}

// Added styles are searched first, in the order added: the first of two equal names wins, and one
// named "button" hides the kind for lookups by name. A control drawn with an empty style name
// still gets the skin's button member, as Resolve does not come here for it.
const GuiStyle* GuiSkin::FindStyle(std::string_view styleName) const {
  for (const auto& s : custom_)
    if (s->name == styleName) return s.get();
  for (const GuiStyle* s : {&label, &button, &textField, &textArea, &window, &horizontalSlider, &horizontalSliderThumb})
    if (s->name == styleName) return s;
  return nullptr;
}

namespace {

// [SECTION] The pass: input in, frame out

// Our key names, as the ImGui keys they drive; the index is the slot in io.KeysDown.
struct KeyName {
  ImGuiKey key;
  const char* name;
};
constexpr KeyName kKeys[] = {
    {ImGuiKey_Tab, "tab"},
    {ImGuiKey_LeftArrow, "left"},
    {ImGuiKey_RightArrow, "right"},
    {ImGuiKey_UpArrow, "up"},
    {ImGuiKey_DownArrow, "down"},
    {ImGuiKey_PageUp, "pageup"},
    {ImGuiKey_PageDown, "pagedown"},
    {ImGuiKey_Home, "home"},
    {ImGuiKey_End, "end"},
    {ImGuiKey_Insert, "insert"},
    {ImGuiKey_Delete, "delete"},
    {ImGuiKey_Backspace, "backspace"},
    {ImGuiKey_Space, "space"},
    {ImGuiKey_Enter, "return"},
    {ImGuiKey_Escape, "escape"},
    {ImGuiKey_KeyPadEnter, "keypad enter"},
    {ImGuiKey_A, "a"},
    {ImGuiKey_C, "c"},
    {ImGuiKey_V, "v"},
    {ImGuiKey_X, "x"},
    {ImGuiKey_Y, "y"},
    {ImGuiKey_Z, "z"},
};

// Either test is enough, so a key reported as newly pressed but no longer held still counts as
// down for one frame.
bool Held(const char* name) { return Input::GetKey(name) || Input::GetKeyDown(name); }

// ImGui gets a bare pointer and does not free it, so g owns SDL's copy until the next call or
// Shutdown. The text from one call is therefore invalid after the next.
const char* GetClipboard(void*) {
  if (g.clipboard) SDL_free(g.clipboard);
  g.clipboard = SDL_GetClipboardText();
  return g.clipboard ? g.clipboard : "";
}
void SetClipboard(void*, const char* text) { SDL_SetClipboardText(text); }

void FeedInput(ImGuiIO& io) {
  io.DisplaySize = ImVec2(kW, kH);
  // ImGui needs a time step above zero, so a frame in which game time stands still counts as a
  // sixtieth of a second.
  io.DeltaTime = Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60.0f;

  // Finger 0 is the mouse (and a script's touches); GUI pixels count from the top.
  const Touch* finger = nullptr;
  for (const Touch& t : Input::touches())
    if (t.fingerId == 0) finger = &t;
  if (finger) {
    // Input counts y from the bottom: on the 768-pixel layout a touch at y 700 becomes 68 here.
    io.MousePos = ImVec2(finger->position.x, kH - finger->position.y);
    // On the frame the finger lifts, the button goes up while the position is still the finger's,
    // so the release lands on the control beneath it. The pointer moves away a frame later at the
    // earliest.
    io.MouseDown[0] = finger->phase != TouchPhase::Ended && finger->phase != TouchPhase::Canceled;
  } else {
    io.MouseDown[0] = false;
    // A touch screen has no pointer between touches; a mouse has.
    if (!Platform::isHeadless() && Input::mouseSeen())
      io.MousePos = ImVec2(Input::mousePosition().x, kH - Input::mousePosition().y);
    else io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  io.MouseWheel = Input::mouseWheel();

  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    // Entry i uses slot i + 1, so "tab" is slot 1. Init's KeyMap uses the same offset, and the two
    // must change together.
    io.KeysDown[i + 1] = Held(kKeys[i].name);
    // A new press is a press even when the last frame still saw the key down (a tap a frame).
    if (Input::GetKeyDown(kKeys[i].name)) io.KeysDownDuration[i + 1] = -1;
  }
  io.KeyCtrl = Held("left ctrl") || Held("right ctrl");
  io.KeyShift = Held("left shift") || Held("right shift");
  io.KeyAlt = Held("left alt") || Held("right alt");
  io.KeySuper = Held("left gui") || Held("right gui");
  if (!Input::text().empty()) io.AddInputCharactersUTF8(Input::text().c_str());
}

// SDL is called only when the wanted state differs from g.textInput, which must therefore be
// updated wherever text input is switched. Without SDL video nothing is recorded, so the switch is
// tried again on a later frame.
void UpdateTextInput() {
  bool want = ImGui::GetIO().WantTextInput || OnScreenKeyboard::visible();
  if (want == g.textInput || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  g.textInput = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

// The host window covers the whole layout, so it must not come to the front when pressed, or it
// would cover the GUI's own windows.
constexpr ImGuiWindowFlags kHostFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

}  // namespace

// A second call changes nothing and returns true.
bool Gui::Init() {
  if (g.ctx) return true;
  IMGUI_CHECKVERSION();
  g.ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the program
  io.LogFilename = nullptr;
  io.BackendPlatformName = io.BackendRendererName = "eng";
  // Tells ImGui that large meshes may be split, so the code drawing its commands has to add each
  // command's VtxOffset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  for (std::size_t i = 0; i < std::size(kKeys); ++i) io.KeyMap[kKeys[i].key] = static_cast<int>(i + 1);
  if (!Platform::isHeadless()) {
    io.GetClipboardTextFn = GetClipboard;
    io.SetClipboardTextFn = SetClipboard;
  }
  ImGuiStyle& st = ImGui::GetStyle();
  st.WindowPadding = ImVec2(0, 0);
  st.WindowBorderSize = 0;
  st.ScrollbarSize = 18;
  st.ScrollbarRounding = 9;
  st.Colors[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0.15f);
  st.Colors[ImGuiCol_ScrollbarGrab] = ImVec4(1, 1, 1, 0.55f);
  st.Colors[ImGuiCol_TextSelectedBg] = ImVec4(0.44f, 0.28f, 0.91f, 0.45f);
  DefaultSkin();  // its fonts are wanted from the start
  WantAtlasBuilt();
  // Starts from SDL's real state, as text input may already be on before the GUI exists.
  g.textInput = SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive();
  return true;
}

void Gui::Shutdown() {
  if (!g.ctx) return;
  ImGui::DestroyContext(g.ctx);
  if (g.clipboard) SDL_free(g.clipboard);
  // The wanted fonts (and the warnings given) stay for the next start.
  ReleaseAtlas();
  std::vector<std::string> warned = std::move(g.warned);
  // Resetting the whole state also clears ctx, so InPass is false and Init can start afresh. What
  // must survive is moved out before this line.
  g = Pass();
  g.warned = std::move(warned);
}

bool Gui::initialized() { return g.ctx != nullptr; }

void Gui::ForgetWarnings() { g.warned.clear(); }

void Gui::BeginFrame() {
  if (!g.ctx || g.inFrame) return;
  // The font atlas has to be ready before NewFrame, and so does the input, which NewFrame turns
  // into presses and releases.
  PrepareAtlas();
  ImGuiIO& io = ImGui::GetIO();
  FeedInput(io);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kW, kH));
  ImGui::Begin("##screen", nullptr, kHostFlags);
  g.inFrame = true;
  g.component = nullptr;
  g.skin = nullptr;
  g.stack.clear();
  // Only the counts go back to zero; entries past them may be left from earlier frames, so readers
  // must stop at the count.
  g.drawnCount = 0;
  g.nameCount = 0;
  g.hasNextName = false;
}

void Gui::BeginComponent(Component& c) {
  if (!InPass()) return;
  g.component = &c;
  const std::uint64_t id = c.instanceId();
  // Hashing just the instance id gives a component the same seed every frame, whatever is drawn
  // before it; the ordinal restarts with it.
  g.seed = ImHashData(&id, sizeof id);
  g.ordinal = 0;
  g.skin = nullptr;
  g.hasNextName = false;
}

void Gui::EndComponent() {
  if (!InPass()) return;
  // A component that left a window or view open must not break the next one.
  if (!g.stack.empty()) {
    WarnOnce("GUI: a component's OnGUI on " + g.component->gameObject().name +
             " left a window, scroll view or area open");
    // Closes the innermost first, as ImGui requires: a scroll view inside a window gets EndChild,
    // then the window gets End. An area has no ImGui call to match and is just popped.
    while (!g.stack.empty()) {
      Container::Type t = g.stack.back().type;
      g.stack.pop_back();
      if (t == Container::Window) ImGui::End();
      else if (t == Container::Scroll) ImGui::EndChild();
    }
  }
  g.component = nullptr;
  g.skin = nullptr;
}

void Gui::EndFrame() {
  if (!InPass()) return;
  // A component still open is closed first, so that the End below matches the host window's Begin.
  if (g.component) EndComponent();
  ImGui::End();
  ImGui::Render();
  g.inFrame = false;
  g.lastCount = g.drawnCount;
  g.focused.clear();
  const ImGuiID active = ImGui::GetActiveID();
  // An active id of 0 means no control is in use; the loop is then skipped and the focused name
  // stays empty.
  for (std::size_t i = 0; i < g.nameCount && active; ++i)
    if (g.names[i].id == active) g.focused = g.names[i].name;
  // A scroll memory stamped with frame 10 survives frame 11 and is dropped in frame 12, so a view
  // that is no longer drawn loses its position.
  std::erase_if(g.scrolls, [](const ScrollMemory& m) { return m.frame + 1 < Time::frameCount(); });
  ListPieces(ImGui::GetDrawData());
  UpdateTextInput();
}

bool Gui::wantsFrames() {
  if (!g.ctx) return false;
  return ImGui::GetIO().WantTextInput || ImGui::IsAnyItemActive();
}

int Gui::screenWidth() { return Platform::kScreenWidth; }
int Gui::screenHeight() { return Platform::kScreenHeight; }

void Gui::SetSkin(const GuiSkin* skin) { g.skin = skin; }
const GuiSkin& Gui::skin() { return g.skin ? *g.skin : DefaultSkin(); }

// [SECTION] On-screen keyboard

namespace {

// The pointers do not own the keyboards. The destructor takes its own out, so visible never meets
// a dead one.
std::vector<OnScreenKeyboard*>& Keyboards() {
  static std::vector<OnScreenKeyboard*> all;
  return all;
}

}  // namespace

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(std::string text) {
  auto k = std::shared_ptr<OnScreenKeyboard>(new OnScreenKeyboard());
  k->text = std::move(text);
  Keyboards().push_back(k.get());
  // Starts text input at once instead of at the next EndFrame, and records it so that
  // UpdateTextInput does not start it again.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !g.textInput) {
    SDL_StartTextInput();
    g.textInput = true;
  }
  return k;
}

// Releasing the last shared pointer closes the keyboard; SDL's text input follows at the next
// EndFrame, if nothing else wants it.
OnScreenKeyboard::~OnScreenKeyboard() { std::erase(Keyboards(), this); }

// Sets just the flag, which UpdateTextInput reads through visible at the end of the frame.
void OnScreenKeyboard::SetActive(bool on) { active_ = on; }

bool OnScreenKeyboard::visible() {
  for (const OnScreenKeyboard* k : Keyboards())
    if (k->active_) return true;
  return false;
}
}  // namespace eng
