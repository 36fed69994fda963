/*
 * Shows a folder as a touch list inside the app and answers the file that is tapped, for songs and
 * for videos alike. UserFolder finds the starting folder, NewPickerList builds a picker, and the
 * caller fills in its fields and then calls Open. Open turns one folder into rows_, which DoWindow
 * draws and RowPicked acts on by the same index; picking a folder row calls Open again. A picked
 * file goes to the `picked` callback when there is one, and otherwise as a message to the object
 * named in `receiver`. g_open holds the picker that is showing, and touches over its window stay
 * shielded until it closes or is destroyed.
 */
#include "library/device/MediaStoreMusicPicker.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "controls/ButtonArt.h"
#include "core/GetDocumentPath.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "library/SongSlots.h"
#include "library/device/FolderList.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] The music folder and song titles
// [SECTION] The picker's look
// [SECTION] MediaStoreMusicPicker
// [SECTION] MusicPickerList

namespace sg {

namespace fs = std::filesystem;
using eng::Gui;

// [SECTION] The music folder and song titles

namespace {

bool IsFolder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

// A variable set to an empty text counts as not set.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// XDG_MUSIC_DIR="$HOME/Music" in user-dirs.dirs; only "$HOME/..." or absolute paths.
std::string FolderFromUserDirs(const std::string& home, const std::string& name) {
  const std::string config = EnvOr("XDG_CONFIG_HOME", home.empty() ? std::string() : home + "/.config");
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    // The key takes in the opening quote, and it must stand at the start of the line, so a line
    // commented out with "#" does not match. The first line that matches decides the result, even
    // when its value is refused.
    const std::string key = name + "=\"";
    if (line.rfind(key, 0) != 0) continue;
    const std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    // With home "/home/u", the value "$HOME/Music" loses its first 5 characters and becomes
    // "/home/u/Music".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    else if (value.empty() || value[0] != '/') return {};
    if (value == home || value == home + "/") return {};  // a user folder set to the home means none
    return value;
  }
  return {};
}

// Falls back to the account's entry in the user database when HOME is unset or empty. The result
// can still be empty, and the callers then drop the choices built on it.
std::string HomeFolder() {
  std::string home = EnvOr("HOME", "");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home;
}

// The program's own folders hold no music: its documents folder, and a folder holding it.
bool ProgramsOwn(const std::string& dir) {
  std::error_code ec;
  // Both paths have their links resolved first, so a link to the documents folder is recognised
  // too. A path that cannot be resolved counts as not the program's own.
  const fs::path docs = fs::weakly_canonical(GetDocumentPath::GetiPhoneDocumentsPath(), ec);
  if (ec) return false;
  const fs::path d = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  const std::string a = d.string(), b = docs.string();
  // The character after the prefix must be a slash. With documents in "/home/u/Docs/app",
  // "/home/u/Docs" matches because index 12 is '/', while "/home/u/Do" does not, since index 10 is
  // 'c'. The test on a.back() covers the root "/". A folder inside the documents folder gives
  // false.
  return a == b || (b.rfind(a, 0) == 0 && (a.back() == '/' || b[a.size()] == '/'));
}

std::string UserFolder(const char* xdgName, const char* homeFolder) {
  const std::string home = HomeFolder();
  // In order of preference: the environment, the user-dirs file, the usual name in the home
  // folder. A later choice that exists wins over an earlier one that does not, because the first
  // loop asks for existing folders only.
  const std::string tries[] = {EnvOr(xdgName, ""), FolderFromUserDirs(home, xdgName),
                               home.empty() ? std::string() : home + "/" + homeFolder};
  for (const std::string& dir : tries)
    if (IsFolder(dir) && !ProgramsOwn(dir)) return fs::path(dir).lexically_normal().string();
  // None there yet: the folder the desktop would use, made when a picker opens on it.
  for (const std::string& dir : tries)
    if (!dir.empty() && dir[0] == '/' && !ProgramsOwn(dir)) return fs::path(dir).lexically_normal().string();
  // Reached, for example, when there is no home folder and no variable is set. Open then shows a
  // note instead of a list.
  return {};
}

}  // namespace

std::string MusicFolder() { return UserFolder("XDG_MUSIC_DIR", "Music"); }
std::string PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }
std::string VideosFolder() { return UserFolder("XDG_VIDEOS_DIR", "Videos"); }

std::string SongTitleOfFile(const std::string& path) {
  // The false skips reading length and bit rate, which keeps a long folder quicker to list; only
  // the tag is needed.
  TagLib::FileRef f(path.c_str(), false);
  if (!f.isNull() && f.tag()) {
    std::string title = f.tag()->title().to8Bit(true);
    // A title of nothing but white space counts as none, so the file name is shown instead of a
    // blank row.
    if (title.find_first_not_of(" \t\r\n") != std::string::npos) return title;
  }
  return fs::path(path).filename().string();
}

// [SECTION] The picker's look

namespace {

constexpr float kRowHeight = 76;  // big enough for a finger
constexpr float kRowGap = 10;

// Pictures, not rounded fills: the software renderer draws pictures cleanly.
std::shared_ptr<const eng::GuiSkin> PickerSkin() {
  // Built once, at the first call, and then shared by each picker.
  static const std::shared_ptr<const eng::GuiSkin> skin = [] {
    auto k = std::make_shared<eng::GuiSkin>("MusicPicker");
    k->window.image = LoadPanel(panels::Panel::PickerBackdrop);
    k->window.fontSize = 30;
    k->window.bold = true;
    k->window.alignment = eng::TextAnchor::UpperCenter;
    k->window.padding = {20, 20, 12, 0};
    k->window.shrinkToFit = true;
    eng::GuiStyle song;
    song.name = "PickerSong";
    song.fontSize = 26;
    song.bold = true;
    song.textColor = kInk;
    song.image = LoadPanel(panels::Panel::PickerSong);
    song.alignment = eng::TextAnchor::MiddleLeft;
    // The 220 keeps the title clear of the detail text, which DoWindow draws in the last 220 units
    // of the row. Change the two together.
    song.padding = {22, 220, 4, 4};
    song.shrinkToFit = true;
    k->AddStyle(song);
    // The folder style is a copy of the song style, and the way-up style a copy of that, so shared
    // settings must be made before the copies are taken.
    eng::GuiStyle folder = song;
    folder.name = "PickerFolder";
    folder.image = LoadPanel(panels::Panel::PickerFolder);
    k->AddStyle(folder);
    eng::GuiStyle up = folder;
    up.name = "PickerUp";
    up.image = LoadPanel(panels::Panel::PickerUp);
    k->AddStyle(up);
    eng::GuiStyle detail;
    detail.name = "PickerDetail";
    detail.fontSize = 17;
    detail.textColor = {0.36f, 0.33f, 0.45f, 1};
    detail.alignment = eng::TextAnchor::MiddleRight;
    detail.padding = {4, 22, 2, 2};
    detail.shrinkToFit = true;
    k->AddStyle(detail);
    eng::GuiStyle note;
    note.name = "PickerNote";
    note.fontSize = 26;
    note.bold = true;
    note.textColor = {1, 1, 1, 1};
    note.alignment = eng::TextAnchor::MiddleCenter;
    note.wordWrap = true;
    k->AddStyle(note);
    return k;
  }();
  return skin;
}

eng::GuiStyle ChosenRowStyle() {
  // FindStyle's result is used without a test, so PickerSkin must keep a style of this name.
  eng::GuiStyle chosen = *PickerSkin()->FindStyle("PickerSong");
  chosen.name = "PickerChosen";
  chosen.image = LoadPanel(panels::Panel::PickerChosen);
  return chosen;
}

}  // namespace

// [SECTION] MediaStoreMusicPicker

namespace {
MusicPickerList* g_open = nullptr;  // the picker showing, one at a time
}  // namespace

// A picker whose object is inactive counts as closed, so one hidden along with its screen does not
// block the next.
MusicPickerList* OpenPicker() { return g_open && g_open->gameObject().activeInHierarchy() ? g_open : nullptr; }

// Gives back a picker that is set up but not yet open, or null after logging why. The caller sets
// root and its other fields and then calls Open, which is where it becomes the showing picker.
MusicPickerList* NewPickerList(const std::string& objectName) {
  if (MusicPickerList* open = OpenPicker()) {
    eng::LogWarning("The " + objectName + " picker does not open: the " + open->gameObject().name + " is showing");
    return nullptr;
  }
  eng::Scene* scene = eng::SceneManager::active();
  if (!scene) {
    eng::LogError("The " + objectName + " picker has no screen to open on");
    return nullptr;
  }
  auto& list = scene->CreateObject(objectName).AddComponent<MusicPickerList>();
  list.optionsSkin = PickerSkin();
  list.rowSelectedStyle = ChosenRowStyle();
  // Between the screen's title and its way back along the bottom.
  list.windowMargin = {40, 110};
  list.listMargin = {20, 60};
  list.rowSize = {880, kRowHeight};  // the scroll bar keeps the rest of the list's width
  return &list;
}

// Neither `picked` nor `cancelled` is set here, so the song is answered by message to `receiver`
// and the list has no Cancel row.
void MediaStoreMusicPicker::Call(const std::string& receiver) {
  MusicPickerList* list = NewPickerList("MediaStoreMusicPicker");
  if (!list) return;
  list->receiver = receiver;
  list->root = MusicFolder();
  list->Open(list->root);
}

// [SECTION] MusicPickerList

MusicPickerList::~MusicPickerList() {
  // A picker can be destroyed without Close, as when its scene goes. The shield and g_open must
  // not outlast it.
  eng::Input::UnshieldTouches(this);
  if (g_open == this) g_open = nullptr;
}

// The object is only switched off, not destroyed, so RowPicked can still use its members after
// this call.
void MusicPickerList::Close() {
  eng::Input::UnshieldTouches(this);
  if (g_open == this) g_open = nullptr;
  gameObject().SetActive(false);
}

void MusicPickerList::Update() {
  const eng::Rect w = WindowOnScreen();
  // The window is measured from the top of the screen and touches from the bottom. With a screen
  // 600 high, a window at y 100 and 450 high starts at 600 - 100 - 450 = 50 for touches.
  const eng::Rect onScreen{w.x, static_cast<float>(Gui::screenHeight()) - w.y - w.height, w.width, w.height};
  eng::Input::ShieldTouches(this, onScreen);
  if (eng::Input::touchCount() == 1) {
    const eng::Touch& t = eng::Input::GetTouch(0);
    // Decided once, when the finger goes down, and kept until it lifts. A finger that starts
    // outside and slides over the list therefore neither scrolls it nor picks a row.
    if (t.phase == eng::TouchPhase::Began) foreignTouch_ = !onScreen.Contains(t.position);
    if (foreignTouch_) {
      // A touch on the screen's own controls (its way back) picks no row.
      if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) foreignTouch_ = false;
      return;
    }
  }
  GUITouchScroll::Update();
}

// Serves the first opening and each change of folder. The shield goes up here already, so touches
// are covered before the first Update.
void MusicPickerList::Open(const std::string& dir) {
  g_open = this;
  {
    const eng::Rect w = WindowOnScreen();
    eng::Input::ShieldTouches(this, {w.x, static_cast<float>(Gui::screenHeight()) - w.y - w.height, w.width, w.height});
  }
  // Only the root is ever made; a subfolder that has vanished just lists as empty. An empty root
  // means no folder was found, and there is nothing to make.
  if (dir == root && !root.empty() && !IsFolder(root)) {
    std::error_code ec;
    if (fs::create_directories(root, ec); IsFolder(root)) eng::Log(logName + ": made the folder " + root);
    else eng::LogError(logName + ": the folder " + root + " cannot be made: " + ec.message());
  }
  folder = dir;
  rows_.clear();
  // The scroll position, selection and speed belong to the old rows and would point at the wrong
  // ones in the new list.
  scrollPosition = {};
  selected = -1;
  scrollVelocity = 0;
  if (cancelled) rows_.push_back({"Cancel", "Pick nothing", "", Row::Kind::Cancel, {}});
  if (folder != root)
    rows_.push_back(
        {"Back to " + fs::path(ParentFolder(folder)).filename().string(), "", ParentFolder(folder), Row::Kind::Up, {}});
  int& songs = songs_;
  int& folders = folders_;
  songs = folders = 0;
  for (FolderEntry& e : ListFolder(folder, extensions, root)) {
    if (e.folder && ProgramsOwn(e.path)) {
      eng::Log(logName + " leaves out " + e.path + ": it holds the program's own files");
      continue;
    }
    if (e.folder) {
      rows_.push_back({e.name, "Open", e.path, Row::Kind::Folder, {}});
      ++folders;
      continue;
    }
    // The receiver takes the path up to the first bar, so "/m/a|b.mp3" would arrive as "/m/a".
    if (e.path.find('|') != std::string::npos) {
      // The answer would cut such a path at its '|'.
      eng::LogWarning("Music picker leaves out " + e.path + ": its path holds a '|'");
      continue;
    }
    std::string title = titlesFromTags ? SongTitleOfFile(e.path) : e.name;
    // The row shows the title on one line, while the answer carries the title as it was read.
    std::string shown = OneLineTitle(title);
    // The file's name beside a title of its own, so the teacher knows which file it is.
    std::string detail = shown == e.name ? std::string() : e.name;
    rows_.push_back({std::move(shown), std::move(detail), e.path, Row::Kind::Song, std::move(title)});
    ++songs;
  }
  // DoWindow indexes rows_ by this count, so it must be set after the last row is added.
  numRows = static_cast<int>(rows_.size());
  const std::string name = fs::path(folder).filename().string();
  // The root "/" has no last part, so the whole path serves as the title.
  title_ = name.empty() ? folder : name;
  emptyNote_ = folder.empty()
                   ? "There is no folder for " + itemsWord + ": this account has no home folder."
                   : "No " + itemsWord + " here yet. Put " + itemsWord + " into " + folder + ", then come back.";
  eng::Log(logName + ": " + std::to_string(songs) + " " + itemsWord + " and " + std::to_string(folders) +
           " folders in " + folder);
}

void MusicPickerList::RowPicked(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const Row r = rows_[static_cast<std::size_t>(row)];  // Open replaces the rows
  if (r.kind == Row::Kind::Cancel) {
    eng::Log(logName + " cancelled");
    // Closed before the callback runs, so the callback may open another picker; NewPickerList
    // refuses while this one is showing.
    Close();
    // Called without a test, because Open adds the Cancel row only when this is set.
    cancelled();
    return;
  }
  // Up and Folder rows both hold the folder to show next in their path.
  if (r.kind != Row::Kind::Song) {
    Open(r.path);
    return;
  }
  if (picked) {
    eng::Log(logName + " picked " + r.path);
    Close();
    picked(r.path, r.answerTitle);
    return;
  }
  const std::string answer = r.path + "|" + r.answerTitle;
  eng::Log("Music picker picked " + r.path);
  Close();  // the picker closes with its answer
  eng::GameObject* to = eng::FindObject(receiver);
  if (!to) {
    eng::LogError("The music picker's answer has no object named " + receiver + " to go to");
    return;
  }
  to->SendMessage("SongPickerDidFinishWithResult", eng::MessageArg::Of(answer), eng::SendOptions::RequireReceiver);
}

void MusicPickerList::DoWindow(int) {
  const eng::Rect area = ListArea();
  if (songs_ + folders_ == 0 && folder == root) {
    // Nothing to pick: the note, under the Cancel row where there is one (in a subfolder
    // the way back is the row to touch).
    const float top = static_cast<float>(rows_.size()) * rowSize.y;
    Gui::Label({area.x, area.y + top, area.width, area.height - top}, emptyNote_, "PickerNote");
    // Leaves before BeginScrollView, which has to be paired with EndScrollView.
    if (rows_.empty()) return;
  }
  scrollPosition =
      Gui::BeginScrollView(area, scrollPosition, {0, 0, rowSize.x, static_cast<float>(numRows) * rowSize.y});
  for (int i = 0; i < numRows; ++i) {
    // Rows outside the view are skipped, so a long folder costs little to draw.
    if (!RowVisible(i, area.height)) continue;
    const Row& r = rows_[static_cast<std::size_t>(i)];
    // The gap is split above and below: with rows of 76 and a gap of 10, row 1 starts at 81 and is
    // 66 high.
    const eng::Rect rect{0, static_cast<float>(i) * rowSize.y + kRowGap / 2, rowSize.x, rowSize.y - kRowGap};
    // The Cancel row falls through to the same look as the way up.
    const char* style = r.kind == Row::Kind::Song     ? "PickerSong"
                        : r.kind == Row::Kind::Folder ? "PickerFolder"
                                                      : "PickerUp";
    if (i == selected) Gui::Label(rect, r.text, rowSelectedStyle);
    else Gui::Label(rect, r.text, style);
    if (!r.detail.empty()) Gui::Label({rect.x + rect.width - 220, rect.y, 220, rect.height}, r.detail, "PickerDetail");
  }
  Gui::EndScrollView();
}

}  // namespace sg
