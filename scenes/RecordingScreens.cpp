// The recording flow as a teacher meets it: a name, then a big Record button beside the
// microphone; while recording a big Stop button, the microphone sending out waves and
// the seconds left; then Play It, Record (again), the way to the recorded songs and to
// a new song. One instruction line above says what to do next.
#include "scenes/RecordingScreens.h"

#include <memory>
#include <string>

#include "controls/ButtonArt.h"
#include "controls/ButtonSaveRecordName.h"
#include "controls/NavigationButtons.h"
#include "controls/PanelArt.h"
#include "controls/ScreenUtilities.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/microphone.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/ManageCustomAudio.h"
#include "library/RecordSound4SavWav.h"
#include "library/RecordedSongManage.h"
#include "library/RecordingScreens.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Skins and lines
// [SECTION] The recorder's screen glue
// [SECTION] RecordSongForSwitchPlay
// [SECTION] _6RecordName
// [SECTION] The recorded-song lists and the song screen

namespace sg {
namespace {

using cells::Pair;
using panels::Panel;

constexpr float kW = 1024, kH = 768;
constexpr float kPictureZ = 5, kRowZ = 20;
constexpr eng::Color kNote{1.0f, 0.95f, 0.6f, 1};
constexpr float kBackY = 90;  // the row of ways out along the bottom

// [SECTION] Skins and lines

std::shared_ptr<const eng::GuiSkin> RecordingSkin() {
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("Recording");
    k->textField.fontSize = 30;
    k->textField.textColor = kInk;
    k->textField.image = LoadPanel(Panel::NameField);
    k->textField.padding = {26, 26, 6, 6};
    k->textField.alignment = eng::TextAnchor::MiddleLeft;
    eng::GuiStyle small = k->textField;
    small.name = "NameFieldSmall";
    small.fontSize = 24;
    small.image = LoadPanel(Panel::NameFieldSmall);
    small.padding = {18, 18, 4, 4};
    k->AddStyle(small);
    eng::GuiStyle title;
    title.name = "SongTitleBlue";
    title.fontSize = 28;
    title.bold = true;
    title.textColor = {0.65f, 0.85f, 1, 1};
    title.shrinkToFit = true;
    k->AddStyle(title);
    k->AddStyle(SongRowStyle());
    return k;
  }();
  return skin;
}

// The name screen's field is the smaller one of its fixed rectangle.
std::shared_ptr<const eng::GuiSkin> NameScreenSkin() {
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("RecordName");
    k->textField = *RecordingSkin()->FindStyle("NameFieldSmall");
    return k;
  }();
  return skin;
}

eng::TextMesh& AddLine(eng::Scene& s, const char* name, const std::string& text, eng::Vec2 at, int size) {
  eng::TextMesh& t = AddMenuText(s, name, text, at, size);
  return t;
}

// [SECTION] The recorder's screen glue

// Says in one line what to do next, from what the recorder shows; hides the way out
// with the recorder's back button.
class RecorderHeading : public eng::Component {
 public:
  RecordSound4SavWav* recorder = nullptr;
  eng::TextMesh* line = nullptr;
  std::vector<eng::Ref<eng::GameObject>> followBack;  // shown with the recorder's back button
  void Update() override {
    if (!recorder || !line) return;
    const auto shown = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); };
    std::string text;
    if (!RecordSound4SavWav::MayRecord()) text = "This app is already open in another window.";
    else if (shown(recorder->recordingNameFromInputGO)) text = "Type a name for the song, then touch Save Name.";
    else if (shown(recorder->stopRecordingButton)) text = RecordingLine();
    else if ((shown(recorder->playButtonGO) || shown(recorder->stopPlayButtonGO)) && recorder->takeKept)
      text = "\"" + recorder->recordingTitle + "\" is kept. Play it, or touch Record to try again.";
    else if (shown(recorder->playButtonGO) || shown(recorder->stopPlayButtonGO))
      text = "\"" + recorder->recordingTitle + "\" was not saved. Touch Record to try again.";
    else if (!recorder->recordButton || !recorder->recordButton->activeInHierarchy())
      text = "There are 24 recordings: delete one on Recorded Songs first.";
    else if (!recorder->micConnected) text = "No microphone is connected: plug one in, then open this screen again.";
    else text = "\"" + recorder->recordingTitle + "\": touch Record to start (60 seconds at most).";
    if (line->text != text) line->text = text;
    const bool on = recorder->backButton && recorder->backButton->activeSelf();
    for (auto& o : followBack)
      if (auto* g = o.get(); g && g->activeSelf() != on) g->SetActive(on);
  }

 private:
  // While Stop shows: what the microphone is doing.
  std::string RecordingLine() const {
    if (!recorder->micConnected) return "No microphone, so nothing is recorded: touch Stop.";
    if (!eng::Microphone::IsRecording() && eng::Microphone::GetPosition() > 0)
      return "The 60 seconds are used up: touch Stop to keep the song.";
    return "Sing or play now! Touch Stop when you are done.";
  }
};

// Takes the name chosen on the name screen, if one was: the recorder goes straight to
// ready.
class RecordingNameCarrier : public eng::Component {
 public:
  RecordSound4SavWav* recorder = nullptr;
  int ExecutionOrder() const override { return 10; }  // after the recorder's start
  void Start() override {
    const std::string name = eng::Prefs::GetString("RecordingName");
    if (name.empty() || !recorder || !recorder->recordingNameFromInput) return;
    recorder->recordingNameFromInput->text = name;
    recorder->SaveRecordingName();
  }
};

// The microphone's flip-book runs while the microphone records.
class MicrophoneWaves : public eng::Component {
 public:
  Demo_Anim* anim = nullptr;
  std::shared_ptr<eng::Texture> still;
  void Update() override {
    if (!anim) return;
    const bool on = eng::Microphone::IsRecording();
    if (on && !running_) anim->StartRoutine(anim->PlayAnim());
    if (!on && running_) {
      anim->StopAllRoutines();
      anim->notPlaying = false;
      if (auto* r = gameObject().GetComponent<eng::MeshRenderer>()) r->material.mainTexture = still;
    }
    running_ = on;
  }

 private:
  bool running_ = false;
};

// The recorded song screen's play control: plays the chosen recording through PlayLabel.
class PlayRecordingLabelButton : public PressButton {
 public:
  bool stop = false;
  PlayRecordingLabelButton() : PressButton(kTraits) {}

 protected:
  void StepsBeforeWait() override {
    PlayLabel* p = PlayLabel::Instance;
    if (!p) return;
    if (stop) {
      p->StopLabelSound();
      return;
    }
    const int s = eng::Prefs::GetInt("CustomSongSelectedManage", -1);
    p->PlayLabelSound(eng::Prefs::GetString("RecordedSong" + eng::Str(s) + "Name"));
  }

 private:
  static constexpr ButtonTraits kTraits{"PlayRecordingLabelButton", ButtonLook::Skin, ButtonAct::Immediate};
};

// Shows itself only while no recording is stored.
class NoRecordingsNote : public eng::Component {
 public:
  void Start() override {
    bool any = false;
    for (int n = 24; n <= 47 && !any; ++n) any = eng::Prefs::HasKey("RecordedSong" + eng::Str(n) + "Title");
    gameObject().SetActive(!any);
  }
};

template <class B>
B& AddSkin(eng::Scene& s, const char* name, skins::Skin k, eng::Vec2 at) {
  return AddSkinButton<B>(s, name, k, at);
}

// [SECTION] RecordSongForSwitchPlay

void BuildRecorder(eng::Scene& s) {
  BuildMenuFrame(s, "Record a Song");
  eng::GameObject& host = s.CreateObject("Recorder");
  host.AddComponent<eng::AudioSource>();
  auto& rec = host.AddComponent<RecordSound4SavWav>();

  eng::TextMesh& heading = AddLine(s, "Instructions", "", {512, 620}, 28);
  heading.color = kNote;

  // Naming: the field on its card, and Save Name under it.
  eng::GameObject& field = s.CreateObject("RecordingNameField");
  AddPanelPicture(s, "NameCard", Panel::NameCard, {512, kH - 255, 40}).transform().SetParent(&field.transform());
  auto& input = field.AddComponent<TitleInputField>();
  input.rect = {262, 225, 500, 60};
  input.guiSkin = RecordingSkin();
  rec.recordingNameFromInput = &input;
  rec.recordingNameFromInputGO = &field;
  auto& save = AddSpriteButton<RecorderButton>(s, "ButtonSaveName", Pair::ButtonSaveRecordNameFrame, {512, 370}, 320);
  save.op = RecorderButton::Op::SaveName;
  save.recorder = &rec;
  rec.saveNameGO = &save.gameObject();

  // Ready: the microphone and the big Record button beside it.
  eng::GameObject& mic = AddPanelPicture(s, "Microphone", Panel::Microphone0, {300, 390, kPictureZ});
  auto& anim = mic.AddComponent<Demo_Anim>();
  for (Panel p : {Panel::Microphone1, Panel::Microphone2, Panel::Microphone3}) anim.myTextures.push_back(LoadPanel(p));
  auto& waves = mic.AddComponent<MicrophoneWaves>();
  waves.anim = &anim;
  waves.still = LoadPanel(Panel::Microphone0);
  mic.SetActive(false);
  rec.theMic = &mic;
  eng::TextMesh& micLabel = AddLine(s, "RecordControlLabel", "Start Recording", {0, -155}, 24);
  micLabel.transform().SetParent(&mic.transform());
  rec.btnText = &micLabel;

  const eng::Vec2 bigAt{660, 430};
  auto& record = AddSpriteButton<RecorderButton>(s, "ButtonRecord", Pair::ButtonRecordFrame, bigAt, 360);
  record.op = RecorderButton::Op::Record;
  record.recorder = &rec;
  record.gameObject().SetActive(false);
  rec.recordButton = &record.gameObject();
  // The counter holds the control (hidden at 24 recordings); the recorder the button in it.
  eng::GameObject& control = s.CreateObject("RecordControl");
  control.AddComponent<SongCounterRecorded>().recordButton = &control;
  record.gameObject().transform().SetParent(&control.transform());

  // Recording: Stop where Record was, and the seconds left.
  auto& stop = AddSkin<RecorderSkinButton>(s, "ButtonStopRecording", skins::Skin::StopRecording, bigAt);
  stop.op = RecorderButton::Op::Stop;
  stop.recorder = &rec;
  stop.gameObject().SetActive(false);
  rec.stopRecordingButton = &stop.gameObject();
  eng::TextMesh& clock = AddLine(s, "RecordingNotice", "Recording...", {660, 545}, 34);
  clock.color = {1, 0.55f, 0.55f, 1};
  clock.maxWidth = 2 * (kW - bigAt.x) - 40;  // centred over Stop, inside the window
  clock.gameObject().AddComponent<RecordingClock>().text = &clock;
  clock.gameObject().SetActive(false);
  rec.recordingText = &clock.gameObject();

  // Saved: play the take, or stop playing it.
  auto& play = AddSkin<RecorderSkinButton>(s, "ButtonPlayTake", skins::Skin::PlayTake, {660, 265});
  play.op = RecorderButton::Op::Play;
  play.recorder = &rec;
  play.gameObject().SetActive(false);
  play.gameObject().layer = eng::Layers::IgnoreRaycast;  // until a take is saved
  rec.playButtonGO = &play.gameObject();
  rec.myButton = &play.gameObject();
  auto& stopPlay = AddSkin<RecorderSkinButton>(s, "ButtonStopTake", skins::Skin::StopTake, {660, 265});
  stopPlay.op = RecorderButton::Op::StopPlay;
  stopPlay.recorder = &rec;
  stopPlay.gameObject().SetActive(false);
  rec.stopPlayButtonGO = &stopPlay.gameObject();

  eng::TextMesh& message = AddLine(s, "RecorderMessage", "", {512, 170}, 24);
  message.color = {1, 0.85f, 0.4f, 1};
  message.gameObject().SetActive(false);
  rec.messageText = &message;

  // The ways out, hidden while recording: the recorded songs (where the take is listed),
  // a new song, and cancel.
  const auto x = ButtonRowX({300, 300, 300});
  auto& back = AddSpriteButton<ButtonManageRecordedHome>(
      s, "ButtonManageRecordedHome", cells::FaceOf(cells::Variant::RecordedSongs), {x[0], kBackY}, 300);
  rec.backButton = &back.gameObject();
  auto& another = AddSkin<ButtonLoadLevel>(s, "ButtonNewSong", skins::Skin::NewSong, {x[1], kBackY});
  another.levelToLoad = "_6RecordName";
  auto& cancel = AddSpriteButton<ButtonCancel>(s, "ButtonCancel", Pair::ButtonCancelFrame, {x[2], kBackY}, 300);

  auto& head = s.CreateObject("RecorderHeading").AddComponent<RecorderHeading>();
  head.recorder = &rec;
  head.line = &heading;
  head.followBack = {&another.gameObject(), &cancel.gameObject()};
  s.CreateObject("RecordingNameCarrier").AddComponent<RecordingNameCarrier>().recorder = &rec;
}

// [SECTION] _6RecordName

void BuildNameScreen(eng::Scene& s) {
  BuildMenuFrame(s, "Name Your Song");
  eng::TextMesh& header = AddLine(s, "InstructionsHeader", "", {512, 620}, 30);
  header.color = kNote;
  const eng::Rect field = ButtonSaveRecordName::FieldRect(1024);
  const float cx = field.x + field.width / 2;
  eng::TextMesh& hint = AddLine(s, "TouchAbove", "Touch the white field above to type", {cx, 470}, 22);
  // The field's card goes with the hint once the name is saved.
  const float cardY = kH - (field.y + field.height / 2);
  AddPanelPicture(s, "NameCard", Panel::NameCard, {0, cardY - 470, 42}).transform().SetParent(&hint.transform());
  auto& save =
      AddSpriteButton<ButtonSaveRecordName>(s, "ButtonSaveRecordName", Pair::ButtonSaveRecordNameFrame, {cx, 360}, 320);
  auto& record = AddSpriteButton<ButtonRecordSounds>(s, "ButtonRecordSounds", Pair::ButtonRecordFrame, {cx, 360}, 320);
  save.recordButton = &record.gameObject();
  save.saveNameButton = &save.gameObject();
  save.touchAbove = &hint.gameObject();
  save.instructionsHeader = &header;
  save._theSkin = NameScreenSkin();
  // The field starts with the name chosen last and not recorded yet, if there is one.
  save.recording1Name = eng::Prefs::GetString("RecordingName");
  AddSpriteButton<ButtonCancel>(s, "ButtonCancel", Pair::ButtonCancelFrame, {512, kBackY}, 300);
}

// [SECTION] The recorded-song lists and the song screen

// 24 touch rows under the list's labels, each lighting a ring when touched.
template <class List>
void AddRows(eng::Scene& s, List& list, eng::GameObject& highLight) {
  const panels::PanelArt& ring = panels::PanelOf(Panel::RowHighlight);
  for (int i = 0; i < 24; ++i) {
    const eng::Rect r = ManageRecorded::RowRect(i);
    const eng::Vec3 centre{r.x + r.width / 2, kH - (r.y + r.height / 2), kRowZ};
    eng::GameObject& row = s.CreateObject("SongButton" + std::to_string(i + 1));
    row.transform().localPosition = centre;
    auto& lit = row.AddComponent<eng::MeshRenderer>();
    lit.size = {static_cast<float>(ring.w), static_cast<float>(ring.h)};
    lit.material.mainTexture = LoadArt(ring.file);
    lit.SetEnabled(false);
    row.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{260, 38, 1});
    auto& b = row.AddComponent<CustomSongButton>();
    b.trackSelected = 24 + i;
    b.whichLevel = 1;
    b.highLight = &highLight;
    b.highLightPosition = centre;
    row.SetActive(false);
    list.SongButton[static_cast<std::size_t>(i)] = &row;
  }
}

eng::GameObject& AddHighlight(eng::Scene& s) {
  eng::GameObject& h = AddPanelPicture(s, "HighLight", Panel::RowHighlight, {-400, -400, kRowZ + 1});
  return h;
}

void AddTotal(eng::Scene& s, RecordedList& list) {
  AddLine(s, "TotalLabel", "Recordings", {200, 600}, 28);
  eng::TextMesh& total = AddLine(s, "RecordedSongTotal", "0", {200, 540}, 54);
  list.recordedSongTotalGUI = &total;
  eng::GameObject& note = s.CreateObject("NoRecordingsNote");
  note.AddComponent<NoRecordingsNote>();
  eng::TextMesh& a = AddLine(s, "NoRecordingsNote1", "No recordings yet", {700, 430}, 30);
  eng::TextMesh& b = AddLine(s, "NoRecordingsNote2", "Make one with Record Sounds", {700, 385}, 24);
  a.transform().SetParent(&note.transform());
  b.transform().SetParent(&note.transform());
}

void BuildManageRecordedList(eng::Scene& s) {
  BuildMenuFrame(s, "Recorded Songs");
  auto& list = s.CreateObject("ManageRecorded").AddComponent<ManageRecorded>();
  list.guiSkin = RecordingSkin();
  AddRows(s, list, AddHighlight(s));
  AddTotal(s, list);
  AddLine(s, "ListHint", "Touch a song to hear or delete it", {700, 645}, 22);
  AddSpriteButton<ButtonRecordSounds>(s, "ButtonRecordSounds", Pair::ButtonRecordSoundsFrame, {200, 400}, 300);
  AddSpriteButton<ButtonManageCustomAudioHome>(s, "ButtonManageCustomAudioHome", Pair::ButtonManageCustomAudioFrame,
                                               {200, 270}, 300);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {200, kBackY}, 300);
}

void BuildManageRecordedSorted(eng::Scene& s) {
  BuildMenuFrame(s, "Recorded Songs A to Z");
  auto& list = s.CreateObject("ManageRecordedNew").AddComponent<ManageRecordedNew>();
  AddRows(s, list, AddHighlight(s));
  for (int i = 0; i < 24; ++i) {
    eng::GameObject* row = list.SongButton[static_cast<std::size_t>(i)].get();
    eng::TextMesh& text = AddText(s, "RowText" + std::to_string(i + 1), "", {0, 0, -1}, 20, {1, 1, 1, 1}, row);
    text.outlineWidth = 2;
    text.outlineColor = kInk;
    text.maxWidth = 240;
    list.rowText[static_cast<std::size_t>(i)] = &text;
  }
  AddTotal(s, list);
  AddSpriteButton<ButtonManageRecordedHome>(s, "ButtonManageRecordedHome", cells::FaceOf(cells::Variant::RecordedSongs),
                                            {200, 270}, 300);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {200, kBackY}, 300);
}

void BuildRecordedSong(eng::Scene& s) {
  BuildMenuFrame(s, "Recorded Song");
  AddPanelPicture(s, "NameCard", Panel::NameCard, {512, 540, 40});
  eng::TextMesh& title = AddLine(s, "SongName", "", {512, 540}, 36);
  title.maxWidth = 520;
  eng::GameObject& player = s.CreateObject("PlayLabel");
  auto& label = player.AddComponent<PlayLabel>();
  label.myAudioSource = &player.AddComponent<eng::AudioSource>();
  const auto x = ButtonRowX({300, 300});
  AddSkin<PlayRecordingLabelButton>(s, "ButtonPlayRecording", skins::Skin::PlayTake, {x[0], 380});
  AddSkin<PlayRecordingLabelButton>(s, "ButtonStopRecording", skins::Skin::StopTake, {x[1], 380}).stop = true;
  AddNoticeBox(s, {8, 188, 326, 134}, true);  // under Play It, left of Delete Recording and above its message
  std::vector<std::shared_ptr<eng::Texture>> looks;
  auto& d = AddSkinButtonObject(s, "DeleteRecordingButton", skins::Skin::DeleteRecording, {512, 240}, looks)
                .AddComponent<DeleteRecordingButton>();
  d.theSongNameText = &title;
  eng::TextMesh& message = AddLine(s, "DeleteMessage", "", {512, 165}, 24);
  message.color = {1, 0.85f, 0.4f, 1};
  message.maxWidth = 900;
  d.messageText = &message;
  const auto back = ButtonRowX({300, 300});
  AddSpriteButton<ButtonManageRecordedHome>(s, "ButtonManageRecordedHome", cells::FaceOf(cells::Variant::RecordedSongs),
                                            {back[0], kBackY}, 300);
  AddSpriteButton<ButtonMainMenu>(s, "ButtonMainMenu", Pair::ButtonMainMenuFrame, {back[1], kBackY}, 300);
}

}  // namespace

void RegisterRecordingScreens() {
  eng::SceneManager::Register(7, "RecordSongForSwitchPlay", BuildRecorder);
  eng::SceneManager::Register(16, "_ManageRecorded", BuildManageRecordedList);
  eng::SceneManager::Register(30, "_6RecordName", BuildNameScreen);
  eng::SceneManager::Register(31, "ManageRecorded", BuildManageRecordedSorted);
  eng::SceneManager::Register(32, "ManageRecorded2", BuildRecordedSong);
}

}  // namespace sg
