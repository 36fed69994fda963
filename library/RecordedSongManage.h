// Managing recordings: two list screens (one drawn in the GUI in slot order, one on
// text meshes sorted by title) that compact the recorded slots each time they open, and
// two delete controls that remove a recording's file and slot and reload a list.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/object.h"
#include "engine/render.h"

namespace sg {

// What the two list screens share.
class RecordedList : public eng::Component {
 public:
  std::array<eng::Ref<eng::GameObject>, 24> SongButton{};  // scene: row i, on when recording i exists
  eng::TextMesh* recordedSongTotalGUI = nullptr;           // scene
  int recordedSongTotal = 0;
  std::vector<std::string> mySongTitleArray, mySongNameArray;
  // What the compaction read from each slot, 24..47.
  std::array<std::string, 24> recordedSongTitle{}, recordedSongName{};

 protected:
  void Compact(bool sortByTitle);
};

// The list in the GUI: titles in two columns of twelve, slot order.
class ManageRecorded : public RecordedList {
 public:
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene: "SongLabel"
  bool hideGUI = false;
  // The top-left corner of row i's label (240 x 28).
  static eng::Rect RowRect(int row);
  void Start() override;
  void OnGUI() override;
};

// The list on text meshes, sorted by title, titles cut to 20 characters.
class ManageRecordedNew : public RecordedList {
 public:
  std::array<eng::TextMesh*, 24> rowText{};  // scene
  void Start() override;
};

// The first `chars` characters of a UTF-8 text (never a part of one).
std::string CutToChars(const std::string& utf8, std::size_t chars);

// The delete control of the recorded song screen.
class DeleteRecordingButtonBase : public eng::Component {
 public:
  int customSongSelected = -1;  // the slot, from "CustomSongSelectedManage"
  std::string songName, songTitle;
  int recordedSongTotal = 0;
  std::string fullPathToFile;
  eng::TextMesh* theSongNameText = nullptr;  // scene
  eng::TextMesh* messageText = nullptr;      // scene: where a delete that could not be done says why

  std::span<const eng::MessageEntry> Messages() const override;
  void Start() override;
  void FingerEnd();
  void DeleteSong(const std::string& name);

 protected:
  void Say(const std::string& text);
  DeleteRecordingButtonBase(bool clearsCurrentSong, const char* listScene)
      : clearsCurrentSong_(clearsCurrentSong), listScene_(listScene) {}
  std::string currentlySelectedSong_;

 private:
  bool clearsCurrentSong_;
  const char* listScene_;
};

// Also clears the current-song keys when the recording is the current song; returns to
// "_ManageRecorded".
class DeleteRecordingButton : public DeleteRecordingButtonBase {
 public:
  DeleteRecordingButton() : DeleteRecordingButtonBase(true, "_ManageRecorded") {}
  const std::string& currentlySelectedSong() const { return currentlySelectedSong_; }
};

// Leaves the current-song keys alone; returns to "ManageRecorded".
class DeleteRecordingButtonManage : public DeleteRecordingButtonBase {
 public:
  DeleteRecordingButtonManage() : DeleteRecordingButtonBase(false, "ManageRecorded") {}
};

}  // namespace sg
