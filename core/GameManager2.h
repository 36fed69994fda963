// The older game manager: a reduced game manager that some scenes may carry instead of
// GameManager. It keeps its own static state but the same preference keys, is driven
// by the fixed step, and runs its screen's handler once: a 6-second momentary preview,
// a reinforcement period, or the next playlist song. It plays preset songs only.
// Where it behaves as GameManager does, it calls GameManager; what it does otherwise is
// written here, and its differences are listed at the top of GameManager2.cpp.
//
// Index:
// [SECTION] Types: GameManager's own, so the two can never disagree
// [SECTION] Static state: this class's own, for the run
// [SECTION] Instance state; the scene sets the public fields marked "scene".
// [SECTION] Handlers (the fixed step runs them)
// [SECTION] Routines and switch events
// [SECTION] Songs
// [SECTION] Settings: GameManager's, but for the track getter's and the mode setter's log lines
// [SECTION] Playlist store, on this class's lists
// [SECTION] Scenes
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sg {

class Dancers;

class GameManager2 : public eng::Component {
 public:
  // [SECTION] Types: GameManager's own, so the two can never disagree
  using GAME_MODE = GameManager::GAME_MODE;
  using LEVEL_INDEX = GameManager::LEVEL_INDEX;
  using LevelDifficulty = GameManager::LevelDifficulty;
  using GameStateMask = GameManager::GameStateMask;
  using enum GameManager::GAME_MODE;
  using enum GameManager::LEVEL_INDEX;
  using enum GameManager::LevelDifficulty;
  using enum GameManager::GameStateMask;
  using UpdateDelegate = void (GameManager2::*)();

  // [SECTION] Static state: this class's own, for the run
  static inline std::vector<std::string> myPlayListName;
  static inline std::vector<std::string> myPlayListTitle;
  static inline std::vector<std::string> myCustomSongTitle;
  static inline int level = 0;
  static inline std::string selectLevelIndexKey = "SelectLevelIndexKey";
  static inline std::string volumeKey = "VolumeKey";
  static inline std::string trackSelectedKey = "TrackSelectedKey";
  static inline std::string dynamicGameModeKey = "DynamicGameModeKey";
  static inline std::string releaseRequiredKey = "ReleaseRequiredKey";
  static inline std::string reinforcementTimeKey = "ReinforcementTimeKey";
  static inline std::string gameStateKey = "GameStateKey";
  static constexpr int MAX_LEVEL = 4;
  static inline int levelIndex[MAX_LEVEL + 1] = {0, 0, 0, 0, 0};
  static inline bool dontLoadNextLevel = false, paused = false, duplicateFound = false, dontPause = false;
  static inline float time = 0;
  static inline int playlistCountGM = 0;
  static inline int customSongCountGM = 0;
  static inline int currentPlaylistSong = 0;
  static inline std::string customSongToPlay;
  static inline bool customTrackSelected = false;
  static inline std::string customSongTitle;
  static void ResetStatics();

  // [SECTION] Instance state; the scene sets the public fields marked "scene".
  std::vector<std::shared_ptr<eng::AudioClip>> audioClips;  // scene: the 24 preset songs
  eng::Ref<eng::GameObject> theStopButton;                  // scene; not used here
  GAME_MODE gameMode = GM_MAIN_MENU;                        // scene
  GAME_MODE dynamicGameMode = GM_DYNAMIC;
  bool releaseRequired = false;
  UpdateDelegate updateDelegate = nullptr;
  UpdateDelegate updateDynamicDelegate = nullptr;
  Dancers* dancers = nullptr;
  bool inMomentarySwitchPlayStartMode = false;
  bool inTimedSwitchPlayMode = false;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Its creation set the listener to full volume (or none); the screens after it are
  // heard at the stored volume and sound-off state again.
  void OnDestroy() override;

  // [SECTION] Handlers (the fixed step runs them)
  void UpdateMainMenu() {}
  void UpdateNothing() {}
  void UpdateMenuChooseSongSwitchPlay();
  void UpdateMenuSwitchUserChoosesSong();
  void UpdateMenuMomentarySwitchPlay();
  void UpdateMenuTimedSwitchPlay();
  void UpdateDynamic();
  void UpdateSwitchUserChoosesSong();
  void UpdateMomentarySwitchPlayStart();
  void UpdateTimedSwitchPlayStart();
  void UpdateMomentarySwitchPlayDown();
  void UpdateMomentarySwitchPlayUp();
  void UpdateTimedSwitchPlay();

  // [SECTION] Routines and switch events
  eng::Routine MomentarySwitchPlay();
  eng::Routine TimedSwitchPlay();
  void SwitchDown();
  void SwitchUp();

  // [SECTION] Songs
  void StopSong();
  void PlaySelectedSong();
  void PlayRandomSong();
  void PlaySong(int track);
  void PlaySongManage(int track);
  std::string GetSongTitle();

  // [SECTION] Settings: GameManager's, but for the track getter's and the mode setter's log lines
  static bool GetGameState(GameStateMask mask);
  static void SetGameState(GameStateMask mask, bool boolean);
  static int GetGameStateValue();
  static void SetGameStateValue(int value);
  static bool GetReleaseRequired();
  static void SetReleaseRequired(bool val);
  static void SetSoundOff(bool boolean);
  static GAME_MODE GetDynamicGameMode();
  static void SetDynamicGameMode(GAME_MODE gm);
  static int GetVolume();
  static void SetVolume(int v);
  static int GetTrackSelected();
  static void SetTrackSelected(int trackSelected);
  static float GetReinforcementTime();
  static void SetReinforcementTime(float t);
  static void PauseGame(bool p);
  static bool IsGamePaused();
  static void ResetGameState();

  // [SECTION] Playlist store, on this class's lists
  static void CheckSongListForDuplicates(const std::string& songTitle, const std::string& songName,
                                         int newPlaylistTotal, int whichScene);
  static void UpdatePlaylistArray(int whichScene);
  static void DeletePlaylistArray(int whichScene);

  // [SECTION] Scenes
  static int GetLevelIndex(int lv) { return lv + 5; }
  static void LoadLevel(int lv);
  static void ReloadLevel();
  static void LoadEndGame();
  static void LoadMainMenu();
  static void LoadChooseSongSwitchPlay();
  static void LoadSwitchUserChoosesSongs();
  static void LoadMomentarySwitchPlay();
  static void LoadTimedSwitchPlay();
  static void LoadRecordSongForSwitchPlay();
  static void LoadMediaPicker();
  static void LoadManageCustomAudio();
  static void LoadMediaPickerPlaySong();
  static void LoadCreatePlayList();
  static void LoadPlayground();

 private:
  eng::AudioSource* Source() const;  // the own object's, fetched at each use
  void NextDancers();
  void PlayTrack(int track, bool asPlaySong);
};

}  // namespace sg
