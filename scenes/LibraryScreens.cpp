// The custom-song screens as a teacher meets them: the list of imported songs in three
// columns of white pills (a finger lights a row up; the lift opens the song), the import
// control beside the way to the recordings and back; the song screen with its title big,
// play, stop and delete; the import scene, where the music picker lists the music
// folder between the title and Cancel.
#include "scenes/LibraryScreens.h"

#include <string>

#include "controls/ButtonArt.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "controls/SongButtons.h"
#include "core/GameManager.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/ManageCustomAudio.h"
#include "library/SongPicker.h"
#include "library/SongSlots.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Shared
// [SECTION] SongPicker
// [SECTION] ManageCustomAudio
// [SECTION] ManageCustomAudio2
// [SECTION] MediaPickerPlaySong

namespace sg {
namespace {

using cells::Pair;
using panels::Panel;

constexpr float kRowZ = 20, kHighlightZ = 30;
constexpr float kButtonW = 280;  // the bottom row's buttons
constexpr float kButtonY = 70;

}  // namespace

// [SECTION] Shared

std::shared_ptr<const eng::GuiSkin> LibrarySkin() {
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("Library");
    eng::GuiStyle label;
    label.name = "SongLabel";
    label.fontSize = 24;
    label.bold = true;
    label.textColor = {1, 0.95f, 0.6f, 1};
    label.alignment = eng::TextAnchor::MiddleCenter;
    label.shrinkToFit = true;
    k->AddStyle(label);
    eng::GuiStyle blue = label;
    blue.name = "SongTitleBlue";
    blue.fontSize = 26;
    blue.textColor = {0.65f, 0.85f, 1, 1};
    blue.alignment = eng::TextAnchor::MiddleLeft;
    k->AddStyle(blue);
    return k;
  }();
  return skin;
}

// [SECTION] SongPicker

void BuildSongPicker(eng::Scene& s) {
  BuildMenuFrame(s, "Import a Song");
  s.CreateObject("SongPicker").AddComponent<SongPicker>();
  // Leaving without a pick: back to the list, or to the main menu. The picker's window
  // ends above them.
  const float w = 250;
  const auto x = ButtonRowX({w, w});
  AddSpriteButton<ButtonManageCustomAudioHome>(s, "ButtonManageCustomAudioHome", Pair::ButtonCancelFrame, {x[0], 56},
                                               w);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], 56}, w);
}

// [SECTION] ManageCustomAudio

namespace {
// Three columns of eight rows.
constexpr float kColumnX[3] = {180, 512, 844};
constexpr float kFirstRowY = 596, kRowPitch = 54;
eng::Vec2 RowCentre(int i) { return {kColumnX[i / 8], kFirstRowY - kRowPitch * static_cast<float>(i % 8)}; }

// A note that shows itself while the list has no song, or while the import control is
// hidden because the slots are full.
class ListNote : public eng::Component {
 public:
  enum class When { NoSongs, Full } when = When::NoSongs;
  void Start() override {
    bool show = eng::Prefs::GetInt("CustomSongTotal", 0) >= 24;
    if (when == When::NoSongs) {
      show = true;
      for (int n = kFirstSlot; n <= kLastSlot && show; ++n)
        show = !eng::Prefs::HasKey(SlotKey(SlotFamily::Custom, n, "Title"));
    }
    gameObject().SetActive(show);
  }
};

void AddListNote(eng::Scene& s, const char* name, ListNote::When when, std::initializer_list<const char*> lines) {
  eng::GameObject& note = s.CreateObject(name);
  note.AddComponent<ListNote>().when = when;
  // The empty list's note in the middle; the full list's in the import control's place.
  const bool empty = when == ListNote::When::NoSongs;
  const float x = empty ? 512 : ButtonRowX({kButtonW, kButtonW, kButtonW})[0];
  float y = empty ? 440 : 90;
  int i = 0;
  for (const char* line : lines) {
    const std::string lineName = std::string(name) + std::to_string(++i);
    eng::TextMesh& t = AddMenuText(s, lineName.c_str(), line, {x, y}, empty ? (i == 1 ? 34 : 24) : (i == 1 ? 26 : 17));
    t.maxWidth = empty ? 900 : kButtonW + 20;
    t.transform().SetParent(&note.transform());
    y -= empty ? 52 : 34;
  }
}
}  // namespace

void BuildManageCustomAudio(eng::Scene& s) {
  BuildMenuFrame(s, "Manage Custom Audio");
  AddMenuText(s, "ListHeading", "Touch a song to hear it or delete it", {512, 644}, 24);

  const auto x = ButtonRowX({kButtonW, kButtonW, kButtonW});
  // The import control carries the list: it compacts and fills the rows as the screen opens.
  std::vector<std::shared_ptr<eng::Texture>> looks;  // a plain control: its picture never changes
  auto& import = AddSkinButtonObject(s, "ImportAudioButton", skins::Skin::ImportSong, {x[0], kButtonY}, looks)
                     .AddComponent<ImportAudioButton>();
  AddSpriteButton<ButtonManageRecordedHome>(s, "ButtonManageRecordedHome", cells::FaceOf(cells::Variant::RecordedSongs),
                                            {x[1], kButtonY}, kButtonW);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kButtonY}, kButtonW);

  eng::GameObject& highLight = AddPanelPicture(s, "HighLight", Panel::ManageRowRing, {0, 0, kHighlightZ});
  highLight.SetActive(false);
  const panels::PanelArt& pill = panels::PanelOf(Panel::ManageRow);
  for (int i = 0; i < 24; ++i) {
    const eng::Vec2 c = RowCentre(i);
    const std::string n = std::to_string(i + 1);
    // The row's own picture is its lit look, shown while a finger is on it.
    eng::GameObject& row = AddPanelPicture(s, "SongButton" + n, Panel::ManageRowLit, {c.x, c.y, kRowZ});
    row.layer = eng::Layers::Default;
    row.GetComponent<eng::MeshRenderer>()->SetEnabled(false);
    row.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0},
                                       eng::Vec3{static_cast<float>(pill.w), static_cast<float>(pill.h), 1});
    auto& b = row.AddComponent<CustomSongButton>();
    b.trackSelected = 24 + i;
    b.highLight = &highLight;
    b.highLightPosition = {c.x, c.y, kHighlightZ};
    AddPanelPicture(s, "SongPill" + n, Panel::ManageRow, {0, 0, 1}, &row);
    eng::TextMesh& t = AddText(s, "SongText" + n, "", {0, 0, -1}, 22, kInk, &row);
    t.maxWidth = static_cast<float>(pill.w) - 24;
    import.SongButton[static_cast<std::size_t>(i)] = &row;
    import.songText[static_cast<std::size_t>(i)] = &t;
    row.SetActive(false);  // the list turns on the rows with a song
  }

  // How many songs are listed, small in the top-right corner.
  AddMenuText(s, "TotalHeading", "Total", {940, 700}, 18);
  eng::TextMesh& total = AddMenuText(s, "CustomSongTotalGUI", "0", {940, 672}, 24);
  import.customSongTotalGUI = &total;

  // The import control goes when the slots are full; the note says why.
  auto& counter = s.CreateObject("SongCounter").AddComponent<SongCounter>();
  counter.importButton = &import.gameObject();
  AddListNote(s, "NoSongsNote", ListNote::When::NoSongs,
              {"No imported songs yet", "Touch Import Song to add one from your music folder"});
  AddListNote(s, "FullNote", ListNote::When::Full, {"The list is full", "Delete a song to import another"});
}

// [SECTION] ManageCustomAudio2

void BuildManageCustomAudio2(eng::Scene& s) {
  BuildMenuFrame(s, "Your Song");
  AddGameManager(s, GameManager::GM_MAIN_MENU);  // plays the song
  auto& label = s.CreateObject("ManageCustomAudio2").AddComponent<ManageCustomAudio2>();
  label.songTitle = "The song you chose";
  label.guiSkin = LibrarySkin();

  eng::TextMesh& title = AddMenuText(s, "SongNameText", "", {512, 500}, 44);
  title.maxWidth = 900;

  const float w = 300;
  const auto x = ButtonRowX({w, w});
  auto& play = AddSpriteButton<ButtonPlayCustomSongManage>(s, "ButtonPlayCustomSongManage", Pair::ButtonPlayMusicFrame,
                                                           {x[0], 340}, w);
  auto& stop = AddSpriteButton<ButtonStopMusic>(s, "ButtonStopMusic", Pair::ButtonStopMusicFrame, {x[0], 340}, w);
  play.theStopButton = &stop.gameObject();
  play.hideStop = &play.gameObject();
  stop.theStopButton = &stop.gameObject();
  stop.thePlayButton = &play.gameObject();
  stop.gameObject().SetActive(false);
  AddNoticeBox(s, {112, 134, 800, 148}, true);  // under Play Music and Delete Music

  auto& del = AddSpriteButton<DeleteMusicButton>(s, "DeleteMusicButton", Pair::ButtonDeleteMusicFrame, {x[1], 340}, w);
  del.theSongNameText = &title;
  eng::GameObject& warning = AddPlaylistWarning(s, "DeleteWarning", static_cast<int>(Panel::SmallWarningCard),
                                                {x[1], 340}, {"Not now", "Open the list again first"});
  auto& check = s.CreateObject("CheckForPreviousDeleted").AddComponent<CheckForPreviousDeleted>();
  check.warningPopUp = &warning;
  check.deleteButton = &del.gameObject();

  const auto back = ButtonRowX({kButtonW, kButtonW});
  AddSpriteButton<ButtonManageCustomAudioHome>(s, "ButtonManageCustomAudioHome", Pair::ButtonManageCustomAudioFrame,
                                               {back[0], kButtonY}, kButtonW);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {back[1], kButtonY}, kButtonW);
}

// [SECTION] MediaPickerPlaySong

void BuildMediaPickerPlaySong(eng::Scene& s) {
  BuildMenuFrame(s, "Add a Song");
  auto& screen = s.CreateObject("MediaPickerPlaySong").AddComponent<MediaPickerPlaySong>();
  screen.guiSkin = LibrarySkin();
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {512, 110}, 320);
}

void RegisterLibraryScreens() {
  eng::SceneManager::Register(8, "ManageCustomAudio", BuildManageCustomAudio);
  eng::SceneManager::Register(11, "MediaPickerPlaySong", BuildMediaPickerPlaySong);
  eng::SceneManager::Register(20, "ManageCustomAudio2", BuildManageCustomAudio2);
  eng::SceneManager::Register(21, "SongPicker", BuildSongPicker);
}

}  // namespace sg
