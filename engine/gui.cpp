#include "engine/gui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/time.h"

// Index:
// [SECTION] State
// [SECTION] Fonts
// [SECTION] Styles and skins
// [SECTION] The pass: input in, frame out
// [SECTION] Drawing a style
// [SECTION] Controls
// [SECTION] Windows and scroll views
// [SECTION] Automatic layout
// [SECTION] The draw adapter (SDL_Renderer)
// [SECTION] On-screen keyboard

namespace eng {
namespace {

// [SECTION] State

constexpr float kW = Platform::kScreenWidth, kH = Platform::kScreenHeight;

struct Font {
  int size;
  bool bold;
  ImFont* font = nullptr;  // null until the atlas holds it
};

// A window, scroll view or layout area the current controls are placed in.
struct Container {
  enum Type { Window, Scroll, Area } type;
  ImVec2 origin;    // screen point of the container's (0, 0)
  float width = 0;  // Area: its width
  float cursorY = 0;
};

struct Named {
  std::string name;
  ImGuiID id = 0;
};

// The font atlas in one text colour: the software renderer copies glyphs from it without
// modulating each one, which costs it three times as much.
struct Tint {
  ImU32 colour;
  SDL_Texture* texture;
};

struct ScrollMemory {
  ImGuiID id;
  Vec2 returned;
  std::uint64_t frame;
};

struct State {
  ImGuiContext* ctx = nullptr;
  bool inFrame = false;
  Component* component = nullptr;
  ImGuiID seed = 0;
  int ordinal = 0;
  const GuiSkin* skin = nullptr;
  std::vector<Container> stack;

  std::vector<Font> fonts;  // what the atlas holds or should hold
  // Characters beyond kGlyphRanges that a text needed, sorted; each font holds them, drawn
  // by DejaVu Sans or by the face engine/text.h finds for them.
  std::vector<ImWchar> extra;
  std::vector<ImWchar> mainRanges;  // what the atlas was built from: it keeps pointing at them
  struct FaceRanges {
    const FontFace* face;
    std::vector<ImWchar> ranges;
  };
  std::vector<FaceRanges> faceRanges[2];  // regular, bold
  std::vector<std::pair<const FontFace*, std::vector<char>>> fontFiles;  // read for the build
  bool atlasDirty = true;
  SDL_Texture* atlas = nullptr;
  std::uint64_t atlasGeneration = 0;
  std::vector<Tint> tints;

  std::string nextName;
  bool hasNextName = false;
  std::string focusRequest;
  bool focusSelects = false;  // the requested field opens with its text selected
  bool nameSelects = false;   // the same, for the control TakeName just named
  std::vector<Named> names;  // this frame's named controls; entries are reused
  std::size_t nameCount = 0;
  std::string focused;       // the name of the control being edited after the last frame
  ImGuiID focusByCode = 0;   // a field asked to take the focus, until it has it
  bool focusByCodeSelects = false;
  ImGuiID editedId = 0;      // the field being edited, and the text it last gave its caller
  std::string editedText;

  std::vector<Gui::Drawn> drawn;  // entries are reused, so a steady frame allocates nothing
  std::size_t drawnCount = 0, lastCount = 0;
  std::vector<ScrollMemory> scrolls;
  std::vector<std::string> warned;  // style names already reported missing

  bool textInput = false;
  char* clipboard = nullptr;
};

State g;

GuiSkin& DefaultSkin() {
  static GuiSkin skin("default");
  return skin;
}

bool InPass() { return g.ctx && g.inFrame; }

ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

void WarnOnce(const std::string& what) {
  for (const std::string& w : g.warned)
    if (w == what) return;
  g.warned.push_back(what);
  LogWarning(what);
}

// [SECTION] Fonts

// Latin-1 and Latin Extended-A, with the punctuation titles use.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022, 0x2022,
                                0x2026, 0x2026, 0x20AC, 0x20AC, 0};

void WantFont(int size, bool bold) {
  size = std::clamp(size, 6, 160);
  for (const Font& f : g.fonts)
    if (f.size == size && f.bold == bold) return;
  g.fonts.push_back({size, bold});
  g.atlasDirty = true;
}

void FreeAtlasTexture() {
  const bool live = g.atlasGeneration == Render::generation() && Render::sdlRenderer();
  if (g.atlas && live) SDL_DestroyTexture(g.atlas);
  for (const Tint& t : g.tints)
    if (live) SDL_DestroyTexture(t.texture);
  g.tints.clear();
  g.atlas = nullptr;
}

// A pair of ranges for each run of consecutive characters, ended by 0.
void AppendRanges(std::vector<ImWchar>& out, ImWchar c) {
  if (out.size() >= 2 && out.back() + 1 == c) out.back() = c;
  else out.insert(out.end(), {c, c});
}

// The file's bytes, read once for this build: every size of a face shares them.
char* FontFile(const FontFace& face, int* size) {
  for (auto& [f, bytes] : g.fontFiles)
    if (f == &face) {
      *size = static_cast<int>(bytes.size());
      return bytes.empty() ? nullptr : bytes.data();
    }
  std::vector<char> bytes;
  if (FILE* in = std::fopen(face.path.c_str(), "rb")) {
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
  }
  if (bytes.empty()) WarnOnce("GUI: cannot read the font " + face.path);
  g.fontFiles.emplace_back(&face, std::move(bytes));
  *size = static_cast<int>(g.fontFiles.back().second.size());
  return g.fontFiles.back().second.empty() ? nullptr : g.fontFiles.back().second.data();
}

// The ranges of the main fonts (kGlyphRanges and every extra character: a face skips what
// it lacks) and of each face that draws extra characters DejaVu Sans lacks.
void BuildRanges() {
  g.mainRanges.assign(std::begin(kGlyphRanges), std::end(kGlyphRanges) - 1);
  for (ImWchar c : g.extra) AppendRanges(g.mainRanges, c);
  g.mainRanges.push_back(0);
  for (int bold = 0; bold < 2; ++bold) {
    auto& faces = g.faceRanges[bold];
    faces.clear();
    for (ImWchar c : g.extra) {
      if (Fonts::MainHas(c)) continue;
      const FontFace& face = Fonts::For(c, bold != 0);
      if (face.main) continue;
      auto it = std::find_if(faces.begin(), faces.end(), [&](const State::FaceRanges& f) { return f.face == &face; });
      if (it == faces.end()) it = faces.insert(faces.end(), {&face, {}});
      AppendRanges(it->ranges, c);
    }
    for (auto& f : faces) f.ranges.push_back(0);
  }
}

// The atlas's glyphs in one colour, as an ARGB8888 surface, from the coverage ImGui
// keeps (one byte a pixel; its 32-bit copy is never made); null when there is none.
SDL_Surface* AtlasSurface(ImU32 colour) {
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&alpha, &w, &h);
  SDL_Surface* s = alpha ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!s) return nullptr;
  const Uint32 r = colour & 0xFF, gr = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF, opacity = colour >> 24;  // ImGui's order
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 a = alpha[y * w + x] * opacity / 255u;
      row[x] = (a << 24) | (r << 16) | (gr << 8) | b;
    }
  }
  return s;
}

// Rebuilds the atlas with every wanted font; between frames only.
void BuildAtlas() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  g.fontFiles.clear();
  BuildRanges();
  const bool haveRegular = std::filesystem::exists(Fonts::Main(false).path);
  const bool haveBold = std::filesystem::exists(Fonts::Main(true).path);
  if (!haveRegular || !haveBold) WarnOnce("GUI: DejaVu Sans is not installed (fonts-dejavu-core); texts use a plain font");
  std::sort(g.fonts.begin(), g.fonts.end(),
            [](const Font& a, const Font& b) { return a.bold != b.bold ? !a.bold : a.size < b.size; });
  for (Font& f : g.fonts) {
    f.font = nullptr;
    if (!(f.bold ? haveBold : haveRegular)) continue;
    ImFontConfig cfg;
    // Glyphs at their drawn size, on whole pixels: the software renderer copies them unscaled.
    cfg.OversampleH = cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    cfg.FontDataOwnedByAtlas = false;  // g.fontFiles holds the bytes until the next build
    std::snprintf(cfg.Name, sizeof cfg.Name, "DejaVu Sans%s %dpx", f.bold ? " Bold" : "", f.size);
    int bytes = 0;
    char* data = FontFile(Fonts::Main(f.bold), &bytes);
    if (!data) continue;
    f.font = atlas->AddFontFromMemoryTTF(data, bytes, static_cast<float>(f.size), &cfg, g.mainRanges.data());
    // What DejaVu Sans lacks, from the faces that have it, merged into the same font.
    for (const State::FaceRanges& extra : g.faceRanges[f.bold ? 1 : 0]) {
      ImFontConfig more = cfg;
      more.MergeMode = true;
      more.FontNo = extra.face->index;
      if (char* d = FontFile(*extra.face, &bytes))
        atlas->AddFontFromMemoryTTF(d, bytes, static_cast<float>(f.size), &more, extra.ranges.data());
    }
  }
  ImFont* fallback = atlas->Fonts.empty() ? atlas->AddFontDefault() : nullptr;
  for (Font& f : g.fonts)
    if (!f.font) f.font = fallback ? fallback : atlas->Fonts[0];
  atlas->Build();
  // What the build read (each size's copy of its font file) is not needed again: a later
  // build reads the files anew.
  atlas->ClearInputData();
  g.fontFiles.clear();

  FreeAtlasTexture();
  if (SDL_Renderer* r = Render::sdlRenderer()) {
    // In the frame's own pixel format, glyph copies need no conversion.
    SDL_Surface* argb = AtlasSurface(0xFFFFFFFFu);
    g.atlas = argb ? SDL_CreateTextureFromSurface(r, argb) : nullptr;
    if (argb) SDL_FreeSurface(argb);
    if (g.atlas) {
      SDL_SetTextureBlendMode(g.atlas, SDL_BLENDMODE_BLEND);
      g.atlasGeneration = Render::generation();
    } else {
      LogError(std::string("GUI: cannot make the font texture: ") + SDL_GetError());
    }
  }
  atlas->SetTexID(reinterpret_cast<ImTextureID>(g.atlas));
  g.atlasDirty = false;  // its coverage stays, for the tinted copies
}

// The font of that size and weight, or the nearest one the atlas holds.
ImFont* FontNear(int size, bool bold, bool* exact = nullptr) {
  size = std::clamp(size, 6, 160);
  ImFont* nearest = nullptr;
  int best = 1 << 30;
  for (const Font& f : g.fonts) {
    if (!f.font) continue;
    if (f.size == size && f.bold == bold) {
      if (exact) *exact = true;
      return f.font;
    }
    int d = std::abs(f.size - size) + (f.bold != bold ? 1000 : 0);
    if (d < best) best = d, nearest = f.font;
  }
  if (exact) *exact = false;
  return nearest ? nearest : ImGui::GetFont();
}

// As FontNear; a size the atlas lacks is added before the next frame.
ImFont* FontFor(int size, bool bold) {
  bool exact = false;
  ImFont* f = FontNear(size, bold, &exact);
  if (!exact) WantFont(size, bold);
  return f;
}

// Beyond the first ranges the atlas takes this many characters at most: each is drawn at
// every size, and the atlas is built again with each new one.
constexpr std::size_t kMaxExtraChars = 4096;

// Characters of a text that the atlas lacks join it before the next frame, once each
// (ImGui's fonts hold only the characters they were built with; until then they show as
// "?"). A steady frame finds them all and allocates nothing.
void NoteChars(const ImFont* font, const char* b, const char* e) {
  for (const char* p = b; p < e;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    unsigned int c = 0;
    p += std::max(1, ImTextCharFromUtf8(&c, p, e));
    if (c > IM_UNICODE_CODEPOINT_MAX || c == IM_UNICODE_CODEPOINT_INVALID) continue;
    const auto ch = static_cast<ImWchar>(c);
    if (font->FindGlyphNoFallback(ch)) continue;
    auto it = std::lower_bound(g.extra.begin(), g.extra.end(), ch);
    if (it != g.extra.end() && *it == ch) continue;  // asked for already, and no face has it
    if (g.extra.size() >= kMaxExtraChars) {
      WarnOnce("GUI: the font atlas holds as many characters as it may; others show as \"?\"");
      continue;
    }
    g.extra.insert(it, ch);
    g.atlasDirty = true;
  }
}

}  // namespace

// [SECTION] Styles and skins

namespace {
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
  for (const GuiStyle* s : {&label, &button, &textField, &textArea, &window}) WantFont(s->fontSize, s->bold);
}

GuiStyle& GuiSkin::AddStyle(GuiStyle style) {
  WantFont(style.fontSize, style.bold);
  custom_.push_back(std::make_unique<GuiStyle>(std::move(style)));
  return *custom_.back();
}

const GuiStyle* GuiSkin::FindStyle(std::string_view styleName) const {
  for (const auto& s : custom_)
    if (s->name == styleName) return s.get();
  for (const GuiStyle* s : {&label, &button, &textField, &textArea, &window, &horizontalSlider, &horizontalSliderThumb})
    if (s->name == styleName) return s;
  return nullptr;
}

namespace {

const GuiStyle& Resolve(std::string_view styleName, const GuiStyle GuiSkin::*kind) {
  const GuiSkin& skin = g.skin ? *g.skin : DefaultSkin();
  if (styleName.empty()) return skin.*kind;
  if (const GuiStyle* s = skin.FindStyle(styleName)) return *s;
  WarnOnce("GUI: the skin \"" + skin.name + "\" has no style \"" + std::string(styleName) + "\"");
  return skin.*kind;
}

// [SECTION] The pass: input in, frame out

// Our key names, as the ImGui keys they drive; the index is the slot in io.KeysDown.
struct KeyName {
  ImGuiKey key;
  const char* name;
};
constexpr KeyName kKeys[] = {
    {ImGuiKey_Tab, "tab"},          {ImGuiKey_LeftArrow, "left"},   {ImGuiKey_RightArrow, "right"},
    {ImGuiKey_UpArrow, "up"},       {ImGuiKey_DownArrow, "down"},   {ImGuiKey_PageUp, "pageup"},
    {ImGuiKey_PageDown, "pagedown"}, {ImGuiKey_Home, "home"},        {ImGuiKey_End, "end"},
    {ImGuiKey_Insert, "insert"},    {ImGuiKey_Delete, "delete"},    {ImGuiKey_Backspace, "backspace"},
    {ImGuiKey_Space, "space"},      {ImGuiKey_Enter, "return"},     {ImGuiKey_Escape, "escape"},
    {ImGuiKey_KeyPadEnter, "keypad enter"}, {ImGuiKey_A, "a"},      {ImGuiKey_C, "c"},
    {ImGuiKey_V, "v"},              {ImGuiKey_X, "x"},              {ImGuiKey_Y, "y"},
    {ImGuiKey_Z, "z"},
};

bool Held(const char* name) { return Input::GetKey(name) || Input::GetKeyDown(name); }

const char* GetClipboard(void*) {
  if (g.clipboard) SDL_free(g.clipboard);
  g.clipboard = SDL_GetClipboardText();
  return g.clipboard ? g.clipboard : "";
}
void SetClipboard(void*, const char* text) { SDL_SetClipboardText(text); }

void FeedInput(ImGuiIO& io) {
  io.DisplaySize = ImVec2(kW, kH);
  io.DeltaTime = Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60.0f;

  // Finger 0 is the mouse (and a script's touches); GUI pixels count from the top.
  const Touch* finger = nullptr;
  for (const Touch& t : Input::touches())
    if (t.fingerId == 0) finger = &t;
  if (finger) {
    io.MousePos = ImVec2(finger->position.x, kH - finger->position.y);
    io.MouseDown[0] = finger->phase != TouchPhase::Ended && finger->phase != TouchPhase::Canceled;
  } else {
    io.MouseDown[0] = false;
    // A touch screen has no pointer between touches; a mouse has.
    if (!Platform::isHeadless() && Input::mouseSeen())
      io.MousePos = ImVec2(Input::mousePosition().x, kH - Input::mousePosition().y);
    else
      io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  io.MouseWheel = Input::mouseWheel();

  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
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

void DrawData(ImDrawData* data, const int limit[4]);
void ListPieces(ImDrawData* data);

void UpdateTextInput() {
  bool want = ImGui::GetIO().WantTextInput || OnScreenKeyboard::visible();
  if (want == g.textInput || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  g.textInput = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

constexpr ImGuiWindowFlags kHostFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

}  // namespace

bool Gui::Init() {
  if (g.ctx) return true;
  IMGUI_CHECKVERSION();
  g.ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the program
  io.LogFilename = nullptr;
  io.BackendPlatformName = io.BackendRendererName = "switchgroove";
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
  g.atlasDirty = true;
  g.textInput = SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive();
  return true;
}

void Gui::Shutdown() {
  if (!g.ctx) return;
  FreeAtlasTexture();
  ImGui::DestroyContext(g.ctx);
  if (g.clipboard) SDL_free(g.clipboard);
  // The wanted fonts stay for the next start.
  std::vector<Font> fonts = std::move(g.fonts);
  std::vector<ImWchar> extra = std::move(g.extra);
  std::vector<std::string> warned = std::move(g.warned);
  g = State();
  g.fonts = std::move(fonts);
  g.extra = std::move(extra);
  g.warned = std::move(warned);
  for (Font& f : g.fonts) f.font = nullptr;
  g.atlasDirty = true;
}

bool Gui::initialized() { return g.ctx != nullptr; }

void Gui::ForgetWarnings() { g.warned.clear(); }

void Gui::BeginFrame() {
  if (!g.ctx || g.inFrame) return;
  // The renderer restarted: its textures went with it.
  if (g.atlas && g.atlasGeneration != Render::generation()) g.atlasDirty = true;
  if (g.atlasDirty) BuildAtlas();
  ImGuiIO& io = ImGui::GetIO();
  FeedInput(io);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kW, kH));
  ImGui::Begin("##switchgroove-screen", nullptr, kHostFlags);
  g.inFrame = true;
  g.component = nullptr;
  g.skin = nullptr;
  g.stack.clear();
  g.drawnCount = 0;
  g.nameCount = 0;
  g.hasNextName = false;
}

void Gui::BeginComponent(Component& c) {
  if (!InPass()) return;
  g.component = &c;
  const std::uint64_t id = c.instanceId();
  g.seed = ImHashData(&id, sizeof id);
  g.ordinal = 0;
  g.skin = nullptr;
  g.hasNextName = false;
}

void Gui::EndComponent() {
  if (!InPass()) return;
  // A component that left a window or view open must not break the next one.
  if (!g.stack.empty()) {
    WarnOnce("GUI: a component's OnGUI on " + g.component->gameObject().name + " left a window, scroll view or area open");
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
  if (g.component) EndComponent();
  ImGui::End();
  ImGui::Render();
  g.inFrame = false;
  g.lastCount = g.drawnCount;
  g.focused.clear();
  const ImGuiID active = ImGui::GetActiveID();
  for (std::size_t i = 0; i < g.nameCount && active; ++i)
    if (g.names[i].id == active) g.focused = g.names[i].name;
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

namespace {

// [SECTION] Drawing a style

ImVec2 Origin() { return g.stack.empty() ? ImVec2(0, 0) : g.stack.back().origin; }

ImRect ToScreen(Rect r) {
  ImVec2 o = Origin();
  return ImRect(o.x + r.x, o.y + r.y, o.x + r.x + r.width, o.y + r.y + r.height);
}

ImGuiID NextId() {
  const int key = g.ordinal++;
  return ImHashData(&key, sizeof key, g.seed);
}

// The next control's name, taken by whatever control comes next.
void TakeName(ImGuiID id, bool* focusNow) {
  *focusNow = false;
  if (!g.hasNextName) return;
  g.hasNextName = false;
  if (g.nameCount == g.names.size()) g.names.emplace_back();
  Named& n = g.names[g.nameCount++];
  n.name.assign(g.nextName);
  n.id = id;
  if (!g.focusRequest.empty() && g.focusRequest == g.nextName) {
    *focusNow = true;
    g.nameSelects = g.focusSelects;
    g.focusRequest.clear();
    g.focusSelects = false;
  }
}

void Record(Gui::Kind kind, const ImRect& bb, const std::string& style, std::string_view text) {
  if (g.drawnCount == g.drawn.size()) g.drawn.emplace_back();
  Gui::Drawn& d = g.drawn[g.drawnCount++];
  d.kind = kind;
  d.rect = {bb.Min.x, bb.Min.y, bb.GetWidth(), bb.GetHeight()};
  d.style.assign(style);
  d.text.assign(text.data(), text.size());
}

ImRect Grow(const ImRect& bb, const Edges& e) {
  return ImRect(bb.Min.x - e.left, bb.Min.y - e.top, bb.Max.x + e.right, bb.Max.y + e.bottom);
}
ImRect Shrink(const ImRect& bb, const Edges& e) {
  return ImRect(bb.Min.x + e.left, bb.Min.y + e.top, std::max(bb.Min.x + e.left, bb.Max.x - e.right),
                std::max(bb.Min.y + e.top, bb.Max.y - e.bottom));
}

void DrawBackground(ImDrawList* dl, const GuiStyle& st, const ImRect& bb, bool active) {
  Color bg = active && st.activeBackground.a > 0 ? st.activeBackground : st.background;
  ImRect box = Grow(bb, st.overflow);
  if (bg.a > 0) dl->AddRectFilled(box.Min, box.Max, ToU32(bg), st.rounding);
  if (st.borderWidth > 0 && st.border.a > 0) dl->AddRect(box.Min, box.Max, ToU32(st.border), st.rounding, 0, st.borderWidth);
  const std::shared_ptr<Texture>& img = active && st.activeImage ? st.activeImage : st.image;
  if (img)
    if (SDL_Texture* t = img->sdl()) dl->AddImage(reinterpret_cast<ImTextureID>(t), box.Min, box.Max);
}

// Calls fn(begin, end) for each line of the text at `size`, broken at '\n' and, when
// wrap > 0, between words at that width.
template <class F>
int ForEachLine(ImFont* font, float size, const char* b, const char* e, float wrap, F&& fn) {
  const float scale = size / font->FontSize;
  int lines = 0;
  const char* s = b;
  while (s < e) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(e - s)));
    const char* lineEnd = nl ? nl : e;
    const char* cut = lineEnd;
    if (wrap > 0) {
      cut = font->CalcWordWrapPositionA(scale, s, lineEnd, wrap);
      if (cut <= s) cut = s + 1;  // a word wider than the line goes on a line of its own
      while (cut < lineEnd && (*cut & 0xC0) == 0x80) ++cut;  // never inside a character
    }
    const char* shownEnd = cut;
    while (shownEnd > s && shownEnd[-1] == ' ') --shownEnd;
    fn(s, shownEnd);
    ++lines;
    if (cut < lineEnd) {
      s = cut;
      while (s < lineEnd && *s == ' ') ++s;
    } else {
      s = nl ? nl + 1 : e;
    }
  }
  return lines;
}

struct TextFit {
  ImFont* font;
  float size;
  float wrap;                 // 0: no wrapping
  const char* cut = nullptr;  // set: one line, drawn up to here and then an ellipsis
};

ImVec2 Measure(const TextFit& f, const char* b, const char* e) {
  float w = 0;
  int n = ForEachLine(f.font, f.size, b, e, f.wrap, [&](const char* lb, const char* le) {
    w = std::max(w, f.font->CalcTextSizeA(f.size, FLT_MAX, 0, lb, le).x);
  });
  return ImVec2(w, static_cast<float>(std::max(n, 1)) * f.size);
}

constexpr const char* kEllipsis = "\u2026";
const char* EllipsisEnd() { return kEllipsis + std::strlen(kEllipsis); }

// The style's size, or the largest smaller one (in 2-pixel steps, down to the style's
// floor) at which the text fits the box, on one line or wrapped; at the floor a text that
// still does not fit is one line cut with an ellipsis.
TextFit FitText(const GuiStyle& st, ImVec2 box, const char* b, const char* e) {
  TextFit fit{FontFor(st.fontSize, st.bold), static_cast<float>(st.fontSize), st.wordWrap ? box.x : 0};
  if (!st.shrinkToFit) return fit;
  const int smallest = Fonts::ShrinkFloor(st.fontSize, st.minFontSize);
  // Measured with the nearest font the atlas has; only the size chosen is asked for.
  auto chosen = [&](TextFit f, int size) {
    f.font = FontFor(size, st.bold);
    return f;
  };
  for (int size = st.fontSize;; size = std::max(size - 2, smallest)) {
    TextFit one{FontNear(size, st.bold), static_cast<float>(size), 0};
    ImVec2 m = Measure(one, b, e);
    if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) return chosen(one, size);
    if (st.wordWrap) {
      TextFit wrapped{one.font, one.size, box.x};
      m = Measure(wrapped, b, e);
      if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) return chosen(wrapped, size);
    }
    if (size <= smallest) break;
  }
  TextFit one{FontNear(smallest, st.bold), static_cast<float>(smallest), 0};
  const char* lineEnd = static_cast<const char*>(std::memchr(b, '\n', static_cast<std::size_t>(e - b)));
  if (!lineEnd) lineEnd = e;
  const float room = box.x + 0.5f - one.font->CalcTextSizeA(one.size, FLT_MAX, 0, kEllipsis, EllipsisEnd()).x;
  const char* cut = b;
  if (room > 0) one.font->CalcTextSizeA(one.size, room, 0, b, lineEnd, &cut);
  while (cut > b && (*cut & 0xC0) == 0x80) --cut;  // never inside a character
  while (cut > b && cut[-1] == ' ') --cut;
  one.cut = cut;
  return chosen(one, smallest);
}

// Draws the text of a control; returns where it was cut, or null.
const char* DrawText(ImDrawList* dl, const GuiStyle& st, const ImRect& bb, std::string_view text) {
  if (text.empty() || st.textColor.a <= 0) return nullptr;
  const char* b = text.data();
  const char* e = b + text.size();
  const ImRect box = Grow(bb, st.overflow);
  const ImRect inner = Shrink(box, st.padding);
  TextFit fit = FitText(st, inner.GetSize(), b, e);
  NoteChars(fit.font, b, e);
  const int a = static_cast<int>(st.alignment);
  const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
  const ImVec4 clip(box.Min.x, box.Min.y, box.Max.x, box.Max.y);
  const ImU32 colour = ToU32(st.textColor);
  if (fit.cut) {
    const float w = fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, b, fit.cut).x;
    const float full = w + fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, kEllipsis, EllipsisEnd()).x;
    const float x = std::floor(inner.Min.x + (inner.GetWidth() - full) * 0.5f * static_cast<float>(col));
    const float y = std::floor(inner.Min.y + (inner.GetHeight() - fit.size) * 0.5f * static_cast<float>(row));
    dl->AddText(fit.font, fit.size, ImVec2(x, y), colour, b, fit.cut, 0, &clip);
    dl->AddText(fit.font, fit.size, ImVec2(x + w, y), colour, kEllipsis, EllipsisEnd(), 0, &clip);
    return fit.cut;
  }
  ImVec2 size = Measure(fit, b, e);
  float y = inner.Min.y + (inner.GetHeight() - size.y) * 0.5f * static_cast<float>(row);
  ForEachLine(fit.font, fit.size, b, e, fit.wrap, [&](const char* lb, const char* le) {
    float w = fit.font->CalcTextSizeA(fit.size, FLT_MAX, 0, lb, le).x;
    float x = inner.Min.x + (inner.GetWidth() - w) * 0.5f * static_cast<float>(col);
    dl->AddText(fit.font, fit.size, ImVec2(std::floor(x), std::floor(y)), colour, lb, le, 0, &clip);
    y += fit.size;
  });
  return nullptr;
}

// The control recorded last shows its text cut (what `dump gui` lists is what is drawn).
void RecordCut(std::string_view text, const char* cut) {
  if (!cut || g.drawnCount == 0) return;
  std::string& shown = g.drawn[g.drawnCount - 1].text;
  shown.assign(text.data(), static_cast<std::size_t>(cut - text.data()));
  shown.append(kEllipsis);
}

}  // namespace

// [SECTION] Controls

void Gui::Label(Rect r, std::string_view text, std::string_view style) {
  if (!InPass()) return;
  Label(r, text, Resolve(style, &GuiSkin::label));
}

void Gui::Label(Rect r, std::string_view text, const GuiStyle& st) {
  if (!InPass()) return;
  ImRect bb = ToScreen(r);
  bool focusNow;
  TakeName(NextId(), &focusNow);
  Record(Kind::Label, bb, st.name, text);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  DrawBackground(dl, st, bb, false);
  RecordCut(text, DrawText(dl, st, bb, text));
}

bool Gui::Button(Rect r, std::string_view text, std::string_view style) {
  if (!InPass()) return false;
  return Button(r, text, Resolve(style, &GuiSkin::button));
}

bool Gui::Button(Rect r, std::string_view text, const GuiStyle& st) {
  if (!InPass()) return false;
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  Record(Kind::Button, bb, st.name, text);
  bool hovered = false, held = false, pressed = false;
  ImGui::KeepAliveID(id);  // a press held over several frames stays this button's
  if (ImGui::ItemAdd(bb, id)) pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  DrawBackground(dl, st, bb, held && hovered);
  RecordCut(text, DrawText(dl, st, bb, text));
  return pressed;
}

namespace {

bool EditText(Rect r, std::string& text, const GuiStyle& st, bool multiline) {
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  ImFont* font = FontFor(st.fontSize, st.bold);
  const float padY = multiline ? st.padding.top : std::max(0.0f, (bb.GetHeight() - static_cast<float>(st.fontSize)) / 2);
  const Color bg = st.background;
  const Color active = st.activeBackground.a > 0 ? st.activeBackground : st.background;
  ImGui::PushOverrideID(id);
  ImGui::PushFont(font);
  ImGui::SetWindowFontScale(static_cast<float>(st.fontSize) / font->FontSize);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(st.padding.left, padY));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, st.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, st.border.a > 0 ? st.borderWidth : 0);
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ToU32(bg));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ToU32(bg));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ToU32(active));
  ImGui::PushStyleColor(ImGuiCol_Border, ToU32(st.border));
  ImGui::PushStyleColor(ImGuiCol_Text, ToU32(st.textColor));
  ImGui::SetCursorScreenPos(bb.Min);
  const ImGuiID itemId = ImGui::GetID(multiline ? "##area" : "##field");
  // A field already being edited keeps its cursor; another one takes the focus next frame.
  if (focusNow && ImGui::GetActiveID() != itemId && g.focusByCode != itemId) {
    ImGui::SetKeyboardFocusHere();
    g.focusByCode = itemId;
    g.focusByCodeSelects = g.nameSelects;
  }
  // A caller that changed the text while its field is being edited (cleared it, say)
  // gets it in the field: ImGui would keep showing, and give back, its own copy.
  struct Replace {
    const std::string* with;
    bool pending;
  } replace{&text, ImGui::GetActiveID() == itemId && g.editedId == itemId && text != g.editedText};
  auto replaceText = [](ImGuiInputTextCallbackData* d) -> int {
    auto* r = static_cast<Replace*>(d->UserData);
    if (r->pending) {
      d->DeleteChars(0, d->BufTextLen);
      d->InsertChars(0, r->with->c_str(), r->with->c_str() + r->with->size());
      r->pending = false;
    }
    return 0;
  };
  const ImGuiInputTextFlags flags = replace.pending ? ImGuiInputTextFlags_CallbackAlways : 0;
  const std::string wanted = replace.pending ? text : std::string();
  replace.with = &wanted;
  bool changed;
  if (multiline) {
    changed = ImGui::InputTextMultiline("##area", &text, bb.GetSize(), flags, replace.pending ? +replaceText : nullptr,
                                        &replace);
  } else {
    ImGui::SetNextItemWidth(bb.GetWidth());
    changed = ImGui::InputText("##field", &text, flags, replace.pending ? +replaceText : nullptr, &replace);
  }
  if (ImGui::GetActiveID() == itemId) {
    if (g.editedId != itemId || g.editedText != text) g.editedText = text;  // no allocation while nothing changes
    g.editedId = itemId;
  } else if (g.editedId == itemId) {
    g.editedId = 0;
  }
  if (ImGui::IsItemActivated() && g.focusByCode == itemId) {
    // Focused from code: the text selected when asked (typing replaces it), otherwise
    // typing goes on after it.
    if (ImGuiInputTextState* edit = ImGui::GetInputTextState(itemId)) {
      if (g.focusByCodeSelects) {
        edit->SelectAll();
      } else {
        edit->Stb.cursor = edit->CurLenW;
        edit->ClearSelection();
      }
    }
  }
  if (ImGui::IsItemActivated() || ImGui::IsItemDeactivated()) g.focusByCode = g.focusByCode == itemId ? 0 : g.focusByCode;
  ImGui::PopStyleColor(5);
  ImGui::PopStyleVar(3);
  ImGui::SetWindowFontScale(1);
  ImGui::PopFont();
  ImGui::PopID();
  if (g.nameCount > 0 && g.names[g.nameCount - 1].id == id) g.names[g.nameCount - 1].id = itemId;
  NoteChars(font, text.data(), text.data() + text.size());
  Record(multiline ? Gui::Kind::Area : Gui::Kind::Field, bb, st.name, text);
  return changed;
}

}  // namespace

bool Gui::TextField(Rect r, std::string& text, std::string_view style) {
  if (!InPass()) return false;
  return EditText(r, text, Resolve(style, &GuiSkin::textField), false);
}

bool Gui::TextArea(Rect r, std::string& text, std::string_view style) {
  if (!InPass()) return false;
  return EditText(r, text, Resolve(style, &GuiSkin::textArea), true);
}

float Gui::HorizontalSlider(Rect r, float value, float left, float right, std::string_view sliderStyle,
                            std::string_view thumbStyle) {
  if (!InPass()) return value;
  const GuiStyle& track = Resolve(sliderStyle, &GuiSkin::horizontalSlider);
  const GuiStyle& thumb = Resolve(thumbStyle, &GuiSkin::horizontalSliderThumb);
  ImRect bb = ToScreen(r);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  const float lo = std::min(left, right), hi = std::max(left, right);
  value = std::clamp(value, lo, hi);
  const float thumbW = std::min(bb.GetWidth(), std::max(20.0f, bb.GetHeight()));
  bool hovered = false, held = false;
  ImGui::KeepAliveID(id);
  if (ImGui::ItemAdd(bb, id)) ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
  if (held && right != left && bb.GetWidth() > thumbW) {
    float t = (ImGui::GetIO().MousePos.x - bb.Min.x - thumbW / 2) / (bb.GetWidth() - thumbW);
    value = left + std::clamp(t, 0.0f, 1.0f) * (right - left);
  }
  const float t = right != left ? (value - left) / (right - left) : 0;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float mid = (bb.Min.y + bb.Max.y) / 2;
  DrawBackground(dl, track, ImRect(bb.Min.x, mid - 5, bb.Max.x, mid + 5), false);
  const float x = bb.Min.x + t * (bb.GetWidth() - thumbW);
  DrawBackground(dl, thumb, ImRect(x, bb.Min.y, x + thumbW, bb.Max.y), held);
  Record(Kind::Slider, bb, track.name, Str(value));
  return value;
}

void Gui::SetNextControlName(std::string_view name) {
  if (!InPass()) return;
  g.nextName.assign(name.data(), name.size());
  g.hasNextName = true;
}

void Gui::FocusControl(std::string_view name, bool selectAll) {
  if (!g.ctx) return;
  // Asked again for the same control before it took the focus: a selection asked for stays.
  const bool again = g.focusRequest == name;
  g.focusRequest.assign(name.data(), name.size());
  g.focusSelects = selectAll || (again && g.focusSelects);
}

std::string_view Gui::GetNameOfFocusedControl() { return g.focused; }

// [SECTION] Windows and scroll views

Rect Gui::BeginWindow(int id, Rect r, std::string_view title, std::string_view style) {
  if (!InPass()) return r;
  const GuiStyle& st = Resolve(style, &GuiSkin::window);
  ImRect bb = ToScreen(r);
  bool focusNow;
  TakeName(NextId(), &focusNow);
  ImGui::SetNextWindowPos(bb.Min);
  ImGui::SetNextWindowSize(bb.GetSize());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, st.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, st.border.a > 0 ? st.borderWidth : 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ToU32(st.background));
  ImGui::PushStyleColor(ImGuiCol_Border, ToU32(st.border));
  char name[40];
  std::snprintf(name, sizeof name, "##switchgroove-window-%d", id);
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  Record(Kind::Window, bb, st.name, title);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (st.image)
    if (SDL_Texture* t = st.image->sdl()) dl->AddImage(reinterpret_cast<ImTextureID>(t), bb.Min, bb.Max);
  RecordCut(title, DrawText(dl, st, bb, title));
  g.stack.push_back({Container::Window, bb.Min});
  return r;
}

void Gui::EndWindow() {
  if (!InPass()) return;
  if (g.stack.empty() || g.stack.back().type != Container::Window) {
    assert(!"EndWindow without BeginWindow");
    WarnOnce("GUI: EndWindow without BeginWindow");
    return;
  }
  g.stack.pop_back();
  ImGui::End();
}

Vec2 Gui::BeginScrollView(Rect position, Vec2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                          bool alwaysShowVertical) {
  if (!InPass()) return scrollPosition;
  ImRect bb = ToScreen(position);
  ImGuiID id = NextId();
  bool focusNow;
  TakeName(id, &focusNow);
  auto mem = std::find_if(g.scrolls.begin(), g.scrolls.end(), [&](const ScrollMemory& m) { return m.id == id; });
  if (mem == g.scrolls.end()) {
    g.scrolls.push_back({id, {-1, -1}, 0});
    mem = g.scrolls.end() - 1;
  }
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
  if (alwaysShowVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
  if (alwaysShowHorizontal) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
  if (viewRect.x + viewRect.width > position.width || alwaysShowHorizontal) flags |= ImGuiWindowFlags_HorizontalScrollbar;
  ImGui::SetCursorScreenPos(bb.Min);
  ImGui::SetNextWindowContentSize(ImVec2(viewRect.x + viewRect.width, viewRect.y + viewRect.height));
  // The caller's position wins when it moved it; otherwise the view keeps its own scrolling.
  if (!(scrollPosition == mem->returned)) ImGui::SetNextWindowScroll(ImVec2(scrollPosition.x, scrollPosition.y));
  char name[40];
  std::snprintf(name, sizeof name, "##switchgroove-scroll-%08x", id);
  ImGui::BeginChildEx(name, id, bb.GetSize(), false, flags);
  Vec2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
  mem->returned = now;
  mem->frame = Time::frameCount();
  g.stack.push_back({Container::Scroll, ImVec2(bb.Min.x - now.x, bb.Min.y - now.y)});
  return now;
}

void Gui::EndScrollView() {
  if (!InPass()) return;
  if (g.stack.empty() || g.stack.back().type != Container::Scroll) {
    assert(!"EndScrollView without BeginScrollView");
    WarnOnce("GUI: EndScrollView without BeginScrollView");
    return;
  }
  g.stack.pop_back();
  ImGui::EndChild();
}

const char* Gui::KindName(Kind k) {
  switch (k) {
    case Kind::Label: return "label";
    case Kind::Button: return "button";
    case Kind::Field: return "field";
    case Kind::Area: return "area";
    case Kind::Window: return "window";
    case Kind::Slider: return "slider";
  }
  return "?";
}

std::span<const Gui::Drawn> Gui::LastFrame() { return {g.drawn.data(), g.lastCount}; }

// [SECTION] Automatic layout

namespace {
constexpr float kLayoutGap = 4;

// The next slot of the current area, or false (with a warning) outside one.
bool LayoutSlot(float height, Rect& out) {
  if (!InPass()) return false;
  if (g.component && !g.component->useGUILayout) {
    WarnOnce("GUI: " + g.component->gameObject().name + " switched the automatic layout off but makes layout calls");
    return false;
  }
  if (g.stack.empty() || g.stack.back().type != Container::Area) {
    WarnOnce("GUI: a layout control outside GuiLayout::BeginArea");
    return false;
  }
  Container& a = g.stack.back();
  out = {0, a.cursorY, a.width, height};
  a.cursorY += height + kLayoutGap;
  return true;
}
}  // namespace

void GuiLayout::BeginArea(Rect r) {
  if (!InPass()) return;
  if (g.component && !g.component->useGUILayout) {
    Rect unused;
    LayoutSlot(0, unused);  // reports the misuse
    return;
  }
  ImRect bb = ToScreen(r);
  g.stack.push_back({Container::Area, bb.Min, r.width, 0});
}

void GuiLayout::EndArea() {
  if (!InPass() || g.stack.empty() || g.stack.back().type != Container::Area) return;
  g.stack.pop_back();
}

void GuiLayout::Label(std::string_view text, std::string_view style) {
  if (!InPass() || g.stack.empty() || g.stack.back().type != Container::Area) {
    Rect unused;
    LayoutSlot(0, unused);
    return;
  }
  const GuiStyle& st = Resolve(style, &GuiSkin::label);
  const float w = g.stack.back().width - st.padding.left - st.padding.right;
  TextFit fit{FontFor(st.fontSize, st.bold), static_cast<float>(st.fontSize), st.wordWrap ? std::max(w, 1.0f) : 0};
  const float h = Measure(fit, text.data(), text.data() + text.size()).y + st.padding.top + st.padding.bottom;
  Rect slot;
  if (LayoutSlot(h, slot)) Gui::Label(slot, text, style);
}

bool GuiLayout::Button(std::string_view text, std::string_view style) {
  const GuiStyle& st = Resolve(style, &GuiSkin::button);
  Rect slot;
  const float h = std::max(44.0f, static_cast<float>(st.fontSize) + st.padding.top + st.padding.bottom + 16);
  return LayoutSlot(h, slot) && Gui::Button(slot, text, style);
}

float GuiLayout::HorizontalSlider(float value, float left, float right) {
  Rect slot;
  return LayoutSlot(32, slot) ? Gui::HorizontalSlider(slot, value, left, right) : value;
}

// [SECTION] The draw adapter (SDL_Renderer)

namespace {

// SDL 2.26's software triangle filler crashes on big triangles from big textures, so
// bigger ones are cut into four until they are small (render.cpp keeps the same bound).
constexpr float kMaxTrianglePx = 256;

std::vector<SDL_Vertex> g_batch;

// Colour modulation set on a texture for copies; put back to white after the frame.
struct TextureMod {
  SDL_Texture* texture;
  Uint32 rgba;
};
std::vector<TextureMod> g_mods;

SDL_Color ToSdl(ImU32 c) {
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF), static_cast<Uint8>((c >> 16) & 0xFF),
          static_cast<Uint8>(c >> 24)};
}
SDL_Vertex ToVertex(const ImDrawVert& v) { return {{v.pos.x, v.pos.y}, ToSdl(v.col), {v.uv.x, v.uv.y}}; }

void Modulate(SDL_Texture* t, ImU32 rgba) {
  if (!t) return;
  auto it = std::find_if(g_mods.begin(), g_mods.end(), [&](const TextureMod& m) { return m.texture == t; });
  if (it == g_mods.end()) {
    g_mods.push_back({t, 0xFFFFFFFFu});
    it = g_mods.end() - 1;
  }
  if (it->rgba == rgba) return;
  it->rgba = rgba;
  SDL_Color c = ToSdl(rgba);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

void Flush(SDL_Renderer* r, SDL_Texture* t) {
  if (g_batch.empty()) return;
  Modulate(t, 0xFFFFFFFFu);  // triangles carry their colour in their vertices
  SDL_RenderGeometry(r, t, g_batch.data(), static_cast<int>(g_batch.size()), nullptr, 0);
  g_batch.clear();
}

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b), avg(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth = 0) {
  float x0 = std::min({a.position.x, b.position.x, c.position.x}), x1 = std::max({a.position.x, b.position.x, c.position.x});
  float y0 = std::min({a.position.y, b.position.y, c.position.y}), y1 = std::max({a.position.y, b.position.y, c.position.y});
  if ((x1 - x0 <= kMaxTrianglePx && y1 - y0 <= kMaxTrianglePx) || depth >= 5) {
    g_batch.push_back(a);
    g_batch.push_back(b);
    g_batch.push_back(c);
    return;
  }
  SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  AddTriangle(a, ab, ca, depth + 1);
  AddTriangle(ab, b, bc, depth + 1);
  AddTriangle(ca, bc, c, depth + 1);
  AddTriangle(ab, bc, ca, depth + 1);
}

// SDL 2.26's software triangle filler leaves gaps in long thin triangles, the fans that
// fill rounded rectangles, so a triangle of one colour is filled here as pixel rows
// instead. A pixel belongs to the triangle whose edges hold its centre, the same rule
// on both sides of a shared edge, so the fan's triangles meet without gaps or overlap.
std::vector<SDL_Rect> g_spans;

bool IsFlat(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
  return a.col == b.col && a.col == c.col && a.uv.x == b.uv.x && a.uv.x == c.uv.x && a.uv.y == b.uv.y &&
         a.uv.y == c.uv.y;
}

// Where the edge from p to q crosses the row at y; the same for (q, p).
float EdgeX(ImVec2 p, ImVec2 q, float y) {
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
}

void FillFlatTriangle(SDL_Renderer* r, const ImDrawVert& va, const ImDrawVert& vb, const ImDrawVert& vc) {
  ImVec2 p[3] = {va.pos, vb.pos, vc.pos};
  std::sort(p, p + 3, [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
  if (p[2].y - p[0].y <= 0) return;
  g_spans.clear();
  const int y0 = static_cast<int>(std::ceil(p[0].y - 0.5f)), y1 = static_cast<int>(std::ceil(p[2].y - 0.5f));
  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    const float xLong = EdgeX(p[0], p[2], cy);
    const float xShort = cy < p[1].y ? EdgeX(p[0], p[1], cy) : EdgeX(p[1], p[2], cy);
    const float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
    const int x0 = static_cast<int>(std::ceil(xl - 0.5f)), x1 = static_cast<int>(std::ceil(xr - 0.5f));
    if (x1 > x0) g_spans.push_back({x0, y, x1 - x0, 1});
  }
  if (g_spans.empty()) return;
  SDL_Color col = ToSdl(va.col);
  SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
  SDL_RenderFillRects(r, g_spans.data(), static_cast<int>(g_spans.size()));
}

// ImGui writes each rectangle (glyphs, fills, pictures) as indices a b c a c d over an
// axis-aligned quad of one colour; those become plain copies and fills.
bool IsRect(const ImDrawVert* v, const ImDrawIdx* i) {
  if (i[3] != i[0] || i[4] != i[2]) return false;
  const ImDrawVert &a = v[i[0]], &b = v[i[1]], &c = v[i[2]], &d = v[i[5]];
  return a.col == b.col && a.col == c.col && a.col == d.col && a.pos.y == b.pos.y && b.pos.x == c.pos.x &&
         c.pos.y == d.pos.y && d.pos.x == a.pos.x && a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y &&
         d.uv.x == a.uv.x && a.pos.x < c.pos.x && a.pos.y < c.pos.y && a.uv.x <= c.uv.x && a.uv.y <= c.uv.y;
}

constexpr std::size_t kMaxTints = 8;  // more colours than that are modulated copy by copy

SDL_Texture* TintedAtlas(ImU32 colour) {
  for (const Tint& t : g.tints)
    if (t.colour == colour) return t.texture;
  if (g.tints.size() >= kMaxTints) return nullptr;
  SDL_Surface* s = AtlasSurface(colour);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(Render::sdlRenderer(), s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  g.tints.push_back({colour, t});
  return t;
}

void DrawRect(SDL_Renderer* r, SDL_Texture* t, int tw, int th, const ImDrawVert& a, const ImDrawVert& c) {
  SDL_FRect dst{a.pos.x, a.pos.y, c.pos.x - a.pos.x, c.pos.y - a.pos.y};
  if (a.uv.x == c.uv.x && a.uv.y == c.uv.y) {  // one texel (the atlas's white one): a flat fill
    SDL_Color col = ToSdl(a.col);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(r, &dst);
    return;
  }
  SDL_Rect src{static_cast<int>(std::lround(a.uv.x * static_cast<float>(tw))),
               static_cast<int>(std::lround(a.uv.y * static_cast<float>(th))),
               static_cast<int>(std::lround((c.uv.x - a.uv.x) * static_cast<float>(tw))),
               static_cast<int>(std::lround((c.uv.y - a.uv.y) * static_cast<float>(th)))};
  if (src.w <= 0 || src.h <= 0) return;
  ImU32 mod = a.col;
  if (t == g.atlas && mod != 0xFFFFFFFFu) {
    if (SDL_Texture* tinted = TintedAtlas(mod)) {
      t = tinted;
      mod = 0xFFFFFFFFu;
    }
  }
  Modulate(t, mod);
  SDL_RenderCopyF(r, t, &src, &dst);
}

void DrawCommandSoftware(SDL_Renderer* r, const ImDrawList& list, const ImDrawCmd& cmd) {
  SDL_Texture* t = reinterpret_cast<SDL_Texture*>(cmd.GetTexID());
  int tw = 1, th = 1;
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
  const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
  for (unsigned i = 0; i + 2 < cmd.ElemCount;) {
    if (i + 5 < cmd.ElemCount && IsRect(v, idx + i)) {
      Flush(r, t);
      DrawRect(r, t, tw, th, v[idx[i]], v[idx[i + 2]]);
      i += 6;
      continue;
    }
    const ImDrawVert &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    if (IsFlat(a, b, c) && (!t || t == g.atlas)) {  // the atlas's white texel: a fill
      Flush(r, t);
      FillFlatTriangle(r, a, b, c);
    } else {
      AddTriangle(ToVertex(a), ToVertex(b), ToVertex(c));
    }
    i += 3;
  }
  Flush(r, t);
}

// Each draw command is a piece of the frame's list: its pixels, its texture and where it
// may draw. The frame redraws only where a piece changed, and draws the GUI itself then.
void ListPieces(ImDrawData* data) {
  if (!data || data->CmdListsCount == 0) return;
  bool any = false;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList& list = *data->CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      float x0 = cmd.ClipRect.z, y0 = cmd.ClipRect.w, x1 = cmd.ClipRect.x, y1 = cmd.ClipRect.y;
      ImU64 h = 1469598103934665603ull;
      auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
      };
      const ImTextureID tex = cmd.GetTexID();
      mix(&tex, sizeof tex);
      mix(&cmd.ClipRect, sizeof cmd.ClipRect);
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        const ImDrawVert& p = v[idx[i]];
        mix(&p, sizeof p);
        x0 = std::min(x0, p.pos.x), y0 = std::min(y0, p.pos.y), x1 = std::max(x1, p.pos.x), y1 = std::max(y1, p.pos.y);
      }
      x0 = std::max(x0, cmd.ClipRect.x), y0 = std::max(y0, cmd.ClipRect.y);
      x1 = std::min(x1, cmd.ClipRect.z), y1 = std::min(y1, cmd.ClipRect.w);
      if (x1 <= x0 || y1 <= y0) continue;
      const int box[4] = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                          static_cast<int>(std::ceil(x1 - std::floor(x0))), static_cast<int>(std::ceil(y1 - std::floor(y0)))};
      Render::AddOverlayPiece(h, box);
      any = true;
    }
  }
  if (any) Render::SetOverlay([](void*, const int clip[4]) { DrawData(ImGui::GetDrawData(), clip); }, nullptr);
}

void DrawData(ImDrawData* data, const int limit[4]) {
  SDL_Renderer* r = Render::sdlRenderer();
  if (!r || !data || data->CmdListsCount == 0) return;
  const bool software = !Render::accelerated();
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList& list = *data->CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(std::ceil(cmd.ClipRect.z - cmd.ClipRect.x)),
                    static_cast<int>(std::ceil(cmd.ClipRect.w - cmd.ClipRect.y))};
      // Only inside the rectangle the frame redraws.
      const SDL_Rect within{limit[0], limit[1], limit[2], limit[3]};
      SDL_Rect cut;
      if (!SDL_IntersectRect(&clip, &within, &cut)) continue;
      clip = cut;
      SDL_RenderSetClipRect(r, &clip);
      if (software) {
        DrawCommandSoftware(r, list, cmd);
        continue;
      }
      SDL_Texture* t = reinterpret_cast<SDL_Texture*>(cmd.GetTexID());
      const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset;
      Modulate(t, 0xFFFFFFFFu);
      SDL_RenderGeometryRaw(r, t, &v->pos.x, sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&v->col),
                            sizeof(ImDrawVert), &v->uv.x, sizeof(ImDrawVert), list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            list.IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  // Textures the scene shares (style pictures) must not stay tinted for its next frame.
  for (const TextureMod& m : g_mods)
    if (m.rgba != 0xFFFFFFFFu) {
      SDL_SetTextureColorMod(m.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(m.texture, 255);
    }
  g_mods.clear();
}

// [SECTION] On-screen keyboard

std::vector<OnScreenKeyboard*>& Keyboards() {
  static std::vector<OnScreenKeyboard*> all;
  return all;
}

}  // namespace

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(std::string text) {
  auto k = std::shared_ptr<OnScreenKeyboard>(new OnScreenKeyboard());
  k->text = std::move(text);
  Keyboards().push_back(k.get());
  if (SDL_WasInit(SDL_INIT_VIDEO) && !g.textInput) {
    SDL_StartTextInput();
    g.textInput = true;
  }
  return k;
}

OnScreenKeyboard::~OnScreenKeyboard() { std::erase(Keyboards(), this); }

void OnScreenKeyboard::SetActive(bool on) { active_ = on; }

bool OnScreenKeyboard::visible() {
  for (const OnScreenKeyboard* k : Keyboards())
    if (k->active_) return true;
  return false;
}

}  // namespace eng
