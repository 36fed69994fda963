/*
 * Sets up scene 35 on the shared play visuals: one object carries the audio source and the
 * manager, and the big switch passes key and finger presses and releases to that manager.
 */
#include "scenes/OlderPlayground.h"

#include "controls/ButtonArt.h"
#include "controls/HoldButtons.h"
#include "core/GameManager2.h"
#include "core/input/FingerMessages.h"
#include "core/input/SwitchInputs.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "scenes/Content.h"
#include "scenes/PlayVisuals.h"

namespace sg {

void GameManager2Switch::Update() {
  // Unset until the builder assigns it; without a manager, input is ignored.
  if (!gameManager) return;
  if (eng::Input::GetKeyDown(kSwitchKey)) gameManager->SwitchDown();
  if (eng::Input::GetKeyUp(kSwitchKey)) gameManager->SwitchUp();
}
void GameManager2Switch::FingerBegin(const eng::Touch&) {
  if (gameManager) gameManager->SwitchDown();
}
// A cancelled touch also ends here, so it releases the switch too.
void GameManager2Switch::FingerEnd(const eng::Touch&) {
  if (gameManager) gameManager->SwitchUp();
}
std::span<const eng::MessageEntry> GameManager2Switch::Messages() const { return FingerMessages<GameManager2Switch>(); }

namespace {

void BuildOlderPlayground(eng::Scene& s) {
  // Must come first: it creates the "SongTitle" object looked up next.
  BuildPlayVisuals(s);
  // The song title reads GameManager, which this screen does not carry.
  if (eng::GameObject* title = s.FindAny("SongTitle")) title->SetActive(false);

  eng::GameObject& o = s.CreateObject("GameManager2");
  o.AddComponent<eng::AudioSource>();
  auto& gm = o.AddComponent<GameManager2>();
  gm.audioClips = PresetSongs();
  gm.gameMode = GameManager2::GM_DYNAMIC;

  // The switch borrows this pointer, so the manager must outlive its use.
  AddBigSwitch(s, "Switch").AddComponent<GameManager2Switch>().gameManager = &gm;

  AddNoticeBoard(s, {16, 22}, true, 18);
  // Centred at 912 and 170 wide, it starts at x 827, clear of the switch's collider, which ends at
  // 732 (512 + 440 / 2).
  AddSpriteButtonObjectOwnRenderer(s, "ButtonMainMenuPlayGround", cells::FaceOf(cells::Pair::ButtonMainMenuFrame),
                                   {912, 606}, 170)
      .AddComponent<ButtonMainMenuPlayGround>();
}

}  // namespace

void RegisterOlderPlayground() { eng::SceneManager::Register(35, "OlderPlayground", BuildOlderPlayground); }

}  // namespace sg
