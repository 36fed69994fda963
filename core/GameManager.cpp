#include "core/GameManager.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/FileNames.h"
#include "core/GetDocumentPath.h"
#include "core/SongTitle.h"
#include "core/TimingSettings.h"
#include "core/input/SwitchInputs.h"
#include "core/sprites/Dancers.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/time.h"

// Index:
// [SECTION] State and start-up
// [SECTION] Settings
// [SECTION] Song playback
// [SECTION] Timed and momentary play
// [SECTION] Playlist player and release-required play
// [SECTION] Playlist store
// [SECTION] Scenes

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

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
  dontPause = false;
  dontLoadNextLevel = false;
  time = 0;
  releaseRequired = GetReleaseRequired();

  switch (gameMode) {
    case GM_MAIN_MENU: updateDelegate = &GameManager::UpdateMainMenu; break;
    case GM_CHOOSE_SONG_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuChooseSongSwitchPlay; break;
    case GM_SWITCH_USER_CHOOSES_SONGS: updateDelegate = &GameManager::UpdateMenuSwitchUserChoosesSong; break;
    case GM_MOMENTARY_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuMomentarySwitchPlay; break;
    case GM_TIMED_SWITCH_PLAY: updateDelegate = &GameManager::UpdateMenuTimedSwitchPlay; break;
    case GM_DYNAMIC: updateDelegate = &GameManager::UpdateDynamic; break;
    default: updateDelegate = &GameManager::UpdateNothing; break;
  }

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
    int t = Prefs::HasKey(trackSelectedKey) ? Prefs::GetInt(trackSelectedKey) : 14;
    if (t < 0) t = 14;
    if (t < 24 && t < static_cast<int>(audioClips.size()) && audioClips[static_cast<std::size_t>(t)])
      audioClips[static_cast<std::size_t>(t)]->Preload();
    for (int n = 24; n <= 47; ++n)
      if (Prefs::HasKey(Key("CustomSong", n, "Path"))) eng::Audio::Prepare(Prefs::GetString(Key("CustomSong", n, "Path")));
  }
}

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
  time += paused ? 0.0f : eng::Time::deltaTime();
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

void GameManager::UpdateDynamic() {
  if (updateDynamicDelegate) (this->*updateDynamicDelegate)();
  updateDelegate = &GameManager::UpdateNothing;
}

void GameManager::UpdateNothing() {}

void GameManager::NextDancers() {
  if (dancers) dancers->NextDancersGroup();
}
void GameManager::RemoveDancers() {
  if (dancers) dancers->RemoveGroup(dancers->currentGroup);
}

// [SECTION] Settings

int GameManager::GetGameStateValue() { return Prefs::GetInt(gameStateKey, 0); }
void GameManager::SetGameStateValue(int value) { Prefs::SetInt(gameStateKey, value); }
bool GameManager::GetGameState(GameStateMask mask) { return (Prefs::GetInt(gameStateKey, 0) & (1 << mask)) > 0; }
void GameManager::SetGameState(GameStateMask mask, bool boolean) {
  int v = Prefs::GetInt(gameStateKey, 0);
  v = boolean ? (v | (1 << mask)) : (v & ~(1 << mask));
  Prefs::SetInt(gameStateKey, v);
}
namespace {
float ListenerVolumeOf(int step) { return static_cast<float>(std::clamp(step, 0, 10)) / 10.0f; }
}  // namespace

// Sound back on is heard at the teacher's volume, not at full volume.
void GameManager::SetSoundOff(bool boolean) {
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
  Prefs::SetInt(volumeKey, v);
  // With the sound switched off a new volume is kept for when it comes back on.
  eng::Audio::SetListenerVolume(GetGameState(SOUND_OFF) ? 0.0f : ListenerVolumeOf(v));
}
int GameManager::GetVolume() { return Prefs::HasKey(volumeKey) ? Prefs::GetInt(volumeKey) : 10; }
int GameManager::GetTrackSelected() {
  if (!Prefs::HasKey(trackSelectedKey)) SetTrackSelected(14);
  return Prefs::GetInt(trackSelectedKey);
}
void GameManager::SetTrackSelected(int trackSelected) { Prefs::SetInt(trackSelectedKey, trackSelected); }
float GameManager::GetReinforcementTime() {
  if (!Prefs::HasKey(reinforcementTimeKey)) SetReinforcementTime(10);
  return ReadTimingSetting(reinforcementTimeKey, 10);
}
void GameManager::SetReinforcementTime(float t) { Prefs::SetFloat(reinforcementTimeKey, t); }
void GameManager::PauseGame(bool p) {
  if (!dontPause) paused = p;
}
bool GameManager::IsGamePaused() { return paused; }
void GameManager::ResetGameState() {
  Prefs::DeleteAll();
  // The playlist in memory goes with its keys, so a following add is entry 1 again.
  myPlayListTitle.clear();
  myPlayListName.clear();
  playlistCountGM = 0;
}

// [SECTION] Song playback

std::shared_ptr<eng::AudioClip> GameManager::PresetClip(int track, const char* caller) {
  if (track < 0 || track >= static_cast<int>(audioClips.size()) || !audioClips[static_cast<std::size_t>(track)]) {
    eng::LogError(std::string(caller) + ": no preset song for track " + Str(track) + " (this screen has " +
                  Str(static_cast<int>(audioClips.size())) + " songs); nothing plays");
    return nullptr;
  }
  return audioClips[static_cast<std::size_t>(track)];
}

void GameManager::PlaySelectedSong() {
  if (Prefs::HasKey("whichLevel")) whichLevel = Prefs::GetInt("whichLevel");
  int t = GetTrackSelected();
  if (t < 0) t = 14;
  if (myAudioSource) myAudioSource->Stop();
  if (t < 24) {
    customTrackSelected = false;
    if (auto clip = PresetClip(t, "PlaySelectedSong"); clip && myAudioSource) {
      myAudioSource->SetClip(clip);
      myAudioSource->loop = true;
      myAudioSource->Play();
    }
  } else {
    customTrackSelected = true;
    if (whichLevel == 1) {
      customSongToPlay = Prefs::GetString(Key("RecordedSong", t, "Name"));
      Log("About to play recorded song with PlaySelectedSong " + customSongToPlay);
      StartRoutine(PlayLabelSoundCo(customSongToPlay));
    } else {
      customSongToPlay = Prefs::GetString(Key("CustomSong", t, "Name"));
      customSongWithPath = Prefs::GetString(Key("CustomSong", t, "Path"));
      Log("About to play custom song with PlaySelectedSong " + customSongWithPath);
      StartRoutine(PlaySongCo(customSongWithPath));
    }
  }
  SongTitle::newTitle = true;
}

void GameManager::PlaySong(int track) {
  if (Prefs::HasKey("whichLevel")) whichLevel = Prefs::GetInt("whichLevel");
  if (myAudioSource) myAudioSource->Stop();
  int s = GetTrackSelected();
  int t = track < 0 ? 14 : track;
  if (t == s) return;
  std::string title;
  if (t < 24) {
    customTrackSelected = false;
    auto clip = PresetClip(t, "PlaySong");
    if (clip && myAudioSource) {
      myAudioSource->SetClip(clip);
      myAudioSource->Play();
    }
    title = clip ? clip->name() : "";
  } else {
    customTrackSelected = true;
    if (whichLevel == 1) {
      std::string name = Prefs::GetString(Key("RecordedSong", t, "Name"));
      Log("About to play recorded song with PlaySong " + name);
      customSongToPlay = name;
      customSongTitle = Prefs::GetString(Key("RecordedSong", t, "Title"));
      StartRoutine(PlayLabelSoundCo(name));
    } else {
      std::string path = Prefs::GetString(Key("CustomSong", t, "Path"));
      Log("About to play custom song with PlaySong " + path);
      customSongToPlay = Prefs::GetString(Key("CustomSong", t, "Name"));
      customSongWithPath = path;
      customSongTitle = Prefs::GetString(Key("CustomSong", t, "Title"));
      StartRoutine(PlaySongCo(path));
    }
    title = customSongTitle;
  }
  Prefs::SetString("SongTitleForGUI", title);
  SetTrackSelected(t);
}

void GameManager::PlaySongManage(int track) {
  if (myAudioSource) myAudioSource->Stop();
  int t = track < 0 ? 14 : track;
  if (t == GetTrackSelected()) return;
  if (t < 24) {
    customTrackSelected = false;
    if (myAudioSource) myAudioSource->Stop();
    if (auto clip = PresetClip(t, "PlaySongManage"); clip && myAudioSource) {
      myAudioSource->SetClip(clip);
      myAudioSource->Play();
    }
  } else {
    customTrackSelected = true;
    customSongToPlay = Prefs::GetString(Key("CustomSong", t, "Name"));
    customSongTitle = Prefs::GetString(Key("CustomSong", t, "Title"));
  }
  SetTrackSelected(t);
}

void GameManager::PlaySongCustom(int track) {
  if (myAudioSource) myAudioSource->Stop();
  customSongToPlay = Prefs::GetString(Key("CustomSong", track, "Name"));
  customSongTitle = Prefs::GetString(Key("CustomSong", track, "Title"));
  customSongWithPath = Prefs::GetString(Key("CustomSong", track, "Path"));
  Log("customSongWithPath = " + customSongWithPath);
  StartRoutine(PlaySongCo(customSongWithPath));
}

void GameManager::PlaySongRecorded(int track) {
  customSongToPlay = Prefs::GetString(Key("RecordedSong", track, "Name"));
  customSongTitle = Prefs::GetString(Key("RecordedSong", track, "Title"));
  Log("customSongToPlay = " + customSongToPlay);
  StartRoutine(PlayLabelSoundCo(customSongToPlay));
}

void GameManager::PlaySongPreset(int track) {
  if (myAudioSource) myAudioSource->Stop();
  if (auto clip = PresetClip(track, "PlaySongPreset"); clip && myAudioSource) {
    myAudioSource->SetClip(clip);
    myAudioSource->loop = true;
    myAudioSource->Play();
  }
}

void GameManager::StopSong() {
  if (myAudioSource) myAudioSource->Stop();
  Log("Music Stopped GM");
}

namespace {
// Loads the clip behind a URL into the source and plays it once it has loaded.
eng::Routine LoadAndPlay(GameManager& gm, std::string url) {
  gm.nameToPlayWithPath = url;
  Log("nameToPlayWithPath = " + url);
  auto clip = eng::AudioClip::LoadFromURL(url);
  if (gm.myAudioSource) gm.myAudioSource->SetClip(clip);
  if (auto* w = gm.loadingPleaseWait.get()) w->SetActive(true);
  for (;;) {
    auto state = clip->loadState();
    if (state == eng::AudioClip::LoadState::Loaded) {
      Log("About To Play = " + url);
      Log("Should be playing ");
      if (auto* w = gm.loadingPleaseWait.get()) w->SetActive(false);
      SongTroubleReport::Clear();
      if (gm.myAudioSource) gm.myAudioSource->Play();
      co_return;
    }
    if (state == eng::AudioClip::LoadState::Failed) {
      gm.songTrouble.Tell(clip);
      // The wait sign must not stay up over a song that will never come.
      if (auto* w = gm.loadingPleaseWait.get()) w->SetActive(false);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

}  // namespace

eng::Routine GameManager::PlaySongCo(std::string path) { return LoadAndPlay(*this, "file://" + path); }

eng::Routine GameManager::PlayLabelSoundCo(std::string soundToPlay) {
  std::size_t bar = soundToPlay.find('|');
  if (bar != std::string::npos && soundToPlay.find('/') != std::string::npos) {
    isAndroidSound = true;
    return LoadAndPlay(*this, "file://" + soundToPlay.substr(0, bar));
  }
  isAndroidSound = false;
  if (!IsRecordingFileName(soundToPlay)) {  // the recorder's own sanitiser
    eng::LogError("Recorded song name '" + soundToPlay + "' is not a file in the recordings folder; nothing plays");
    Log("No Audio Error");
    if (auto* w = loadingPleaseWait.get()) w->SetActive(false);
    return {};
  }
  return LoadAndPlay(*this, "file://" + songFilesLocation + soundToPlay);
}

namespace {
std::string ChosenTitleOf(const GameManager* gm) {
  if (Prefs::HasKey("SongTitleForGUI")) return Prefs::GetString("SongTitleForGUI");
  // The default title names the default song, so screen and sound agree.
  if (gm && gm->audioClips.size() > 14 && gm->audioClips[14]) return gm->audioClips[14]->name();
  return GameManager::kDefaultSongTitle;
}
}  // namespace

std::string GameManager::ChosenSongTitle() { return ChosenTitleOf(Find()); }

std::string GameManager::GetSongTitle() {
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY || dynamicGameMode == GM_TIMED_SWITCH_PLAY)
    return ChosenTitleOf(this);
  int i = currentPlaylistSong - 1;
  if (i < 0 || i >= static_cast<int>(myPlayListTitle.size())) return "";
  return myPlayListTitle[static_cast<std::size_t>(i)];
}

// [SECTION] Timed and momentary play

void GameManager::UpdateTimedSwitchPlayStart() {
  Log("UpdateTimedSwitchPlayStart");
  PlaySelectedSong();
  NextDancers();
  StartRoutine(TimedSwitchPlay());
}

void GameManager::UpdateTimedSwitchPlay() {
  Log("UpdateTimedSwitchPlay ran");
  if (myAudioSource) {
    myAudioSource->loop = true;
    myAudioSource->Play();
  }
  NextDancers();
  StartRoutine(TimedSwitchPlay());
}

void GameManager::UpdateMomentarySwitchPlayStart() {
  Log("UpdateMomentarySwitchPlayStart");
  PlaySelectedSong();
  NextDancers();
  StartRoutine(MomentarySwitchPlay());
}

void GameManager::UpdateMomentarySwitchPlayDown() {
  Log("UpdateMomentarySwitchPlayDown");
  if (myAudioSource) {
    myAudioSource->loop = true;
    myAudioSource->Play();
  }
  NextDancers();
}

void GameManager::UpdateMomentarySwitchPlayUp() {
  Log("UpdateMomentarySwitchPlayUp");
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
}

void GameManager::TouchMode() {
  if (myAudioSource) {
    myAudioSource->loop = true;
    myAudioSource->Play();
  }
  NextDancers();
}

void GameManager::TouchModeEnd() {
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
}

void GameManager::TricycleMode() {
  myTimer = 0;
  startTimer = true;
  if (inTricycleMode) return;
  Log("Tricycle Mode Started");
  inTricycleMode = true;
  if (myAudioSource) {
    if (!customTrackSelected) myAudioSource->loop = true;
    myAudioSource->Play();
  }
  NextDancers();
}

void GameManager::TricycleModeEnd() {
  Log("End Tricycle Mode");
  inTricycleMode = false;
  myTimer = 0;
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
}

eng::Routine GameManager::TimedSwitchPlay() {
  if (myAudioSource && myAudioSource->isPlaying()) co_await eng::NextFrame();
  inTimedSwitchPlayMode = true;
  co_await eng::Seconds(GetReinforcementTime());
  if (myAudioSource) myAudioSource->Pause();
  if (buttonSwitchTimed) buttonSwitchTimed->isFirstTouch = true;
  RemoveDancers();
  inTimedSwitchPlayMode = false;
}

eng::Routine GameManager::MomentarySwitchPlay() {
  if (myAudioSource && !myAudioSource->isPlaying()) co_await eng::NextFrame();
  inMomentarySwitchPlayStartMode = true;
  co_await eng::Seconds(6);
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
  inMomentarySwitchPlayStartMode = false;
}

// [SECTION] Playlist player and release-required play

void GameManager::SwitchDown() {
  Log("SwitchDown GM");
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY) {
    if (inMomentarySwitchPlayStartMode) return;
    updateDynamicDelegate = &GameManager::UpdateMomentarySwitchPlayDown;
    updateDelegate = &GameManager::UpdateDynamic;
    return;
  }
  if (releaseRequired) return;
  Log("GameManager SwitchDown says !releaseRequired");
  if (dynamicGameMode == GM_TIMED_SWITCH_PLAY) {
    if (inTimedSwitchPlayMode) return;
    updateDynamicDelegate = &GameManager::UpdateTimedSwitchPlay;
  }
  updateDelegate = &GameManager::UpdateDynamic;
}

void GameManager::SwitchUp() {
  if (dynamicGameMode == GM_MOMENTARY_SWITCH_PLAY) {
    if (inMomentarySwitchPlayStartMode) return;
    updateDynamicDelegate = &GameManager::UpdateMomentarySwitchPlayUp;
    updateDelegate = &GameManager::UpdateDynamic;
    return;
  }
  if (!releaseRequired) return;
  Log("GameManager SwitchUp says releaseRequired");
  if (buttonSwitchReleaseTimed) buttonSwitchReleaseTimed->isFirstTouch = true;
  updateDelegate = &GameManager::UpdateDynamic;
  if (dynamicGameMode == GM_TIMED_SWITCH_PLAY) updateDynamicDelegate = &GameManager::UpdateTimedSwitchPlay;
}

void GameManager::UpdateSwitchUserChoosesSong() {
  if (Prefs::HasKey("ScanByListMode")) ScanByListMode();
  else PlayRandomSong();
  NextDancers();
}

// Plays the entry at currentPlaylistSong: a preset track number plays its clip, any
// other name the song slot that holds the entry.
bool GameManager::PlayPlaylistEntry(bool loop, bool replayWhenLong) {
  const std::string& name = myPlayListName[static_cast<std::size_t>(currentPlaylistSong)];
  int n = 0;
  if (replayWhenLong && name.size() > 3) {
    if (myAudioSource) myAudioSource->Play();
    return true;
  }
  if (!ReadPresetNumber(name, &n)) {
    const std::string& title = myPlayListTitle[static_cast<std::size_t>(currentPlaylistSong)];
    return PlaySlotEntry(title, name, loop);
  }
  auto clip = PresetClip(n, "Playlist entry");
  if (!clip || !myAudioSource) return false;
  myAudioSource->SetClip(clip);
  myAudioSource->loop = loop;
  myAudioSource->Play();
  return true;
}

// The custom and recorded editors put slot songs in the playlist; a learner who presses
// for one must hear it, not silence. The slot is looked up afresh by the entry's title
// and name, since the manage screens compact the slots between visits.
bool GameManager::PlaySlotEntry(const std::string& title, const std::string& name, bool loop) {
  for (const char* family : {"CustomSong", "RecordedSong"}) {
    for (int slot = 24; slot <= 47; ++slot) {
      if (!Prefs::HasKey(Key(family, slot, "Title")) || Prefs::GetString(Key(family, slot, "Title")) != title ||
          Prefs::GetString(Key(family, slot, "Name")) != name)
        continue;
      if (myAudioSource) myAudioSource->loop = loop;
      if (family[0] == 'C') StartRoutine(PlaySongCo(Prefs::GetString(Key(family, slot, "Path"))));
      else StartRoutine(PlayLabelSoundCo(name));
      return true;
    }
  }
  Log("Playlist entry '" + title + "' is in no song slot; nothing plays");
  return false;
}

// Moves currentPlaylistSong to the next entry by the playback order; false when empty.
bool GameManager::ChoosePlaylistPosition() {
  int count = static_cast<int>(myPlayListName.size());
  if (count == 0) {
    Log("The playlist is empty; nothing plays");
    return false;
  }
  if (songPlayBackMode == "Shuffle") {
    if (static_cast<int>(mySongsPlayed.size()) >= count) mySongsPlayed.clear();
    int pos;
    do {
      pos = eng::Random::Range(0, count);
    } while (std::find(mySongsPlayed.begin(), mySongsPlayed.end(), pos) != mySongsPlayed.end());
    currentPlaylistSong = pos;
    mySongsPlayed.push_back(pos);
    if (static_cast<int>(mySongsPlayed.size()) >= count) {
      Log("We've used all the numbers");
      mySongsPlayed.clear();
    }
  } else if (currentPlaylistSong >= count || currentPlaylistSong < 0) {
    currentPlaylistSong = 0;
  }
  if (songPlayBackMode == "Repeat") currentPlaylistSong = 0;
  return true;
}

void GameManager::PlayRandomSong() {
  Log("PLAYRANDOMSONG");
  if (myAudioSource) myAudioSource->Stop();
  if (!ChoosePlaylistPosition()) return;
  PlayPlaylistEntry(false, false);
  currentPlaylistSong += 1;
  SongTitle::newTitle = true;
}

void GameManager::ScanByListMode() {
  if (myAudioSource) myAudioSource->Stop();
  int pos = Prefs::HasKey("SongFromScan") ? Prefs::GetInt("SongFromScan") : 0;
  if (pos < 0 || pos >= static_cast<int>(myPlayListName.size())) {
    Log("SongFromScan = " + Str(pos) + " names no playlist entry; nothing plays");
    return;
  }
  currentPlaylistSong = pos;
  PlayPlaylistEntry(true, false);
  currentPlaylistSong += 1;
  SongTitle::newTitle = true;
}

void GameManager::PlaySongHasEndedPlaylist() {
  Log("PlaySongHasEndedPlaylist");
  if (myAudioSource) myAudioSource->Stop();
  if (!ChoosePlaylistPosition()) return;
  PlayPlaylistEntry(false, true);
  currentPlaylistSong += 1;
  SongTitle::newTitle = true;
}

bool GameManager::CheckPlaybackMode() {
  Log("Checking Playback Mode");
  return false;
}

int GameManager::RandomSort(const std::string&, const std::string&) { return eng::Random::Range(-1, 2); }

void GameManager::UpdateReleaseRequiredSwitchPlayStart() {
  Log("UpdateReleaseRequiredSwitchPlayStart");
  NextDancers();
  StartRoutine(ReleaseRequiredSwitchPlay());
}

void GameManager::UpdateReleaseRequiredSwitchPlayDown() {
  Log("UpdateReleaseRequiredSwitchPlayDown");
  if (myAudioSource) {
    myAudioSource->loop = true;
    myAudioSource->Play();
  }
  NextDancers();
}

void GameManager::UpdateReleaseRequiredSwitchPlayUp() {
  Log("UpdateReleaseRequiredSwitchPlayUp");
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
}

eng::Routine GameManager::ReleaseRequiredSwitchPlay() {
  if (myAudioSource && !myAudioSource->isPlaying()) co_await eng::NextFrame();
  inReleaseRequiredSwitchPlayStartMode = true;
  co_await eng::Seconds(6);
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
  inReleaseRequiredSwitchPlayStartMode = false;
}

// [SECTION] Playlist store

namespace {
void RefreshEditor(int whichScene) {
  if (whichScene >= 0 && whichScene <= 2 && GameManager::playlistRefresh[whichScene])
    GameManager::playlistRefresh[whichScene]();
}
}  // namespace

std::string GameManager::Key(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

void GameManager::DeletePlaylistKeys() {
  for (int k = 1; k <= 24; ++k) {
    Prefs::DeleteKey(Key("PlaylistSong", k, "Title"));
    Prefs::DeleteKey(Key("PlaylistSong", k, "Name"));
  }
}

void GameManager::ReloadPlaylist() {
  myPlayListName.clear();
  myPlayListTitle.clear();
  for (int k = 1; k <= 24; ++k) {
    std::string title = Key("PlaylistSong", k, "Title");
    if (Prefs::HasKey(title)) {
      myPlayListName.push_back(Prefs::GetString(Key("PlaylistSong", k, "Name")));
      myPlayListTitle.push_back(Prefs::GetString(title));
    }
  }
  playlistCountGM = static_cast<int>(myPlayListTitle.size());
  Prefs::SetInt("PlaylistTotal", playlistCountGM);
}

void GameManager::CheckSongListForDuplicates(const std::string& songTitle, const std::string& songName,
                                             int newPlaylistTotal, int whichScene) {
  Log("Checking for duplicates GM myPlayListTitle = " + songTitle + " " + songName);
  duplicateFound = false;
  for (const std::string& t : myPlayListTitle) {
    if (t == songTitle) {
      duplicateFound = true;
      return;
    }
  }
  if (myPlayListTitle.size() >= 24) return;
  Log("Add the Song duplicateFound = " + Str(duplicateFound));
  myPlayListName.push_back(songName);
  myPlayListTitle.push_back(songTitle);
  Prefs::SetInt("PlaylistTotal", newPlaylistTotal);
  Log("newPlaylistTotal = " + Str(newPlaylistTotal));
  UpdatePlaylistArray(whichScene);
}

void GameManager::UpdatePlaylistArray(int whichScene) {
  // The lists in memory are the playlist: a stale or deleted total must neither read past
  // them nor drop entries they hold, so the block and the total follow the lists.
  const int stored = Prefs::GetInt("PlaylistTotal", 0);
  const int lists = static_cast<int>(std::min(myPlayListTitle.size(), myPlayListName.size()));
  const int count = std::min(lists, 24);
  if (stored != count)
    eng::LogWarning("PlaylistTotal was " + Str(stored) + " but the playlist holds " + Str(count) +
                    " entries; storing " + Str(count));
  playlistCountGM = count;
  DeletePlaylistKeys();
  for (int k = 1; k <= count; ++k) {
    Prefs::SetString(Key("PlaylistSong", k, "Title"), myPlayListTitle[static_cast<std::size_t>(k - 1)]);
    Prefs::SetString(Key("PlaylistSong", k, "Name"), myPlayListName[static_cast<std::size_t>(k - 1)]);
  }
  Prefs::SetInt("PlaylistTotal", count);
  RefreshEditor(whichScene);
}

void GameManager::DeletePlaylistArray(int whichScene) {
  myPlayListTitle.clear();
  myPlayListName.clear();
  Prefs::SetInt("PlaylistTotal", 0);
  DeletePlaylistKeys();
  playlistCountGM = 0;
  Prefs::SetInt("PlaylistTotal", playlistCountGM);
  Log("playlistCountGM = " + Str(0));
  duplicateFound = false;
  RefreshEditor(whichScene);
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
void GameManager::LoadLevel(int lv) {
  Log("GameManager.LoadLevel :" + Str(lv));
  eng::SceneManager::LoadScene(GetLevelIndex(lv));
}
void GameManager::ReloadLevel() { LoadLevel(level); }
void GameManager::LoadEndGame() { eng::SceneManager::LoadScene(levelIndex[MAX_LEVEL] + 1); }
void GameManager::LoadLevelByName(const std::string& levelName) { eng::SceneManager::LoadScene(levelName); }

}  // namespace sg
