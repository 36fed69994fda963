/*
 * Runs a screen's shared state: it reads the stored settings at scene start, picks one update
 * function for the screen's mode, and calls it each frame through a member pointer. The menu modes
 * do their work on the first update and then swap in an empty function. They store their mode
 * under dynamicGameModeKey, which a GM_DYNAMIC screen reads back to choose its own start step.
 * Settings live in Prefs, with the on/off ones packed as bits of a single integer, and the scene
 * loaders at the end are thin wrappers.
 */
#include "core/GameManager.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/GetDocumentPath.h"
#include "core/SongTitle.h"
#include "core/TimingSettings.h"
#include "core/sprites/Dancers.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] State and start-up
// [SECTION] Settings
// [SECTION] Scenes
//
// Song playback and timed and momentary play are GameManagerPlayback.cpp's; the playlist
// player, release-required play and the playlist store GameManagerPlaylist.cpp's.

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

// Accepts at most three characters, blanks and sign included: " 7" gives 7 and "-12" gives -12,
// while "1234", "+" and "1 2" are refused. The length limit also keeps the sum from overflowing.
// On failure *n is left untouched, so the caller must test the result.
bool ReadPresetNumber(const std::string& s, int* n) {
  if (s.size() >= 4) return false;
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  if (b == e) return false;
  bool neg = false;
  if (s[b] == '+' || s[b] == '-') {
    neg = s[b] == '-';
    ++b;
  }
  if (b == e) return false;
  int v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
  }
  *n = neg ? -v : v;
  return true;
}

namespace {

// x 100, rounded half to even, as the stored switch interval is shown.
float Hundredths(float v) { return std::nearbyint(v * 100.0f); }

// Lets only the first Awake after launch, or after ResetStatics, apply the stored sound setting.
bool g_soundApplied = false;
}  // namespace

// [SECTION] State and start-up

const char* GameManager::ModeName(int mode) {
  switch (mode) {
    case GM_MAIN_MENU: return "GM_MAIN_MENU";
    case GM_CHOOSE_SONG_SWITCH_PLAY: return "GM_CHOOSE_SONG_SWITCH_PLAY";
    case GM_SWITCH_USER_CHOOSES_SONGS: return "GM_SWITCH_USER_CHOOSES_SONGS";
    case GM_MOMENTARY_SWITCH_PLAY: return "GM_MOMENTARY_SWITCH_PLAY";
    case GM_TIMED_SWITCH_PLAY: return "GM_TIMED_SWITCH_PLAY";
    case GM_DYNAMIC: return "GM_DYNAMIC";
    default: return "GM_UNKNOWN";
  }
}

// Clears values in memory only; the stored settings stay. Dropping g_soundApplied makes the next
// Awake apply the stored sound state again.
void GameManager::ResetStatics() {
  mySongsPlayed.clear();
  myPlayListName.clear();
  myPlayListTitle.clear();
  myCustomSongTitle.clear();
  myCustomSongName.clear();
  level = 0;
  for (int& i : levelIndex) i = 0;
  dontLoadNextLevel = paused = duplicateFound = dontPause = false;
  time = 0;
  playlistCountGM = customSongCountGM = currentPlaylistSong = 0;
  customSongToPlay.clear();
  customTrackSelected = false;
  customSongTitle.clear();
  SongTitle::newTitle = true;
  g_soundApplied = false;
  for (RefreshFn& f : playlistRefresh) f = nullptr;  // the editors register as they open
}

GameManager* GameManager::Find() {
  eng::GameObject* o = eng::FindObject("GameManager");
  return o ? o->GetComponent<GameManager>() : nullptr;
}

void GameManager::Awake() {
  eng::Platform::SetAutoRotation(true);
  {
    // Grow the heap once, so the first songs and sprites find room without a stall.
    std::vector<std::vector<unsigned char>> grow(2048);
    // The blocks come to about 4 MB and are all held at once, since freeing each in turn would let
    // the next reuse its room. They are released at the end of this scope.
    for (auto& b : grow) b.resize(2048);
  }
  if (!g_soundApplied) {
    // A stored "sound off" and volume hold from launch on, as the settings screens show them.
    g_soundApplied = true;
    SetSoundOff(GetGameState(SOUND_OFF));
  }
}

void GameManager::Start() {
  songFilesLocation = GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media-an/Songs/";
  myAudioSource = gameObject().GetComponent<eng::AudioSource>();
  if (Prefs::HasKey("SongPlaybackMode")) songPlayBackMode = Prefs::GetString("SongPlaybackMode");
  // The interval is stored in units a hundred times larger than switchIntervalTime: 0.5 becomes
  // 50, the same as the default below. An exact half goes to the even number, so 0.125 becomes 12.
  if (Prefs::HasKey("SwitchIntervalTime")) {
    switchIntervalTimeTemp = ReadTimingSetting("SwitchIntervalTime", 0.5f);
    switchIntervalTime = Hundredths(switchIntervalTimeTemp);
    Log("switchIntervalTimeFrom Prefs GM = " + Str(switchIntervalTime));
  } else {
    switchIntervalTime = 50;
  }
  StopSong();
  ReloadPlaylist();
  ReloadCustomSongs();
  eng::Platform::KeepScreenAwake(true);
  paused = false;
  // While dontPause is set PauseGame ignores its argument, so it is cleared here together with the
  // pause itself.
  dontPause = false;
  dontLoadNextLevel = false;
  time = 0;
  releaseRequired = GetReleaseRequired();

  // Only the pointer is set here; the chosen function first runs in Update. A mode without a case
  // gets the empty function, so the pointer is never left null.
  switch (gameMode) {
    case GM_MAIN_MENU: updateDelegate = &GameManager::UpdateMainMenu; break;
    case GM_CHOOSE_SONG_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuChooseSongSwitchPlay; break;
    case GM_SWITCH_USER_CHOOSES_SONGS: updateDelegate = &GameManager::UpdateMenuSwitchUserChoosesSong; break;
    case GM_MOMENTARY_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuMomentarySwitchPlay; break;
    case GM_TIMED_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuTimedSwitchPlay; break;
    case GM_DYNAMIC: updateDelegate = &GameManager::UpdateDynamic; break;
    default: updateDelegate = &GameManager::UpdateNothing; break;
  }

  // A menu screen left its mode in Prefs for this one. If it stored GM_TIMED_SWITCH_PLAY, for
  // example, UpdateTimedSwitchPlayStart is chosen here and UpdateDynamic calls it once. A stored
  // mode without a case keeps the empty function.
  updateDynamicDelegate = &GameManager::UpdateNothing;
  if (gameMode == GM_DYNAMIC) {
    dynamicGameMode = GetDynamicGameMode();
    switch (dynamicGameMode) {
      case GM_SWITCH_USER_CHOOSES_SONGS: updateDynamicDelegate = &GameManager::UpdateSwitchUserChoosesSong; break;
      case GM_MOMENTARY_SWITCH_PLAY: updateDynamicDelegate = &GameManager::UpdateMomentarySwitchPlayStart; break;
      case GM_TIMED_SWITCH_PLAY: updateDynamicDelegate = &GameManager::UpdateTimedSwitchPlayStart; break;
      default: break;
    }
  }

  dancers = nullptr;
  if (eng::GameObject* d = eng::FindObject("Dancers")) dancers = d->GetComponent<Dancers>();

  // The song that a press plays is decoded before the press comes, and what the songs
  // from outside need to be read is ready too.
  if (gameMode == GM_DYNAMIC) {
    // The key is read directly because GetTrackSelected would store 14 when it is absent. A
    // negative track also counts as 14. Tracks from 24 up are slots rather than entries of
    // audioClips, so a choice of 30 skips the preload and is covered by the loop below.
    int t = Prefs::HasKey(trackSelectedKey) ? Prefs::GetInt(trackSelectedKey) : 14;
    if (t < 0) t = 14;
    if (t < 24 && t < static_cast<int>(audioClips.size()) && audioClips[static_cast<std::size_t>(t)])
      audioClips[static_cast<std::size_t>(t)]->Preload();
    for (int n = 24; n <= 47; ++n)
      if (Prefs::HasKey(Key("CustomSong", n, "Path")))
        eng::Audio::Prepare(Prefs::GetString(Key("CustomSong", n, "Path")));
  }
}

// Filled slots are packed together, so a list index is not the slot number less 24: with titles
// only in slots 24 and 26, they land at 0 and 1 and the count is 2. Title and name are pushed as a
// pair, which keeps both lists the same length and order.
void GameManager::ReloadCustomSongs() {
  myCustomSongTitle.clear();
  myCustomSongName.clear();
  for (int n = 24; n <= 47; ++n) {
    std::string title = Key("CustomSong", n, "Title");
    if (Prefs::HasKey(title)) {
      myCustomSongTitle.push_back(Prefs::GetString(title));
      myCustomSongName.push_back(Prefs::GetString(Key("CustomSong", n, "Name")));
    }
  }
  customSongCountGM = static_cast<int>(myCustomSongTitle.size());
  Prefs::SetInt("customSongCountGM", customSongCountGM);
  Log("customSongCountGM = " + Str(customSongCountGM));
}

void GameManager::Update() {
  songTrouble.Watch(myAudioSource);
  // A pause stops only this clock; the timer below and the update function go on running.
  time += paused ? 0.0f : eng::Time::deltaTime();
  // myTimer counts updates, not seconds, so the delay before TricycleModeEnd depends on the frame
  // rate.
  if (startTimer) {
    myTimer += 1;
    if (myTimer >= 100) {
      startTimer = false;
      TricycleModeEnd();
    }
  }
  if (updateDelegate) (this->*updateDelegate)();
}

// The notice of a song that could not be played belongs to this screen.
void GameManager::OnDestroy() { SongTroubleReport::Clear(); }

void GameManager::UpdateMainMenu() {}

// Swapping in UpdateNothing at the end makes this run once; without it the song would be started
// again on each frame.
void GameManager::UpdateMenuChooseSongSwitchPlay() {
  PlaySelectedSong();
  SetDynamicGameMode(gameMode);
  updateDelegate = &GameManager::UpdateNothing;
}

void GameManager::UpdateMenuSwitchUserChoosesSong() {
  SetDynamicGameMode(gameMode);
  updateDelegate = &GameManager::UpdateNothing;
}

void GameManager::UpdateMenuMomentarySwitchPlay() {
  Log(std::string("UpdateMenuMomentarySwitchPlay Called gameMode = ") + ModeName(gameMode));
  Log("DynamicGameModeKey = " + Str(static_cast<int>(GM_MOMENTARY_SWITCH_PLAY)));
  Prefs::SetInt(dynamicGameModeKey, GM_MOMENTARY_SWITCH_PLAY);
  updateDelegate = &GameManager::UpdateNothing;
}

void GameManager::UpdateMenuTimedSwitchPlay() {
  Log(std::string("UpdateMenuTimedSwitchPlay Called gameMode = ") + ModeName(gameMode));
  Prefs::SetInt(dynamicGameModeKey, GM_TIMED_SWITCH_PLAY);
  updateDelegate = &GameManager::UpdateNothing;
}

// The swap comes after the call, so a start step cannot leave a function of its own in
// updateDelegate.
void GameManager::UpdateDynamic() {
  if (updateDynamicDelegate) (this->*updateDynamicDelegate)();
  updateDelegate = &GameManager::UpdateNothing;
}

void GameManager::UpdateNothing() {}

// dancers is null on a screen without a "Dancers" object, and both calls then do nothing.
void GameManager::NextDancers() {
  if (dancers) dancers->NextDancersGroup();
}
void GameManager::RemoveDancers() {
  if (dancers) dancers->RemoveGroup(dancers->currentGroup);
}

// [SECTION] Settings

int GameManager::GetGameStateValue() { return Prefs::GetInt(gameStateKey, 0); }
void GameManager::SetGameStateValue(int value) { Prefs::SetInt(gameStateKey, value); }
// The argument is a bit number, not a ready mask: 3 tests the value 8. It must stay within 0 to
// 30, as the sign bit would fail the test for a positive result.
bool GameManager::GetGameState(GameStateMask mask) { return (Prefs::GetInt(gameStateKey, 0) & (1 << mask)) > 0; }
// Rewrites the whole integer but changes one bit: clearing bit 0 of a stored 5 leaves 4. Nothing
// else happens here, so a change to SOUND_OFF is heard only once SetSoundOff is called too.
void GameManager::SetGameState(GameStateMask mask, bool boolean) {
  int v = Prefs::GetInt(gameStateKey, 0);
  v = boolean ? (v | (1 << mask)) : (v & ~(1 << mask));
  Prefs::SetInt(gameStateKey, v);
}
namespace {
// Steps run from 0 to 10: 7 gives 0.7, and a 12 is held to 1.
float ListenerVolumeOf(int step) { return static_cast<float>(std::clamp(step, 0, 10)) / 10.0f; }
}  // namespace

// Sound back on is heard at the teacher's volume, not at full volume.
void GameManager::SetSoundOff(bool boolean) {
  // Changes what is heard but not the stored SOUND_OFF bit. SetVolume goes by that bit, so the two
  // must be kept in agreement.
  eng::Audio::SetListenerVolume(boolean ? 0.0f : ListenerVolumeOf(GetVolume()));
}
void GameManager::SetReleaseRequired(bool val) { SetGameState(REQUIRE_RELEASED, val); }
bool GameManager::GetReleaseRequired() { return GetGameState(REQUIRE_RELEASED); }
void GameManager::SetDynamicGameMode(GAME_MODE gm) {
  Log("SetDynamicGameMode called");
  Prefs::SetInt(dynamicGameModeKey, gm);
}
GameManager::GAME_MODE GameManager::GetDynamicGameMode() {
  return static_cast<GAME_MODE>(Prefs::GetInt(dynamicGameModeKey, 0));
}
void GameManager::SetVolume(int v) {
  Log("Set volume: " + Str(v));
  // The step is stored as given and limited only for the listener, so GetVolume can return a value
  // outside 0 to 10.
  Prefs::SetInt(volumeKey, v);
  // With the sound switched off a new volume is kept for when it comes back on.
  eng::Audio::SetListenerVolume(GetGameState(SOUND_OFF) ? 0.0f : ListenerVolumeOf(v));
}
int GameManager::GetVolume() { return Prefs::HasKey(volumeKey) ? Prefs::GetInt(volumeKey) : 10; }
// The first read stores the default, so from then on the key exists and HasKey no longer tells
// whether a track was chosen.
int GameManager::GetTrackSelected() {
  if (!Prefs::HasKey(trackSelectedKey)) SetTrackSelected(14);
  return Prefs::GetInt(trackSelectedKey);
}
void GameManager::SetTrackSelected(int trackSelected) { Prefs::SetInt(trackSelectedKey, trackSelected); }
// Stores its default of 10 on the first read, as GetTrackSelected does.
float GameManager::GetReinforcementTime() {
  if (!Prefs::HasKey(reinforcementTimeKey)) SetReinforcementTime(10);
  return ReadTimingSetting(reinforcementTimeKey, 10);
}
void GameManager::SetReinforcementTime(float t) { Prefs::SetFloat(reinforcementTimeKey, t); }
// dontPause blocks resuming as well as pausing.
void GameManager::PauseGame(bool p) {
  if (!dontPause) paused = p;
}
bool GameManager::IsGamePaused() { return paused; }
void GameManager::ResetGameState() {
  // Removes every stored setting, not just the game state, so the getters fall back to their
  // defaults, such as volume 10 and track 14.
  Prefs::DeleteAll();
  // The playlist in memory goes with its keys, so a following add is entry 1 again.
  myPlayListTitle.clear();
  myPlayListName.clear();
  playlistCountGM = 0;
}

// [SECTION] Scenes

void GameManager::LoadMainMenu() { eng::SceneManager::LoadScene(MAIN_MENU); }
void GameManager::LoadChooseSongSwitchPlay() { eng::SceneManager::LoadScene(LEVEL_CHOOSE_SONG_SWITCH_PLAY); }
void GameManager::LoadSwitchUserChoosesSongs() { eng::SceneManager::LoadScene(LEVEL_SWITCH_USER_CHOOSES_SONGS); }
void GameManager::LoadMomentarySwitchPlay() { eng::SceneManager::LoadScene("MomentarySwitchPlay"); }
void GameManager::LoadTimedSwitchPlay() { eng::SceneManager::LoadScene(LEVEL_TIMED_SWITCH_PLAY); }
void GameManager::LoadPlayground() { eng::SceneManager::LoadScene(LEVEL_PLAYGROUND); }
void GameManager::LoadRecordSongForSwitchPlay() { eng::SceneManager::LoadScene("RecordSongForSwitchPlay"); }
void GameManager::LoadManageCustomAudio() { eng::SceneManager::LoadScene("ManageCustomAudio"); }
void GameManager::LoadCreatePlayList() { eng::SceneManager::LoadScene("CreatePlaylistPreset"); }
void GameManager::LoadMediaPicker() { eng::SceneManager::LoadScene("MediaPicker"); }
void GameManager::LoadMediaPickerPlaySong() { eng::SceneManager::LoadScene("MediaPickerPlaySong"); }
// lv is a level number, which GetLevelIndex turns into the scene index to load.
void GameManager::LoadLevel(int lv) {
  Log("GameManager.LoadLevel :" + Str(lv));
  eng::SceneManager::LoadScene(GetLevelIndex(lv));
}
void GameManager::ReloadLevel() { LoadLevel(level); }
// The end scene is the one directly after the last level's: an entry of 12 loads scene 13. The
// entry for MAX_LEVEL must be filled in first, since ResetStatics sets it to 0.
void GameManager::LoadEndGame() { eng::SceneManager::LoadScene(levelIndex[MAX_LEVEL] + 1); }
void GameManager::LoadLevelByName(const std::string& levelName) { eng::SceneManager::LoadScene(levelName); }

}  // namespace sg
