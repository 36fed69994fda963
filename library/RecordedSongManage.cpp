/*
 * Lists the stored recordings and deletes the chosen one. Both list screens go through Compact,
 * which closes the gaps between slots and fills the title and name arrays that the rows are drawn
 * from. A delete control loads the chosen slot's name and title in Start, and on the lift
 * DeleteSong removes the file first, then the slot's keys, then lowers the total. It ends by
 * loading a list scene, whose own Start compacts the slots again, so deletion can leave a gap
 * behind.
 */
#include "library/RecordedSongManage.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "library/RecordingFiles.h"
#include "library/SongSlots.h"

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {
// The y of rows i and i + 12 of the GUI list.
constexpr float kRowY[12] = {150, 190, 232, 274, 316, 358, 400, 444, 486, 529, 570, 612};
std::string Key(int slot, const char* suffix) { return SlotKey(SlotFamily::Recorded, slot, suffix); }
}  // namespace

// Counts code points, not bytes, and returns a shorter text whole. An accented letter of two bytes
// counts as one: cutting "né" to 2 characters keeps all 3 bytes, and cutting it to 1 keeps just
// the "n".
std::string CutToChars(const std::string& utf8, std::size_t chars) {
  std::size_t at = 0, n = 0;
  while (at < utf8.size() && n < chars) {
    // Steps over the lead byte; the loop below then takes its continuation bytes, those of the
    // form 10xxxxxx, so the cut never falls inside a character.
    ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
    ++n;
  }
  return utf8.substr(0, at);
}

// [SECTION] Lists
void RecordedList::Compact(bool sortByTitle) {
  mySongTitleArray.clear();
  mySongNameArray.clear();
  recordedSongTotal = Prefs::GetInt("RecordedSongTotal", 0);
  Log("RecordedSongTotal = " + Str(recordedSongTotal));
  // These arrays record the slots as they were, gaps included, so they must be read before
  // CompactSongSlots runs. An empty slot gives empty strings.
  for (int n = kFirstSlot; n <= kLastSlot; ++n) {
    recordedSongTitle[static_cast<std::size_t>(n - kFirstSlot)] = Prefs::GetString(Key(n, "Title"));
    recordedSongName[static_cast<std::size_t>(n - kFirstSlot)] = Prefs::GetString(Key(n, "Name"));
  }
  for (const SlotSong& s : CompactSongSlots(SlotFamily::Recorded, sortByTitle)) {
    mySongTitleArray.push_back(s.title);
    mySongNameArray.push_back(s.name);
  }
  // Rows are switched on here but never off, so the scene has to start with them hidden.
  for (std::size_t i = 0; i < mySongTitleArray.size() && i < SongButton.size(); ++i)
    if (auto* row = SongButton[i].get()) row->SetActive(true);
}

// Rows 0 to 11 form the left column and 12 to 23 the right one: row 1 is at (430, 190) and row 13
// at (730, 190). The row must not be negative, since it indexes kRowY; from 24 on, positions
// repeat those of the right column.
eng::Rect ManageRecorded::RowRect(int row) { return {row < 12 ? 430.0f : 730.0f, kRowY[row % 12], 240, 28}; }

void ManageRecorded::Start() {
  useGUILayout = false;
  eng::Platform::SetResolution(1024, 768, true);
  Compact(false);
}

void ManageRecorded::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  if (hideGUI) return;
  if (recordedSongTotalGUI) recordedSongTotalGUI->text = Str(recordedSongTotal);
  for (std::size_t i = 0; i < mySongTitleArray.size() && i < 24; ++i)
    eng::Gui::Label(RowRect(static_cast<int>(i)), mySongTitleArray[i], "SongLabel");
}

void ManageRecordedNew::Start() {
  Compact(true);
  for (std::size_t i = 0; i < mySongTitleArray.size() && i < rowText.size(); ++i)
    if (rowText[i]) rowText[i]->text = CutToChars(mySongTitleArray[i], 20);
  if (recordedSongTotalGUI) recordedSongTotalGUI->text = Str(recordedSongTotal);
}

// [SECTION] Delete controls
std::span<const eng::MessageEntry> DeleteRecordingButtonBase::Messages() const {
  static constexpr eng::MessageEntry table[] = {eng::On<&DeleteRecordingButtonBase::FingerEnd>("FingerEnd")};
  return table;
}

// Loads everything DeleteSong works with, so a later change of the keys is not noticed. Without
// "CustomSongSelectedManage" the slot stays -1, which DeleteSong rejects as out of range.
void DeleteRecordingButtonBase::Start() {
  if (clearsCurrentSong_) {
    currentlySelectedSong_ = Prefs::GetString("SongTitleForGUI");
    Log("currentlySelectedSong = " + currentlySelectedSong_);
  }
  if (Prefs::HasKey("CustomSongSelectedManage")) {
    customSongSelected = Prefs::GetInt("CustomSongSelectedManage");
    songName = Prefs::GetString(Key(customSongSelected, "Name"));
    songTitle = Prefs::GetString(Key(customSongSelected, "Title"));
  }
  if (!clearsCurrentSong_) {
    Log("songName from DeleteMusicButton = " + songName);
    Log("songTitle from DeleteMusicButton = " + songTitle);
  }
  recordedSongTotal = Prefs::HasKey("RecordedSongTotal") ? Prefs::GetInt("RecordedSongTotal") : 0;
  // The control that clears the current song shows the full title; the other cuts it to 36
  // characters.
  if (theSongNameText) theSongNameText->text = clearsCurrentSong_ ? songTitle : CutToChars(songTitle, 36);
}

void DeleteRecordingButtonBase::Say(const std::string& text) {
  if (messageText) messageText->text = text;
}

void DeleteRecordingButtonBase::FingerEnd() {
  Prefs::SetString("FileToDelete", songName);
  DeleteSong(songName);
}

void DeleteRecordingButtonBase::DeleteSong(const std::string& name) {
  const int s = customSongSelected;
  // Nothing chosen, or a slot that holds no recording: nothing is deleted and the total
  // stays, or the next recording would land on the last one.
  if (s < kFirstSlot || s > kLastSlot || !Prefs::HasKey(Key(s, "Title"))) {
    Log("No recording is selected (slot " + Str(s) + "); nothing is deleted");
    // Nothing is left to do on this screen, so it returns to the list, unlike the refusals below,
    // which stay so that their message can be read.
    eng::SceneManager::LoadScene(listScene_);
    return;
  }
  // A second copy deletes nothing: the file and the slot are the first copy's.
  if (!eng::Platform::OwnsDataFolder()) {
    eng::LogError("Another copy owns the home folder; the recording " + name + " is not deleted");
    Say("This app is already open in another window, so recordings can't be deleted here.");
    return;
  }
  std::string error;
  // Only Failed stops the deletion. The other results go on to clear the slot, so an entry whose
  // file is gone, or whose name cannot be a recording's, can still be removed from the list. The
  // call fills fullPathToFile in every case, which the log lines rely on.
  switch (DeleteRecordingFile(name, fullPathToFile, error)) {
    case DeleteResult::Deleted: Log("Deleted " + fullPathToFile); break;
    case DeleteResult::NoFile: Log("No file " + fullPathToFile + " to delete"); break;
    case DeleteResult::NotAFile: eng::LogWarning(fullPathToFile + " is not a file; it is left alone"); break;
    case DeleteResult::Unsafe:
      eng::LogWarning("'" + name + "' is not a file in the recordings folder; no file is deleted");
      break;
    case DeleteResult::Failed:
      // The slot stays with its file, and so does the screen.
      eng::LogError(fullPathToFile + " could not be deleted: " + error);
      Say("The recording could not be deleted (" + error + "). It is still there.");
      return;
  }
  // The keys go after the file: if they went first, a failed removal would leave a file that no
  // slot names.
  Prefs::DeleteKey(Key(s, "Name"));
  Prefs::DeleteKey(Key(s, "Title"));
  // The check keeps a total of 0 from becoming -1.
  if (recordedSongTotal != 0) Prefs::SetInt("RecordedSongTotal", recordedSongTotal - 1);
  // The match is by title, against the value read in Start. Clearing all three keys together keeps
  // the current song from pointing to the deleted recording.
  if (clearsCurrentSong_ && currentlySelectedSong_ == songTitle) {
    Prefs::DeleteKey("SongTitleForGUI");
    Prefs::DeleteKey("TrackSelectedKey");
    Prefs::DeleteKey("ChoosenTrack");
    Log("SongTitleForGUI deleted");
  }
  eng::SceneManager::LoadScene(listScene_);
}

}  // namespace sg
