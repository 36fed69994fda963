/*
 * Lists the imported songs, lets one be chosen, and deletes it. The steps are separated by scene
 * loads, so they pass their state through Prefs: CustomSongButton stores the chosen slot, and
 * DeleteMusicButton reads it in Start and removes that slot's keys in FingerEnd. ImportAudioButton
 * calls CompactSongSlots before it fills the rows.
 */
#include "library/ManageCustomAudio.h"

#include <cmath>

#include "core/input/FingerMessages.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "library/SongSlots.h"

// Index:
// [SECTION] ImportAudioButton
// [SECTION] CustomSongButton
// [SECTION] ManageCustomAudio2
// [SECTION] DeleteMusicButton
// [SECTION] CheckForPreviousDeleted

namespace sg {

using eng::Log;
using eng::Prefs;

namespace {
std::string CustomKey(int slot, const char* suffix) { return SlotKey(SlotFamily::Custom, slot, suffix); }
}  // namespace

// [SECTION] ImportAudioButton

void ImportAudioButton::Start() {
  // Refilled from nothing, so a second run does not list the songs twice.
  mySongTitleArray.clear();
  mySongNameArray.clear();
  mySongPathArray.clear();
  customSongTotal = Prefs::GetInt("CustomSongTotal", 0);
  Log("CustomSongTotal = " + std::to_string(customSongTotal));
  const std::vector<SlotSong> songs = CompactSongSlots(SlotFamily::Custom, true);
  for (const SlotSong& s : songs) {
    // These two arrays are indexed by the slot the song had before compacting, the lists below by
    // its place in the result: a song from kFirstSlot + 2 goes to index 2 here even if it is
    // listed first.
    const std::size_t was = static_cast<std::size_t>(s.oldSlot - kFirstSlot);
    customSongTitle[was] = s.title;
    customSongName[was] = s.name;
  }
  // Ends at the shorter of songs and rows. Rows past the last song are not switched off here; they
  // stay as they were.
  for (std::size_t i = 0; i < songs.size() && i < SongButton.size(); ++i) {
    mySongTitleArray.push_back(songs[i].title);
    mySongNameArray.push_back(songs[i].name);
    mySongPathArray.push_back(songs[i].path);
    if (eng::GameObject* row = SongButton[i].get()) row->SetActive(true);
    // Only the shown text is cut to one line of limited length; the lists keep the full title.
    if (eng::TextMesh* t = songText[i].get()) t->text = CutToCharacters(OneLineTitle(songs[i].title), kRowTitleChars);
  }
  // The songs listed, not the stored counter, which runs one ahead once a song was imported.
  if (eng::TextMesh* t = customSongTotalGUI.get()) t->text = std::to_string(mySongTitleArray.size());
}

void ImportAudioButton::FingerEnd() { eng::SceneManager::LoadScene("SongPicker"); }

std::span<const eng::MessageEntry> ImportAudioButton::Messages() const {
  // Static because the returned span points into the table, which must outlive the call.
  static constexpr eng::MessageEntry t[] = {eng::On<&ImportAudioButton::FingerBegin>("FingerBegin"),
                                            eng::On<&ImportAudioButton::FingerEnd>("FingerEnd")};
  return t;
}

// [SECTION] CustomSongButton

void CustomSongButton::ShowOwnRenderer(bool on) {
  if (auto* r = gameObject().GetComponent<eng::MeshRenderer>()) r->SetEnabled(on);
}

// The button's own renderer marks the press. FingerCancel hides it again, while FingerEnd leaves
// it on during the wait.
void CustomSongButton::FingerBegin() { ShowOwnRenderer(true); }
void CustomSongButton::FingerCancel() { ShowOwnRenderer(false); }

void CustomSongButton::FingerEnd() {
  // The wait is whole seconds: 0.5 gives 0, which resumes on the next frame.
  const float whole = std::trunc(buttonActionDelay);
  // Negative, infinite and NaN delays become 0, and large ones are capped at a million seconds so
  // that the cast fits an int. A delay of 2.9 waits 2 seconds.
  StartRoutine(ButtonAction(std::isfinite(whole) && whole > 0 ? static_cast<int>(std::fmin(whole, 1e6f)) : 0));
}

// Runs as a coroutine: the choice is stored before the wait, so it is in Prefs when the next scene
// starts.
eng::Routine CustomSongButton::ButtonAction(int wholeSeconds) {
  Log("CustomSongButton Touched: " + std::to_string(trackSelected));
  if (eng::GameObject* h = highLight.get()) h->transform().localPosition = highLightPosition;
  Prefs::SetInt("CustomSongSelectedManage", trackSelected);
  Log("CustomSongSelected from Custom SongSelected = " + std::to_string(trackSelected));
  co_await eng::Seconds(static_cast<float>(wholeSeconds));
  // Zero leads to the imported songs' page, any other value to the recorded ones'.
  eng::SceneManager::LoadScene(whichLevel != 0 ? "ManageRecorded2" : "ManageCustomAudio2");
}

std::span<const eng::MessageEntry> CustomSongButton::Messages() const { return FingerMessages<CustomSongButton>(); }

// [SECTION] ManageCustomAudio2

void ManageCustomAudio2::Start() { customSongTotal = Prefs::GetInt("CustomSongTotal", 0); }

void ManageCustomAudio2::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  // The left edge lies 80 pixels left of the middle, in whole pixels: a width of 1281 gives 640 -
  // 80 = 560.
  eng::Gui::Label({static_cast<float>(eng::Gui::screenWidth() / 2 - 80), 200, 240, 30}, songTitle, "SongLabel");
}

// [SECTION] DeleteMusicButton

void DeleteMusicButton::Start() {
  currentlySelectedSong = Prefs::GetString("SongTitleForGUI");
  Log("currentlySelectedSong = " + currentlySelectedSong);
  // Without a stored choice, the name, title and hasSong_ keep their initial values.
  if (Prefs::HasKey("CustomSongSelectedManage")) {
    customSongSelected = Prefs::GetInt("CustomSongSelectedManage");
    songName = Prefs::GetString(CustomKey(customSongSelected, "Name"));
    songTitle = Prefs::GetString(CustomKey(customSongSelected, "Title"));
    // The slot must be in range and still have a title, since a slot in range can be empty.
    // FingerEnd relies on this answer from Start and does not look again.
    hasSong_ = customSongSelected >= kFirstSlot && customSongSelected <= kLastSlot &&
               Prefs::HasKey(CustomKey(customSongSelected, "Title"));
  }
  customSongTotal = Prefs::GetInt("CustomSongTotal", 0);
  if (eng::TextMesh* t = theSongNameText.get()) t->text = CutToCharacters(OneLineTitle(songTitle), kTitleChars);
}

void DeleteMusicButton::FingerEnd() {
  // Nothing chosen, or a slot without a song: lowering the total would let the next
  // import overwrite the last song.
  if (!hasSong_) {
    Log("No song chosen to delete; nothing is deleted");
    eng::SceneManager::LoadScene("ManageCustomAudio");
    return;
  }
  // Kept under its own key because DeleteSong removes the slot's "Name". Only Prefs entries are
  // changed here, no file.
  Prefs::SetString("FileToDelete", songName);
  DeleteSong(songName);
  // Uses the total read in Start, so 3 becomes 2; a total of 0 is left alone and cannot turn
  // negative.
  if (customSongTotal != 0) Prefs::SetInt("CustomSongTotal", customSongTotal - 1);
  // The deleted title is also the one in SongTitleForGUI, so the three keys of that choice go
  // together and it is not left half set.
  if (currentlySelectedSong == songTitle) {
    Prefs::DeleteKey("SongTitleForGUI");
    Prefs::DeleteKey("TrackSelectedKey");
    Prefs::DeleteKey("ChoosenTrack");
    Log("SongTitleForGUI deleted");
  }
  eng::SceneManager::LoadScene("ManageCustomAudio");
}

// The slot read in Start decides what is removed; the name passed in is not used. The other slots
// are not moved, so a gap can remain here.
void DeleteMusicButton::DeleteSong(const std::string&) {
  Prefs::DeleteKey(CustomKey(customSongSelected, "Name"));
  Prefs::DeleteKey(CustomKey(customSongSelected, "Title"));
  Prefs::DeleteKey(CustomKey(customSongSelected, "Path"));
}

std::span<const eng::MessageEntry> DeleteMusicButton::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&DeleteMusicButton::FingerEnd>("FingerEnd")};
  return t;
}

// [SECTION] CheckForPreviousDeleted

void CheckForPreviousDeleted::Start() {
  // Without the key the field keeps the value it already had. Only the exact text "true" counts as
  // a warning.
  if (Prefs::HasKey("HasDeletedSlotOpen")) hasPreviousDeletedTrack = Prefs::GetString("HasDeletedSlotOpen");
  const bool warn = hasPreviousDeletedTrack == "true";
  if (eng::GameObject* w = warningPopUp.get()) w->SetActive(warn);
  // The popup and the delete button are opposites: while the warning shows, nothing can be deleted
  // with this button.
  if (eng::GameObject* d = deleteButton.get()) d->SetActive(!warn);
}

}  // namespace sg
