// What the GUI's modules share, and nothing outside them uses: the pass's state (the
// pass itself is engine/gui.cpp), the font atlas (gui_fonts.cpp), the controls
// (gui_controls.cpp) and the draw adapter onto SDL_Renderer (gui_draw.cpp).
#pragma once
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui.h"
#include "engine/platform.h"

namespace eng::gui_detail {

constexpr float kW = Platform::kScreenWidth, kH = Platform::kScreenHeight;

// [SECTION] The pass's state (gui.cpp)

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

struct ScrollMemory {
  ImGuiID id;
  Vec2 returned;
  std::uint64_t frame;
};

struct Pass {
  ImGuiContext* ctx = nullptr;
  bool inFrame = false;
  Component* component = nullptr;
  ImGuiID seed = 0;
  int ordinal = 0;
  const GuiSkin* skin = nullptr;
  std::vector<Container> stack;

  std::string nextName;
  bool hasNextName = false;
  std::string focusRequest;
  bool focusSelects = false;  // the requested field opens with its text selected
  bool nameSelects = false;   // the same, for the control TakeName just named
  std::vector<Named> names;   // this frame's named controls; entries are reused
  std::size_t nameCount = 0;
  std::string focused;      // the name of the control being edited after the last frame
  ImGuiID focusByCode = 0;  // a field asked to take the focus, until it has it
  bool focusByCodeSelects = false;
  ImGuiID editedId = 0;  // the field being edited, and the text it last gave its caller
  std::string editedText;

  std::vector<Gui::Drawn> drawn;  // entries are reused, so a steady frame allocates nothing
  std::size_t drawnCount = 0, lastCount = 0;
  std::vector<ScrollMemory> scrolls;
  std::vector<std::string> warned;  // style names already reported missing

  bool textInput = false;
  char* clipboard = nullptr;
};

extern Pass g;

GuiSkin& DefaultSkin();
bool InPass();
ImU32 ToU32(Color c);
void WarnOnce(const std::string& what);
// The style of that name in the current skin, else the kind's own (with one warning).
const GuiStyle& Resolve(std::string_view styleName, const GuiStyle GuiSkin::*kind);

// [SECTION] The font atlas (gui_fonts.cpp)

void WantFont(int size, bool bold);
// The font of that size and weight, or the nearest one the atlas holds.
ImFont* FontNear(int size, bool bold, bool* exact = nullptr);
// As FontNear; a size the atlas lacks is added before the next frame.
ImFont* FontFor(int size, bool bold);
// Characters of a text that the atlas lacks join it before the next frame.
void NoteChars(const ImFont* font, const char* b, const char* e);
// Before a frame: the atlas built again when a font or a character was asked for, or
// when the renderer restarted and took its texture.
void PrepareAtlas();
void WantAtlasBuilt();
// The atlas's texture goes; the wanted fonts and characters stay for the next start.
void ReleaseAtlas();
SDL_Texture* AtlasTexture();
// The atlas's glyphs in one colour (ImGui's byte order), as an ARGB8888 surface; null
// when there is none.
SDL_Surface* AtlasSurface(ImU32 colour);

// [SECTION] The draw adapter (gui_draw.cpp)

// Lists the frame's draw commands as pieces of the renderer's frame list.
void ListPieces(ImDrawData* data);
// The atlas's tinted copies go with it (destroyed while their renderer lives).
void DropTints(bool live);

}  // namespace eng::gui_detail
