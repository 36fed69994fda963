#include "scenes/Scenes.h"

#include "core/GameManager.h"
#include "core/StartUpScript.h"
#include "engine/scene.h"
#include "scenes/Content.h"
#include "scenes/MenuScreens.h"
#include "scenes/Playground.h"

namespace sg {
namespace {

using GM = GameManager;

void StartUp(eng::Scene& s) { s.CreateObject("StartUp").AddComponent<StartUpScript>(); }

void MainMenu(eng::Scene& s) { AddGameManager(s, GM::GM_MAIN_MENU); }
void ChooseSongSwitchPlay(eng::Scene& s) { AddGameManager(s, GM::GM_CHOOSE_SONG_SWITCH_PLAY); }
void SwitchUserChoosesSong(eng::Scene& s) { AddGameManager(s, GM::GM_SWITCH_USER_CHOOSES_SONGS); }
void MomentarySwitchPlay(eng::Scene& s) { AddGameManager(s, GM::GM_MOMENTARY_SWITCH_PLAY); }
void TimedSwitchPlay(eng::Scene& s) { AddGameManager(s, GM::GM_TIMED_SWITCH_PLAY); }

void Empty(eng::Scene&) {}

}  // namespace

void RegisterScenes() {
  using eng::SceneManager;
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "StartUp", StartUp);
  SceneManager::Register(1, "MainMenu", MainMenu);
  SceneManager::Register(2, "ChooseSongSwitchPlay", ChooseSongSwitchPlay);
  SceneManager::Register(3, "SwitchUserChoosesSong", SwitchUserChoosesSong);
  SceneManager::Register(4, "MomentarySwitchPlay", MomentarySwitchPlay);
  SceneManager::Register(5, "TimedSwitchPlay", TimedSwitchPlay);
  RegisterPlayground();
  // Screens whose content comes later hold nothing yet.
  int next = 7;
  for (const char* name : {"RecordSongForSwitchPlay", "ManageCustomAudio", "CreatePlaylistPreset", "MediaPicker",
                           "MediaPickerPlaySong"})
    SceneManager::Register(next++, name, Empty);
  RegisterScanByList(next++);
  RegisterMenuScreens();
}

}  // namespace sg
