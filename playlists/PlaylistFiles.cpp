#include "playlists/PlaylistFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/GameManager.h"
#include "core/GetDocumentPath.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "library/RecordingFiles.h"
#include "library/SongSlots.h"

namespace sg {

namespace fs = std::filesystem;
using eng::Log;
using eng::Prefs;
using eng::Str;

// [SECTION] Files

namespace {

// A file bigger than this is no playlist of ours (24 lines of titles).
constexpr std::uintmax_t kMostFileBytes = 1 << 20;

std::string Lines(const std::vector<std::string>& entries, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += OneLineTitle(entries[i]);
    text += '\n';
  }
  return text;
}

// The whole text, flushed to the disk, or false with the reason and no file left.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + " cannot be written: " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const int why = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = path + " cannot be written: " + std::strerror(why ? why : errno);
    std::remove(path.c_str());
  }
  return ok;
}

// Replaces `path` by the text at once: written beside it, then renamed over it.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temporary = path + ".part";
  if (!WriteWholeFile(temporary, text, error)) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + " cannot be replaced: " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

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
  if (fs::file_size(path, ec) > kMostFileBytes) {
    error = fs::path(path).filename().string() + " is too big to be a playlist";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in || in.bad()) {
    error = fs::path(path).filename().string() + " cannot be read";
    return false;
  }
  text = ss.str();
  return true;
}

// Every line, the last one with or without its "\n"; a "\r" before it goes too.
std::vector<std::string> SplitLines(const std::string& text) {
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

bool WritePlaylistFiles(const std::string& folder, const std::string& stem, const std::vector<std::string>& titles,
                        const std::vector<std::string>& names, std::string& error) {
  const std::size_t count = std::min(titles.size(), names.size());
  if (titles.size() != names.size())
    eng::LogWarning("The playlist holds " + Str(static_cast<int>(titles.size())) + " titles and " +
                    Str(static_cast<int>(names.size())) + " names; saving " + Str(static_cast<int>(count)) + " entries");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    error = "the folder " + folder + " cannot be made";
    return false;
  }
  const std::string title = folder + "/" + stem + kTitleFileSuffix, name = folder + "/" + stem + kNameFileSuffix;
  const std::string titleTemp = title + ".part", nameTemp = name + ".part";
  if (!WriteWholeFile(titleTemp, Lines(titles, count), error) || !WriteWholeFile(nameTemp, Lines(names, count), error)) {
    std::remove(titleTemp.c_str());
    std::remove(nameTemp.c_str());
    return false;
  }
  // The old title file keeps a second name until the new pair is in place, so a
  // failed second rename can put the old pair back.
  const std::string titleOld = title + ".old";
  std::remove(titleOld.c_str());
  const bool kept = link(title.c_str(), titleOld.c_str()) == 0;
  if (std::rename(titleTemp.c_str(), title.c_str()) != 0) {
    error = title + " cannot be replaced: " + std::strerror(errno);
    std::remove(titleTemp.c_str());
    std::remove(nameTemp.c_str());
    if (kept) std::remove(titleOld.c_str());
    return false;
  }
  if (std::rename(nameTemp.c_str(), name.c_str()) != 0) {
    error = name + " cannot be replaced: " + std::strerror(errno);
    std::remove(nameTemp.c_str());
    if (kept) std::rename(titleOld.c_str(), title.c_str());
    else std::remove(title.c_str());  // no old title: no half of a new pair either
    return false;
  }
  if (kept) std::remove(titleOld.c_str());
  return true;
}

bool ReadPlaylistFiles(const std::string& folder, const std::string& stem, PlaylistPair& out, std::string& error) {
  out = {};
  std::string titleText, nameText;
  if (!ReadWholeFile(folder + "/" + stem + kTitleFileSuffix, titleText, error) ||
      !ReadWholeFile(folder + "/" + stem + kNameFileSuffix, nameText, error))
    return false;
  std::vector<std::string> titles = SplitLines(titleText), names = SplitLines(nameText);
  if (titles.size() != names.size()) {
    error = "its title file has " + Str(static_cast<int>(titles.size())) + " lines and its name file " +
            Str(static_cast<int>(names.size()));
    return false;
  }
  if (titles.size() > static_cast<std::size_t>(kMostPlaylistEntries)) {
    out.dropped = static_cast<int>(titles.size()) - kMostPlaylistEntries;
    titles.resize(kMostPlaylistEntries);
    names.resize(kMostPlaylistEntries);
  }
  out.titles = std::move(titles);
  out.names = std::move(names);
  return true;
}

// [SECTION] PlayListManager

void PlayListManager::Start() { playlistSaveLocation = PlaylistFolder(); }

std::string PlayListManager::PlaylistFolder() { return GetDocumentPath::GetiPhoneDocumentsPath() + "/ozrik-media"; }

bool PlayListManager::CreatePlaylist() {
  const std::string typed = Prefs::GetString("PlaylistName");
  Prefs::DeleteKey("PlaylistName");
  Log("RUNNING CreatePlaylist");
  playlistName = PlaylistStem(typed);
  if (playlistName != typed) Log("The playlist name " + Quoted(typed) + " is saved as " + Quoted(playlistName));
  playlistSaveLocation = PlaylistFolder();
  std::string error;
  if (!WritePlaylistFiles(playlistSaveLocation, playlistName, GameManager::myPlayListTitle, GameManager::myPlayListName,
                          error)) {
    lastError = "The playlist could not be saved: " + error;
    eng::LogError("Playlist " + Quoted(playlistName) + " not saved: " + error + "; the files saved before are kept");
    return false;
  }
  lastError.clear();
  Log("Playlist " + Quoted(playlistName) + " saved: " + Str(static_cast<int>(GameManager::myPlayListTitle.size())) +
      " songs");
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
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    if (!it->is_regular_file(ec)) continue;
    // Only the ending: a stem may itself hold the text "_title.txt".
    stems.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(stems.begin(), stems.end(), TitleLess);
  arrTextFileNames.insert(arrTextFileNames.end(), stems.begin(), stems.end());
}

bool PlayListManager::LoadPlaylist(std::string_view typed) {
  const std::string stem = PlaylistStem(typed);
  PlaylistPair pair;
  std::string error;
  if (!ReadPlaylistFiles(PlaylistFolder(), stem, pair, error)) {
    lastError = "The playlist " + Quoted(stem) + " could not be loaded: " + error;
    eng::LogError("Playlist " + Quoted(stem) + " not loaded: " + error + "; the playlist is unchanged");
    return false;
  }
  if (pair.dropped > 0)
    eng::LogWarning("Playlist " + Quoted(stem) + " has " + Str(pair.dropped) + " lines beyond the 24th; they are left out");
  // One entry per title, as the store keeps it.
  std::vector<std::string> titles, names;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < pair.titles.size(); ++i) {
    if (!seen.insert(pair.titles[i]).second) {
      eng::LogWarning("Playlist " + Quoted(stem) + " holds " + Quoted(pair.titles[i]) + " twice; it is loaded once");
      continue;
    }
    titles.push_back(pair.titles[i]);
    names.push_back(pair.names[i]);
  }
  GameManager::myPlayListTitle = std::move(titles);
  GameManager::myPlayListName = std::move(names);
  Prefs::SetInt("PlaylistTotal", static_cast<int>(GameManager::myPlayListTitle.size()));
  GameManager::UpdatePlaylistArray(-1);  // the editor that opens next reads it afresh
  lastError.clear();
  Log("Playlist " + Quoted(stem) + " loaded: " + Str(static_cast<int>(GameManager::myPlayListTitle.size())) + " songs");
  eng::SceneManager::LoadScene("CreatePlaylistPreset");
  return true;
}

// [SECTION] The name screens

namespace {
constexpr const char* kFieldName = "PlaylistName";
constexpr ButtonTraits kSaveTraits{"SavePlaylistGUI", ButtonLook::Skin, ButtonAct::Routine, 1,
                                   "ButtonRecord.ButtonAction"};
constexpr ButtonTraits kLoadTraits{"LoadPlaylistGUI", ButtonLook::Skin, ButtonAct::Routine, 1,
                                   "ButtonRecord.ButtonAction"};
}  // namespace

PlaylistNameScreen::PlaylistNameScreen(const ButtonTraits& traits) : PressButton(traits) {}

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
    if (eng::Gui::GetNameOfFocusedControl().empty()) eng::Gui::FocusControl(kFieldName);
    eng::Gui::SetNextControlName(kFieldName);
    eng::Gui::TextField(FieldRect(eng::Gui::screenWidth()), songlistGUItextBox);
  }
  DrawMore();
}

SavePlaylistGUI::SavePlaylistGUI() : PlaylistNameScreen(kSaveTraits) {}

void PlaylistNameScreen::Start() {
  PressButton::Start();
  useGUILayout = false;
  eng::OnScreenKeyboard::hideInput = true;
  actionToPerform = Prefs::GetString("ActionToPerform");
}

void SavePlaylistGUI::Start() {
  PlaylistNameScreen::Start();
  Prefs::DeleteKey("ActionToPerform");
  OpenField();
}

eng::Rect SavePlaylistGUI::Field(int screenWidth) {
  return {static_cast<float>(screenWidth / 2 - 192), 216, 300, 44};
}

LoadPlaylistGUI::LoadPlaylistGUI() : PlaylistNameScreen(kLoadTraits) {}

void LoadPlaylistGUI::Start() {
  PlaylistNameScreen::Start();
  if (actionToPerform == "Save") {
    Log("actionToPerform = " + actionToPerform);
    OpenField();
    return;
  }
  // Not a save: the screen lists what was saved, and its own object is no button.
  listing_ = true;
  PlayListManager::arrTextFileNames.clear();  // one visit's list, not every visit's
  PlayListManager::GetAllTextFileNames(PlayListManager::PlaylistFolder());
  for (const std::string& stem : PlayListManager::arrTextFileNames) Log("FromArr " + stem);
  if (auto* look = gameObject().GetComponent<eng::MeshRenderer>()) look->SetEnabled(false);
  for (auto& c : gameObject().components())
    if (auto* box = dynamic_cast<eng::Collider*>(c.get())) box->SetEnabled(false);
  if (PlayListManager::arrTextFileNames.empty()) Say("No playlist has been saved yet.");
}

eng::Rect LoadPlaylistGUI::Field(int screenWidth) {
  return {static_cast<float>(screenWidth / 2 - 90), 216, 250, 44};
}

eng::Rect LoadPlaylistGUI::RowRect(int index) {
  constexpr float kX[2] = {152, 532}, kTop = 200, kStep = 66;
  return {kX[index % 2], kTop + kStep * static_cast<float>(index / 2), 340, 56};
}

void LoadPlaylistGUI::DrawMore() {
  if (!listing_) return;
  const auto& stems = PlayListManager::arrTextFileNames;
  constexpr int kRowsShown = 12;
  const int count = static_cast<int>(stems.size());
  // Beyond a screenful the rows scroll.
  const bool scrolls = count > kRowsShown;
  if (scrolls) {
    const eng::Rect first = RowRect(0);
    const eng::Rect view{first.x, first.y, 760, RowRect(kRowsShown - 1).y + 56 - first.y};
    const float height = RowRect(count - 1).y + 56 - first.y;
    scroll_ = eng::Gui::BeginScrollView(view, scroll_, {0, 0, 740, height});
  }
  for (int i = 0; i < count; ++i) {
    eng::Rect r = RowRect(i);
    if (scrolls) {
      r.x -= RowRect(0).x;
      r.y -= RowRect(0).y;
    }
    if (eng::Gui::Button(r, stems[static_cast<std::size_t>(i)], "PlaylistFile") &&
        !PlayListManager::LoadPlaylist(stems[static_cast<std::size_t>(i)]))
      Say(PlayListManager::lastError);
  }
  if (scrolls) eng::Gui::EndScrollView();
}

eng::Routine LoadPlaylistGUI::makeThePlaylist() {
  Log("Before Waiting 2 seconds");
  co_await eng::Seconds(2);
  Log("After Waiting 2 Seconds");
  PlayListManager::CreatePlaylist();
}

// [SECTION] PlaylistCreate

PlaylistCreate::Caption PlaylistCreate::CaptionFor(bool loaded, bool found) {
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
  CheckForImagesDirectory();
}

void PlaylistCreate::CheckForImagesDirectory() {
  std::error_code ec;
  if (!fs::is_directory(playlistSaveLocation, ec)) return;
  directoryFound = true;
  CreatePlaylist();
}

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
  if (!ReplaceFile(path, Lines(myPlayList2Title, myPlayList2Title.size()), error)) {
    // Nothing written, nothing to read back: the caption offers to try again.
    songNamesLoaded = false;
    eng::LogError("Playlist1.txt not written: " + error);
    return;
  }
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
  if (eng::Gui::Button(r, buttonText, "button") && c.pressCreates) CreatePlaylist();
}

}  // namespace sg
