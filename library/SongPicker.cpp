#include "library/SongPicker.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "library/SongSlots.h"
#include "library/device/MediaStoreMusicPicker.h"
#include "library/device/SafePath.h"

// Index:
// [SECTION] The answer and the filing
// [SECTION] SongPicker
// [SECTION] SongCounter
// [SECTION] MediaPickerPlaySong

namespace sg {

using eng::Log;
using eng::Prefs;

// [SECTION] The answer and the filing

bool ParsePickerAnswer(std::string_view answer, PickedSong& out) {
  const std::size_t bar = answer.find('|');
  if (bar == std::string_view::npos) return false;
  std::string_view rest = answer.substr(bar + 1);
  out.path = std::string(answer.substr(0, bar));
  out.title = std::string(rest.substr(0, rest.find('|')));
  return true;
}

std::string ImportedSongTitle(std::string_view pickedTitle) {
  std::string t(pickedTitle);
  for (std::string_view ext : {".mp3", ".wav", ".m4a"})
    for (std::size_t at = t.find(ext); at != std::string::npos; at = t.find(ext, at)) t.erase(at, ext.size());
  return t;
}

int FileCustomSong(int total, const std::string& name, const std::string& title, const std::string* path) {
  const int n = SlotForNewSong(SlotFamily::Custom, total + 23, title);
  if (n < 0) return -1;
  Prefs::SetString(SlotKey(SlotFamily::Custom, n, "Name"), OneLineTitle(name));
  Prefs::SetString(SlotKey(SlotFamily::Custom, n, "Title"), OneLineTitle(title));
  if (path) Prefs::SetString(SlotKey(SlotFamily::Custom, n, "Path"), *path);
  return n;
}

// [SECTION] SongPicker

void SongPicker::Start() {
  // There is no editor here: the picker always opens, answering this object by name.
  MediaStoreMusicPicker::Call(gameObject().name);
  customSongTotal = Prefs::GetInt("CustomSongTotal", 1);
  Log("CustomSongTotal = " + std::to_string(customSongTotal));
}

void SongPicker::SongPickerDidFinishWithResult(const std::string& pathAndTitleFromAndroid) {
  PickedSong picked;
  if (!ParsePickerAnswer(pathAndTitleFromAndroid, picked)) {
    eng::LogWarning("Music picker answer without '|' ignored: " + pathAndTitleFromAndroid);
    return;
  }
  // Only a song the picker could have listed is filed: a file of the music folder.
  std::string why;
  if (!IsPickableFile(MusicFolder(), picked.path, &why)) {
    eng::LogWarning("Music picker answer ignored: " + picked.path + " " + why);
    return;
  }
  importedSongTitle = ImportedSongTitle(picked.title);
  Log("pathAndTitleFromAndroid = " + pathAndTitleFromAndroid);
  const int slot = FileCustomSong(customSongTotal, picked.title, importedSongTitle, &picked.path);
  if (slot >= 0) Prefs::SetInt("CustomSongTotal", customSongTotal + 1);
  eng::SceneManager::LoadScene("ManageCustomAudio");
}

std::span<const eng::MessageEntry> SongPicker::Messages() const {
  static constexpr eng::MessageEntry t[] = {
      eng::On<&SongPicker::SongPickerDidFinishWithResult>("SongPickerDidFinishWithResult")};
  return t;
}

// [SECTION] SongCounter

void SongCounter::Start() {
  customSongTotal = Prefs::GetInt("CustomSongTotal", 0);
  if (eng::GameObject* b = importButton.get()) b->SetActive(customSongTotal < 24);
}

// [SECTION] MediaPickerPlaySong

void MediaPickerPlaySong::Start() {
  const bool named = Prefs::HasKey("MediaPickerName");
  songName = named ? Prefs::GetString("MediaPickerName") : std::string();
  songTitle = named ? Prefs::GetString("MediaPickerTitle") : std::string("No song selected");
  customSongTotal = Prefs::GetInt("CustomSongTotal", 1);
  Log("CustomSongTotal = " + std::to_string(customSongTotal));
  // Without a song there is nothing to file: "No song selected" is no song.
  if (named) FileCustomSong(customSongTotal, songName, songTitle, nullptr);
}

void MediaPickerPlaySong::OnGUI() {
  eng::Gui::SetSkin(guiSkin.get());
  eng::Gui::Label({static_cast<float>(eng::Gui::screenWidth() / 2 - 60), 260, 512, 30}, songTitle, "SongTitleBlue");
}

}  // namespace sg
