/*
 * Turns switch presses into play actions, picks and plays playlist entries, and keeps the playlist
 * in step with Prefs. SwitchDown and SwitchUp choose the next action through two delegates. The
 * play methods first settle currentPlaylistSong, then call PlayPlaylistEntry, then add 1, so
 * between songs the counter points one past the entry last tried. Two parallel lists, names and
 * titles, are the working copy of the playlist; a change to them has to be written back through
 * UpdatePlaylistArray to survive the next ReloadPlaylist.
 */
#include "core/GameManager.h"

#include "core/SongTitle.h"
#include "core/input/SwitchInputs.h"
#include "core/sprites/Dancers.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/time.h"

// Index:
// [SECTION] Playlist player and release-required play
// [SECTION] Playlist store

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

// [SECTION] Playlist player and release-required play

void GameManager::SwitchDown() {
  // Momentary play is settled first and ignores releaseRequired, as it needs both the press and
  // the release. In the other modes a press counts only when no release is required; otherwise
  // SwitchUp does the work. Only the momentary and timed modes set updateDynamicDelegate here, and
  // the others use the one already in place.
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
    // A release during the opening 6 seconds is dropped; MomentarySwitchPlay ends that stretch by
    // itself.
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
  // The presence of the key decides, not its value: a stored 0 still selects the scan list.
  if (Prefs::HasKey("ScanByListMode")) ScanByListMode();
  else PlayRandomSong();
  NextDancers();
}

// Plays the entry at currentPlaylistSong: a preset track number plays its clip, any
// other name the song slot that holds the entry.
bool GameManager::PlayPlaylistEntry(bool loop, bool replayWhenLong) {
  // The index is not checked here. Callers must first settle it through ChoosePlaylistPosition or,
  // as ScanByListMode does, a range test of their own.
  const std::string& name = myPlayListName[static_cast<std::size_t>(currentPlaylistSong)];
  int n = 0;
  // With replayWhenLong, a name of four or more characters restarts the clip already in the
  // source, with no lookup and no change to the loop flag.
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
  // Slots run from 24 to 47 in both families, under keys such as "CustomSong24Title". Custom slots
  // are searched first, so they win when title and name match in both.
  for (const char* family : {"CustomSong", "RecordedSong"}) {
    for (int slot = 24; slot <= 47; ++slot) {
      if (!Prefs::HasKey(Key(family, slot, "Title")) || Prefs::GetString(Key(family, slot, "Title")) != title ||
          Prefs::GetString(Key(family, slot, "Name")) != name)
        continue;
      // Set before the routine starts, because LoadAndPlay leaves the loop flag as it finds it.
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
  // Does not step forward itself: the callers' increment after each song does that, and here the
  // result is brought back into range. With 3 entries, a counter of 3 becomes 0. On an empty list
  // the counter is left alone and callers must not play.
  int count = static_cast<int>(myPlayListName.size());
  if (count == 0) {
    Log("The playlist is empty; nothing plays");
    return false;
  }
  if (songPlayBackMode == "Shuffle") {
    // The list may have shrunk since the last draw. With 5 positions used and only 3 entries left,
    // each possible draw could already be taken and the loop below would never end. Starting
    // afresh guarantees a free position.
    if (static_cast<int>(mySongsPlayed.size()) >= count) mySongsPlayed.clear();
    int pos;
    do {
      pos = eng::Random::Range(0, count);
    } while (std::find(mySongsPlayed.begin(), mySongsPlayed.end(), pos) != mySongsPlayed.end());
    currentPlaylistSong = pos;
    mySongsPlayed.push_back(pos);
    // Clears as soon as the round is complete. With 3 entries and positions 2 and 0 used, the draw
    // repeats until it gives 1, and then all three are open again. The next round may therefore
    // begin with the song that has just played.
    if (static_cast<int>(mySongsPlayed.size()) >= count) {
      Log("We've used all the numbers");
      mySongsPlayed.clear();
    }
  } else if (currentPlaylistSong >= count || currentPlaylistSong < 0) {
    currentPlaylistSong = 0;
  }
  // Overrides the callers' increment, so this mode always chooses the first entry.
  if (songPlayBackMode == "Repeat") currentPlaylistSong = 0;
  return true;
}

// The order is random only when songPlayBackMode is "Shuffle"; otherwise the entries follow one
// another.
void GameManager::PlayRandomSong() {
  Log("PLAYRANDOMSONG");
  if (myAudioSource) myAudioSource->Stop();
  if (!ChoosePlaylistPosition()) return;
  PlayPlaylistEntry(false, false);
  // Added whether or not the entry could be played, so one that is missing from its slot does not
  // hold up the rest in sequential play.
  currentPlaylistSong += 1;
  SongTitle::newTitle = true;
}

void GameManager::ScanByListMode() {
  if (myAudioSource) myAudioSource->Stop();
  // ScanByListGUI::Pick stores this position. Without the key the first entry is taken, and a
  // position left over from a longer list is refused below.
  int pos = Prefs::HasKey("SongFromScan") ? Prefs::GetInt("SongFromScan") : 0;
  if (pos < 0 || pos >= static_cast<int>(myPlayListName.size())) {
    Log("SongFromScan = " + Str(pos) + " names no playlist entry; nothing plays");
    return;
  }
  currentPlaylistSong = pos;
  // Loops the picked song, unlike PlayRandomSong, which lets an entry end.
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

// Ends the opening that UpdateReleaseRequiredSwitchPlayStart began: one frame of grace for a
// silent source, then 6 seconds, with the flag raised during that time.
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
// Only 0 to 2 name an editor. Another number, or an editor with no callback set, just skips the
// refresh.
void RefreshEditor(int whichScene) {
  if (whichScene >= 0 && whichScene <= 2 && GameManager::playlistRefresh[whichScene])
    GameManager::playlistRefresh[whichScene]();
}
}  // namespace

// Builds the numbered keys used throughout: ("PlaylistSong", 3, "Title") gives
// "PlaylistSong3Title".
std::string GameManager::Key(const char* prefix, int n, const char* suffix) {
  return prefix + std::to_string(n) + suffix;
}

// Covers all 24 places whatever the current length. ReloadPlaylist goes by which keys exist, so a
// leftover one would bring a removed song back.
void GameManager::DeletePlaylistKeys() {
  for (int k = 1; k <= 24; ++k) {
    Prefs::DeleteKey(Key("PlaylistSong", k, "Title"));
    Prefs::DeleteKey(Key("PlaylistSong", k, "Name"));
  }
}

void GameManager::ReloadPlaylist() {
  myPlayListName.clear();
  myPlayListTitle.clear();
  // Gaps close up on reading: with only keys 1 and 3 present, the songs land at positions 0 and 1.
  // Name and title are pushed together so that both lists keep the same indexes. The total is then
  // recounted, not trusted.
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

// Also adds the song when its title is new. Only titles are compared, so a different file under a
// title already listed is refused.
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
  // A full list returns with duplicateFound still false, so that flag alone does not tell a caller
  // whether the song was added.
  if (myPlayListTitle.size() >= 24) return;
  Log("Add the Song duplicateFound = " + Str(duplicateFound));
  myPlayListName.push_back(songName);
  myPlayListTitle.push_back(songTitle);
  // Only provisional: UpdatePlaylistArray counts the lists, warns if this number differs and
  // stores its own.
  Prefs::SetInt("PlaylistTotal", newPlaylistTotal);
  Log("newPlaylistTotal = " + Str(newPlaylistTotal));
  UpdatePlaylistArray(whichScene);
}

void GameManager::UpdatePlaylistArray(int whichScene) {
  // The lists in memory are the playlist: a stale or deleted total must neither read past
  // them nor drop entries they hold, so the block and the total follow the lists.
  const int stored = Prefs::GetInt("PlaylistTotal", 0);
  // The shorter list sets the limit, so an entry lacking its name or title is left out and neither
  // index runs past the end.
  const int lists = static_cast<int>(std::min(myPlayListTitle.size(), myPlayListName.size()));
  const int count = std::min(lists, 24);
  if (stored != count)
    eng::LogWarning("PlaylistTotal was " + Str(stored) + " but the playlist holds " + Str(count) +
                    " entries; storing " + Str(count));
  playlistCountGM = count;
  // Old keys go first; otherwise shortening the list from 5 to 3 would leave the keys for 4 and 5
  // behind.
  DeletePlaylistKeys();
  for (int k = 1; k <= count; ++k) {
    Prefs::SetString(Key("PlaylistSong", k, "Title"), myPlayListTitle[static_cast<std::size_t>(k - 1)]);
    Prefs::SetString(Key("PlaylistSong", k, "Name"), myPlayListName[static_cast<std::size_t>(k - 1)]);
  }
  Prefs::SetInt("PlaylistTotal", count);
  // Comes last, so the editor's callback finds the new keys and total already stored.
  RefreshEditor(whichScene);
}

void GameManager::DeletePlaylistArray(int whichScene) {
  // Lists and keys are emptied together; with the lists left filled, the next UpdatePlaylistArray
  // would write the old songs back.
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

}  // namespace sg
