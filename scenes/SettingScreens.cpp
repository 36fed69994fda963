#include "scenes/SettingScreens.h"

#include <array>
#include <string>

#include "controls/ButtonArt.h"
#include "controls/LookOnlyButtons.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "controls/SettingButtons.h"
#include "controls/SongButtons.h"
#include "core/AutoStartPlayback.h"
#include "core/GameManager.h"
#include "core/settings/HoldCounters.h"
#include "core/settings/SettingWidgets.h"
#include "core/settings/SwitchTests.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/SongNameLabels.h"
#include "playlists/SongChoice.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Pictures and small parts
// [SECTION] Groups of controls
// [SECTION] Switch Options
// [SECTION] Play Options
// [SECTION] Repetitive Play
// [SECTION] The switch test
// [SECTION] The key tests
// [SECTION] The build list

namespace sg {
namespace {

using cells::Pair;
using settingart::Button;
using settingart::CheckBox;
using settingart::Picture;
using GM = GameManager;

constexpr float kControlZ = -1;
constexpr float kDigitZ = -2;
constexpr float kCardZ = -5;  // a pop-up stands in front of everything
constexpr eng::Vec2 kBackAt{512, 80};

// [SECTION] Pictures and small parts

// A still picture of the settings table, touches pass through it.
eng::GameObject& AddSettingPicture(eng::Scene& s, std::string name, Picture p, eng::Vec3 at) {
  const settingart::PictureArt& art = settingart::PictureOf(p);
  return AddPicture(s, std::move(name), LoadArt(art.file), {static_cast<float>(art.w), static_cast<float>(art.h)}, at);
}

eng::TextMesh& AddCaption(eng::Scene& s, const char* name, const std::string& text, eng::Vec2 at, int size = 24) {
  eng::TextMesh& t = AddMenuText(s, name, text, at, size);
  t.color = kCaptionColour;
  return t;
}

// Dark words on a card (a child of it, so they come and go with it).
eng::TextMesh& AddCardText(eng::Scene& s, eng::GameObject& card, const std::string& name, const std::string& text,
                           eng::Vec2 at, int size, float maxWidth) {
  eng::TextMesh& t = AddText(s, name, text, {at.x, at.y, -1}, size, kInk, &card);
  t.maxWidth = maxWidth;
  return t;
}

// A card (hidden until something shows it) that touches reach only through its buttons.
eng::GameObject& AddCard(eng::Scene& s, const char* name, eng::Vec2 centre, float w, float h) {
  eng::GameObject& card =
      AddPicture(s, name, LoadPanel(panels::Panel::WarningCard), {w, h}, {centre.x, centre.y, kCardZ});
  card.SetActive(false);
  return card;
}

// A skin button of the settings table as a child of `parent` (a card's button).
template <class B>
B& AddCardButton(eng::Scene& s, eng::GameObject& parent, const char* name, Button b, eng::Vec2 local) {
  std::vector<std::shared_ptr<eng::Texture>> textures;
  eng::GameObject& o = AddSkinButtonObject(s, name, settingart::ButtonOf(b), {0, 0}, textures);
  o.transform().SetParent(&parent.transform());
  o.transform().localPosition = {local.x, local.y, -1};
  return o.AddComponent<B>();
}

// The sprite sheet of the digits and the sound-off mark, made once per screen.
eng::SpriteManager& SettingsSheet(eng::Scene& s) {
  if (eng::GameObject* o = s.FindAny("SettingsSheet"))
    if (auto* m = o->GetComponent<eng::SpriteManager>()) return *m;
  eng::GameObject& o = s.CreateObject("SettingsSheet");
  auto& m = o.AddComponent<eng::SpriteManager>();
  m.material.mainTexture = eng::Texture::Load(ArtPath(settingart::kSheetFile));
  return m;
}

// A sprite of the settings sheet at `at`, untinted, with the given texture window.
SpriteGlue& AddSheetSprite(eng::Scene& s, eng::GameObject& o, float size, eng::Vec2 uv, float uvSize) {
  auto& glue = o.AddComponent<SpriteGlue>();
  glue.spriteManager = &SettingsSheet(s);
  glue.width = glue.height = size;
  glue.useCustomColor = true;
  glue.customColor = {1, 1, 1, 1};
  glue.lowerLeftUV = uv;
  glue.uvDimensions = {uvSize, uvSize};
  return glue;
}

constexpr float kCell = 1.0f / settingart::kDigitCells;
constexpr float kDigitSize = static_cast<float>(settingart::kSheetPx) / settingart::kDigitCells;

eng::GameObject& AddDigitObject(eng::Scene& s, const std::string& name, eng::Vec2 at, float size) {
  eng::GameObject& o = s.CreateObject(name);
  o.layer = eng::Layers::IgnoreRaycast;
  o.transform().localPosition = {at.x, at.y, kDigitZ};
  AddSheetSprite(s, o, size, {0, 0}, kCell);
  return o;
}

template <class B>
B& AddSettingSkinButton(eng::Scene& s, const char* name, Button b, eng::Vec2 centre) {
  return AddSkinButton<B>(s, name, settingart::ButtonOf(b), centre);
}

template <class C, class B>
C& AddCounter(eng::Scene& s, const std::string& name, const char* caption, eng::Vec2 at) {
  AddCaption(s, (name + "Caption").c_str(), caption, {at.x, at.y + 56}, 22);
  eng::TextMesh& text = AddText(s, name + "Value", "", {at.x, at.y, kDigitZ}, 40, kInk);
  text.maxWidth = 100;
  AddSettingPicture(s, name + "Plate", Picture::VolumePlate, {at.x, at.y, kControlZ});
  C& counter = s.CreateObject(name).AddComponent<C>();
  counter.timerText = &text;
  const struct {
    const char* suffix;
    Button look;
    float dx;
    const char* dir;
  } buttons[] = {{"Down", Button::Minus, -115, "Down"}, {"Up", Button::Plus, 115, "Up"}};
  for (const auto& b : buttons) {
    B& button = AddSettingSkinButton<B>(s, (name + b.suffix).c_str(), b.look, {at.x + b.dx, at.y});
    button.upOrDown = b.dir;
    if constexpr (requires { button.upDownCounterFloat; }) button.upDownCounterFloat = &counter;
    else button.upDownCounter = &counter;
  }
  return counter;
}

constexpr float kHearWidth = 250;

// "Hear Song" and "Stop Music" in one place: the hear button gives way to the stop button
// while the song plays, and comes back when it is stopped.
ButtonHearSong& AddHearAndStop(eng::Scene& s, eng::Vec2 at) {
  auto& hear = AddSpriteButton<ButtonHearSong>(s, "ButtonHearSong", Pair::ButtonHearSongFrame, at, kHearWidth);
  // As tall as the hear button, at its own cell's proportions.
  const cells::CellPair &hearCell = cells::PairOf(Pair::ButtonHearSongFrame),
                        &stopCell = cells::PairOf(Pair::ButtonStopMusicFrame);
  const float height = kHearWidth * static_cast<float>(hearCell.h) / static_cast<float>(hearCell.w);
  const float stopWidth = height * static_cast<float>(stopCell.w) / static_cast<float>(stopCell.h);
  eng::GameObject& stopObject =
      AddSpriteButtonObject(s, "ButtonStopMusic", cells::FaceOf(Pair::ButtonStopMusicFrame), at, stopWidth);
  stopObject.AddComponent<ButtonPlayMusicAnim>();  // its pressed look
  auto& stop = stopObject.AddComponent<ButtonStopMusic>();
  hear.hideStop = &hear.gameObject();
  hear.theStopButton = &stopObject;
  stop.theStopButton = &stopObject;
  stop.thePlayButton = &hear.gameObject();
  stopObject.SetActive(false);
  return hear;
}

}  // namespace

// [SECTION] Groups of controls

eng::GameObject& AddCheckBoxObject(eng::Scene& s, std::string name, CheckBox box, eng::Vec2 centre,
                                   std::vector<std::shared_ptr<eng::Texture>>& skinsOut) {
  const settingart::CheckBoxArt& art = settingart::CheckBoxOf(box);
  skinsOut = {LoadArt(art.file), LoadArt(std::string(art.file) + "_on")};
  eng::GameObject& o = s.CreateObject(std::move(name));
  o.transform().localPosition = {centre.x, centre.y, kControlZ};
  auto& look = o.AddComponent<eng::MeshRenderer>();
  const float w = static_cast<float>(art.w), h = static_cast<float>(art.h);
  look.size = {w, h};
  look.material.mainTexture = skinsOut[0];
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{w, h, 1});
  return o;
}

void AddSongControls(eng::Scene& s, float y, bool chooseButton) {
  // The title as the choice screens left it (the default song's while nothing is chosen).
  eng::TextMesh& shown = AddChosenSongLine(s, "Song:", {300, y + 72}, 30, 680);
  shown.gameObject().AddComponent<SongNameForGUI>().selectedSongText = &shown;

  const auto x = chooseButton ? ButtonRowX({kHearWidth, kHearWidth}) : ButtonRowX({kHearWidth});
  AddHearAndStop(s, {x[0], y});
  if (chooseButton)
    AddSpriteButton<ButtonChooseSong>(s, "ButtonChooseSong", Pair::ButtonChooseSongFrame, {x[1], y}, kHearWidth);
}

void AddReinforcementLength(eng::Scene& s, float y) {
  AddCaption(s, "LengthCaption", "Music plays for (seconds)", {512, y + 66});
  AddSettingPicture(s, "LengthPlate", Picture::DigitPlate, {512, y, kControlZ});
  const char* names[] = {"LengthReinforcement_100", "LengthReinforcement_10", "LengthReinforcement_01"};
  for (int i = 0; i < 3; ++i) {
    // Drawn at the sheet's own cell size: sharp, not scaled.
    auto& digit = AddDigitObject(s, names[i], {512.0f + 44.0f * static_cast<float>(i - 1), y}, kDigitSize)
                      .AddComponent<LengthReinforcement>();
    digit.dontShowZero = i == 0;  // " 10", not "010"
  }
  s.CreateObject("LengthReinforcementControls").AddComponent<LengthReinforcementControls>();
  AddSpriteButton<ButtonShorter>(s, "ButtonShorter", Pair::ButtonShorterFrame, {250, y}, 250);
  AddSpriteButton<ButtonLonger>(s, "ButtonLonger", Pair::ButtonLongerFrame, {774, y}, 250);
}

ButtonSound& AddSoundToggle(eng::Scene& s, std::string name, eng::Vec2 centre, float size) {
  eng::GameObject& o = s.CreateObject(std::move(name));
  o.transform().localPosition = {centre.x, centre.y, kControlZ};
  auto& look = o.AddComponent<eng::MeshRenderer>();
  look.size = {size, size};
  look.material.mainTexture = LoadArt(settingart::PictureOf(Picture::Speaker).file);
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{size, size, 1});
  eng::GameObject& icon = s.CreateObject("NoSoundIcon", &o);
  icon.layer = eng::Layers::IgnoreRaycast;
  icon.transform().localPosition = {0, 0, -1};
  AddSheetSprite(s, icon, size, {settingart::kNoSoundU, settingart::kNoSoundV}, settingart::kNoSoundSize);
  return o.AddComponent<ButtonSound>();
}

void AddVolumeControls(eng::Scene& s, float y) {
  AddCaption(s, "VolumeCaption", "Volume", {250, y}, 30);
  AddSettingPicture(s, "VolumePlate", Picture::VolumePlate, {512, y, kControlZ});
  AddDigitObject(s, "Volume", {512, y}, kDigitSize).AddComponent<Volume>();
  AddSpriteButton<ButtonVolumeDown>(s, "ButtonVolumeDown", Pair::ButtonVolumeDownFrame, {390, y}, 100);
  AddSpriteButton<ButtonVolumeUp>(s, "ButtonVolumeUp", Pair::ButtonVolumeUpFrame, {634, y}, 100);
  AddSoundToggle(s, "ButtonSound", {774, y}, 100);
}

void AddSwitchAttached(eng::Scene& s, float y) {
  auto& box = AddCheckBox<ButtonSwitchAttached>(s, "ButtonSwitchAttached", CheckBox::SwitchAttached, {300, y});
  auto& test = AddSettingSkinButton<ButtonTestSwitch>(s, "ButtonTestSwitch", Button::TestSwitch, {680, y});
  test.gameObject().SetActive(false);  // until a switch is attached
  box.testSwitchButton = &test.gameObject();
}

void AddSwitchAttachedSprite(eng::Scene& s, float y) {
  auto& box = AddSpriteButton<ButtonNoSwitch>(s, "ButtonNoSwitch", Pair::ButtonCheckBoxFrame, {150, y}, 96);
  eng::TextMesh& label = AddMenuText(s, "ButtonNoSwitchLabel", "Switch attached", {206, y}, 32);
  label.anchor = eng::TextMesh::Anchor::MiddleLeft;
  auto& test = AddSettingSkinButton<ButtonTestSwitch>(s, "ButtonTestSwitch", Button::TestSwitch, {680, y});
  test.gameObject().SetActive(false);
  box.testSwitchButton = &test.gameObject();
}

void AddPlaylistOrder(eng::Scene& s, float y) {
  eng::GameObject& card = AddSettingPicture(s, "SongPlaybackModeCard", Picture::DigitPlate, {190, y, kControlZ});
  auto& look = *card.GetComponent<eng::MeshRenderer>();
  look.size = {static_cast<float>(settingart::kOrderCards[0].w), static_cast<float>(settingart::kOrderCards[0].h)};
  auto& control = s.CreateObject("SongPlaybackModeButtonControl").AddComponent<SongPlaybackModeButtonControl>();
  control.buttonImage = &card;
  for (int i = 0; i < 3; ++i) control.skins[static_cast<std::size_t>(i)] = LoadArt(settingart::kOrderCards[i].file);
  look.material.mainTexture = control.skins[0];
  const struct {
    const char* name;
    Button look;
    const char* mode;
    float x;
  } buttons[] = {{"ButtonSequential", Button::Sequential, "Sequential", 455},
                 {"ButtonShuffle", Button::Shuffle, "Shuffle", 675},
                 {"ButtonRepeat", Button::Repeat, "Repeat", 895}};
  for (const auto& b : buttons) {
    std::vector<std::shared_ptr<eng::Texture>> textures;
    eng::GameObject& o = AddSkinButtonObject(s, b.name, settingart::ButtonOf(b.look), {b.x, y}, textures);
    o.AddComponent<SongPlaybackModeButton>().songPlayBackMode = b.mode;
  }
}

void AddReleaseRequiredBox(eng::Scene& s, float y) {
  AddCheckBox<ButtonReleaseRequiredMP>(s, "ButtonReleaseRequiredMP", CheckBox::ReleaseRequired, {512, y});
}

void AddOrientationFollower(eng::Scene& s) {
  s.CreateObject("ScreenOrientation").AddComponent<ScreenOrientationChecker>();
}

void AddSongList(eng::Scene& s, int family, float buttonsY) {
  // The chosen song, as the last choice left it; the manager and its label show it.
  eng::TextMesh& shown = AddChosenSongLine(s, "Chosen:", {300, 645}, 30, 680);
  if (family == 0) shown.gameObject().AddComponent<SongNameGuiText>();
  else shown.gameObject().AddComponent<SongNameGuiTextCustom>();

  // The entries leave the hear and stop buttons alone: a song still playing keeps its
  // stop button, and the next hear plays the new choice.
  ButtonHearSong& hear = AddHearAndStop(s, {512, buttonsY});
  hear.whichLevel = family;
  auto& choose = hear.gameObject().AddComponent<PlayMusicButtonChoose>();
  choose.theStopButton = hear.theStopButton;
  choose.hideStop = &hear.gameObject();

  const char* prefix = family == 1 ? "RecordedSong" : "CustomSong";
  if (family != 0) {
    bool any = false;
    for (int n = 24; n <= 47 && !any; ++n) any = eng::Prefs::HasKey(prefix + std::to_string(n) + "Title");
    if (!any)
      AddCaption(s, "NoSongs", family == 1 ? "No recorded songs yet" : "No custom songs yet: add them on Manage Music",
                 {512, 440}, 30);
  }

  // Entry k stands for track k - 1 (preset) or slot k + 23, always in the same place.
  const settingart::PictureArt& row = settingart::PictureOf(Picture::SongRow);
  constexpr float kColumnX[3] = {190, 512, 834};
  constexpr float kTopRow = 585, kRowStep = 44;
  eng::GameObject* ring = nullptr;
  if (family == 2) {
    ring = &AddPanelPicture(s, "SongHighlight", panels::Panel::ChoiceRowRing, {0, 0, 0});
    ring->SetActive(false);
  }
  std::array<eng::GameObject*, 24> entries{};
  std::array<eng::TextMesh*, 24> labels{};
  for (int i = 0; i < 24; ++i) {
    const float cx = kColumnX[i / 8], cy = kTopRow - kRowStep * static_cast<float>(i % 8);
    const std::string name = "Song" + std::to_string(i + 1);
    eng::GameObject& o = s.CreateObject(name);
    o.transform().localPosition = {cx, cy, kControlZ};
    auto& look = o.AddComponent<eng::MeshRenderer>();
    look.size = {static_cast<float>(row.w), static_cast<float>(row.h)};
    look.material.mainTexture = LoadArt(row.file);
    o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0},
                                     eng::Vec3{static_cast<float>(row.w), static_cast<float>(row.h), 1});
    eng::TextMesh& t = AddText(s, name + "Title", "", {0, 0, -1}, 20, kInk, &o);
    t.maxWidth = static_cast<float>(row.w) - 24;
    auto& entry = o.AddComponent<ButtonSong>();
    entry.trackSelected = family == 0 ? i : 24 + i;
    entry.whichLevel = family;
    entry.theTextMesh = &shown;
    if (ring) {
      auto& mark = o.AddComponent<ChooseCustomSongButton>();
      mark.trackSelected = 24 + i;
      mark.highLight = ring;
      mark.highLightPosition = {cx, cy, kControlZ + 0.5f};  // behind the pill, around it
    }
    entries[static_cast<std::size_t>(i)] = &o;
    labels[static_cast<std::size_t>(i)] = &t;
  }

  if (family == 0) {
    auto& manager = s.CreateObject("ChooseSongPresetManager").AddComponent<ChooseSongPresetManager>();
    manager.presetSongTitle = PresetTitles();
    manager.buttonText = labels;
    manager.theTextMesh = &shown;
    return;
  }
  auto fill = [&](ChooseSongSlotManager& manager) {
    for (std::size_t i = 0; i < 24; ++i) manager.SongButton[i] = entries[i];
    manager.SongButtonText = labels;
    manager.theTextMesh = &shown;
  };
  if (family == 1) fill(s.CreateObject("ChooseSongRecordedManager").AddComponent<ChooseSongRecordedManager>());
  else fill(s.CreateObject("ChooseSongCustomManager").AddComponent<ChooseSongCustomManager>());
}

// [SECTION] Switch Options

void BuildSwitchOptions(eng::Scene& s) {
  BuildMenuFrame(s, "Switch Options");
  constexpr float kLeft = 262, kRight = 770;

  auto& attached = AddCheckBox<ButtonSwitchAttached>(s, "ButtonSwitchAttached", CheckBox::SwitchAttached, {kLeft, 560});
  auto& test = AddSettingSkinButton<ButtonTestSwitch>(s, "ButtonTestSwitch", Button::TestSwitch, {kLeft, 336});
  test.gameObject().SetActive(false);
  attached.testSwitchButton = &test.gameObject();
  auto& release =
      AddCheckBox<ButtonReleaseRequired>(s, "ButtonReleaseRequired", CheckBox::ReleaseRequired, {kLeft, 448});

  AddCounter<UpDownCounterFloat, UpDownCounterButtonFloat>(s, "SwitchInterval", "Wait before a release counts (s)",
                                                           {kRight, 560});
  // "IgnoreSwitchTime" is read by no switch, so its counter is on no screen.

  // The switch notice: over the free band in the middle, clear of every other control.
  eng::GameObject& notice = AddCard(s, "SwitchNotice", {512, 218}, 720, 150);
  AddCardText(s, notice, "SwitchNoticeLine1", "A switch is attached: the press counts when it is let go", {0, 38}, 24,
              660);
  auto& ok = AddCardButton<OkDont>(s, notice, "SwitchNoticeOK", Button::Ok, {-150, -28});
  ok.okDont = "OK";
  ok.popUp = &notice;
  auto& dont = AddCardButton<OkDont>(s, notice, "SwitchNoticeDont", Button::DontShowAgain, {120, -28});
  dont.okDont = "DONT";
  dont.prefNumber = 1;
  dont.popUp = &notice;
  release.popUp = &notice;

  const auto x = ButtonRowX({260, 260, 320});
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonKeyTest", Button::KeyTest, {x[0], kBackAt.y}).levelToLoad =
      "SwitchKeyTest";
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonPlayOptions", Button::PlayOptions, {x[1], kBackAt.y}).levelToLoad =
      "PlayOptions";
  AddSkinButton<ButtonLoadLevelWithPrefs>(s, "ButtonLoadLevelWithPrefs", skins::Skin::MainMenu, {x[2], kBackAt.y});
}

// [SECTION] Play Options

void BuildPlayOptions(eng::Scene& s) {
  BuildMenuFrame(s, "Play Options");
  constexpr float kLeft = 272, kRight = 770;
  // Everything but the pop-ups, so the scan-by-list pop-up can hide it all at once.
  eng::GameObject& options = s.CreateObject("Options");

  std::vector<std::shared_ptr<eng::Texture>> looks;
  auto& autoStart = AddCheckBoxObject(s, "AutoStartPlayback", CheckBox::AutoStart, {kLeft, 590}, looks)
                        .AddComponent<AutoStartPlayback>();
  autoStart.skins = {looks[0], looks[1]};
  auto& scan = AddCheckBox<ButtonScanByListMode>(s, "ButtonScanByListMode", CheckBox::ScanByList, {kLeft, 480});
  auto& repetitive =
      AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonRepetitivePlay", Button::RepetitivePlay, {kLeft, 370});
  repetitive.levelToLoad = "RepetitivePlay";
  AddCounter<ReinforcementTimeCounter, ReinfrocementTimeCounterButton>(s, "ReinforcementTime",
                                                                       "Music plays for (seconds)", {kRight, 590});
  AddCounter<ScanSpeedCoumter, ScanSpeedUpDownButton>(s, "ScanSpeed", "Scan: seconds on each song", {kRight, 470});
  const auto x = ButtonRowX({260, 320});
  auto& back =
      AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonSwitchOptions", Button::SwitchOptions, {x[0], kBackAt.y});
  back.levelToLoad = "SwitchOptions";
  auto& menu = AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], kBackAt.y}, 320);
  for (const auto& o : s.objects())
    if (o.get() != &options && !o->transform().parent() && o->name != "Main Camera" && o->name != "Background" &&
        o->name != "Title" && o->name.rfind("SpriteManager", 0) != 0)
      o->transform().SetParent(&options.transform());

  // Auto-start refused while there is no playlist: a card over the lower options, which
  // take no touches while it shows.
  eng::GameObject& warning = AddCard(s, "AutoStartWarning", {512, 300}, 760, 260);
  AddCardText(s, warning, "AutoStartWarningLine1", "There is no playlist yet", {0, 80}, 36, 660);
  AddCardText(s, warning, "AutoStartWarningLine2", "The app can open straight into play", {0, 36}, 24, 660);
  AddCardText(s, warning, "AutoStartWarningLine3", "once a playlist is made.", {0, 6}, 24, 660);
  AddCardButton<OKAutoStartWarning>(s, warning, "OKAutoStartWarning", Button::Ok, {-170, -70});
  AddCardButton<GoSUCSAutoStart>(s, warning, "GoSUCSAutoStart", Button::GoUserChooses, {120, -70});
  autoStart.playlistWarning = &warning;
  autoStart.stuffToHide = {&scan.gameObject(),         s.FindAny("ScanSpeedDown"), s.FindAny("ScanSpeedUp"),
                           &repetitive.gameObject(),   &back.gameObject(),         &menu.gameObject(),
                           s.FindAny("ScanSpeedValue")};

  eng::GameObject& popUp = AddCard(s, "ScanByListPopUp", {512, 380}, 760, 330);
  AddCardText(s, popUp, "ScanPopUpLine1", "Scan by list", {0, 110}, 38, 700);
  AddCardText(s, popUp, "ScanPopUpLine2", "In User Chooses Song play a press opens the playlist;", {0, 56}, 24, 700);
  AddCardText(s, popUp, "ScanPopUpLine3", "it moves from song to song, and the next press", {0, 24}, 24, 700);
  AddCardText(s, popUp, "ScanPopUpLine4", "plays the song it stands on.", {0, -8}, 24, 700);
  auto& control = popUp.AddComponent<ScanByListPopUpControl>();
  control.stuffToHide = &options;
  control.thePopUp = &popUp;
  AddCardButton<ScanByListPopUp>(s, popUp, "ScanByListPopUpClose", Button::GotIt, {0, -100}).scanByListPopUp = &control;
  scan.scanByListPopUp = &control;
}

// [SECTION] Repetitive Play

void BuildRepetitivePlay(eng::Scene& s) {
  BuildMenuFrame(s, "Repetitive Play");
  AddGameManager(s, GM::GM_MAIN_MENU);
  auto& detect = s.CreateObject("RepetitiveModeDetect").AddComponent<RepetitiveModeDetect>();
  eng::TextMesh& one =
      AddCaption(s, "CrateOne", "A switch is attached: hold it down and the music keeps going", {512, 600}, 30);
  eng::TextMesh& two = AddCaption(s, "CrateTwo", "No switch attached: touch the big button to play", {512, 600}, 30);
  one.gameObject().SetActive(false);
  two.gameObject().SetActive(false);
  detect.crateOne = &one.gameObject();
  detect.crateTwo = &two.gameObject();
  AddCheckBox<ButtonTricycleMode>(s, "ButtonTricycleMode", CheckBox::Repetitive, {512, 490});
  AddSettingSkinButton<ButtonRepetitiveMode>(s, "ButtonRepetitiveMode", Button::LetsDoIt, {512, 320});
  const auto x = ButtonRowX({260, 320});
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonPlayOptions", Button::PlayOptions, {x[0], kBackAt.y}).levelToLoad =
      "PlayOptions";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], kBackAt.y}, 320);
}

// [SECTION] The switch test

// The card under the test tells what to do; once a press is found it says so instead
// (the test itself puts the look of a timeout).
class SwitchFoundCard : public eng::Component {
 public:
  SwitchDeviceTest* test = nullptr;
  std::shared_ptr<eng::Texture> found;
  void Update() override {
    if (shown_ || !test || !test->switchDetected) return;
    shown_ = true;
    PutTexture(*this, found);
  }

 private:
  bool shown_ = false;
};

void BuildTestSwitch(eng::Scene& s) {
  BuildMenuFrame(s, "Test the Switch");
  eng::GameObject& flip = AddSettingPicture(s, "SwitchTestAnim", Picture::Press1, {420, 450, kControlZ});
  auto& anim = flip.AddComponent<SwitchTest_Anim>();
  for (Picture p : {Picture::Press1, Picture::Press2, Picture::Press3, Picture::Press4})
    anim.myTextures.push_back(LoadArt(settingart::PictureOf(p).file));
  eng::GameObject& clock = AddSettingPicture(s, "TheClock", Picture::Clock, {730, 470, kControlZ});
  eng::GameObject& card = AddSettingPicture(s, "SwitchTestCard", Picture::TestCard, {512, 215, kControlZ});
  auto& test = card.AddComponent<SwitchDeviceTest>();
  test.otherScript = &anim;
  test.theClock = &clock;
  test.myTextures = {LoadArt(settingart::PictureOf(Picture::TestCard).file),
                     LoadArt(settingart::PictureOf(Picture::NoSwitchCard).file)};
  auto& found = card.AddComponent<SwitchFoundCard>();
  found.test = &test;
  found.found = LoadArt(settingart::PictureOf(Picture::FoundCard).file);
  eng::TextMesh& notice = AddMenuText(s, "SwitchDetectedNotice", "", {400, 450}, 40);
  notice.color = {0.55f, 0.95f, 0.55f, 1};
  test.switchDetectedNotice = &notice;
  const auto x = ButtonRowX({260, 320});
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonSwitchOptions", Button::SwitchOptions, {x[0], kBackAt.y})
      .levelToLoad = "SwitchOptions";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[1], kBackAt.y}, 320);
}

// [SECTION] The key tests

void BuildSwitchKeyTest(eng::Scene& s) {
  BuildMenuFrame(s, "Switch Key Test");
  AddCaption(s, "KeyTestLine1", "For switch interfaces that type a key:", {512, 620}, 28);
  AddCaption(s, "KeyTestLine2", "press the switch, and the key it types shows here.", {512, 580}, 28);
  // The field is drawn by the GUI at (W/2 - 90, 216), 250 x 44; the answer stands under it.
  eng::TextMesh& output = AddMenuText(s, "KeyTestOutput", "", {512, 420}, 40);
  auto& detect = s.CreateObject("DetectSwitchPellum").AddComponent<DetectSwitchPellum>();
  detect.outputText = &output;
  eng::GameObject& signal = AddSettingPicture(s, "Signal", Picture::Signal1, {512, 290, kControlZ});
  auto& wifi = signal.AddComponent<WifiAnim>();
  for (Picture p : {Picture::Signal1, Picture::Signal2, Picture::Signal3})
    wifi.myTextures.push_back(LoadArt(settingart::PictureOf(p).file));
  const auto x = ButtonRowX({260, 260, 320});
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonKeyEvents", Button::KeyEvents, {x[0], kBackAt.y}).levelToLoad =
      "SwitchKeyEvents";
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonSwitchOptions", Button::SwitchOptions, {x[1], kBackAt.y})
      .levelToLoad = "SwitchOptions";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kBackAt.y}, 320);
}

void BuildSwitchKeyEvents(eng::Scene& s) {
  BuildMenuFrame(s, "Switch Key Events");
  AddCaption(s, "KeyEventsLine1", "Press the switch (space) or the key 1.", {512, 560}, 30);
  AddCaption(s, "KeyEventsLine2", "Each press, and each moment 1 is held,", {512, 480}, 28);
  AddCaption(s, "KeyEventsLine3", "is written to the app's log (data/log.txt).", {512, 440}, 28);
  s.CreateObject("DetectSwitch_Pellum").AddComponent<DetectSwitch_Pellum>();
  const auto x = ButtonRowX({260, 260, 320});
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonKeyTest", Button::KeyTest, {x[0], kBackAt.y}).levelToLoad =
      "SwitchKeyTest";
  AddSettingSkinButton<ButtonLoadLevel>(s, "ButtonSwitchOptions", Button::SwitchOptions, {x[1], kBackAt.y})
      .levelToLoad = "SwitchOptions";
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {x[2], kBackAt.y}, 320);
}

// [SECTION] The build list

void RegisterSettingScreens() {
  using eng::SceneManager;
  SceneManager::Register(18, "SwitchOptions", BuildSwitchOptions);
  SceneManager::Register(40, "PlayOptions", BuildPlayOptions);
  SceneManager::Register(41, "RepetitivePlay", BuildRepetitivePlay);
  SceneManager::Register(42, "_TestSwitch", BuildTestSwitch);
  SceneManager::Register(43, "SwitchKeyTest", BuildSwitchKeyTest);
  SceneManager::Register(44, "SwitchKeyEvents", BuildSwitchKeyEvents);
}

}  // namespace sg
