// Importing a song from the music library: the import scene's `SongPicker` starts the
// music picker (library/device/MediaStoreMusicPicker.h) and files the song it answers
// with into the next custom slot; `SongCounter` hides the import control once the slots
// are full; `MediaPickerPlaySong` files a song named by two preference keys (no screen of
// the app opens it).
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/gui.h"
#include "engine/object.h"

namespace sg {

// [SECTION] The picker's answer and the filing

// "<absolute path>|<title>": the path before the first "|", the title up to the next.
struct PickedSong {
  std::string path, title;
};
// False for an answer without "|".
bool ParsePickerAnswer(std::string_view answer, PickedSong& out);

// The picked title with every ".mp3", then ".wav", then ".m4a" taken out (exact case).
std::string ImportedSongTitle(std::string_view pickedTitle);

// Files a song into custom slot total + 23 (line breaks in the title and name become
// spaces). A slot past 47 (or before 24) is refused with an error line; a slot that
// already holds a song is never overwritten: the song goes to the first free slot, and
// when none is free it is refused. Returns the slot, or -1. `path` null: no Path key.
int FileCustomSong(int total, const std::string& name, const std::string& title, const std::string* path);

// [SECTION] Components

class SongPicker : public eng::Component {
 public:
  int customSongTotal = 0;
  std::string importedSongTitle;

  void Start() override;
  void SongPickerDidFinishWithResult(const std::string& pathAndTitleFromAndroid);
  std::span<const eng::MessageEntry> Messages() const override;
};

class SongCounter : public eng::Component {
 public:
  eng::Ref<eng::GameObject> importButton;  // scene: the control that opens the import scene
  int customSongTotal = 0;

  void Start() override;
};

class MediaPickerPlaySong : public eng::Component {
 public:
  int customSongTotal = 0;
  std::string songName, songTitle;
  std::shared_ptr<const eng::GuiSkin> guiSkin;  // scene: "SongTitleBlue"

  MediaPickerPlaySong() { useGUILayout = false; }
  void Start() override;
  void OnGUI() override;
};

}  // namespace sg
