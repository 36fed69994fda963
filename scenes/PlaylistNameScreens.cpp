// The named-playlist screen as a teacher meets it: one instruction line, the name field
// with its Save button beside it, a line that says why a save did not work, and the way
// back to the editor and to the main menu along the bottom.
#include "scenes/PlaylistNameScreens.h"

#include <string>

#include "controls/ButtonArt.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "core/GameManager.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "playlists/PlaylistFiles.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"

namespace sg {
namespace {

using cells::Pair;
using panels::Panel;

constexpr float kH = eng::Platform::kScreenHeight;
constexpr float kInstructionY = 640, kMessageY = 596, kBottomY = 96;

// The screen's own object: the Save button, its name field drawn in the GUI pass.
template <class Screen>
Screen& AddSaveButton(eng::Scene& s, const char* name, eng::Rect field) {
  const skins::ButtonSkin& look = skins::SkinOf(skins::Skin::Save);
  const float x = field.x + field.width + 28 + static_cast<float>(look.w) / 2;
  auto& screen = AddSkinButton<Screen>(s, name, skins::Skin::Save, {x, kH - (field.y + field.height / 2)});
  screen._theSkin = PlaylistNameSkin();
  eng::TextMesh& caption =
      AddMenuText(s, "NameCaption", "Name:", {field.x - 16, kH - (field.y + field.height / 2)}, 30);
  caption.anchor = eng::TextMesh::Anchor::MiddleRight;
  return screen;
}

eng::TextMesh& AddMessage(eng::Scene& s) {
  eng::TextMesh& t = AddMenuText(s, "Message", "", {512, kMessageY}, 24);
  t.color = kCaptionColour;
  return t;
}

// Back to the playlist, or to the main menu.
void AddWayBack(eng::Scene& s) {
  const auto x = ButtonRowX({static_cast<float>(skins::SkinOf(skins::Skin::Cancel).w), 320});
  AddSkinButton<ButtonCancelPlaylist>(s, "ButtonCancelPlaylist", skins::Skin::Cancel, {x[0], kBottomY});
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], kBottomY}, 320);
}

// The screen's frame: the store's playlist loaded and the file writer.
void BuildNameScreenFrame(eng::Scene& s, const char* title) {
  BuildMenuFrame(s, title);
  AddGameManager(s, GameManager::GM_MAIN_MENU);  // loads the playlist into the store's lists
  s.CreateObject("PlayListManager").AddComponent<PlayListManager>();
}

std::string SongCount() {
  const int n = eng::Prefs::GetInt("PlaylistTotal", 0);
  return n == 1 ? "The playlist has 1 song." : "The playlist has " + std::to_string(n) + " songs.";
}

}  // namespace

std::shared_ptr<const eng::GuiSkin> PlaylistNameSkin() {
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("PlaylistName");
    k->textField.fontSize = 26;
    k->textField.bold = true;
    k->textField.textColor = kInk;
    k->textField.image = LoadPanel(Panel::PlaylistNameField);
    k->textField.padding = {18, 18, 4, 4};
    k->textField.alignment = eng::TextAnchor::MiddleLeft;
    return k;
  }();
  return skin;
}

void BuildSavePlaylist(eng::Scene& s) {
  BuildNameScreenFrame(s, "Save the Playlist");
  AddMenuText(s, "Instructions", "Type a name for the playlist, then touch Save.", {512, kInstructionY}, 30);
  auto& screen =
      AddSaveButton<SavePlaylistGUI>(s, "SavePlaylistGUI", SavePlaylistGUI::Field(eng::Platform::kScreenWidth));
  screen.message = &AddMessage(s);
  AddMenuText(s, "SongCount", SongCount(), {512, 420}, 26).color = kCaptionColour;
  AddWayBack(s);
}

void RegisterPlaylistNameScreens() { eng::SceneManager::Register(51, "SavePlaylist", BuildSavePlaylist); }

}  // namespace sg
