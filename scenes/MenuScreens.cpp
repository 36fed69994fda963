#include "scenes/MenuScreens.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "controls/ButtonArt.h"
#include "controls/GuardedButtons.h"
#include "controls/MainMenu.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "controls/SettingButtons.h"
#include "core/GameManager.h"
#include "core/input/FingerManager.h"
#include "core/input/SwitchInputs.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/SongNameLabels.h"
#include "scenes/Content.h"
#include "scenes/ScreenParts.h"
#include "scenes/SettingScreens.h"

// Index:
// [SECTION] The menu frame: sizes, texts, warnings
// [SECTION] The main menu and the screens before the play modes
// [SECTION] Songs and playlists
// [SECTION] Set-up

namespace sg {
namespace {

using cells::Pair;
using GM = GameManager;

// [SECTION] The menu frame: sizes, texts, warnings

constexpr float kTextZ = -2;
constexpr float kWarningZ = -5;  // in front of every button
constexpr eng::Color kTextColour{1, 1, 1, 1};
constexpr eng::Color kTextEdge{0.16f, 0.11f, 0.33f, 1};

// The menu grid: three columns of 320-pixel buttons with 20 pixels between them.
constexpr float kColumnX[3] = {172, 512, 852};
constexpr float kMenuWidth = 320;
constexpr float kGridRight = kColumnX[2] + kMenuWidth / 2;
// The one step a play-mode screen asks for stands out.
constexpr float kLetsDoItWidth = 420;
// Beside the way back at the bottom of a play-mode screen, so the settings fit above.
constexpr float kPlayStartWidth = 330;
// Every sub-screen's way back sits at the bottom in the middle.
constexpr eng::Vec2 kBackAt{512, 110};

// Shown sizes: the tall cells 320 wide, the low ones 104 high, both at the cell's
// proportions, so a row of mixed cells stands at one height.
float ShownWidth(Pair p) {
  const cells::CellPair& c = cells::PairOf(p);
  return c.h >= 192 ? kMenuWidth : 104.0f * static_cast<float>(c.w) / static_cast<float>(c.h);
}
float SkinWidth(skins::Skin k) { return static_cast<float>(skins::SkinOf(k).w); }

}  // namespace

std::vector<float> ButtonRowX(std::initializer_list<float> widths) {
  constexpr float gap = 28;
  float total = -gap;
  for (float w : widths) total += w + gap;
  std::vector<float> xs;
  float x = 512 - total / 2;
  for (float w : widths) {
    xs.push_back(x + w / 2);
    x += w + gap;
  }
  return xs;
}

namespace {

// The row of buttons that lead on from a sub-screen.
constexpr float kOnwardY = 400;

template <class B>
void AddOnward(eng::Scene& s, const char* name, Pair pair, float x) {
  AddSpriteButton<B>(s, name, pair, {x, kOnwardY}, ShownWidth(pair));
}

void AddBackToMainMenu(eng::Scene& s) {
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, kBackAt, kMenuWidth);
}

// The note a play-mode screen shows when "Switch" says a switch is attached.
eng::GameObject& AddSwitchNote(eng::Scene& s, const char* name, const char* text, float y) {
  eng::TextMesh& t = AddMenuText(s, name, text, {512, y}, 32);
  t.color = {1.0f, 0.95f, 0.6f, 1};
  t.gameObject().SetActive(false);
  return t.gameObject();
}

// The screen's start shows the switch notes by "Switch"; from then on they follow it, so
// unticking the box (or a switch test that found none) takes them away.
class SwitchNotesFollowFlag : public eng::Component {
 public:
  std::vector<eng::GameObject*> notes;
  void Update() override {
    const bool attached = eng::Prefs::HasKey("Switch");
    for (eng::GameObject* n : notes)
      if (n->activeSelf() != attached) n->SetActive(attached);
  }
};

}  // namespace

eng::TextMesh& AddMenuText(eng::Scene& s, const char* name, const std::string& text, eng::Vec2 at, int size) {
  eng::TextMesh& t = AddText(s, name, text, {at.x, at.y, kTextZ}, size, kTextColour);
  t.outlineWidth = size >= 40 ? 4 : 3;
  t.outlineColor = kTextEdge;
  t.maxWidth = 960;
  return t;
}

eng::TextMesh& AddChosenSongLine(eng::Scene& s, const char* caption, eng::Vec2 at, int size, float maxWidth) {
  AddMenuText(s, "ChosenCaption", caption, at, size).anchor = eng::TextMesh::Anchor::MiddleRight;
  eng::TextMesh& title = AddMenuText(s, "ChosenSong", "", {at.x + 16, at.y}, size);
  title.anchor = eng::TextMesh::Anchor::MiddleLeft;
  title.color = kCaptionColour;
  title.maxWidth = maxWidth;
  return title;
}

void BuildMenuFrame(eng::Scene& s, const char* title) {
  AddCameraAndBackground(s, "menu_background.png");
  AddMenuText(s, "Title", title, {512, 700}, 54);
}

eng::GameObject& AddPlaylistWarning(eng::Scene& s, const char* name, int card, eng::Vec2 centre,
                                    std::initializer_list<const char*> lines) {
  const panels::PanelArt& art = panels::kPanels[card];
  const float w = static_cast<float>(art.w), h = static_cast<float>(art.h);
  eng::GameObject& panel = s.CreateObject(name);
  panel.transform().localPosition = {centre.x, centre.y, kWarningZ};
  auto& look = panel.AddComponent<eng::MeshRenderer>();
  look.size = {w, h};
  look.material.mainTexture = LoadArt(art.file);
  panel.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{w, h, 1});
  panel.AddComponent<CloseWarning>();
  // The heading bigger than the lines under it; all of it dark on the light card.
  const bool big = h > 200;
  const float lineGap = big ? 54 : 34;
  float y = (static_cast<float>(lines.size()) - 1) * lineGap / 2;
  int i = 0;
  for (const char* line : lines) {
    ++i;
    eng::TextMesh& text = AddText(s, std::string(name) + "Line" + std::to_string(i), line, {0, y, -1},
                                  i == 1 ? (big ? 42 : 26) : (big ? 30 : 20), kInk, &panel);
    text.bold = i == 1;
    text.maxWidth = w - 40;
    y -= lineGap;
  }
  panel.SetActive(false);  // until a guard finds no playlist
  return panel;
}

// [SECTION] The main menu and the screens before the play modes

namespace {

// The info panel at the left edge: at rest only its "i" tab shows; a touch slides it
// out (100 pixels, from x -50 to 50) and turns on the sound toggle it holds.
void AddInfoPanel(eng::Scene& s, float y) {
  constexpr float kPanelZ = -3;
  const panels::PanelArt& art = panels::PanelOf(panels::Panel::InfoPanel);
  const float w = static_cast<float>(art.w), h = static_cast<float>(art.h);
  eng::GameObject& panel = s.CreateObject("InfoPanel");
  panel.transform().localPosition = {-50, y, kPanelZ};
  auto& look = panel.AddComponent<eng::MeshRenderer>();
  look.size = {w, h};
  look.material.mainTexture = LoadArt(art.file);
  panel.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{w, h, 1});
  panel.AddComponent<InfoController>();
  // Left of the tab, so it is off the screen until the panel is out.
  eng::GameObject& buttons = s.CreateObject("Buttons", &panel);
  buttons.layer = eng::Layers::IgnoreRaycast;
  buttons.transform().localPosition = {0, 5, -1};
  ButtonSound& sound = AddSoundToggle(s, "ButtonSound", {0, 0}, 84);
  sound.transform().SetParent(&buttons.transform());
  sound.transform().localPosition = {0, 0, -1};
  sound._activate = false;  // until the panel is out
}

// The menu's pictures behind everything, one shown at a time, and its music.
void AddMenuLife(eng::Scene& s) {
  if (eng::GameObject* still = s.FindAny("Background")) still->SetActive(false);
  eng::GameObject& holder = s.CreateObject("Backgrounds");
  holder.layer = eng::Layers::IgnoreRaycast;
  auto& selector = holder.AddComponent<MainMenuBackgroundSelector>();
  for (int k = 0; k < panels::kMenuSkyCount; ++k) {
    // Decoded when first shown: one sky at a time is on the screen.
    eng::GameObject& bg =
        AddPicture(s, "Background" + std::to_string(k + 1),
                   eng::Texture::Load(ArtPath(std::string(panels::kMenuSkies[k].file) + ".png"), {0, 0, 1, 1}, false),
                   {static_cast<float>(eng::Platform::kScreenWidth), static_cast<float>(eng::Platform::kScreenHeight)},
                   {512, 384, 99}, &holder);
    bg.SetActive(false);  // the selector shows one
    selector.backgrounds.push_back(&bg);
  }
  eng::GameObject& music = s.CreateObject("MainMenuMusic");
  music.AddComponent<eng::AudioSource>().SetClip(MenuMusic());
  music.AddComponent<MainMenu>();
}

}  // namespace

void BuildMainMenu(eng::Scene& s) {
  BuildMenuFrame(s, "switchgroove");
  AddGameManager(s, GM::GM_MAIN_MENU);
  AddNoticeBoard(s, {512, 40}, false, 22);  // below the buttons
  AddOrientationFollower(s);
  AddMenuLife(s);

  // The song that play starts with, under the title (raised a little to make room).
  s.FindAny("Title")->transform().localPosition.y = 712;
  AddChosenSongLine(s, "Song:", {404, 646}, 26, 560).gameObject().AddComponent<SongNameGuiTextMainMenu>();

  // Play; songs, playlists and set-up; the song library. Three by three, then the info
  // panel and Quit along the bottom.
  constexpr float row[4] = {556, 420, 284, 148};
  AddSpriteButton<ButtonTimedSwitchPlay>(s, "ButtonTimedSwitchPlay", Pair::ButtonTimedSwitchPlayFrame,
                                         {kColumnX[0], row[0]}, kMenuWidth);
  AddSpriteButton<ButtonMomentarySwitchPlay>(s, "ButtonMomentarySwitchPlay", Pair::ButtonMomentarySwitchPlayFrame,
                                             {kColumnX[1], row[0]}, kMenuWidth);
  // Play in the user's own order needs a playlist: without one a card says so, where no
  // button lies under it (the card leaves every button touchable).
  auto& userChooses = AddSpriteButton<ButtonSwitchUserChooseSong>(
      s, "ButtonSwitchUserChooseSong", Pair::ButtonSwitchUserChooseSongFrame, {kColumnX[2], row[0]}, kMenuWidth);
  userChooses.playlistWarning =
      &AddPlaylistWarning(s, "PlaylistWarning", static_cast<int>(panels::Panel::SmallWarningCard), {487, row[3]},
                          {"No playlist yet", "Make one: Create Playlist"});

  AddSpriteButton<ButtonChooseSong>(s, "ButtonChooseSong", Pair::ButtonChooseSongFrame, {kColumnX[0], row[1]},
                                    kMenuWidth);
  AddSpriteButton<ButtonCreatePlayList>(s, "ButtonCreatePlayList", Pair::ButtonCreatePlayListFrame,
                                        {kColumnX[1], row[1]}, kMenuWidth);
  auto& options =
      AddSkinButton<ButtonLoadLevel>(s, "ButtonSwitchOptions", skins::Skin::SwitchOptions, {kColumnX[2], row[1]});
  options.levelToLoad = "SwitchOptions";

  AddSpriteButton<ButtonManageCustomAudio>(s, "ButtonManageCustomAudio", Pair::ButtonManageCustomAudioFrame,
                                           {kColumnX[0], row[2]}, kMenuWidth);
  AddSpriteButton<ButtonManageRecordedHome>(s, "ButtonManageRecordedHome", cells::FaceOf(cells::Variant::RecordedSongs),
                                            {kColumnX[1], row[2]}, kMenuWidth);
  AddSpriteButton<ButtonRecordSounds>(s, "ButtonRecordSounds", Pair::ButtonRecordSoundsFrame, {kColumnX[2], row[2]},
                                      kMenuWidth);

  // Quit sits apart at the right, under nothing it could be mistaken for.
  AddInfoPanel(s, row[3]);
  const float quitWidth = ShownWidth(Pair::ButtonQuitFrame);
  AddSpriteButton<ButtonQuit>(s, "ButtonQuit", Pair::ButtonQuitFrame, {kGridRight - quitWidth / 2, row[3]}, quitWidth);
}

void BuildChooseSongSwitchPlay(eng::Scene& s) {
  BuildMenuFrame(s, "Choose Song Switch Play");
  AddGameManager(s, GM::GM_CHOOSE_SONG_SWITCH_PLAY);
  AddBackToMainMenu(s);
}

void BuildSwitchUserChoosesSong(eng::Scene& s) {
  BuildMenuFrame(s, "User Chooses Song");
  AddGameManager(s, GM::GM_SWITCH_USER_CHOOSES_SONGS);
  AddPlaylistOrder(s, 606);
  AddReleaseRequiredBox(s, 512);
  auto& letsDoIt = AddSpriteButton<ButtonLetsDoItSwitch>(s, "ButtonLetsDoItSwitch", Pair::ButtonLetsDoItFrame,
                                                         {512, 380}, kLetsDoItWidth);
  auto& create = AddSpriteButton<ButtonCreatePlayList>(s, "ButtonCreatePlayList", Pair::ButtonCreatePlayListFrame,
                                                       {512, 232}, kMenuWidth);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {512, 80}, kMenuWidth);
  // Over both buttons, which take no touches while it shows; the options above and Main
  // Menu below stay clear of it.
  letsDoIt.playlistWarning =
      &AddPlaylistWarning(s, "PlaylistWarning", static_cast<int>(panels::Panel::WarningCard), {512, 302},
                          {"There is no playlist yet", "Make one with Create Playlist,", "then come back here.",
                           "Touch this card to close it."});
  letsDoIt.stuffToHide = {&letsDoIt.gameObject(), &create.gameObject()};
  auto* closer = letsDoIt.playlistWarning->GetComponent<CloseWarning>();
  closer->stuffToHide = letsDoIt.stuffToHide;
}

// The way on to play and the way back, side by side along the bottom.
void AddPlayModeBottomRow(eng::Scene& s) {
  const auto x = ButtonRowX({kMenuWidth, kPlayStartWidth});
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[0], 68}, kMenuWidth);
  AddSpriteButton<ButtonLetsDoIt>(s, "ButtonLetsDoIt", Pair::ButtonLetsDoItFrame, {x[1], 68}, kPlayStartWidth);
}

// The teacher sets the song, the volume and the switch here, then starts play.
void BuildMomentarySwitchPlay(eng::Scene& s) {
  BuildMenuFrame(s, "Momentary Switch Play");
  AddGameManager(s, GM::GM_MOMENTARY_SWITCH_PLAY);
  auto& check = s.CreateObject("CheckForSwitchPref").AddComponent<CheckForSwitchPrefMomentary>();
  AddSongControls(s, 540, true);
  AddVolumeControls(s, 405);
  AddSwitchAttachedSprite(s, 280);
  check.myNote = &AddSwitchNote(s, "SwitchNote", "A switch is attached: press it to play", 198);
  check.myNote2 = &AddSwitchNote(s, "SwitchNote2", "Hold it down to keep the music going", 160);
  check.gameObject().AddComponent<SwitchNotesFollowFlag>().notes = {check.myNote, check.myNote2};
  AddPlayModeBottomRow(s);
  AddNoticeBox(s, {8, 432, 212, 154}, true);  // left of Hear Song (and Stop Music), above the volume's caption
}

void BuildTimedSwitchPlay(eng::Scene& s) {
  BuildMenuFrame(s, "Timed Switch Play");
  AddGameManager(s, GM::GM_TIMED_SWITCH_PLAY);
  auto& check = s.CreateObject("CheckForSwitchPref").AddComponent<CheckForSwitchPref>();
  AddSongControls(s, 560, true);
  AddReinforcementLength(s, 432);
  AddVolumeControls(s, 318);
  AddSwitchAttached(s, 212);
  check.myNote = &AddSwitchNote(s, "SwitchNote", "A switch is attached: press it to play", 150);
  check.gameObject().AddComponent<SwitchNotesFollowFlag>().notes = {check.myNote};
  AddPlayModeBottomRow(s);
  AddNoticeBox(s, {8, 488, 212, 118}, true);  // left of Hear Song (and Stop Music), above Shorter
}

// [SECTION] Songs and playlists

// The song lists fill the screen; the other family and the way back stand along the bottom.
constexpr float kChoiceHearY = 190, kChoiceBottomY = 78;
// Right of Hear Song (and the wider Stop Music), between the songs and the buttons along the bottom.
constexpr eng::Rect kChoiceNotices{662, 142, 352, 108};

void BuildChooseSongSwitchPlayPreset(eng::Scene& s) {
  BuildMenuFrame(s, "Choose a Preset Song");
  AddGameManager(s, GM::GM_MAIN_MENU);
  AddSongList(s, 0, kChoiceHearY);
  AddNoticeBox(s, kChoiceNotices, true);
  const float wCustom = ShownWidth(Pair::ButtonCustomMusicFrame);
  const auto x = ButtonRowX({wCustom, SkinWidth(skins::Skin::RecordedSongsChoice), kMenuWidth});
  AddSpriteButton<ButtonChooseSongCustomMusic>(s, "ButtonChooseSongCustomMusic", Pair::ButtonCustomMusicFrame,
                                               {x[0], kChoiceBottomY}, wCustom);
  AddSkinButton<ButtonLoadLevel>(s, "ButtonChooseRecordedMusic", skins::Skin::RecordedSongsChoice,
                                 {x[1], kChoiceBottomY})
      .levelToLoad = "ChooseSongSwitchPlayRecorded";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kChoiceBottomY}, kMenuWidth);
}

void BuildChooseSongSwitchPlayCustom(eng::Scene& s) {
  BuildMenuFrame(s, "Choose a Custom Song");
  AddGameManager(s, GM::GM_MAIN_MENU);
  AddSongList(s, 2, kChoiceHearY);
  AddNoticeBox(s, kChoiceNotices, true);
  const auto x =
      ButtonRowX({ShownWidth(Pair::ButtonPresetMusicFrame), SkinWidth(skins::Skin::ManageMusic), kMenuWidth});
  AddSpriteButton<ButtonChoosePresetMusic>(s, "ButtonChoosePresetMusic", Pair::ButtonPresetMusicFrame,
                                           {x[0], kChoiceBottomY}, ShownWidth(Pair::ButtonPresetMusicFrame));
  AddSkinButton<ButtonManageMusic>(s, "ButtonManageMusic", skins::Skin::ManageMusic, {x[1], kChoiceBottomY});
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kChoiceBottomY}, kMenuWidth);
}

void BuildChooseSongSwitchPlayRecorded(eng::Scene& s) {
  BuildMenuFrame(s, "Choose a Recorded Song");
  AddGameManager(s, GM::GM_MAIN_MENU);
  AddSongList(s, 1, kChoiceHearY);
  AddNoticeBox(s, kChoiceNotices, true);
  const float wPreset = ShownWidth(Pair::ButtonPresetMusicFrame), wCustom = ShownWidth(Pair::ButtonCustomMusicFrame);
  const auto x = ButtonRowX({wPreset, wCustom, kMenuWidth});
  AddSpriteButton<ButtonChoosePresetMusic>(s, "ButtonChoosePresetMusic", Pair::ButtonPresetMusicFrame,
                                           {x[0], kChoiceBottomY}, wPreset);
  AddSpriteButton<ButtonChooseSongCustomMusic>(s, "ButtonChooseSongCustomMusic", Pair::ButtonCustomMusicFrame,
                                               {x[1], kChoiceBottomY}, wCustom);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kChoiceBottomY}, kMenuWidth);
}

// [SECTION] Set-up

void BuildChooseLearner(eng::Scene& s) {
  BuildMenuFrame(s, "Choose the Learner");
  AddBackToMainMenu(s);
}

void RegisterMenuScreens() {
  using eng::SceneManager;
  SceneManager::Register(GM::MAIN_MENU, "MainMenu", BuildMainMenu);
  SceneManager::Register(GM::LEVEL_CHOOSE_SONG_SWITCH_PLAY, "ChooseSongSwitchPlay", BuildChooseSongSwitchPlay);
  SceneManager::Register(GM::LEVEL_SWITCH_USER_CHOOSES_SONGS, "SwitchUserChoosesSong", BuildSwitchUserChoosesSong);
  SceneManager::Register(GM::LEVEL_MOMENTARY_SWITCH_PLAY, "MomentarySwitchPlay", BuildMomentarySwitchPlay);
  SceneManager::Register(GM::LEVEL_TIMED_SWITCH_PLAY, "TimedSwitchPlay", BuildTimedSwitchPlay);

  // The first five keep the indices the build list gave them; the scan list holds 12, the
  // playlist editors 9, 15 and 19, the custom-song screens 8, 11, 20 and 21, the recording
  // screens 7, 16 and 30 to 32, the picture screens 10, 33 and 34, the recorded songs'
  // choice 50.
  struct Screen {
    int index;
    const char* name;
    eng::SceneBuilder build;
  };
  const Screen screens[] = {
      {13, "ChooseSongSwitchPlayPreset", BuildChooseSongSwitchPlayPreset},
      {14, "ChooseSongSwitchPlayCustom", BuildChooseSongSwitchPlayCustom},
      {17, "_2ChooseLearner", BuildChooseLearner},
      {50, "ChooseSongSwitchPlayRecorded", BuildChooseSongSwitchPlayRecorded},
  };
  for (const Screen& sc : screens) SceneManager::Register(sc.index, sc.name, sc.build);
}

}  // namespace sg
