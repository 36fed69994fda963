/*
 * Saves the current playlist as a pair of text files that is replaced as one unit, and takes the
 * playlist's name from a GUI field. A press on a name screen stores the typed name under the
 * "PlaylistName" key; PlayListManager::CreatePlaylist takes it from there, turns it into a file
 * stem and hands the lists in GameManager to WritePlaylistFiles. That function goes through side
 * files and a marker, whose presence tells FinishSave whether to complete or drop a save that was
 * cut short. PlaylistCreate works apart from this: it rebuilds its own lists from stored keys and
 * writes a single title file.
 */
#include "playlists/PlaylistFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileNames.h"
#include "core/GameManager.h"
#include "core/GetDocumentPath.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "library/SongSlots.h"
#include "library/WholeFile.h"

// Index:
// [SECTION] Files
// [SECTION] PlayListManager
// [SECTION] The name screens
// [SECTION] PlaylistCreate

namespace sg {

namespace fs = std::filesystem;
using eng::Log;
using eng::Prefs;
using eng::Str;

// [SECTION] Files

namespace {

// A file bigger than this is no playlist of ours (24 lines of titles).
constexpr std::uintmax_t kMostFileBytes = 1 << 20;

// Joins the first `count` entries, each ended by a line break, so {"A", "B"} with count 2 gives
// "A\nB\n". `count` must not exceed the size of `entries`. OneLineTitle runs on each entry because
// a line break inside one would shift the later lines and break the match between line i of the
// title file and line i of the name file.
std::string Lines(const std::vector<std::string>& entries, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += OneLineTitle(entries[i]);
    text += '\n';
  }
  return text;
}

// Reads a regular file of at most 1048576 bytes into `text`. On false, `text` is untouched and
// `error` names the file without its folder.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) {
    error = fs::path(path).filename().string() + " is missing";
    return false;
  }
  if (!fs::is_regular_file(st)) {
    error = fs::path(path).filename().string() + " is not a file";
    return false;
  }
  // When the size cannot be read, file_size returns the largest uintmax_t, so such a file is
  // refused here as well.
  if (fs::file_size(path, ec) > kMostFileBytes) {
    error = fs::path(path).filename().string() + " is too big to be a playlist";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // The test is on `in`, not on `ss`: copying an empty file sets the fail bit of `ss`, yet an
  // empty file is a valid read that gives an empty text.
  if (!in || in.bad()) {
    error = fs::path(path).filename().string() + " cannot be read";
    return false;
  }
  text = ss.str();
  return true;
}

// Every line, the last one with or without its "\n"; a "\r" before it goes too.
std::vector<std::string> SplitLines(const std::string& text) {
  // "A\r\n\nB" gives "A", "" and "B": an empty line in the middle is kept, so line numbers still
  // match entries. An empty text gives no lines, and a final line break adds no empty line after
  // it.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::string PlaylistStem(std::string_view typed) {
  std::string stem = SafeFileName(typed);
  return stem.empty() ? std::string(kDefaultPlaylistStem) : stem;
}

namespace {

// The names of one save: the pair, the side files it is written to, the old title file's
// second name, and the marker that says the side files are the new pair.
struct PairFiles {
  // For the stem "Mix" these are Mix_title.txt, Mix_name.txt, Mix_title.txt.part,
  // Mix_name.txt.part, Mix_title.txt.old and Mix.saving. The order of declaration matters: members
  // are initialised in that order, and the side names are built from `title` and `name`, so those
  // two must stay in front.
  std::string title, name, titlePart, namePart, titleOld, marker;
  PairFiles(const std::string& folder, const std::string& stem)
      : title(folder + "/" + stem + kTitleFileSuffix),
        name(folder + "/" + stem + kNameFileSuffix),
        titlePart(title + kPlaylistPartSuffix),
        namePart(name + kPlaylistPartSuffix),
        titleOld(title + kPlaylistOldSuffix),
        marker(folder + "/" + stem + kPlaylistMarkerSuffix) {}
};

// Uses lstat, which does not follow links, so a link whose target is gone still counts as present.
// A folder of that name counts too.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// rename replaces an existing target in one step, so the target name holds either the old file or
// the new one. When FileStep returns false the rename is not tried and the result is false.
bool Rename(const std::string& from, const std::string& to) {
  return FileStep("rename", to) && std::rename(from.c_str(), to.c_str()) == 0;
}

// Side files only: a folder of that name is not ours.
void Remove(const std::string& path) {
  if (FileStep("remove", path)) ::unlink(path.c_str());
}

// The marker is the save's commit point: written (and flushed with its folder) only
// once both side files are whole, removed only once both are renamed.
bool WriteMarker(const std::string& folder, const std::string& marker) {
  // This text is dropped; the caller builds its own message from errno.
  std::string error;
  return WriteAndSync(marker, "", error) && FileStep("marker", marker) && SyncFolder(folder);
}

// An unfinished save of this stem: with its marker, the side files are the new pair and
// go in; without it, the old pair never moved and the side files go.
void FinishSave(const std::string& folder, const PairFiles& f) {
  // Each side file is looked for on its own, because the stop may have come between the two
  // renames: with the title's side file gone and the name's still there, only the name is left to
  // move. With both gone, only the marker has to go.
  if (Exists(f.marker)) {
    bool ok = true;
    if (Exists(f.titlePart)) ok = Rename(f.titlePart, f.title);
    if (ok && Exists(f.namePart)) ok = Rename(f.namePart, f.name);
    if (!ok) {
      eng::LogError("The unfinished save of " + f.title + " cannot be finished: " + std::strerror(errno));
      // The marker stays, so the next call for this stem tries the remaining renames again.
      return;
    }
    // The renames must reach the disk before the marker goes. If the removal were kept but a
    // rename lost, the next run would see a side file without a marker and delete half of the new
    // pair.
    SyncFolder(folder);
    Remove(f.marker);
    eng::Log("The playlist save of " + f.title + " that a stop cut short is finished");
  } else if (Exists(f.titlePart) || Exists(f.namePart)) {
    Remove(f.titlePart);
    Remove(f.namePart);
    eng::Log("The playlist save of " + f.title + " that a stop cut short is undone; the pair saved before is kept");
  }
  // A second name can also be left over alone, when the stop came after the marker was removed but
  // before this file was.
  if (Exists(f.titleOld)) Remove(f.titleOld);
}

}  // namespace

void FinishPlaylistSaves(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> stems;
  const std::string_view marker = kPlaylistMarkerSuffix, part = kPlaylistPartSuffix, old = kPlaylistOldSuffix;
  const auto endsWith = [](const std::string& s, std::string_view e) {
    return s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
  };
  // Takes off one side suffix, then one pair suffix: "Mix_title.txt.part" becomes "Mix_title.txt"
  // and then "Mix".
  const auto stemOf = [&](std::string file) -> std::string {
    for (std::string_view side : {marker, part, old})
      if (endsWith(file, side)) {
        file.resize(file.size() - side.size());
        break;
      }
    for (std::string_view pair : {std::string_view(kTitleFileSuffix), std::string_view(kNameFileSuffix)})
      if (endsWith(file, pair)) return file.substr(0, file.size() - pair.size());
    return file;
  };
  // The stems are collected first and handled after the loop, since FinishSave renames and removes
  // entries of the folder being listed.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (endsWith(file, marker)) stems.push_back(file.substr(0, file.size() - marker.size()));
    else if (endsWith(file, part) || endsWith(file, old)) stems.push_back(stemOf(file));
  }
  // One cut-short save can leave several files, so its stem may be listed more than once. Sorting
  // puts equal stems side by side, which unique needs to reduce them to one.
  std::sort(stems.begin(), stems.end());
  stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
  for (const std::string& stem : stems) FinishSave(folder, PairFiles(folder, stem));
}

bool WritePlaylistFiles(const std::string& folder, const std::string& stem, const std::vector<std::string>& titles,
                        const std::vector<std::string>& names, std::string& error) {
  // Both files get the same number of lines: 3 titles and 2 names are saved as 2 entries, and the
  // third title is left out.
  const std::size_t count = std::min(titles.size(), names.size());
  if (titles.size() != names.size())
    eng::LogWarning("The playlist holds " + Str(static_cast<int>(titles.size())) + " titles and " +
                    Str(static_cast<int>(names.size())) + " names; saving " + Str(static_cast<int>(count)) +
                    " entries");
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder itself is tested, not the result of create_directories, which is also false when
  // the folder was already there.
  if (!fs::is_directory(folder, ec)) {
    error = "the folder " + folder + " cannot be made";
    return false;
  }
  const PairFiles f(folder, stem);
  // This has to come before the new side files are written: a marker left by an earlier save would
  // declare them complete while they are still being written. It also clears an old second name,
  // over which link() would fail.
  FinishSave(folder, f);  // a save of this stem that a stop cut short
  // Fits only while the title has not been renamed, since it drops the side files and relies on
  // the old pair still being under its own names.
  const auto undo = [&](const std::string& why) {
    error = why;
    Remove(f.titlePart);
    Remove(f.namePart);
    Remove(f.marker);
    if (Exists(f.titleOld)) Remove(f.titleOld);
    return false;
  };
  if (!WriteAndSync(f.titlePart, Lines(titles, count), error) || !WriteAndSync(f.namePart, Lines(names, count), error))
    return undo(error);
  // The old title file keeps a second name until the new pair is in place, so a failed
  // second rename can put the old pair back.
  const bool kept = Exists(f.title) && FileStep("link", f.titleOld) && link(f.title.c_str(), f.titleOld.c_str()) == 0;
  // Up to here a stop leads back to the old pair; once the marker is on the disk, a stop leads
  // forward and FinishSave completes the renames.
  if (!WriteMarker(folder, f.marker))
    return undo(f.marker + " cannot be written: " + std::strerror(errno ? errno : EIO));
  // errno may be 0 if no system call failed, and EIO then gives the message a reason.
  if (!Rename(f.titlePart, f.title))
    return undo(f.title + " cannot be replaced: " + std::strerror(errno ? errno : EIO));
  // At this point the new title stands beside the old name file. With a second name kept, the old
  // title is renamed back over the new one; for a first save there is no old title, and the new
  // one is removed.
  if (!Rename(f.namePart, f.name)) {
    error = f.name + " cannot be replaced: " + std::strerror(errno ? errno : EIO);
    const bool back =
        kept ? Rename(f.titleOld, f.title) : (FileStep("remove", f.title) && ::unlink(f.title.c_str()) == 0);
    // Put back, or left for the next start to finish as the new pair.
    if (back) {
      Remove(f.namePart);
      Remove(f.marker);
    }
    return false;
  }
  // The same order as in FinishSave: renames on the disk first, then the marker goes.
  SyncFolder(folder);
  Remove(f.marker);
  if (kept) Remove(f.titleOld);
  return true;
}

// [SECTION] PlayListManager

void PlayListManager::Start() { playlistSaveLocation = PlaylistFolder(); }

void PlayListManager::ResetStatics() {
  arrTextFileNames.clear();
  myPlayListFromFile.clear();
  playlist2CountGM = customSong2CountGM = 0;
  playlistSaveLocation.clear();
  playlistName = kFirstPlaylistName;
  lastError.clear();
}

std::string PlayListManager::PlaylistFolder() { return GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media"; }

bool PlayListManager::CreatePlaylist() {
  const std::string typed = Prefs::GetString("PlaylistName");
  // The key is used up whether or not the save works; PlaylistNameScreen::StepsBeforeWait sets it
  // afresh for each try.
  Prefs::DeleteKey("PlaylistName");
  Log("RUNNING CreatePlaylist");
  playlistName = PlaylistStem(typed);
  if (playlistName != typed) Log("The playlist name " + Quoted(typed) + " is saved as " + Quoted(playlistName));
  playlistSaveLocation = PlaylistFolder();
  std::string error;
  if (!eng::Platform::OwnsDataFolder()) {
    // The files are the first copy's: nothing here may replace them.
    lastError = "This app is already open in another window, so playlists can't be saved here.";
    eng::LogError("Playlist " + Quoted(playlistName) + " not saved: another copy owns the home folder");
    return false;
  }
  if (!WritePlaylistFiles(playlistSaveLocation, playlistName, GameManager::myPlayListTitle, GameManager::myPlayListName,
                          error)) {
    lastError = "The playlist could not be saved: " + error;
    eng::LogError("Playlist " + Quoted(playlistName) + " not saved: " + error + "; the files saved before are kept");
    return false;
  }
  lastError.clear();
  Log("Playlist " + Quoted(playlistName) + " saved: " + Str(static_cast<int>(GameManager::myPlayListTitle.size())) +
      " songs");
  // Reached only once the pair is in place, so a failed save neither sets this key nor leaves the
  // screen where its reason is shown.
  Prefs::SetString("HasPlaylist", "True");
  eng::SceneManager::LoadScene("CreatePlaylistPreset");
  return true;
}

void PlayListManager::GetAllTextFileNames(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> stems;
  const std::string suffix = kTitleFileSuffix;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // Side files such as "Mix_title.txt.part" do not end in the suffix and are passed over, as is
    // a file whose whole name is the suffix, which would give an empty stem.
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    if (!it->is_regular_file(ec)) continue;
    // Only the ending: a stem may itself hold the text "_title.txt".
    stems.push_back(file.substr(0, file.size() - suffix.size()));
  }
  // Only the stems found by this call are sorted; names listed earlier stay in front of them.
  std::sort(stems.begin(), stems.end(), TitleLess);
  arrTextFileNames.insert(arrTextFileNames.end(), stems.begin(), stems.end());
}

// [SECTION] The name screens

namespace {
// The name of the GUI control, used for focus. The prefs key for the typed name is spelled the
// same but is a separate thing.
constexpr const char* kFieldName = "PlaylistName";
constexpr ButtonTraits kSaveTraits{"SavePlaylistGUI", ButtonLook::Skin, ButtonAct::Routine, 1,
                                   "ButtonRecord.ButtonAction"};
constexpr ButtonTraits kLoadTraits{"LoadPlaylistGUI", ButtonLook::Skin, ButtonAct::Routine, 1,
                                   "ButtonRecord.ButtonAction"};
}  // namespace

PlaylistNameScreen::PlaylistNameScreen(const ButtonTraits& traits) : PressButton(traits) {}

// Routes "FingerEnd" to this class's own version, which checks for a field first, while the other
// two messages go to PressButton. The table is static because the returned span points into it.
std::span<const eng::MessageEntry> PlaylistNameScreen::Messages() const {
  static constexpr eng::MessageEntry table[] = {eng::On<&PressButton::FingerBegin>("FingerBegin"),
                                                eng::On<&PressButton::FingerCancel>("FingerCancel"),
                                                eng::On<&PlaylistNameScreen::FingerEnd>("FingerEnd")};
  return table;
}

void PlaylistNameScreen::OpenField() {
  showGUI = true;
  // On a touch screen the keyboard comes up for the field; here typing goes to it.
  keyboard = eng::OnScreenKeyboard::Open(songlistGUItextBox);
  keyboard->SetActive(false);
  eng::Gui::FocusControl(kFieldName);
}

void PlaylistNameScreen::FingerEnd() {
  // Without a field there is nothing to save: the look comes back and nothing else.
  if (!keyboard) {
    FingerCancel();
    return;
  }
  keyboard->SetActive(false);
  PressButton::FingerEnd();
}

void PlaylistNameScreen::Say(const std::string& text) {
  if (message) message->text = text;
}

// The name travels through the prefs key because CreatePlaylist takes no argument and reads it
// there. On failure the reason is shown and the typed text is kept.
void PlaylistNameScreen::StepsBeforeWait() {
  const std::string stem = songlistGUItextBox.empty() ? std::string(kDefaultPlaylistStem) : songlistGUItextBox;
  Prefs::SetString("PlaylistName", stem);
  if (PlayListManager::CreatePlaylist()) {
    showGUI = false;
  } else {
    Say(PlayListManager::lastError);  // the field stays for another try
  }
}

void PlaylistNameScreen::OnGUI() {
  eng::Gui::SetSkin(_theSkin.get());
  if (showGUI) {
    // Focus is taken only when no control has it, so typing reaches the field again after focus
    // was lost. The name set next applies to the control drawn right after it, so nothing may be
    // drawn in between.
    if (eng::Gui::GetNameOfFocusedControl().empty()) eng::Gui::FocusControl(kFieldName);
    eng::Gui::SetNextControlName(kFieldName);
    eng::Gui::TextField(FieldRect(eng::Gui::screenWidth()), songlistGUItextBox);
  }
}

SavePlaylistGUI::SavePlaylistGUI() : PlaylistNameScreen(kSaveTraits) {}

void PlaylistNameScreen::Start() {
  PressButton::Start();
  useGUILayout = false;
  eng::OnScreenKeyboard::hideInput = true;
  actionToPerform = Prefs::GetString("ActionToPerform");
}

void SavePlaylistGUI::Start() {
  // The base must run first: it copies "ActionToPerform" into the member before the key is deleted
  // below.
  PlaylistNameScreen::Start();
  Prefs::DeleteKey("ActionToPerform");
  OpenField();
}

// A screen 1024 wide gives 512 - 192 = 320 for x.
eng::Rect SavePlaylistGUI::Field(int screenWidth) { return {static_cast<float>(screenWidth / 2 - 192), 216, 300, 44}; }

LoadPlaylistGUI::LoadPlaylistGUI() : PlaylistNameScreen(kLoadTraits) {}

void LoadPlaylistGUI::Start() {
  PlaylistNameScreen::Start();
  if (actionToPerform == "Save") {
    Log("actionToPerform = " + actionToPerform);
    OpenField();
    return;
  }
  for (const std::string& stem : PlayListManager::arrTextFileNames) Log("FromArr " + stem);
}

// A screen 1024 wide gives 512 - 90 = 422 for x.
eng::Rect LoadPlaylistGUI::Field(int screenWidth) { return {static_cast<float>(screenWidth / 2 - 90), 216, 250, 44}; }

eng::Routine LoadPlaylistGUI::makeThePlaylist() {
  Log("Before Waiting 2 seconds");
  co_await eng::Seconds(2);
  Log("After Waiting 2 Seconds");
  PlayListManager::CreatePlaylist();
}

// [SECTION] PlaylistCreate

PlaylistCreate::Caption PlaylistCreate::CaptionFor(bool loaded, bool found) {
  // Loaded without found falls through to the last caption, the same as neither flag. Only the
  // middle case, folder there but titles not written, lets a press write the file.
  if (loaded && found) return {"Playlist created. Play somg 1", 120, false};
  if (!loaded && found) return {"Create Playlist", 160, true};
  return {"No music found. Continue...", 200, false};
}

void PlaylistCreate::Start() {
  useGUILayout = false;
  playlistSaveLocation = GetDocumentPath::GetiPhoneDocumentsPath();
  myPlayList2Name.clear();
  myPlayList2Title.clear();
  for (int k = 1; k <= 24; ++k) {
    const std::string title = "PlaylistSong" + Str(k) + "Title";
    // Gaps close up: with only songs 1 and 3 stored, the lists hold two entries and the total is
    // 2. Name and title are added together, so both lists keep the same length.
    if (!Prefs::HasKey(title)) continue;
    if (k <= 6) Log("Song" + Str(k) + " Key Exists");
    myPlayList2Name.push_back(Prefs::GetString("PlaylistSong" + Str(k) + "Name"));
    myPlayList2Title.push_back(Prefs::GetString(title));
  }
  playlist2CountGM = static_cast<int>(myPlayList2Name.size());
  Prefs::SetInt("Playlist2Total", playlist2CountGM);
  Log(Str(playlist2CountGM));
  myCustomSong2Title.clear();
  for (int n = 24; n <= 47; ++n) {
    const std::string key = "CustomSong" + Str(n) + "Title";
    if (Prefs::HasKey(key)) myCustomSong2Title.push_back(Prefs::GetString(key));
  }
  customSong2CountGM = static_cast<int>(myCustomSong2Title.size());
  Log("GM says customSong2CountGM = " + Str(customSong2CountGM));
  // Comes last because it may write the title list filled above to the file at once.
  CheckForImagesDirectory();
}

void PlaylistCreate::CheckForImagesDirectory() {
  std::error_code ec;
  // Both flags keep their initial false here, so the caption is "No music found. Continue...".
  if (!fs::is_directory(playlistSaveLocation, ec)) return;
  // Set before the write, so a write that fails leaves found without loaded, the state whose
  // button tries again.
  directoryFound = true;
  CreatePlaylist();
}

// Runs at scene start and again on a press of the button, so it checks the folder anew; one that
// has gone since clears both flags.
void PlaylistCreate::CreatePlaylist() {
  Log("Creating CreatePlaylist");
  std::error_code ec;
  if (!fs::is_directory(playlistSaveLocation, ec)) {
    songNamesLoaded = directoryFound = false;
    Log("Something fubared");
    return;
  }
  const std::string path = playlistSaveLocation + "/Playlist1.txt";
  std::string error;
  if (!eng::Platform::OwnsDataFolder()) {
    songNamesLoaded = false;
    eng::LogError("Another copy owns the home folder; Playlist1.txt is not written");
    return;
  }
  if (!WriteFileWhole(path, Lines(myPlayList2Title, myPlayList2Title.size()), error)) {
    // Nothing written, nothing to read back: the caption offers to try again.
    songNamesLoaded = false;
    eng::LogError("Playlist1.txt not written: " + error);
    return;
  }
  // The caption depends on the write alone; a failed read back is logged and leaves the flags as
  // they are.
  songNamesLoaded = directoryFound = true;
  ReadFile(path);
}

void PlaylistCreate::ReadFile(const std::string& path) {
  std::string text, error;
  if (!ReadWholeFile(path, text, error)) {
    eng::LogError("Playlist1.txt not read: " + error);
    return;
  }
  for (std::string& line : SplitLines(text)) arrSongNames.push_back(std::move(line));
  for (const std::string& name : arrSongNames) Log(name);
}

void PlaylistCreate::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  const Caption c = CaptionFor(songNamesLoaded, directoryFound);
  buttonText = c.text;
  const eng::Rect r{static_cast<float>(eng::Gui::screenWidth() / 2 - 100), c.y, 340, 32};
  // Button stands first in the condition because the call also draws: with the operands swapped,
  // nothing would be drawn in the states where a press does nothing.
  if (eng::Gui::Button(r, buttonText, "button") && c.pressCreates) CreatePlaylist();
}

}  // namespace sg
