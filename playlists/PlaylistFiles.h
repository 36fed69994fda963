// Named playlists: the playlist kept as a pair of text files in the documents folder's
// "/ozrik-media" (<stem>_title.txt and <stem>_name.txt, one entry a line, line i of both
// one entry), the two name screens that save them, and PlaylistCreate, which writes the
// playlist's titles to "/Playlist1.txt" when its screen opens. Nothing reads a saved
// pair back into the playlist.
//
// Index:
// [SECTION] Files
// [SECTION] PlayListManager
// [SECTION] The name screens
// [SECTION] PlaylistCreate
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ButtonPress.h"
#include "engine/gui.h"
#include "engine/object.h"

namespace eng {
class TextMesh;
}

namespace sg {

class GameManager;

// [SECTION] Files

// The stem a save with an empty name, or a name that leaves nothing, is kept under.
inline constexpr const char* kDefaultPlaylistStem = "CutomPlaylist1";
inline constexpr const char* kTitleFileSuffix = "_title.txt";
inline constexpr const char* kNameFileSuffix = "_name.txt";
// A typed name as the stem of a playlist's files: one file-name component (the
// name rules' sanitiser, core/FileNames.h: no separators or control characters, no leading or trailing
// dots or blanks, at most 200 bytes, so "<stem>_title.txt" and its temporary fit a
// 255-byte file name); the default stem when nothing is left.
std::string PlaylistStem(std::string_view typed);

// The side files of a save: the pair is written to "<file>.part", the old title file
// keeps "<file>.old" until the new pair is in place, and "<stem>.saving" marks the moment
// the side files are the new pair (between the two renames).
inline constexpr const char* kPlaylistPartSuffix = ".part";
inline constexpr const char* kPlaylistOldSuffix = ".old";
inline constexpr const char* kPlaylistMarkerSuffix = ".saving";

// Writes the pair: each file to its side file (flushed to the disk), then the marker,
// then the two renames, then the marker goes; a save that a stop cut short is finished
// (marker) or undone (no marker) by the next save of the stem or FinishPlaylistSaves,
// so the pair on disk is the old one or the new one, never a mix. Titles and names
// are written on one line each (a line break becomes a space), UTF-8 as given, "\n"
// after every line. False, with the reason in `error`, leaves the old pair as it was.
bool WritePlaylistFiles(const std::string& folder, const std::string& stem, const std::vector<std::string>& titles,
                        const std::vector<std::string>& names, std::string& error);

// Finishes or undoes every save in the folder that a stop cut short (at start).
void FinishPlaylistSaves(const std::string& folder);

// [SECTION] PlayListManager

class PlayListManager : public eng::Component {
 public:
  static inline std::vector<std::string> arrTextFileNames;         // stems listed by GetAllTextFileNames
  static inline std::vector<std::string> myPlayListFromFile;       // not used
  static inline int playlist2CountGM = 0, customSong2CountGM = 0;  // not used
  static inline std::string playlistSaveLocation;                  // the playlist folder
  static constexpr const char* kFirstPlaylistName = "test";
  static inline std::string playlistName = kFirstPlaylistName;  // the stem of the last save
  // Why the last save failed, for the screens; empty after one that worked.
  static inline std::string lastError;
  static void ResetStatics();                            // as a new run has them: nothing listed, saved or failed
  eng::Ref<eng::GameObject> loadButtDead, loadButtLive;  // not used

  void Start() override;

  // The documents folder + "/ozrik-media".
  static std::string PlaylistFolder();
  // Saves the playlist under the stem of "PlaylistName" (deleted here), sets
  // "HasPlaylist" and opens "CreatePlaylistPreset". A failed save changes no file and
  // no key, opens nothing, logs an error line and keeps its reason in `lastError`.
  static bool CreatePlaylist();
  // Appends the stem of every "*_title.txt" in the folder, in title order. Nothing
  // calls it.
  static void GetAllTextFileNames(const std::string& playlistSaveLocation);

 private:
  GameManager* gameManager = nullptr;  // not used
};

// [SECTION] The name screens

// What the two screens share: a one-line name field while `showGUI` is raised, and the
// screen's own object as the save button (skins: [0] normal, [1] pressed).
class PlaylistNameScreen : public PressButton {
 public:
  std::string songlistGUItextBox;                // scene: the name being typed
  std::shared_ptr<const eng::GuiSkin> _theSkin;  // scene
  bool showGUI = false;                          // scene
  std::string actionToPerform;                   // "ActionToPerform" at scene start
  eng::TextMesh* message = nullptr;              // scene: where a failed save says why

  // Both: the on-screen keyboard's own input line hidden, "ActionToPerform" read.
  void Start() override;
  void OnGUI() override;
  std::span<const eng::MessageEntry> Messages() const override;
  void FingerEnd();
  bool holdsKeyboard() const { return keyboard != nullptr; }

 protected:
  explicit PlaylistNameScreen(const ButtonTraits& traits);
  void OpenField();
  void StepsBeforeWait() override;
  virtual eng::Rect FieldRect(int screenWidth) const = 0;
  void Say(const std::string& text);

 private:
  std::shared_ptr<eng::OnScreenKeyboard> keyboard;
};

// Always opens its field; removes "ActionToPerform".
class SavePlaylistGUI : public PlaylistNameScreen {
 public:
  SavePlaylistGUI();
  void Start() override;
  // x = screen width / 2 (whole) - 192, y 216, 300 x 44.
  static eng::Rect Field(int screenWidth);
  eng::Rect FieldRect(int screenWidth) const override { return Field(screenWidth); }
};

// Opens its field only when "ActionToPerform" is "Save" (and leaves the key); otherwise
// it logs the stems `PlayListManager::arrTextFileNames` holds, holds no keyboard, and a
// release on it saves nothing. No screen carries it.
class LoadPlaylistGUI : public PlaylistNameScreen {
 public:
  LoadPlaylistGUI();
  void Start() override;
  // x = screen width / 2 (whole) - 90, y 216, 250 x 44.
  static eng::Rect Field(int screenWidth);
  eng::Rect FieldRect(int screenWidth) const override { return Field(screenWidth); }
  // Nothing starts it.
  eng::Routine makeThePlaylist();
};

// [SECTION] PlaylistCreate

// At scene start writes the stored playlist's titles to "/Playlist1.txt" and reads
// them back; its GUI pass draws one button whose caption says how that went.
class PlaylistCreate : public eng::Component {
 public:
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene
  bool songNamesLoaded = false, directoryFound = false;
  std::vector<std::string> arrSongNames;    // the lines read back
  std::vector<std::string> arrSongTitles;   // not used
  std::string fileName, songFilesLocation;  // not used
  std::string playlistSaveLocation;         // the documents folder
  std::string buttonText;
  bool audioFileDidFinish = false;  // not used
  std::vector<std::string> myPlayList2Name, myPlayList2Title, myCustomSong2Title;
  int playlist2CountGM = 0, customSong2CountGM = 0;

  void Start() override;
  void OnGUI() override;
  void CheckForImagesDirectory();
  void CreatePlaylist();
  void ReadFile(const std::string& filepathIncludingFileName);
  // The button's rectangle for the two flags: x = screen width / 2 (whole) - 100, 340 x 32.
  struct Caption {
    const char* text;
    float y;
    bool pressCreates;
  };
  static Caption CaptionFor(bool songNamesLoaded, bool directoryFound);
};

}  // namespace sg
