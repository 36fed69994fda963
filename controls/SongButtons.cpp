#include "controls/SongButtons.h"

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"

// Index:
// [SECTION] Play buttons
// [SECTION] Song-list entry
// [SECTION] Stop buttons

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->SetActive(on);
}

int ReadIntIfStored(const char* key, int otherwise) { return Prefs::HasKey(key) ? Prefs::GetInt(key) : otherwise; }
}  // namespace

void SongButtonBase::Start() {
  PressButton::Start();
  gameManager = GameManager::Find();
  if (!gameManager)
    eng::LogWarning(std::string(traits().name) + " finds no GameManager on this screen: it plays nothing");
}

int PlayChosenTrack(GameManager* gm, int family, const char* who) {
  const int track = ReadIntIfStored("ChoosenTrack", kUnchosenTrack);
  if (track < 0) {
    eng::LogError(std::string(who) + ": the chosen track " + Str(track) + " names no song; nothing plays");
    return track;
  }
  if (!gm) return track;
  // The track number tells a preset song from a slot song; the family only tells the
  // two slot families apart, so a stale family never sends a slot to the preset clips.
  if (track < 24) gm->PlaySongPreset(track);
  else if (family == 1) gm->PlaySongRecorded(track);
  else gm->PlaySongCustom(track);
  return track;
}

// [SECTION] Play buttons

namespace {
// The two hear buttons: the stop button in, the chosen song by the family chosen last.
template <class B>
void HearChosen(B& b, const char* who) {
  SetActive(b.hideStop, false);
  SetActive(b.theStopButton, true);
  b.whichLevel = ReadIntIfStored("whichLevel", b.whichLevel);  // as chosen now, not at scene start
  b.theTrack = PlayChosenTrack(b.gameManager, b.whichLevel, who);
}
}  // namespace

void ButtonHearSong::StepsBeforeWait() { HearChosen(*this, "ButtonHearSong"); }
void ButtonHearSongSkins::StepsBeforeWait() { HearChosen(*this, "ButtonHearSongSkins"); }

void ButtonPlayPresetSong::StepsBeforeWait() {
  SetActive(theStopButton, true);
  SetActive(thePlayButton, false);
  theTrack = PlayChosenTrack(gameManager, whichLevel, "ButtonPlayPresetSong");
}

void ButtonPlayCustomSong::StepsBeforeWait() {
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
  theTrack = ReadIntIfStored("ChoosenTrack", 0);
  if (!gameManager) return;
  gameManager->PlaySong(theTrack);
  gameManager->PlaySelectedSong();
}

void ButtonPlayCustomSongImport::Start() {
  SongButtonBase::Start();
  songName = Prefs::GetString("MediaPickerName");
  songTitle = Prefs::GetString("MediaPickerTitle");
}

void ButtonPlayCustomSongImport::StepsBeforeWait() {
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
}

void ButtonPlayCustomSongManage::Start() {
  SongButtonBase::Start();
  theTrack = ReadIntIfStored("CustomSongSelectedManage", theTrack);
}

void ButtonPlayCustomSongManage::StepsBeforeWait() {
  SetActive(theStopButton, true);
  SetActive(hideStop, false);
  if (!gameManager) return;
  gameManager->PlaySongManage(theTrack);
  // The selected track is now this custom slot: its family and title go with it, so the
  // play screens play it as a custom song and show its own title.
  if (theTrack >= 24) {
    Prefs::SetInt("whichLevel", 2);
    Prefs::SetString("SongTitleForGUI", Prefs::GetString("CustomSong" + Str(theTrack) + "Title"));
  }
  gameManager->PlaySelectedSong();
}

void ButtonPlaySongManage::Start() {
  SongButtonBase::Start();
  theTrack = ReadIntIfStored("CustomSongSelectedManage", theTrack);
}

void ButtonPlaySongManage::StepsBeforeWait() {
  SetActive(theStartButton, false);
  SetActive(theStopButton, true);
  if (!gameManager) return;
  if (whichLevel == 1) gameManager->PlaySongRecorded(theTrack);
  else gameManager->PlaySongCustom(theTrack);
}

// [SECTION] Song-list entry

void ButtonSong::Awake() { gameManager = GameManager::Find(); }

void ButtonSong::StepsBeforeWait() {
  if (trackSelected < 0) {
    eng::LogError("ButtonSong on " + gameObject().name + ": track " + Str(trackSelected) +
                  " names no song; nothing is chosen");
    return;
  }
  SetActive(thePlayButton, true);
  SetActive(theStopButton, false);
  Prefs::SetInt("ChoosenTrack", trackSelected);
  GameManager::SetTrackSelected(trackSelected);
  Log("ChoosenTrack = " + Str(Prefs::GetInt("ChoosenTrack")));
  if (trackSelected <= 23) {
    Prefs::SetInt("whichLevel", 0);
    if (gameManager && trackSelected < static_cast<int>(gameManager->audioClips.size()) &&
        gameManager->audioClips[static_cast<std::size_t>(trackSelected)])
      customSongTitle = gameManager->audioClips[static_cast<std::size_t>(trackSelected)]->name();
  } else if (whichLevel == 1) {
    Prefs::SetInt("whichLevel", 1);
    customSongTitle = Prefs::GetString("RecordedSong" + Str(trackSelected) + "Title");
  } else if (whichLevel == 2) {
    Prefs::SetInt("whichLevel", 2);
    customSongTitle = Prefs::GetString("CustomSong" + Str(trackSelected) + "Title");
  }
  if (theTextMesh) theTextMesh->text = customSongTitle;
  Prefs::SetString("SongTitleForGUI", customSongTitle);
  Log(customSongTitle);
}

// [SECTION] Stop buttons

void ButtonStopMusic::StepsBeforeWait() {
  SetActive(theStopButton, false);
  SetActive(thePlayButton, true);
  if (gameManager) gameManager->StopSong();
}

void ButtonStopMusicMain::StepsBeforeWait() {
  SetActive(hideStop, true);
  SetActive(playButton, true);
}
void ButtonStopMusicMain::StepsAfterWait() {
  if (gameManager) gameManager->StopSong();
}

void ButtonStopMusicMainMenu::StepsBeforeWait() { SetActive(hideStop, true); }
void ButtonStopMusicMainMenu::StepsAfterWait() {
  if (gameManager) gameManager->StopSong();
}

void ButtonStopMusicTemp::StepsAfterWait() {
  if (gameManager) gameManager->StopSong();
}

}  // namespace sg
