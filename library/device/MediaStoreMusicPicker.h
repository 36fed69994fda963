// The desktop stand-in for the device's music-library picker, behind the same contract:
// `Call` opens it over the current screen; it lists the songs of the user's music folder
// (subfolders open and close) with big rows and the title from each file's tags, and a
// still touch on a song answers "<absolute path>|<title>" to the object named at the
// call, through the by-name message "SongPickerDidFinishWithResult". Leaving without a
// pick is the screen's own way back: the picker then answers nothing.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/GUITouchScroll.h"

namespace sg {

// The files the song decoders read: libsndfile's WAV, AIFF, FLAC, Ogg Vorbis, Opus and
// MP3, and through FFmpeg AAC (in .m4a or bare) and WMA.
inline constexpr std::string_view kSongFileExtensions[] = {"wav",  "aif", "aiff", "flac", "ogg", "oga",
                                                           "opus", "mp3", "m4a",  "aac",  "wma"};

// Where the user keeps music: the first folder there is of the XDG music folder
// ($XDG_MUSIC_DIR, else the one named in user-dirs.dirs) and ~/Music; when there is
// none, the first of them named (the picker makes it when it opens there). Never the
// program's own documents folder.
std::string MusicFolder();
// The same for pictures (XDG_PICTURES_DIR, ~/Pictures) and videos (XDG_VIDEOS_DIR, ~/Videos).
std::string PicturesFolder();
std::string VideosFolder();

// The song's title from the file's tags, else the file's name.
std::string SongTitleOfFile(const std::string& path);

class MediaStoreMusicPicker {
 public:
  // Opens the picker on the music folder; the answer goes to the object `receiver`.
  static void Call(const std::string& receiver);
};

class MusicPickerList;
// The same list over other files (the picture and video pickers), opened over the
// current screen on `root`; the caller sets its answers and calls Open. Null when no
// screen is open, or when a picker is showing already (a second open does nothing).
MusicPickerList* NewPickerList(const std::string& objectName);
// The picker showing now, if any.
MusicPickerList* OpenPicker();

// The picker's list: one folder at a time, its subfolders first, then its songs.
class MusicPickerList : public GUITouchScroll {
 public:
  struct Row {
    std::string text;    // the title, or the folder's name
    std::string detail;  // the file's name, or what touching a folder does
    std::string path;
    enum class Kind { Up, Folder, Song, Cancel } kind = Kind::Song;  // Song: any file picked
    std::string answerTitle;                                         // the title as the answer carries it
  };

  std::string receiver;  // the object that gets the answer
  std::string root;      // the music folder: the list never goes above it
  std::string folder;    // the folder shown
  // What it lists and how it answers; the music picker's unless a picker sets them.
  std::span<const std::string_view> extensions{kSongFileExtensions};
  bool titlesFromTags = true;
  std::string itemsWord = "songs";
  std::string logName = "Music picker";
  std::function<void(const std::string& path, const std::string& title)> picked;  // else the by-name answer
  std::function<void()> cancelled;                                                // set: a Cancel row heads the list

  void Open(const std::string& dir);
  const std::vector<Row>& rows() const { return rows_; }
  // Closes the list (its object goes inactive): the screen under it takes touches again.
  void Close();

  ~MusicPickerList() override;
  // Only touches that begin on the window move or pick rows.
  void Update() override;
  void DoWindow(int windowID) override;

 protected:
  void RowPicked(int row) override;
  const char* WindowTitle() const override { return title_.c_str(); }

 private:
  std::vector<Row> rows_;
  int songs_ = 0, folders_ = 0;  // files and subfolders listed
  bool foreignTouch_ = false;    // the touch down now began off the window
  std::string title_, emptyNote_;
};

}  // namespace sg
