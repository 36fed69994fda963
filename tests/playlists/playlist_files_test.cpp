// Named playlists: the pair of files a save writes (names, bytes, a failed write), the list
// of saved playlists, the two name screens and "/Playlist1.txt". Nothing loads a pair.
#include "playlists/PlaylistFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "library/WholeFile.h"
#include "scenes/Content.h"
#include "support/harness.h"
#include "support/kill_points.h"

// Index:
// [SECTION] Saving
// [SECTION] Stops half-way through a save
// [SECTION] The list of saved playlists
// [SECTION] The name screens
// [SECTION] PlaylistCreate

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using sg::GameManager;
using sg::PlayListManager;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}
// A rectangle as the driver's `dump gui` writes it.
std::string At(eng::Rect r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return n(r.x) + "," + n(r.y) + "," + n(r.width) + "," + n(r.height);
}
std::set<std::string> FilesUnder(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
  return out;
}

class PlaylistFiles : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    PlayListManager::arrTextFileNames.clear();
    PlayListManager::lastError.clear();
    h.Load("CreatePlaylistPreset");
    h.Frames(1);
  }
  fs::path Folder() const { return fs::path(h.home()) / "ozrik-media"; }
  // The store's own road: each entry as an add button adds it.
  void Playlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    GameManager::DeletePlaylistArray(-1);
    int n = 0;
    for (const auto& [title, name] : entries) GameManager::CheckSongListForDuplicates(title, name, ++n, -1);
  }
  bool Save(const std::string& typed) {
    Prefs::SetString("PlaylistName", typed);
    return PlayListManager::CreatePlaylist();
  }
  std::string Requested() {
    eng::SceneManager::ApplyPendingLoad();
    return h.scene().name();
  }
};

// [SECTION] Saving

// A typed name is one file name inside the playlist folder.
TEST_F(PlaylistFiles, EveryTypedNameIsSavedAsOneFileNameInThePlaylistFolder) {
  const std::string longName(300, 'a');
  struct Case {
    std::string typed;
    const char* keeps;  // what the stem keeps of it; nullptr: nothing, the default stem
  };
  const Case cases[] = {{"../x", "x"},
                        {"a/b", "b"},
                        {"..", nullptr},
                        {"", nullptr},
                        {".", nullptr},
                        {"tab\there\nnul", "here"},
                        {std::string("x\0y", 3), "y"},
                        {longName, "aaaaaaaa"}};
  Playlist({{"Jingle Bells", "8"}});
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    fs::remove_all(Folder());
    ASSERT_TRUE(Save(c.typed));
    // Nothing lands beside the folder, nor in a folder below it.
    for (const auto& e : fs::directory_iterator(h.home()))
      EXPECT_TRUE(e.path().filename() == "data" || e.path().filename() == "ozrik-media") << e.path();
    const std::set<std::string> files = FilesUnder(Folder());
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
      EXPECT_EQ(file.find('/'), std::string::npos) << file;
      EXPECT_EQ(file.find('\\'), std::string::npos) << file;
      for (char ch : file) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << file;
      EXPECT_LE(file.size() + std::string(".part").size(), 255u) << "a file name has at most 255 bytes";
    }
    const std::string stem = PlayListManager::playlistName;
    EXPECT_EQ(files, (std::set<std::string>{stem + "_name.txt", stem + "_title.txt"}));
    if (c.keeps) {
      EXPECT_NE(stem.find(c.keeps), std::string::npos) << stem;
    } else {
      EXPECT_EQ(stem, "CutomPlaylist1");
    }
    EXPECT_EQ(Bytes(Folder() / (stem + "_title.txt")), "Jingle Bells\n");
    EXPECT_EQ(Bytes(Folder() / (stem + "_name.txt")), "8\n");
  }
}

// UTF-8 as typed, no byte-order mark, "\n" after every line, a line break in a title a
// space; the name file holds the track numbers and slot names in the same order.
TEST_F(PlaylistFiles, APlaylistIsSavedAsTwoLineAlignedFiles) {
  Playlist(
      {{"Frère Jacques", "5"}, {"Grandma's\nLullaby", "Grandma's Lullaby.wav"}, {"Über den Wolken", "wolken.ogg"}});
  ASSERT_TRUE(Save("Monday"));
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"),
            "Fr\xC3\xA8re Jacques\nGrandma's Lullaby\n\xC3\x9C"
            "ber den Wolken\n");
  EXPECT_EQ(Bytes(Folder() / "Monday_name.txt"), "5\nGrandma's Lullaby.wav\nwolken.ogg\n");
  EXPECT_EQ(Prefs::GetString("HasPlaylist"), "True");
  EXPECT_FALSE(Prefs::HasKey("PlaylistName"));
  EXPECT_TRUE(h.Logged("RUNNING CreatePlaylist"));
  EXPECT_EQ(Requested(), "CreatePlaylistPreset");
  EXPECT_FALSE(fs::exists(Folder() / "Monday_title.txt.part"));
  EXPECT_FALSE(fs::exists(Folder() / "Monday_title.txt.old"));

  // The same name again replaces both; an empty playlist gives two empty files.
  Playlist({{"Ode to Joy", "13"}});
  ASSERT_TRUE(Save("Monday"));
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), "Ode to Joy\n");
  EXPECT_EQ(Bytes(Folder() / "Monday_name.txt"), "13\n");
  Prefs::DeleteKey("HasPlaylist");
  Playlist({});
  ASSERT_TRUE(Save(""));
  EXPECT_EQ(Bytes(Folder() / "CutomPlaylist1_title.txt"), "");
  EXPECT_EQ(Bytes(Folder() / "CutomPlaylist1_name.txt"), "");
  EXPECT_EQ(Prefs::GetString("HasPlaylist"), "True");
}

// Neither file is replaced unless both new ones are written: the old pair stays, nothing
// says a playlist was saved, no screen opens, and the teacher is told.
TEST_F(PlaylistFiles, AFailedSaveKeepsTheOldPairAndSaysSo) {
  Playlist({{"Jingle Bells", "8"}, {"Ode to Joy", "13"}});
  ASSERT_TRUE(Save("Monday"));
  eng::SceneManager::ApplyPendingLoad();
  h.Frames(1);
  const std::string oldTitles = Bytes(Folder() / "Monday_title.txt"), oldNames = Bytes(Folder() / "Monday_name.txt");
  Prefs::DeleteKey("HasPlaylist");
  Playlist({{"Yankee Doodle", "23"}});
  // The second temporary cannot be made: a folder stands where it would go.
  fs::create_directory(Folder() / "Monday_name.txt.part");
  h.ClearLog();
  EXPECT_FALSE(Save("Monday"));
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), oldTitles);
  EXPECT_EQ(Bytes(Folder() / "Monday_name.txt"), oldNames);
  EXPECT_FALSE(fs::exists(Folder() / "Monday_title.txt.part"));
  EXPECT_FALSE(Prefs::HasKey("HasPlaylist"));
  EXPECT_FALSE(eng::SceneManager::HasPendingLoad());
  EXPECT_TRUE(h.LoggedContaining("error: Playlist \"Monday\" not saved: "));
  EXPECT_EQ(PlayListManager::lastError.rfind("The playlist could not be saved: ", 0), 0u);

  // A folder that cannot be written (file modes do not stop root: the write runs as
  // nobody then).
  fs::remove(Folder() / "Monday_name.txt.part");
  fs::permissions(h.home(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(97);
    std::string error;
    _exit(sg::WritePlaylistFiles(Folder().string(), "Monday", {"Yankee Doodle"}, {"23"}, error) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(Folder(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the write was refused";
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), oldTitles);
  EXPECT_EQ(Bytes(Folder() / "Monday_name.txt"), oldNames);
}

// [SECTION] Stops half-way through a save

// What is on disk for one stem: the old pair, the new pair, no pair, or a mix.
struct PairOnDisk {
  fs::path folder;
  std::string stem;
  std::string oldTitles, oldNames, newTitles, newNames;
  std::string State() const {
    const fs::path t = folder / (stem + "_title.txt"), n = folder / (stem + "_name.txt");
    if (!fs::exists(t) && !fs::exists(n)) return "none";
    const std::string tb = Bytes(t), nb = Bytes(n);
    if (tb == oldTitles && nb == oldNames && fs::exists(t) && fs::exists(n)) return "old";
    if (tb == newTitles && nb == newNames) return "new";
    return "MIX";
  }
  bool Marked() const { return fs::exists(folder / (stem + ".saving")); }
  std::vector<std::string> SideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string f = e.path().filename().string();
      if (f != stem + "_title.txt" && f != stem + "_name.txt") out.push_back(f);
    }
    return out;
  }
  void PutOld() const {
    fs::remove_all(folder);
    if (oldTitles.empty() && oldNames.empty()) return fs::create_directories(folder), void();
    Write(folder / (stem + "_title.txt"), oldTitles);
    Write(folder / (stem + "_name.txt"), oldNames);
  }
};

// Every file step of a save, counted by the step hook.
std::vector<std::string> SaveSteps(const PairOnDisk& pair, const std::vector<std::string>& titles,
                                   const std::vector<std::string>& names) {
  pair.PutOld();
  return test::FileSteps([&] {
    std::string error;
    EXPECT_TRUE(sg::WritePlaylistFiles(pair.folder.string(), pair.stem, titles, names, error)) << error;
  });
}

// A kill at every file step (the process ends there, as kill -9 would end it), over a
// first save and over a save that replaces a pair of the same line count (where a mix
// would read back as other songs without a word); then the next start.
TEST_F(PlaylistFiles, AStopAtAnyStepOfASaveLeavesTheOldPairOrTheNewAfterTheNextStart) {
  const std::vector<std::string> titles = {"Yankee Doodle", "La Bamba"}, names = {"23", "labamba.ogg"};
  for (const bool replacing : {true, false}) {
    PairOnDisk pair{Folder(),
                    "Monday",
                    replacing ? "Jingle Bells\nOde to Joy\n" : "",
                    replacing ? "8\n13\n" : "",
                    "Yankee Doodle\nLa Bamba\n",
                    "23\nlabamba.ogg\n"};
    const std::vector<std::string> steps = SaveSteps(pair, titles, names);
    ASSERT_GE(steps.size(), 8u);
    for (std::size_t k = 0; k < steps.size(); ++k) {
      SCOPED_TRACE("stop at step " + std::to_string(k + 1) + ": " + steps[k]);
      pair.PutOld();
      ASSERT_TRUE(test::StopAtStep(k, [&] {
        std::string error;
        sg::WritePlaylistFiles(pair.folder.string(), pair.stem, titles, names, error);
      }));
      const std::string stopped = pair.State();
      const bool marked = pair.Marked();
      // Between the two renames the marker says the side files are the new pair.
      EXPECT_TRUE(stopped != "MIX" || marked) << stopped;
      sg::FinishPlaylistSaves(pair.folder.string());
      const std::string started = pair.State();
      EXPECT_EQ(started, marked ? "new" : (stopped == "new" ? "new" : (replacing ? "old" : "none")));
      EXPECT_EQ(pair.SideFiles(), std::vector<std::string>{});
      std::printf("kill-point %s %zu %-28s on disk: %-4s%s  after the next start: %s\n",
                  replacing ? "replace" : "first", k + 1, steps[k].c_str(), stopped.c_str(), marked ? " (marked)" : "",
                  started.c_str());
    }
  }
}

// A step that fails (an error, not a stop): the save says so and the old pair stays, or
// it says it saved and the new pair is there; nothing is left for the next start.
TEST_F(PlaylistFiles, AFailedStepOfASaveKeepsTheOldPairOrSavedTheNew) {
  const std::vector<std::string> titles = {"Yankee Doodle", "La Bamba"}, names = {"23", "labamba.ogg"};
  PairOnDisk pair{Folder(),           "Monday", "Jingle Bells\nOde to Joy\n", "8\n13\n", "Yankee Doodle\nLa Bamba\n",
                  "23\nlabamba.ogg\n"};
  const std::vector<std::string> steps = SaveSteps(pair, titles, names);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("fail at step " + std::to_string(k + 1) + ": " + steps[k]);
    pair.PutOld();
    std::string error;
    bool saved = false;
    test::FailAtStep(k, [&] { saved = sg::WritePlaylistFiles(pair.folder.string(), pair.stem, titles, names, error); });
    const std::string after = pair.State();
    EXPECT_EQ(after, saved ? "new" : "old") << error;
    EXPECT_EQ(saved, error.empty());
    sg::FinishPlaylistSaves(pair.folder.string());
    EXPECT_EQ(pair.State(), after);
    EXPECT_EQ(pair.SideFiles(), std::vector<std::string>{});
    std::printf("fail-point %zu %-28s %s, on disk: %s\n", k + 1, steps[k].c_str(), saved ? "saved" : "not saved",
                after.c_str());
  }
}

// [SECTION] The list of saved playlists

TEST_F(PlaylistFiles, TheSavedPlaylistsAreTheStemsOfTheTitleFilesInTitleOrder) {
  for (const char* f : {"Tuesday_title.txt", "Monday_title.txt", "Monday_name.txt", "Zoë_title.txt", "x_title.txt.part",
                        "notes.txt", "_title.txt", "a_title.txt_title.txt"})
    Write(Folder() / f, "");
  fs::create_directories(Folder() / "Folder_title.txt");
  PlayListManager::GetAllTextFileNames(Folder().string());
  EXPECT_EQ(PlayListManager::arrTextFileNames, (std::vector<std::string>{"a_title.txt", "Monday", "Tuesday", "Zoë"}));
  PlayListManager::GetAllTextFileNames((Folder() / "none").string());  // no such folder: nothing more
  EXPECT_EQ(PlayListManager::arrTextFileNames.size(), 4u);
}

// [SECTION] The name screens

class NameScreens : public PlaylistFiles {
 protected:
  void Open(const char* screen) {
    h.Load(screen);
    h.Frames(2);
  }
  std::vector<eng::Gui::Drawn> Fields() {
    std::vector<eng::Gui::Drawn> out;
    for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
      if (d.kind == eng::Gui::Kind::Field) out.push_back(d);
    return out;
  }
  void Tap(const std::string& name) { h.Tap(name); }
  // A screen with nothing but the load-named screen's object (a skin button), its
  // field raised by the scene or not.
  void OpenLoadScreen(bool fieldRaised = false) {
    eng::SceneManager::Register(90, "LoadNamedScreen", [fieldRaised](eng::Scene& s) {
      sg::AddCameraAndBackground(s, "menu_background.png");
      s.CreateObject("PlayListManager").AddComponent<PlayListManager>();
      eng::GameObject& o = s.CreateObject("LoadPlaylistGUI");
      o.transform().localPosition = {800, 530, 0};
      o.AddComponent<eng::MeshRenderer>().size = {200, 80};
      o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{200, 80, 1});
      o.AddComponent<sg::LoadPlaylistGUI>().showGUI = fieldRaised;
    });
    Open("LoadNamedScreen");
  }
};

TEST_F(NameScreens, TheSaveScreenAlwaysTakesANameAndRemovesTheAction) {
  for (const char* action : {"Save", "Load", ""}) {
    SCOPED_TRACE(std::string("ActionToPerform ") + action);
    Prefs::SetString("ActionToPerform", action);
    Open("SavePlaylist");
    EXPECT_FALSE(Prefs::HasKey("ActionToPerform"));
    const auto fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(At(fields[0].rect), "320,216,300,44");
  }
  // An empty field saves under the default name, the screen's wait done before nothing.
  Playlist({{"Jingle Bells", "8"}});
  auto* screen = h.Find("SavePlaylistGUI")->GetComponent<sg::SavePlaylistGUI>();
  EXPECT_FLOAT_EQ(screen->buttonActionDelay, 1);
  Tap("SavePlaylistGUI");
  EXPECT_TRUE(h.Logged("ButtonRecord.ButtonAction"));
  EXPECT_TRUE(fs::exists(Folder() / "CutomPlaylist1_title.txt"));
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "CreatePlaylistPreset");
}

TEST_F(NameScreens, ANameTypedOnTheSaveScreenNamesTheFilesAndAFailureKeepsTheField) {
  Playlist({{"Ode to Joy", "13"}});
  fs::create_directories(Folder() / "Monday_title.txt.part");  // this save will fail
  Open("SavePlaylist");
  eng::Input::QueueText("Monday");
  h.Frames(2);
  auto* screen = h.Find("SavePlaylistGUI")->GetComponent<sg::SavePlaylistGUI>();
  EXPECT_EQ(screen->songlistGUItextBox, "Monday");
  Tap("SavePlaylistGUI");
  h.Frames(2);
  EXPECT_EQ(h.scene().name(), "SavePlaylist");
  EXPECT_TRUE(screen->showGUI) << "the field stays for another try";
  EXPECT_EQ(Fields().size(), 1u);
  const std::string said = h.Find("Message")->GetComponent<eng::TextMesh>()->text;
  EXPECT_EQ(said.rfind("The playlist could not be saved: ", 0), 0u) << said;
  fs::remove(Folder() / "Monday_title.txt.part");
  screen->FingerEnd();  // the release itself: the screen goes with the next frame
  EXPECT_FALSE(screen->showGUI);
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), "Ode to Joy\n");
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "CreatePlaylistPreset");
}

// The load-named screen is on no screen of the app: it stands alone here, its own object
// the save button, as on the save screen.
TEST_F(NameScreens, TheLoadNamedScreenTakesANameOnlyForASaveAndOtherwiseOnlyLogsTheStems) {
  Prefs::SetString("ActionToPerform", "Save");
  OpenLoadScreen();
  EXPECT_TRUE(h.Logged("actionToPerform = Save"));
  EXPECT_EQ(Prefs::GetString("ActionToPerform"), "Save") << "this screen leaves the key";
  ASSERT_EQ(Fields().size(), 1u);
  EXPECT_EQ(At(Fields()[0].rect), "422,216,250,44");
  Playlist({{"Jingle Bells", "8"}});
  eng::Input::QueueText("Monday");
  h.Frames(2);
  Tap("LoadPlaylistGUI");
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), "Jingle Bells\n");
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "CreatePlaylistPreset");

  // Any other action: the stems the list holds, in its order, and nothing read from the
  // folder (Monday is saved there, and the list never names it).
  for (const char* action : {"Load", ""}) {
    SCOPED_TRACE(std::string("ActionToPerform ") + action);
    Prefs::SetString("ActionToPerform", action);
    PlayListManager::arrTextFileNames = {"Tuesday", "Friday"};
    h.ClearLog();
    OpenLoadScreen();
    std::vector<std::string> listed;
    for (const std::string& line : h.log())
      if (line.rfind("FromArr ", 0) == 0) listed.push_back(line);
    EXPECT_EQ(listed, (std::vector<std::string>{"FromArr Tuesday", "FromArr Friday"}));
    EXPECT_TRUE(Fields().empty());
    EXPECT_FALSE(h.LoggedContaining("actionToPerform = "));
    auto* screen = h.Find("LoadPlaylistGUI")->GetComponent<sg::LoadPlaylistGUI>();
    EXPECT_FALSE(screen->holdsKeyboard());
    Tap("LoadPlaylistGUI");
    h.Frames(2);
    EXPECT_FALSE(h.Logged("RUNNING CreatePlaylist")) << "a release saves nothing";
    EXPECT_EQ(h.scene().name(), "LoadNamedScreen");
  }

  // A field the scene raised is drawn, and still saves nothing without the keyboard.
  fs::remove_all(Folder());
  OpenLoadScreen(true);
  EXPECT_EQ(Fields().size(), 1u);
  Tap("LoadPlaylistGUI");
  h.Frames(2);
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(NameScreens, MakeThePlaylistSavesAfterTwoSeconds) {
  Prefs::SetString("ActionToPerform", "Save");
  OpenLoadScreen();
  Playlist({{"Jingle Bells", "8"}});
  Prefs::SetString("PlaylistName", "Later");
  auto* screen = h.Find("LoadPlaylistGUI")->GetComponent<sg::LoadPlaylistGUI>();
  screen->StartRoutine(screen->makeThePlaylist());
  EXPECT_TRUE(h.Logged("Before Waiting 2 seconds"));
  h.Seconds(1.9);
  EXPECT_FALSE(fs::exists(Folder() / "Later_title.txt"));
  h.Seconds(0.2);
  EXPECT_TRUE(h.Logged("After Waiting 2 Seconds"));
  EXPECT_TRUE(fs::exists(Folder() / "Later_title.txt"));
}

// [SECTION] PlaylistCreate

TEST_F(PlaylistFiles, PlaylistCreateWritesTheStoredTitlesToPlaylist1AndReadsThemBack) {
  Playlist({{"Jingle Bells", "8"}, {"Ode to\nJoy", "13"}, {"Zoë's Song", "zoe.ogg"}});
  Prefs::SetString("CustomSong24Title", "Zoë's Song");
  eng::GameObject& o = h.scene().CreateObject("PlaylistCreate");
  auto& create = o.AddComponent<sg::PlaylistCreate>();
  h.ClearLog();
  h.Frames(1);
  EXPECT_EQ(Bytes(fs::path(h.home()) / "Playlist1.txt"), "Jingle Bells\nOde to Joy\nZo\xC3\xAB's Song\n");
  EXPECT_EQ(Prefs::GetInt("Playlist2Total"), 3);
  EXPECT_TRUE(h.Logged("3"));
  EXPECT_TRUE(h.Logged("Song1 Key Exists"));
  EXPECT_TRUE(h.Logged("GM says customSong2CountGM = 1"));
  EXPECT_TRUE(h.Logged("Creating CreatePlaylist"));
  EXPECT_EQ(create.arrSongNames, (std::vector<std::string>{"Jingle Bells", "Ode to Joy", "Zoë's Song"}));
  for (const std::string& t : create.arrSongNames) EXPECT_TRUE(h.Logged(t));
  EXPECT_TRUE(create.songNamesLoaded && create.directoryFound);
  const eng::Gui::Drawn* button = nullptr;
  for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
    if (d.kind == eng::Gui::Kind::Button) button = &d;
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text, "Playlist created. Play somg 1");
  EXPECT_EQ(At(button->rect), "412,120,340,32");
}

// A second copy writes neither the named pair nor Playlist1.txt: the first copy's files
// stay as they were, and the save says why.
TEST_F(PlaylistFiles, ASecondCopyWritesNoPlaylistFile) {
  Write(Folder() / "Monday_title.txt", "A\nB\n");
  Write(Folder() / "Monday_name.txt", "0\n1\n");
  Playlist({{"Jingle Bells", "8"}});
  eng::Platform::SetOwnsDataFolderForTests(false);
  const bool saved = Save("Monday");
  h.scene().CreateObject("PlaylistCreate").AddComponent<sg::PlaylistCreate>();
  h.Frames(1);
  eng::Platform::SetOwnsDataFolderForTests(true);
  EXPECT_FALSE(saved);
  EXPECT_EQ(PlayListManager::lastError,
            "This app is already open in another window, so playlists can't be saved here.");
  EXPECT_EQ(FilesUnder(Folder()), (std::set<std::string>{"Monday_title.txt", "Monday_name.txt"}));
  EXPECT_FALSE(fs::exists(fs::path(h.home()) / "Playlist1.txt"));
  EXPECT_EQ(Bytes(Folder() / "Monday_title.txt"), "A\nB\n");
  EXPECT_FALSE(Prefs::HasKey("HasPlaylist"));
  EXPECT_TRUE(h.LoggedContaining("error: Another copy owns the home folder; Playlist1.txt is not written"));
}

TEST(PlaylistCreateCaption, TheCaptionFollowsTheTwoFlags) {
  struct Case {
    bool loaded, found;
    const char* text;
    float y;
    bool creates;
  };
  const Case cases[] = {{true, true, "Playlist created. Play somg 1", 120, false},
                        {true, false, "No music found. Continue...", 200, false},
                        {false, true, "Create Playlist", 160, true},
                        {false, false, "No music found. Continue...", 200, false}};
  for (const Case& c : cases) {
    const sg::PlaylistCreate::Caption got = sg::PlaylistCreate::CaptionFor(c.loaded, c.found);
    EXPECT_STREQ(got.text, c.text);
    EXPECT_EQ(got.y, c.y);
    EXPECT_EQ(got.pressCreates, c.creates);
  }
}

}  // namespace
