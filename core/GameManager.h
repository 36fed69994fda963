// The game manager of every play screen: the screen's mode becomes a handler run each
// frame; it plays the songs, times the rewards, steps the playlist, keeps the settings
// and the playlist store, and loads the screens. Its static state lives for the run.
//
// Its sections are written in GameManager.cpp (state and start-up, settings, scenes),
// GameManagerPlayback.cpp (song playback, timed and momentary play) and
// GameManagerPlaylist.cpp (playlist player and release-required play, playlist store).
//
// Index:
// [SECTION] Types
// [SECTION] Static state (one copy for the run)
// [SECTION] Instance state; the scene sets the public fields marked "scene".
// [SECTION] Per-frame handlers
// [SECTION] Settings
// [SECTION] Song playback
// [SECTION] Timed and momentary play
// [SECTION] Playlist player and release-required play
// [SECTION] Playlist store
// [SECTION] Scenes
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/SongTrouble.h"
#include "engine/audio.h"
#include "engine/object.h"

namespace sg {

class Dancers;
class ButtonSwitchTimed;

// "Fewer than 4 characters that read as an integer", as the playlist names of preset songs are.
bool ReadPresetNumber(const std::string& s, int* n);
class ButtonSwitchReleaseTimed;

class GameManager : public eng::Component {
 public:
  // [SECTION] Types
  enum GAME_MODE : int {
    GM_MAIN_MENU = 0,
    GM_CHOOSE_SONG_SWITCH_PLAY = 1,
    GM_SWITCH_USER_CHOOSES_SONGS = 2,
    GM_MOMENTARY_SWITCH_PLAY = 3,
    GM_TIMED_SWITCH_PLAY = 4,
    GM_DYNAMIC = 5,
  };
  enum LEVEL_INDEX : int {
    MAIN_MENU = 1,
    LEVEL_CHOOSE_SONG_SWITCH_PLAY = 2,
    LEVEL_SWITCH_USER_CHOOSES_SONGS = 3,
    LEVEL_MOMENTARY_SWITCH_PLAY = 4,
    LEVEL_TIMED_SWITCH_PLAY = 5,
    LEVEL_PLAYGROUND = 6,
  };
  enum GameStateMask : int { SOUND_OFF = 0, REQUIRE_RELEASED = 1 };
  enum LevelDifficulty : int { AMATUER = 0, EXPERT = 1, MASTER = 2, MAX_LEVEL_DIFFICULTY = 3 };
  using UpdateDelegate = void (GameManager::*)();
  static const char* ModeName(int mode);

  // [SECTION] Static state (one copy for the run)
  static inline std::vector<int> mySongsPlayed;
  static inline std::vector<std::string> myPlayListName;
  static inline std::vector<std::string> myPlayListTitle;
  static inline std::vector<std::string> myCustomSongTitle;
  static inline std::vector<std::string> myCustomSongName;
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
  static inline bool dontLoadNextLevel = false;
  static inline bool paused = false;
  static inline bool duplicateFound = false;
  static inline bool dontPause = false;
  static inline float time = 0;
  static inline int playlistCountGM = 0;
  static inline int customSongCountGM = 0;
  static inline int currentPlaylistSong = 0;
  static inline std::string customSongToPlay;
  static inline bool customTrackSelected = false;
  static inline std::string customSongTitle;
  // Puts every static back to its first value, as a new run of the app has them.
  static void ResetStatics();

  // [SECTION] Instance state; the scene sets the public fields marked "scene".
  std::vector<std::shared_ptr<eng::AudioClip>> audioClips;  // scene: the 24 preset songs
  eng::Ref<eng::GameObject> theStopButton;                  // scene; not used here
  std::string customSongWithPath;
  eng::Ref<eng::GameObject> loadingPleaseWait;  // scene
  UpdateDelegate updateDelegate = nullptr;
  UpdateDelegate updateDynamicDelegate = nullptr;
  Dancers* dancers = nullptr;
  bool startTimer = false;
  float myTimer = 0;
  bool startTimer2 = false;
  float myTimer2 = 0;
  bool inTricycleMode = false;
  bool inReleaseRequiredSwitchMode = false;
  std::string songPlayBackMode;
  int whichLevel = 0;
  bool audioFileIsPlaying = false;
  bool inTimedSwitchPlayMode = false;
  GAME_MODE gameMode = GM_MAIN_MENU;       // scene
  GAME_MODE dynamicGameMode = GM_DYNAMIC;  // scene may set it
  bool releaseRequired = false;
  float switchIntervalTimeTemp = 0;
  float switchIntervalTime = 50;
  eng::AudioSource* myAudioSource = nullptr;
  SongTroubleReport songTrouble;  // says when a song cannot be played
  std::string songFilesLocation;
  std::string nameToPlayWithPath;
  bool isPlaying = false;
  bool isAndroidSound = false;
  ButtonSwitchTimed* buttonSwitchTimed = nullptr;                // scene
  ButtonSwitchReleaseTimed* buttonSwitchReleaseTimed = nullptr;  // scene
  bool inReleaseRequiredSwitchPlayStartMode = false;
  bool inMomentarySwitchPlayStartMode = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // [SECTION] Per-frame handlers
  void UpdateMainMenu();
  void UpdateMenuChooseSongSwitchPlay();
  void UpdateMenuSwitchUserChoosesSong();
  void UpdateMenuMomentarySwitchPlay();
  void UpdateMenuTimedSwitchPlay();
  void UpdateDynamic();
  void UpdateNothing();

  // [SECTION] Settings
  static int GetGameStateValue();
  static void SetGameStateValue(int value);
  static bool GetGameState(GameStateMask mask);
  static void SetGameState(GameStateMask mask, bool boolean);
  static void SetSoundOff(bool boolean);
  static void SetReleaseRequired(bool val);
  static bool GetReleaseRequired();
  static void SetDynamicGameMode(GAME_MODE gm);
  static GAME_MODE GetDynamicGameMode();
  static void SetVolume(int v);
  static int GetVolume();
  static int GetTrackSelected();
  static void SetTrackSelected(int trackSelected);
  static float GetReinforcementTime();
  static void SetReinforcementTime(float t);
  static void PauseGame(bool p);
  static bool IsGamePaused();
  static void ResetGameState();

  // [SECTION] Song playback
  void PlaySelectedSong();
  void PlaySong(int track);
  void PlaySongManage(int track);
  void PlaySongCustom(int track);
  void PlaySongRecorded(int track);
  void PlaySongPreset(int track);
  void StopSong();
  eng::Routine PlaySongCo(std::string customSongWithPath);
  eng::Routine PlayLabelSoundCo(std::string soundToPlay);
  std::string GetSongTitle();
  // The chosen song's title, as the menus show it: "SongTitleForGUI", or while none is
  // chosen the default track's (the screen's game manager's clip 14).
  static std::string ChosenSongTitle();
  static constexpr const char* kDefaultSongTitle = "Old MacDonald Had a Farm";  // track 14's

  // [SECTION] Timed and momentary play
  void UpdateTimedSwitchPlayStart();
  void UpdateTimedSwitchPlay();
  void UpdateMomentarySwitchPlayStart();
  void UpdateMomentarySwitchPlayDown();
  void UpdateMomentarySwitchPlayUp();
  void TouchMode();
  void TouchModeEnd();
  void TricycleMode();
  void TricycleModeEnd();
  eng::Routine TimedSwitchPlay();
  eng::Routine MomentarySwitchPlay();

  // [SECTION] Playlist player and release-required play
  void SwitchDown();
  void SwitchUp();
  void UpdateSwitchUserChoosesSong();
  void PlayRandomSong();
  void ScanByListMode();
  void PlaySongHasEndedPlaylist();
  void UpdateReleaseRequiredSwitchPlayStart();
  void UpdateReleaseRequiredSwitchPlayDown();
  void UpdateReleaseRequiredSwitchPlayUp();
  eng::Routine ReleaseRequiredSwitchPlay();

  // [SECTION] Playlist store
  // A numbered preference key: "CustomSong", 24, "Title" give "CustomSong24Title".
  static std::string Key(const char* prefix, int n, const char* suffix);
  // The stored playlist's 24 title and name keys go.
  static void DeletePlaylistKeys();
  static void ReloadPlaylist();
  static void CheckSongListForDuplicates(const std::string& songTitle, const std::string& songName,
                                         int newPlaylistTotal, int whichScene);
  static void UpdatePlaylistArray(int whichScene);
  static void DeletePlaylistArray(int whichScene);
  // The editor screens register how they rebuild their lists (0 preset, 1 custom, 2 recorded).
  using RefreshFn = void (*)();
  static inline RefreshFn playlistRefresh[3] = {nullptr, nullptr, nullptr};

  // [SECTION] Scenes
  static void LoadMainMenu();
  static void LoadChooseSongSwitchPlay();
  static void LoadSwitchUserChoosesSongs();
  static void LoadMomentarySwitchPlay();
  static void LoadTimedSwitchPlay();
  static void LoadPlayground();
  static void LoadRecordSongForSwitchPlay();
  static void LoadManageCustomAudio();
  static void LoadCreatePlayList();
  static void LoadMediaPicker();
  static void LoadMediaPickerPlaySong();
  static void LoadLevel(int lv);
  static void ReloadLevel();
  static void LoadEndGame();
  void LoadLevelByName(const std::string& levelName);

  // The game manager of the active screen, or null.
  static GameManager* Find();

 private:
  void ReloadCustomSongs();
  void NextDancers();
  void RemoveDancers();
  // The preset clip of a track, or null (with a log line) outside the clips the scene has.
  std::shared_ptr<eng::AudioClip> PresetClip(int track, const char* caller);
  bool PlayPlaylistEntry(bool loop, bool replayWhenLong);
  bool PlaySlotEntry(const std::string& title, const std::string& name, bool loop);
  bool ChoosePlaylistPosition();
  static int GetLevelIndex(int lv) { return lv + 5; }
  bool CheckPlaybackMode();
  static int RandomSort(const std::string& a, const std::string& b);
};

}  // namespace sg
