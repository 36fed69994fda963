// The playground (build index 6): the learner's play screen with the big switch, and the
// scan list it hands over to.
#include "scenes/Playground.h"

#include "controls/ButtonArt.h"
#include "controls/HoldButtons.h"
#include "core/GameManager.h"
#include "core/ScanByListGUI.h"
#include "core/input/FingerManager.h"
#include "core/input/SwitchInputs.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "scenes/Content.h"
#include "scenes/PlayVisuals.h"
#include "scenes/SettingScreens.h"

namespace sg {
namespace {

// A big round switch in the middle of the screen with its own click source.
template <class T>
T& AddSwitch(eng::Scene& s, const char* name) {
  eng::GameObject& o = AddBigSwitch(s, name);
  auto& area = *o.GetComponent<eng::BoxCollider>();
  auto& click = o.AddComponent<eng::AudioSource>();
  T& sw = o.AddComponent<T>();
  sw.theClick = ClickSound();
  sw.myBoxCol = &area;
  sw.myAudioSource = &click;
  o.SetActive(false);  // the switch chooser shows the one the mode needs
  return sw;
}

void BuildPlayground(eng::Scene& s) {
  BuildPlayVisuals(s);
  GameManager& gm = AddGameManager(s, GameManager::GM_DYNAMIC);
  gm.loadingPleaseWait = s.FindAny("LoadingPleaseWait");

  auto& timed = AddSwitch<ButtonSwitchTimed>(s, "SwitchTimed");
  auto& scan = AddSwitch<ButtonSwitchScanByListReleaseRequired>(s, "SwitchScanByList");
  auto& release = AddSwitch<ButtonSwitchReleaseTimed>(s, "SwitchReleaseTimed");
  auto& momentary = AddSwitch<ButtonSwitchMomentary>(s, "SwitchMomentary");
  auto& press = AddSwitch<SwitchPressControl>(s, "SwitchUserChoosesSong");
  // Without release-required a press on the scan switch also steps play at once.
  auto& scanPress = scan.gameObject().AddComponent<SwitchPressControl>();
  scanPress.theClick = nullptr;  // the scan switch clicks itself
  scanPress.myBoxCol = scan.myBoxCol;
  AddNoticeBoard(s, {16, 22}, true, 18);  // the bottom-left corner, clear of the switch
  AddOrientationFollower(s);
  gm.buttonSwitchTimed = &timed;
  gm.buttonSwitchReleaseTimed = &release;

  // The teacher's way out: held for 90 fixed steps, so a learner's touch never ends play.
  AddSpriteButtonObjectOwnRenderer(s, "ButtonMainMenuPlayGround", cells::FaceOf(cells::Pair::ButtonMainMenuFrame),
                                   {912, 606}, 170)
      .AddComponent<ButtonMainMenuPlayGround>();

  // Entries by the chooser's table; one switch serves the entries of the same kind.
  auto& chooser = s.CreateObject("SwitchControl").AddComponent<SwitchControl>();
  chooser.switchButtons = {&timed.gameObject(),   &scan.gameObject(),      &release.gameObject(), &scan.gameObject(),
                           &release.gameObject(), &momentary.gameObject(), &timed.gameObject(),   &press.gameObject()};
}

constexpr int kScanRows = 7;

void BuildScanByList(eng::Scene& s) {
  AddCameraAndBackground(s, "background.png");

  eng::GameObject& heading = s.CreateObject("Heading");
  heading.transform().localPosition = {512, 718, -2};
  auto& h = heading.AddComponent<eng::TextMesh>();
  h.text = "Pick a song";
  h.fontSize = 44;
  h.bold = true;
  h.outlineWidth = 3;
  h.outlineColor = {0.1f, 0.15f, 0.35f, 1};

  auto& list = s.CreateObject("ScanByList").AddComponent<ScanByListGUI>();
  list.topRowY = 620;
  list.rowHeight = 78;

  eng::GameObject& bar = s.CreateObject("Highlight");
  bar.layer = eng::Layers::IgnoreRaycast;
  bar.transform().localPosition = {512, list.topRowY, 1};
  auto& barQuad = bar.AddComponent<eng::MeshRenderer>();
  barQuad.size = {860, 70};
  barQuad.material.color = {1.0f, 0.8f, 0.2f, 0.95f};
  list.highlight = &barQuad;

  for (int r = 0; r < kScanRows; ++r) {
    eng::GameObject& row = s.CreateObject("ScanRow" + std::to_string(r + 1));
    row.transform().localPosition = {512, list.topRowY - list.rowHeight * static_cast<float>(r), -2};
    auto& t = row.AddComponent<eng::TextMesh>();
    t.fontSize = 40;
    t.bold = true;
    t.outlineWidth = 3;
    t.outlineColor = {0.1f, 0.15f, 0.35f, 1};
    t.maxWidth = 820;
    row.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{860, 70, 1});
    auto& pick = row.AddComponent<ScanByListRow>();
    pick.list = &list;
    pick.row = r;
    list.rows.push_back(&t);
  }

  eng::GameObject& empty = s.CreateObject("EmptyPlaylist");
  empty.transform().localPosition = {512, 384, -2};
  auto& e = empty.AddComponent<eng::TextMesh>();
  e.text = "The playlist is empty";
  e.fontSize = 44;
  e.outlineWidth = 3;
  e.outlineColor = {0.1f, 0.15f, 0.35f, 1};
  empty.SetActive(false);
  list.emptyNote = &e;
}

}  // namespace

void RegisterPlayground() { eng::SceneManager::Register(GameManager::LEVEL_PLAYGROUND, "Playground", BuildPlayground); }

void RegisterScanByList(int buildIndex) { eng::SceneManager::Register(buildIndex, "_ScanByListGUI", BuildScanByList); }

}  // namespace sg
