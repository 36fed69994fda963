/*
 * Starts, swaps and stops the music on one audio source and runs the timed and momentary play
 * modes around it. Track numbers below 24 are clips held in audioClips, with 14 taken in place of
 * a negative selection; numbers from 24 up are slots whose names and paths are read from Prefs.
 * Slot songs go through PlaySongCo or PlayLabelSoundCo to LoadAndPlay, which holds back Play until
 * the clip has loaded. The mode methods pair the music with the dancers, and their routines raise
 * flags that make the switch handlers ignore input while a timed stretch runs.
 */
#include "core/GameManager.h"

#include "core/FileNames.h"
#include "core/SongTitle.h"
#include "core/input/SwitchInputs.h"
#include "core/sprites/Dancers.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"

// Index:
// [SECTION] Song playback
// [SECTION] Timed and momentary play

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

// [SECTION] Song playback

std::shared_ptr<eng::AudioClip> GameManager::PresetClip(int track, const char* caller) {
  // The range must be checked before the indexing, and an empty entry counts as no song too. With
  // 20 clips loaded, tracks 20 to 23 pass the callers' "below 24" test but are refused here.
  // Callers get null and start nothing.
  if (track < 0 || track >= static_cast<int>(audioClips.size()) || !audioClips[static_cast<std::size_t>(track)]) {
    eng::LogError(std::string(caller) + ": no preset song for track " + Str(track) + " (this screen has " +
                  Str(static_cast<int>(audioClips.size())) + " songs); nothing plays");
    return nullptr;
  }
  return audioClips[static_cast<std::size_t>(track)];
}

// Plays the stored selection without changing it. A preset is set to loop; for a slot song the
// loop flag stays as it was, since LoadAndPlay does not touch it either.
void GameManager::PlaySelectedSong() {
  // Refreshed first because it decides below which keys describe slot t: RecordedSong when it is
  // 1, CustomSong otherwise.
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

// Switches to another track and stores it as the selection. With 3 selected, PlaySong(5) plays
// clip 5 and stores 5, while PlaySong(-1) is treated as a request for 14.
void GameManager::PlaySong(int track) {
  if (Prefs::HasKey("whichLevel")) whichLevel = Prefs::GetInt("whichLevel");
  if (myAudioSource) myAudioSource->Stop();
  int s = GetTrackSelected();
  int t = track < 0 ? 14 : track;
  // This return comes after Stop, so asking for the track already selected only silences it; the
  // stored title and selection stay as they are.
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
  // Written for presets and slots alike, because ChosenTitleOf takes this key before it looks at
  // anything else.
  Prefs::SetString("SongTitleForGUI", title);
  SetTrackSelected(t);
}

// Unlike PlaySong, this starts nothing for a slot: it notes the name and title and stores the
// selection. It reads the CustomSong keys whatever whichLevel says, and leaves customSongWithPath
// and SongTitleForGUI alone.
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

// Plays a custom slot without selecting it: the stored track and customTrackSelected are
// untouched, so a later PlaySelectedSong goes back to the earlier choice.
void GameManager::PlaySongCustom(int track) {
  if (myAudioSource) myAudioSource->Stop();
  customSongToPlay = Prefs::GetString(Key("CustomSong", track, "Name"));
  customSongTitle = Prefs::GetString(Key("CustomSong", track, "Title"));
  customSongWithPath = Prefs::GetString(Key("CustomSong", track, "Path"));
  Log("customSongWithPath = " + customSongWithPath);
  StartRoutine(PlaySongCo(customSongWithPath));
}

// Leaves the selection alone like PlaySongCustom, but needs no path key, since PlayLabelSoundCo
// works out the location from the name.
void GameManager::PlaySongRecorded(int track) {
  customSongToPlay = Prefs::GetString(Key("RecordedSong", track, "Name"));
  customSongTitle = Prefs::GetString(Key("RecordedSong", track, "Title"));
  Log("customSongToPlay = " + customSongToPlay);
  StartRoutine(PlayLabelSoundCo(customSongToPlay));
}

// Takes the number as given: a negative track is not turned into 14 here but refused by
// PresetClip.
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
  // The coroutine's frame owns url, which is still needed after the waits, when the caller's
  // string is gone. gm is only a reference, so the manager must outlive the routine.
  gm.nameToPlayWithPath = url;
  Log("nameToPlayWithPath = " + url);
  auto clip = eng::AudioClip::LoadFromURL(url);
  if (gm.myAudioSource) gm.myAudioSource->SetClip(clip);
  if (auto* w = gm.loadingPleaseWait.get()) w->SetActive(true);
  // Looks at the load state once a frame. There is no time limit: a state other than Loaded or
  // Failed keeps the routine waiting with the sign up.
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
    // LoadAndPlay, which otherwise takes the sign down, is not reached on this way out.
    if (auto* w = loadingPleaseWait.get()) w->SetActive(false);
    return {};
  }
  // No separator is added, so songFilesLocation must already end in one.
  return LoadAndPlay(*this, "file://" + songFilesLocation + soundToPlay);
}

namespace {
// Tries the stored title, then the name of clip 14, then the constant. gm is tested for null
// before its clips are read, and the size test must precede the index.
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
  // The playlist methods add 1 to currentPlaylistSong once they have started an entry, so the
  // entry being heard is one back: after entry 0 the counter is 1 and i is 0. A counter still at 0
  // gives -1, which the range check turns into an empty title.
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

// A later round: it replays whatever clip the source holds, where UpdateTimedSwitchPlayStart first
// puts the selected song there.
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

// Each call sets the timer back to 0, but only the first one starts music and dancers. Calls made
// while the mode is on therefore just prolong it, until TricycleModeEnd clears the flag.
void GameManager::TricycleMode() {
  myTimer = 0;
  startTimer = true;
  if (inTricycleMode) return;
  Log("Tricycle Mode Started");
  inTricycleMode = true;
  if (myAudioSource) {
    // A slot song keeps the loop flag it already had.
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
  // While this is true SwitchDown drops presses in timed mode, so a second press cannot start
  // another routine whose pause would cut into this round. It must be cleared at the end, or no
  // later press would count.
  inTimedSwitchPlayMode = true;
  co_await eng::Seconds(GetReinforcementTime());
  if (myAudioSource) myAudioSource->Pause();
  if (buttonSwitchTimed) buttonSwitchTimed->isFirstTouch = true;
  RemoveDancers();
  inTimedSwitchPlayMode = false;
}

// Runs the opening stretch of momentary play: music and dancers for 6 seconds without the switch
// being held. The wait for a silent source is a single frame, not a wait for a load to finish.
eng::Routine GameManager::MomentarySwitchPlay() {
  if (myAudioSource && !myAudioSource->isPlaying()) co_await eng::NextFrame();
  // SwitchDown and SwitchUp both ignore the switch while this is set, so a release cannot pause
  // the opening early.
  inMomentarySwitchPlayStartMode = true;
  co_await eng::Seconds(6);
  if (myAudioSource) myAudioSource->Pause();
  RemoveDancers();
  inMomentarySwitchPlayStartMode = false;
}

}  // namespace sg
