// The playlist editors as a teacher meets them: the songs on the left, each a white pill
// with a green add mark, the playlist on the right, each entry a yellow pill with a red
// remove mark, a clear button over the playlist and the way to the other editors,
// onward and back along the bottom. The pills and titles are drawn by the editors' GUI
// pass (at the label positions of playlists/PlaylistEditors.h); the touch areas, marks,
// highlight and backdrops are scene objects.
#include "scenes/PlaylistEditors.h"

#include <string>

#include "controls/ButtonArt.h"
#include "controls/GuardedButtons.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "core/GameManager.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "playlists/PlaylistButtons.h"
#include "playlists/PlaylistEditors.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Rows and notes
// [SECTION] The editor frame
// [SECTION] The skin
// [SECTION] The three editors

namespace sg {
namespace {

using cells::Pair;
using panels::Panel;

constexpr float kH = eng::Platform::kScreenHeight;
constexpr float kBackdropZ = 50, kHighlightZ = 40, kRemoveLookZ = 30, kRowZ = 20;
constexpr float kNavY = 46, kNavH = 72;  // the row of buttons along the bottom
constexpr float kHeadingY = 650;
constexpr float kFileControlsY = 646;  // the save control, inside the backdrop's top edge
constexpr float kPlaylistX = 838;      // the middle of the playlist's two columns

enum class Family { Preset, Custom, Recorded };

float CentreY(eng::Rect r) { return kH - (r.y + r.height / 2); }

// [SECTION] Rows and notes

// A touch area over a song's pill and its add mark.
eng::GameObject& AddSongRow(eng::Scene& s, std::string name, int position) {
  const eng::Rect r = SongLabelRect(position);
  constexpr float w = 292, h = 40;  // from 6 left of the label to the end of the mark
  eng::GameObject& o = s.CreateObject(std::move(name));
  o.transform().localPosition = {r.x - 6 + w / 2, CentreY(r), kRowZ};
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{w, h, 1});
  AddPanelPicture(s, o.name + "Mark", Panel::AddMark, {r.x + 263 - (r.x - 6 + w / 2), 0, -1}, &o);
  return o;
}

// The playlist's row i: its delete button over the pill and the remove mark, showing
// its red look while touched; the editor turns it on while the row holds an entry.
eng::GameObject& AddPlaylistRow(eng::Scene& s, int row) {
  const eng::Rect r = PlaylistLabelRect(row + 1);
  const panels::PanelArt& look = panels::PanelOf(Panel::RowRemove);
  const float cx = r.x - 4 + static_cast<float>(look.w) / 2;
  eng::GameObject& o =
      AddPanelPicture(s, "DeleteButton" + std::to_string(row + 1), Panel::RowRemove, {cx, CentreY(r), kRemoveLookZ});
  o.layer = eng::Layers::Default;
  // From 4 left of the label to where the next column's begins, so no touch hits two rows.
  constexpr float w = 174;
  o.AddComponent<eng::BoxCollider>(eng::Vec3{r.x - 4 + w / 2 - cx, 0, 0}, eng::Vec3{w, 34, 1});
  o.AddComponent<DeletePlaylistPresetSongButton>().trackSelected = row;
  AddPanelPicture(s, "RemoveMark" + std::to_string(row + 1), Panel::RemoveMark, {r.x + 161 - cx, 0, -1}, &o);
  o.SetActive(false);
  return o;
}

// Shows itself only while the family's slots hold no song.
class NoSongsNote : public eng::Component {
 public:
  const char* prefix = "CustomSong";
  void Start() override {
    bool any = false;
    for (int n = 24; n <= 47 && !any; ++n) any = eng::Prefs::HasKey(prefix + std::to_string(n) + "Title");
    gameObject().SetActive(!any);
  }
};

void AddNoSongsNote(eng::Scene& s, const char* prefix, const char* line1, const char* line2) {
  eng::GameObject& note = s.CreateObject("NoSongsNote");
  note.AddComponent<NoSongsNote>().prefix = prefix;
  for (int i = 0; i < 2; ++i) {
    eng::TextMesh& t = AddMenuText(s, i == 0 ? "NoSongsNote1" : "NoSongsNote2", i == 0 ? line1 : line2,
                                   {340, i == 0 ? 420.0f : 376.0f}, i == 0 ? 30 : 24);
    t.transform().SetParent(&note.transform());
    t.maxWidth = 560;
  }
}

float ShownWidth(Pair p) {
  const cells::CellPair& c = cells::PairOf(p);
  return kNavH * static_cast<float>(c.w) / static_cast<float>(c.h);
}

// [SECTION] The editor frame

// Titles, headings, backdrops, the highlight, the playlist rows and the manager's shared
// fields; returns the highlight.
eng::GameObject& BuildEditorFrame(eng::Scene& s, const char* title, PlaylistEditor& editor) {
  if (eng::GameObject* t = s.FindAny("Title")) {
    t->transform().localPosition = {512, 728, t->transform().localPosition.z};
    t->GetComponent<eng::TextMesh>()->fontSize = 44;
    t->GetComponent<eng::TextMesh>()->text = title;
  }
  AddPanelPicture(s, "SongsBackdrop", Panel::SongsBackdrop, {340, kH - 376, kBackdropZ});
  AddPanelPicture(s, "PlaylistBackdrop", Panel::PlaylistBackdrop, {kPlaylistX, kH - 389, kBackdropZ});
  AddMenuText(s, "SongsHeading", "Touch a song to add it", {340, kHeadingY}, 24);
  AddMenuText(s, "PlaylistHeading", "Playlist", {kPlaylistX - 100, kHeadingY}, 30);

  eng::GameObject& highLight = AddPanelPicture(s, "HighLight", Panel::RowHighlight, {0, 0, kHighlightZ});
  highLight.SetActive(false);
  for (int i = 0; i < 24; ++i) editor.deleteButton[static_cast<std::size_t>(i)] = &AddPlaylistRow(s, i);

  // The save control above the playlist. A saved playlist is never read back, so the
  // screens carry no load control and leave `loadLive` and `loadDead` unset.
  auto& save = AddSkinButton<ButtonLoadLevelSkins>(s, "ButtonSavePlaylist", skins::Skin::SavePlaylist,
                                                   {kPlaylistX + 70, kFileControlsY});
  save.levelToLoad = "SavePlaylist";
  save.actionToPerform = "Save";
  editor.guiSkin = PlaylistEditorSkin();
  return highLight;
}

// The way to the other two editors, onward and back.
void AddNavigation(eng::Scene& s, Family f) {
  const float wCustom = ShownWidth(Pair::ButtonCustomMusicFrame), wPreset = ShownWidth(Pair::ButtonPresetMusicFrame);
  const float wRecorded = static_cast<float>(skins::SkinOf(skins::Skin::RecordedMusic).w);
  const float wDone = ShownWidth(Pair::ButtonImDoneHereFrame), wMain = ShownWidth(Pair::ButtonMainMenuFrame);
  const float first = f == Family::Preset ? wCustom : wPreset;
  const float second = f == Family::Recorded ? wCustom : wRecorded;
  const auto x = ButtonRowX({first, second, wDone, wMain});
  if (f == Family::Preset)
    AddSpriteButton<ButtonCustomMusic>(s, "ButtonCustomMusic", Pair::ButtonCustomMusicFrame, {x[0], kNavY}, wCustom);
  else AddSpriteButton<ButtonPresetMusic>(s, "ButtonPresetMusic", Pair::ButtonPresetMusicFrame, {x[0], kNavY}, wPreset);
  if (f == Family::Recorded) {
    AddSpriteButton<ButtonCustomMusic>(s, "ButtonCustomMusic", Pair::ButtonCustomMusicFrame, {x[1], kNavY}, wCustom);
  } else {
    auto& recorded =
        AddSkinButton<ButtonLoadLevel>(s, "ButtonRecordedMusic", skins::Skin::RecordedMusic, {x[1], kNavY});
    recorded.levelToLoad = "CreatePlaylistRecorded";
  }
  if (f == Family::Preset)
    AddSpriteButton<ButtonImDonePlaylist>(s, "ButtonImDonePlaylist", Pair::ButtonImDoneHereFrame, {x[2], kNavY}, wDone);
  else
    AddSpriteButton<ButtonImDonePlaylistManager>(s, "ButtonImDonePlaylistManager", Pair::ButtonImDoneHereFrame,
                                                 {x[2], kNavY}, wDone);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[3], kNavY}, wMain);
}

constexpr eng::Vec2 kClearAt{kPlaylistX, 584};

// The custom and recorded editors: one slot button per collected song.
template <class Manager>
void BuildSlotEditor(eng::Scene& s, Family f) {
  const bool recorded = f == Family::Recorded;
  BuildMenuFrame(s, "");
  AddGameManager(s, GameManager::GM_MAIN_MENU);  // loads the playlist into the store's lists
  auto& editor = s.CreateObject(recorded ? "CreatePlaylistRecordedManager" : "CreatePlaylistCustomManager")
                     .AddComponent<Manager>();
  eng::GameObject& highLight =
      BuildEditorFrame(s, recorded ? "Playlist: Recorded Songs" : "Playlist: Custom Songs", editor);
  for (int i = 0; i < 24; ++i) {
    eng::GameObject& row = AddSongRow(s, "SongButton" + std::to_string(i + 1), i + 1);
    auto& b = row.AddComponent<CustomPlaylistSongButton>();
    b.trackSelected = 24 + i;
    b.whichScene = recorded ? 2 : 1;
    b.highLight = &highLight;
    const eng::Rect r = SongLabelRect(i + 1);
    b.highLightPosition = {r.x + r.width / 2, CentreY(r), kHighlightZ};
    row.SetActive(false);  // the editor turns on those with a song
    editor.SongButton[static_cast<std::size_t>(i)] = &row;
  }
  if (recorded) {
    AddNoSongsNote(s, "RecordedSong", "No recorded songs yet", "Record them with Record Sounds");
    AddSkinButton<ButtonClearPlaylistPresetSimple>(s, "ButtonClearPlaylistPresetSimple", skins::Skin::ClearPlaylist,
                                                   kClearAt)
        .whichState = 2;
  } else {
    AddNoSongsNote(s, "CustomSong", "No imported songs yet", "Import them on Manage Custom Audio");
    AddSpriteButton<ButtonClearPlaylist>(s, "ButtonClearPlaylist", Pair::ButtonClearPlaylistFrame, kClearAt,
                                         ShownWidth(Pair::ButtonClearPlaylistFrame));
  }
  AddNavigation(s, f);
}

}  // namespace

// [SECTION] The skin

std::shared_ptr<const eng::GuiSkin> PlaylistEditorSkin() {
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("PlaylistEditor");
    const eng::GuiStyle song = SongRowStyle();
    k->AddStyle(song);
    eng::GuiStyle entry = song;
    entry.name = "PlaylistLabel";
    entry.fontSize = 17;
    entry.image = LoadPanel(Panel::PlaylistRow);
    entry.overflow = {4, 4, 3, 3};  // 154 x 34 around 146 x 28
    entry.padding = {9, 7, 1, 1};
    k->AddStyle(entry);
    return k;
  }();
  return skin;
}

// [SECTION] The three editors

void BuildCreatePlaylistPreset(eng::Scene& s) {
  BuildMenuFrame(s, "");
  AddGameManager(s, GameManager::GM_MAIN_MENU);
  auto& editor = s.CreateObject("CreatePlaylistPresetManager").AddComponent<CreatePlaylistPresetManager>();
  eng::GameObject& highLight = BuildEditorFrame(s, "Playlist: Preset Songs", editor);
  // The preset table is the preset clips' titles, which run in alphabetical order.
  CreatePlaylistPresetManager::presetSongTitle = PresetTitles();
  for (int k = 1; k <= 24; ++k) {
    auto& b = AddSongRow(s, "PresetSong" + std::to_string(k), k).AddComponent<PresetPlaylistSongButton>();
    b.songTitle = CreatePlaylistPresetManager::presetSongTitle[static_cast<std::size_t>(k - 1)];
    b.songName = CreatePlaylistPresetManager::presetSongName[static_cast<std::size_t>(k - 1)];
    b.trackSelected = k - 1;
    b.highLight = &highLight;
    const eng::Rect r = SongLabelRect(k);
    b.highLightPosition = {r.x + r.width / 2, CentreY(r), kHighlightZ};
  }
  AddSpriteButton<ButtonClearPlaylistPreset>(s, "ButtonClearPlaylistPreset", Pair::ButtonClearPlaylistFrame, kClearAt,
                                             ShownWidth(Pair::ButtonClearPlaylistFrame));
  AddNavigation(s, Family::Preset);
}

void BuildCreatePlaylist(eng::Scene& s) { BuildSlotEditor<CreatePlaylistCustomManager>(s, Family::Custom); }

void BuildCreatePlaylistRecorded(eng::Scene& s) { BuildSlotEditor<CreatePlaylistRecordedManager>(s, Family::Recorded); }

void RegisterPlaylistEditors() {
  eng::SceneManager::Register(9, "CreatePlaylistPreset", BuildCreatePlaylistPreset);
  eng::SceneManager::Register(15, "CreatePlaylist", BuildCreatePlaylist);
  eng::SceneManager::Register(19, "CreatePlaylistRecorded", BuildCreatePlaylistRecorded);
}

}  // namespace sg
