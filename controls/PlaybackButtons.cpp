/*
 * Starts and stops a custom song through the screen's GameManager. Start looks the manager up and,
 * for the play button, reads the chosen track; the press steps then swap the visible objects and
 * pass the command on. Without a manager the swap still happens, but no sound is started or
 * stopped.
 */
#include "controls/PlaybackButtons.h"

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace sg {

using eng::Prefs;

namespace {
constexpr ButtonTraits kPlayCustomSongManage{"ButtonPlayCustomSongManage", ButtonLook::Plain, ButtonAct::Routine, 0.1f};
constexpr ButtonTraits kStopMusic{"ButtonStopMusic", ButtonLook::Plain, ButtonAct::Routine, 0.1f};

GameManager* FindGameManager(const char* who) {
  eng::GameObject* o = eng::FindObject("GameManager");
  GameManager* gm = o ? o->GetComponent<GameManager>() : nullptr;
  if (!gm) eng::LogWarning(std::string(who) + " finds no GameManager on this screen: it plays nothing");
  return gm;
}

// An unset reference gives null and is passed over, so a scene may leave these objects out.
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

ButtonPlayCustomSongManage::ButtonPlayCustomSongManage() : PressButton(kPlayCustomSongManage) {}

void ButtonPlayCustomSongManage::Start() {
  PressButton::Start();
  gameManager = FindGameManager(traits().name);
  // Read once, so a choice stored later does not reach this button until Start runs again. Without
  // the key theTrack keeps its value.
  if (Prefs::HasKey("CustomSongSelectedManage")) theTrack = Prefs::GetInt("CustomSongSelectedManage");
}

void ButtonPlayCustomSongManage::StepsBeforeWait() {
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
  if (!gameManager) return;
  gameManager->PlaySongManage(theTrack);
  // The selected track is now this custom slot: its family and title go with it, so
  // the play screens play it as a custom song and show its own title.
  if (theTrack >= 24) {
    // Track 24 takes its title from "CustomSong24Title". Lower tracks leave both preferences as
    // they were.
    Prefs::SetInt("whichLevel", 2);
    Prefs::SetString("SongTitleForGUI", Prefs::GetString("CustomSong" + std::to_string(theTrack) + "Title"));
  }
  gameManager->PlaySelectedSong();
}

ButtonStopMusic::ButtonStopMusic() : PressButton(kStopMusic) {}

void ButtonStopMusic::Start() {
  PressButton::Start();
  gameManager = FindGameManager(traits().name);
}

void ButtonStopMusic::StepsBeforeWait() {
  SetActive(theStopButton, false);
  SetActive(thePlayButton, true);
  if (gameManager) gameManager->StopSong();
}

}  // namespace sg
