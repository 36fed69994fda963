/*
 * Runs a play screen from the fixed step: Start reads the preferences into this class's static
 * lists and picks a handler from the scene's mode, and FixedUpdate runs that handler. Each handler
 * that acts swaps itself for UpdateNothing, so it works once per request. On a menu screen the
 * handler stores the screen's mode; a GM_DYNAMIC screen reads that mode back and runs the matching
 * play. SwitchDown and SwitchUp play nothing themselves: they point the two delegates at a handler
 * for the next fixed step. The timed and momentary starts also launch a routine that pauses the
 * song later and holds a flag that blocks switch events meanwhile.
 */
#include "core/GameManager2.h"

#include "core/GameManager.h"
#include "core/SongTitle.h"
#include "core/sprites/Dancers.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/time.h"

// How it differs from GameManager, in short:
// - its own static lists, clock and flags; the same preference keys;
// - driven by the fixed step; no tricycle timer, no touch, scan, release-start or
//   playback-mode play;
// - preset songs only: a slot track is named and never played, and the handlers leave
//   the audio alone while one is selected;
// - no frame's wait before a period, and no switch component re-armed after one;
// - the momentary screen loaded by build index 4; log lines of its own (below);
// - the listener at full volume (or none) from its creation, and the stored volume and
//   sound-off state back when it goes.
// Everything else is GameManager's own code, called from here.
//
// Index:
// [SECTION] State and start-up
// [SECTION] Handlers
// [SECTION] Routines and switch events
// [SECTION] Songs
// [SECTION] Settings
// [SECTION] Playlist store
// [SECTION] Scenes

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

// [SECTION] State and start-up

void GameManager2::ResetStatics() {
  // Only memory is reset here. The stored preferences and the strings that name their keys keep
  // their values, so the next Start fills the lists again from the store.
  myPlayListName.clear();
  myPlayListTitle.clear();
  myCustomSongTitle.clear();
  level = 0;
  for (int& i : levelIndex) i = 0;
  dontLoadNextLevel = paused = duplicateFound = dontPause = false;
  time = 0;
  playlistCountGM = customSongCountGM = currentPlaylistSong = 0;
  customSongToPlay.clear();
  customTrackSelected = false;
  customSongTitle.clear();
}

// The result may be null on an object without an audio source, so the callers test it before use.
eng::AudioSource* GameManager2::Source() const { return gameObject().GetComponent<eng::AudioSource>(); }

void GameManager2::Awake() {
  {
    // Grow the heap once, as GameManager does.
    std::vector<std::vector<unsigned char>> grow(2048);
    // This comes to 2048 blocks of 2048 bytes, 4,194,304 bytes in all. They are freed together at
    // the closing brace, before the rest of Awake runs.
    for (auto& b : grow) b.resize(2048);
  }
  const bool soundOff = GetGameState(SOUND_OFF);
  Log("GM.level:" + Str(level) + " GM.soundOff:" + Str(soundOff));
  eng::Audio::SetListenerVolume(soundOff ? 0.0f : 1.0f);
}

// The stored state is written back as it was read; the call is made for its effect on the
// listener, which Awake set without looking at the stored volume.
void GameManager2::OnDestroy() { GameManager::SetSoundOff(GetGameState(SOUND_OFF)); }

// Rebuilds the static lists from the preferences at each scene start, then chooses the handlers.
// The lists are cleared first because they outlive the scene; without that, each new screen would
// append the same songs again.
void GameManager2::Start() {
  StopSong();
  myPlayListName.clear();
  myPlayListTitle.clear();
  for (int k = 1; k <= 24; ++k) {
    const std::string title = GameManager::Key("PlaylistSong", k, "Title");
    // The title key alone decides whether an entry exists. Gaps close up: with only entries 1 and
    // 3 stored, they land at list positions 0 and 1, so a list position need not equal the key
    // number minus one.
    if (!Prefs::HasKey(title)) continue;
    if (k <= 6) Log("Song" + Str(k) + " Key Exists");
    myPlayListName.push_back(Prefs::GetString(GameManager::Key("PlaylistSong", k, "Name")));
    myPlayListTitle.push_back(Prefs::GetString(title));
  }
  playlistCountGM = static_cast<int>(myPlayListTitle.size());
  // The total is written from what was really found, so a stale stored total is corrected at each
  // start.
  Prefs::SetInt("PlaylistTotal", playlistCountGM);
  Log("playlistCountGM = " + Str(playlistCountGM));

  myCustomSongTitle.clear();
  // Custom songs use slots 24 to 47, straight after preset tracks 0 to 23; a track number of 24 or
  // more therefore names a slot directly. Gaps close up here as well.
  for (int n = 24; n <= 47; ++n)
    if (Prefs::HasKey(GameManager::Key("CustomSong", n, "Title")))
      myCustomSongTitle.push_back(Prefs::GetString(GameManager::Key("CustomSong", n, "Title")));
  customSongCountGM = static_cast<int>(myCustomSongTitle.size());
  Log("GM says customSongCountGM = " + Str(customSongCountGM));

  // These statics may hold values from the screen before, so each screen starts unpaused with its
  // clock at zero.
  paused = dontPause = dontLoadNextLevel = false;
  time = 0;

  // The order must follow the GAME_MODE values 0 to 5, since the mode is used as the index. A new
  // mode needs its entry at the same place and the upper bound below raised.
  static constexpr UpdateDelegate kByMode[] = {&GameManager2::UpdateMainMenu,
                                               &GameManager2::UpdateMenuChooseSongSwitchPlay,
                                               &GameManager2::UpdateMenuSwitchUserChoosesSong,
                                               &GameManager2::UpdateMenuMomentarySwitchPlay,
                                               &GameManager2::UpdateMenuTimedSwitchPlay,
                                               &GameManager2::UpdateDynamic};
  updateDelegate = gameMode >= 0 && gameMode <= GM_DYNAMIC ? kByMode[gameMode] : &GameManager2::UpdateNothing;

  // Set before the mode is read, so a stored mode without a play of its own, such as GM_MAIN_MENU,
  // leaves a handler that does nothing and not a null pointer.
  updateDynamicDelegate = &GameManager2::UpdateNothing;
  if (gameMode == GM_DYNAMIC) {
    // This is the mode that a menu screen's handler stored through SetDynamicGameMode. On other
    // screens dynamicGameMode keeps the value it had.
    dynamicGameMode = GetDynamicGameMode();
    switch (dynamicGameMode) {
      case GM_SWITCH_USER_CHOOSES_SONGS: updateDynamicDelegate = &GameManager2::UpdateSwitchUserChoosesSong; break;
      case GM_MOMENTARY_SWITCH_PLAY: updateDynamicDelegate = &GameManager2::UpdateMomentarySwitchPlayStart; break;
      case GM_TIMED_SWITCH_PLAY: updateDynamicDelegate = &GameManager2::UpdateTimedSwitchPlayStart; break;
      default: break;
    }
  }

  // The dancers are optional: a scene without that object leaves null, and each use tests for it.
  dancers = nullptr;
  if (eng::GameObject* d = eng::FindObject("Dancers")) dancers = d->GetComponent<Dancers>();
  // A copy for this screen: SwitchDown and SwitchUp read the member, so a setting changed later
  // counts from the next Start.
  releaseRequired = GameManager::GetReleaseRequired();
}

void GameManager2::FixedUpdate() {
  // Pausing stops this clock only; the handler below still runs while paused.
  time += paused ? 0.0f : eng::Time::fixedDeltaTime();
  if (updateDelegate) (this->*updateDelegate)();
}

// [SECTION] Handlers

void GameManager2::UpdateMenuChooseSongSwitchPlay() {
  PlaySelectedSong();
  // Stores GM_CHOOSE_SONG_SWITCH_PLAY as the mode a dynamic screen will read. Parking the delegate
  // afterwards keeps the song from restarting at each fixed step.
  SetDynamicGameMode(gameMode);
  updateDelegate = &GameManager2::UpdateNothing;
}

void GameManager2::UpdateMenuSwitchUserChoosesSong() {
  SetDynamicGameMode(gameMode);
  updateDelegate = &GameManager2::UpdateNothing;
}

void GameManager2::UpdateMenuMomentarySwitchPlay() {
  SetDynamicGameMode(gameMode);
  updateDelegate = &GameManager2::UpdateNothing;
}

void GameManager2::UpdateMenuTimedSwitchPlay() {
  // A stored length of 20 s, for example, passes the test below untouched.
  SetDynamicGameMode(gameMode);
  // The teacher's reward length stays; a first visit stores the default of 10 s.
  if (!Prefs::HasKey(reinforcementTimeKey)) SetReinforcementTime(10);
  updateDelegate = &GameManager2::UpdateNothing;
}

void GameManager2::UpdateDynamic() {
  if (updateDynamicDelegate) (this->*updateDynamicDelegate)();
  // The delegate is parked after the play handler has run, so a value that handler gave
  // updateDelegate would be lost. updateDynamicDelegate stays, ready for the next switch event.
  updateDelegate = &GameManager2::UpdateNothing;
}

void GameManager2::NextDancers() {
  if (dancers) dancers->NextDancersGroup();
}

void GameManager2::UpdateSwitchUserChoosesSong() {
  PlayRandomSong();
  NextDancers();
}

// The preview at the start of a momentary screen: the song and dancers begin at once, and the
// routine ends them after its wait.
void GameManager2::UpdateMomentarySwitchPlayStart() {
  PlaySelectedSong();
  NextDancers();
  StartRoutine(MomentarySwitchPlay());
}

void GameManager2::UpdateTimedSwitchPlayStart() {
  PlaySelectedSong();
  NextDancers();
  StartRoutine(TimedSwitchPlay());
}

void GameManager2::UpdateMomentarySwitchPlayDown() {
  // With a slot track selected the source is left alone, but the dancers still come.
  if (eng::AudioSource* a = Source(); a && !customTrackSelected) {
    a->loop = true;
    a->Play();
  }
  NextDancers();
}

void GameManager2::UpdateMomentarySwitchPlayUp() {
  if (eng::AudioSource* a = Source(); a && !customTrackSelected) a->Pause();
  if (dancers) dancers->RemoveGroup(dancers->currentGroup);
}

// A later timed reward: unlike the start handler it does not choose the clip again, but plays the
// one already on the source for another period.
void GameManager2::UpdateTimedSwitchPlay() {
  if (eng::AudioSource* a = Source(); a && !customTrackSelected) {
    a->loop = true;
    a->Play();
  }
  NextDancers();
  StartRoutine(TimedSwitchPlay());
}

// [SECTION] Routines and switch events

eng::Routine GameManager2::MomentarySwitchPlay() {
  // While this is true both switch events return early in momentary mode, so a press cannot start,
  // nor a release stop, anything during the 6-second preview.
  inMomentarySwitchPlayStartMode = true;
  co_await eng::Seconds(6);
  // The source is fetched again after the wait, not kept across it, and the track kind is read as
  // it is now.
  if (eng::AudioSource* a = Source(); a && !customTrackSelected) a->Pause();
  if (dancers) dancers->RemoveCurrentGroup();
  inMomentarySwitchPlayStartMode = false;
}

eng::Routine GameManager2::TimedSwitchPlay() {
  inTimedSwitchPlayMode = true;
  // The length is read once, as the period begins; a change made during it counts from the next
  // one.
  co_await eng::Seconds(GetReinforcementTime());
  if (eng::AudioSource* a = Source(); a && !customTrackSelected) a->Pause();
  if (dancers) dancers->RemoveCurrentGroup();
  inTimedSwitchPlayMode = false;
}

// Momentary play follows both press and release and ignores releaseRequired. In the other modes
// exactly one of the two events acts: with releaseRequired true the press returns here and
// SwitchUp does the work, with false the reverse.
void GameManager2::SwitchDown() {
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY) {
    if (inMomentarySwitchPlayStartMode) return;
    updateDynamicDelegate = &GameManager2::UpdateMomentarySwitchPlayDown;
  } else {
    if (releaseRequired) return;
    // In playlist mode neither branch changes updateDynamicDelegate, so it is still the
    // UpdateSwitchUserChoosesSong set by Start and each accepted press moves to the next song.
    if (dynamicGameMode == GM_TIMED_SWITCH_PLAY) {
      if (inTimedSwitchPlayMode) return;
      updateDynamicDelegate = &GameManager2::UpdateTimedSwitchPlay;
    }
  }
  // Only a pointer is set, so several presses before the next fixed step still give one run of the
  // handler.
  updateDelegate = &GameManager2::UpdateDynamic;
}

void GameManager2::SwitchUp() {
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY) {
    if (inMomentarySwitchPlayStartMode) return;
    updateDynamicDelegate = &GameManager2::UpdateMomentarySwitchPlayUp;
  } else {
    if (!releaseRequired) return;
    if (dynamicGameMode == GM_TIMED_SWITCH_PLAY) {
      // A release during a running period is dropped, not queued: it neither extends the period
      // nor starts another after it.
      if (inTimedSwitchPlayMode) return;
      updateDynamicDelegate = &GameManager2::UpdateTimedSwitchPlay;
    }
  }
  updateDelegate = &GameManager2::UpdateDynamic;
}

// [SECTION] Songs

void GameManager2::StopSong() {
  if (eng::AudioSource* a = Source()) a->Stop();
}

// Loads the stored track into the source and starts it looping. Track 5 plays clip 5; track 30
// only reads "CustomSong30Name" and marks a slot track, which makes the later handlers leave the
// source alone.
void GameManager2::PlaySelectedSong() {
  const int track = GameManager::GetTrackSelected();
  eng::AudioSource* a = Source();
  if (a) a->Stop();
  if (track < 24) {
    customTrackSelected = false;
    // The range is tested before the conversion to an unsigned index, and the clip last, so a
    // negative track or an empty place in the list leaves the source stopped.
    if (a && track >= 0 && track < static_cast<int>(audioClips.size()) && audioClips[static_cast<std::size_t>(track)]) {
      a->SetClip(audioClips[static_cast<std::size_t>(track)]);
      a->loop = true;
      a->Play();
    }
  } else {
    customTrackSelected = true;
    customSongToPlay = Prefs::GetString(GameManager::Key("CustomSong", track, "Name"));
    Log("About to play custom song " + customSongToPlay);
  }
  // Set whichever branch ran, even if no clip could be played.
  SongTitle::newTitle = true;
}

// Despite its name this goes through the playlist in order, one entry per call. The position is
// static, so it carries over from screen to screen.
void GameManager2::PlayRandomSong() {
  Log("currentPlaylistSong = " + Str(currentPlaylistSong));
  if (eng::AudioSource* a = Source()) a->Stop();
  const int count = static_cast<int>(myPlayListName.size());
  if (count == 0) {
    Log("The playlist is empty; nothing plays");
    return;
  }
  // At or past the end (a shorter playlist than last time) starts again at the first.
  if (currentPlaylistSong >= count || currentPlaylistSong < 0) currentPlaylistSong = 0;
  int n = -1;
  const std::string& name = myPlayListName[static_cast<std::size_t>(currentPlaylistSong)];
  eng::AudioSource* a = Source();
  // A name such as "7" reads as 7 and plays clip 7. A name that is no preset number leaves the
  // source stopped, yet the entry still uses up its turn below.
  if (a && ReadPresetNumber(name, &n) && n >= 0 && n < 24 && n < static_cast<int>(audioClips.size()) &&
      audioClips[static_cast<std::size_t>(n)]) {
    a->SetClip(audioClips[static_cast<std::size_t>(n)]);
    a->loop = true;
    a->Play();
  }
  // The position may now equal the count, and wraps only at the next call. With 3 entries, playing
  // the last leaves 3, from which GetSongTitle still finds entry 2; wrapping here would lose that.
  currentPlaylistSong += 1;
  SongTitle::newTitle = true;
}

void GameManager2::PlaySong(int track) { PlayTrack(track, true); }
void GameManager2::PlaySongManage(int track) { PlayTrack(track, false); }

// Shared by both public calls: asPlaySong adds the log lines and stores the title for the menus.
// The loop setting is not touched, so the source keeps the one it had.
void GameManager2::PlayTrack(int track, bool asPlaySong) {
  eng::AudioSource* a = Source();
  if (a) a->Stop();
  // A negative track stands for the default, 14, the track that kDefaultSongTitle belongs to.
  if (track < 0) track = 14;
  const int current = GameManager::GetTrackSelected();
  if (asPlaySong) {
    Log("track = " + Str(track));
    Log("trackSelected To Play = " + Str(current));
  }
  // The sound was stopped above, so choosing the track already stored just silences it and stores
  // nothing. The comparison needs the old value, which is why the new track is saved last.
  if (track == current) return;
  std::string title;
  if (track < 24) {
    customTrackSelected = false;
    if (track < static_cast<int>(audioClips.size()) && audioClips[static_cast<std::size_t>(track)]) {
      if (a) {
        a->SetClip(audioClips[static_cast<std::size_t>(track)]);
        a->Play();
      }
      title = audioClips[static_cast<std::size_t>(track)]->name();
    }
  } else {
    customTrackSelected = true;
    customSongToPlay = Prefs::GetString(GameManager::Key("CustomSong", track, "Name"));
    if (asPlaySong) Log("About to play custom song " + customSongToPlay);
    customSongTitle = Prefs::GetString(GameManager::Key("CustomSong", track, "Title"));
    title = customSongTitle;
  }
  if (asPlaySong) Prefs::SetString("SongTitleForGUI", title);
  GameManager::SetTrackSelected(track);
}

// Momentary and timed play use the one chosen song, whose title PlayTrack stored; other modes take
// the title from the playlist.
std::string GameManager2::GetSongTitle() {
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY || dynamicGameMode == GM_TIMED_SWITCH_PLAY)
    return Prefs::HasKey("SongTitleForGUI") ? Prefs::GetString("SongTitleForGUI") : GameManager::kDefaultSongTitle;
  Log("currentPlaylistSong from GetSongTitle = " + Str(currentPlaylistSong));
  const int i = currentPlaylistSong - 1;  // the entry played last
  // Empty before the first song has played, or when the playlist has since become shorter than the
  // position.
  if (i < 0 || i >= static_cast<int>(myPlayListTitle.size())) return "";
  return myPlayListTitle[static_cast<std::size_t>(i)];
}

// [SECTION] Settings

bool GameManager2::GetGameState(GameStateMask mask) {
  // GameStateMask is an alias of GameManager's type, so the cast changes nothing.
  return GameManager::GetGameState(static_cast<GameManager::GameStateMask>(mask));
}
void GameManager2::SetGameState(GameStateMask mask, bool boolean) {
  GameManager::SetGameState(static_cast<GameManager::GameStateMask>(mask), boolean);
}
int GameManager2::GetGameStateValue() { return GameManager::GetGameStateValue(); }
void GameManager2::SetGameStateValue(int value) { GameManager::SetGameStateValue(value); }
bool GameManager2::GetReleaseRequired() { return GameManager::GetReleaseRequired(); }
void GameManager2::SetReleaseRequired(bool val) { GameManager::SetReleaseRequired(val); }
void GameManager2::SetSoundOff(bool boolean) { GameManager::SetSoundOff(boolean); }
GameManager2::GAME_MODE GameManager2::GetDynamicGameMode() {
  return static_cast<GAME_MODE>(GameManager::GetDynamicGameMode());
}
// Written directly under this class's key. Its text must stay equal to GameManager's, because
// GetDynamicGameMode reads through GameManager.
void GameManager2::SetDynamicGameMode(GAME_MODE gm) { Prefs::SetInt(dynamicGameModeKey, gm); }
int GameManager2::GetVolume() { return GameManager::GetVolume(); }
void GameManager2::SetVolume(int v) { GameManager::SetVolume(v); }
int GameManager2::GetTrackSelected() {
  // Tested before the getter runs, so the line tells of the store as it was found.
  if (!Prefs::HasKey(trackSelectedKey)) Log("trackselectedKey is missing; it becomes 14");
  const int t = GameManager::GetTrackSelected();
  Log("trackselectedKey = " + Str(t));
  return t;
}
void GameManager2::SetTrackSelected(int trackSelected) { GameManager::SetTrackSelected(trackSelected); }
float GameManager2::GetReinforcementTime() { return GameManager::GetReinforcementTime(); }
void GameManager2::SetReinforcementTime(float t) { GameManager::SetReinforcementTime(t); }
void GameManager2::PauseGame(bool p) {
  // dontPause blocks both directions: while it is set, a paused game cannot be resumed through
  // here either.
  if (!dontPause) paused = p;
}
bool GameManager2::IsGamePaused() { return paused; }
void GameManager2::ResetGameState() {
  // This removes every preference, the settings and custom song keys included, not just the
  // playlist.
  Prefs::DeleteAll();
  // As GameManager's: the playlist in memory goes with its keys.
  myPlayListTitle.clear();
  myPlayListName.clear();
  playlistCountGM = 0;
}

// [SECTION] Playlist store

namespace {
// The preset and custom editors; the recorded one is not refreshed from here.
void RefreshEditor(int whichScene) {
  // The range test comes first, so no other scene number is used as an index; an editor that has
  // not registered is skipped.
  if ((whichScene == 0 || whichScene == 1) && GameManager::playlistRefresh[whichScene])
    GameManager::playlistRefresh[whichScene]();
}
}  // namespace

// Adds a song unless its title is already listed; names are not compared. duplicateFound tells the
// caller about that one case: a list already holding 24 songs also refuses the addition, but
// leaves the flag false.
void GameManager2::CheckSongListForDuplicates(const std::string& songTitle, const std::string& songName,
                                              int newPlaylistTotal, int whichScene) {
  duplicateFound = false;
  for (const std::string& t : myPlayListTitle) {
    if (t == songTitle) {
      Log("Duplicate Song Title Found");
      duplicateFound = true;
      return;
    }
  }
  if (myPlayListTitle.size() >= 24) return;
  Log("Add the Song");
  myPlayListName.push_back(songName);
  myPlayListTitle.push_back(songTitle);
  // The total must be stored before the call below, which reads it back to decide how many entries
  // to write.
  Prefs::SetInt("PlaylistTotal", newPlaylistTotal);
  Log("newPlaylistTotal = " + Str(newPlaylistTotal));
  UpdatePlaylistArray(whichScene);
}

void GameManager2::UpdatePlaylistArray(int whichScene) {
  Log("UpdatePlaylistArray Called in GM");
  Log("UpdatePlaylistArray myPlayListName.Count = " + Str(static_cast<int>(myPlayListName.size())));
  playlistCountGM = Prefs::GetInt("PlaylistTotal", 0);
  Log("playlistCountGM = " + Str(playlistCountGM));
  // All the old keys go before the rewrite. If a list shrank from 5 songs to 3, keys 4 and 5 would
  // otherwise remain, and Start, which goes by the keys, would bring those songs back.
  GameManager::DeletePlaylistKeys();
  if (playlistCountGM >= 1 && playlistCountGM <= 24) {
    // Never past the lists: a stored total larger than them writes what they hold.
    const int count =
        std::min<int>(playlistCountGM, static_cast<int>(std::min(myPlayListTitle.size(), myPlayListName.size())));
    // Keys count from 1 and the lists from 0, hence k - 1. With a stored total of 5 and 3 songs in
    // the lists, keys 1 to 3 are written.
    for (int k = 1; k <= count; ++k) {
      Prefs::SetString(GameManager::Key("PlaylistSong", k, "Title"), myPlayListTitle[static_cast<std::size_t>(k - 1)]);
      Prefs::SetString(GameManager::Key("PlaylistSong", k, "Name"), myPlayListName[static_cast<std::size_t>(k - 1)]);
    }
  }
  RefreshEditor(whichScene);
}

void GameManager2::DeletePlaylistArray(int whichScene) {
  Prefs::SetInt("PlaylistTotal", 0);
  // The lists and keys are emptied before the editor is refreshed, so that its rebuild finds no
  // old entries.
  myPlayListTitle.clear();
  myPlayListName.clear();
  GameManager::DeletePlaylistKeys();
  Log("DeletePlaylistArray Called in GM");
  Log("DeletePlaylistArray Playlist Array Name Count from GM = " + Str(static_cast<int>(myPlayListName.size())));
  playlistCountGM = static_cast<int>(myPlayListName.size());
  Prefs::SetInt("PlaylistTotal", playlistCountGM);
  Log("Playlist Array Name Count from DELETE GM = " + Str(playlistCountGM));
  if (whichScene == 0 || whichScene == 1) {
    RefreshEditor(whichScene);
    Log("whichScene = " + Str(whichScene));
  }
}

// [SECTION] Scenes

namespace {
// Each scene operation: its log line (none when empty), then the scene by index or name.
struct SceneLoad {
  // Must not be null: Load reads its first character to see whether there is a line to log.
  const char* log;
  int index;  // -1: by name
  const char* name;
};
constexpr SceneLoad kMainMenu{"GameManager.LoadMainMenu", 1, nullptr};
constexpr SceneLoad kChooseSong{"GameManager.LoadChooseSongSwitchPlay", 2, nullptr};
constexpr SceneLoad kUserChooses{"GameManager.LoadSwitchUserChoosesSongs", 3, nullptr};
constexpr SceneLoad kMomentary{"GameManager.LoadLevelSelection", GameManager2::LEVEL_MOMENTARY_SWITCH_PLAY, nullptr};
constexpr SceneLoad kTimed{"GameManager.LoadLevelSelection", 5, nullptr};
constexpr SceneLoad kRecord{"GameManager.LoadLevelSelection", -1, "RecordSongForSwitchPlay"};
constexpr SceneLoad kMediaPicker{"GameManager.LoadLevelSelection", -1, "MediaPicker"};
constexpr SceneLoad kManageCustom{"GameManager.LoadLevelSelection", -1, "ManageCustomAudio"};
constexpr SceneLoad kMediaPickerPlaySong{"GameManager.LoadLevelSelection", -1, "MediaPickerPlaySong"};
constexpr SceneLoad kCreatePlaylist{"GameManager.LoadLevelSelection", -1, "CreatePlaylistPreset"};
constexpr SceneLoad kPlayground{"", 6, nullptr};

void Load(const SceneLoad& l) {
  if (*l.log) Log(l.log);
  // Index 0 would also load by number; the name is used only for a negative index, so those
  // entries need a real name while the indexed ones can hold null.
  if (l.index >= 0) eng::SceneManager::LoadScene(l.index);
  else eng::SceneManager::LoadScene(l.name);
}
}  // namespace

void GameManager2::LoadLevel(int lv) {
  Log("GameManager.LoadLevel :" + Str(lv));
  // Levels lie 5 above their number among the build indexes: level 1 loads scene 6.
  eng::SceneManager::LoadScene(GetLevelIndex(lv));
}
void GameManager2::ReloadLevel() {
  // The level number is this class's own static; GameManager's separate level is not consulted.
  Log("GameManager.LoadLevel :" + Str(level));
  GameManager::LoadLevel(level);
}
void GameManager2::LoadEndGame() {
  Log("GameManager.LoadEndGame");
  eng::SceneManager::LoadScene(levelIndex[MAX_LEVEL] + 1);
}
void GameManager2::LoadMainMenu() { Load(kMainMenu); }
void GameManager2::LoadChooseSongSwitchPlay() { Load(kChooseSong); }
void GameManager2::LoadSwitchUserChoosesSongs() { Load(kUserChooses); }
void GameManager2::LoadMomentarySwitchPlay() { Load(kMomentary); }
void GameManager2::LoadTimedSwitchPlay() { Load(kTimed); }
void GameManager2::LoadRecordSongForSwitchPlay() { Load(kRecord); }
void GameManager2::LoadMediaPicker() { Load(kMediaPicker); }
void GameManager2::LoadManageCustomAudio() { Load(kManageCustom); }
void GameManager2::LoadMediaPickerPlaySong() { Load(kMediaPickerPlaySong); }
void GameManager2::LoadCreatePlayList() { Load(kCreatePlaylist); }
void GameManager2::LoadPlayground() { Load(kPlayground); }

}  // namespace sg
