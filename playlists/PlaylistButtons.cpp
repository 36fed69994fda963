/*
 * Turns finger releases on the playlist editors' buttons into changes of the two parallel lists in
 * GameManager and of the stored "PlaylistTotal". The add buttons share one path: AddSong moves the
 * highlight, then hands title, name, proposed count and editor code to the store. The delete
 * buttons edit the lists themselves through RemoveRow, store the new count and only then call
 * UpdatePlaylistArray, so a refresh reading the count gets the new one.
 */
#include "playlists/PlaylistButtons.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace sg {

using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {

constexpr int kMaxEntries = 24;

// The store adds the entry unless it refuses it.
void AddSong(const std::string& title, const std::string& name, int whichScene, eng::GameObject* highLight,
             eng::Vec3 at) {
  // The count if the store accepts the song; nothing is written here. With 23 stored it is 24 and
  // the highlight moves; with 24 stored it is 25, the highlight stays put, and the store is still
  // asked.
  const int newCount = Prefs::GetInt("PlaylistTotal", 0) + 1;
  if (newCount <= kMaxEntries && highLight) {
    highLight->transform().SetPosition(at);
    highLight->SetActive(true);
  }
  GameManager::CheckSongListForDuplicates(title, name, newCount, whichScene);
}

// The rows that exist: the stored count, never more than the lists hold.
int RowsThatExist() {
  const int stored = Prefs::GetInt("PlaylistTotal", 0);
  // The shorter list decides, so a row counts only when it has both a title and a name. With 5
  // stored but lists of 4 and 3 the result is 3; a negative stored count gives 0.
  const int lists = static_cast<int>(std::min(GameManager::myPlayListTitle.size(), GameManager::myPlayListName.size()));
  return std::max(0, std::min(stored, lists));
}

// The row must exist in both lists, since erasing past the end is undefined; callers check first.
// Both lists lose the same index, which keeps each title beside its own name.
void RemoveRow(int row) {
  GameManager::myPlayListName.erase(GameManager::myPlayListName.begin() + row);
  GameManager::myPlayListTitle.erase(GameManager::myPlayListTitle.begin() + row);
}

}  // namespace

// [SECTION] Add buttons

void PlaylistAddButton::FingerEnd(const eng::Touch&) { StartRoutine(ButtonAction()); }

eng::Routine PlaylistAddButton::ButtonAction() {
  AddSong(songTitle, songName, RefreshCode(), highLight.get(), highLightPosition);
  co_await eng::Seconds(buttonActionDelay);
}

std::span<const eng::MessageEntry> PresetPlaylistSongButton::Messages() const {
  using B = PresetPlaylistSongButton;
  // Static because the returned span only points at the table; an ordinary local array would be
  // gone once the method returns.
  static constexpr eng::MessageEntry t[] = {eng::On<&B::FingerBegin>("FingerBegin"),
                                            eng::On<&B::FingerEnd>("FingerEnd")};
  return t;
}

// Slot 24 reads "CustomSong24Name" and "CustomSong24Title", or the "RecordedSong24" pair when
// whichScene is 2. These are the same keys the editors collect their song lists from.
void CustomPlaylistSongButton::Awake() {
  const std::string prefix = whichScene == 2 ? "RecordedSong" : "CustomSong";
  songName = Prefs::GetString(prefix + std::to_string(trackSelected) + "Name");
  songTitle = Prefs::GetString(prefix + std::to_string(trackSelected) + "Title");
}

std::span<const eng::MessageEntry> CustomPlaylistSongButton::Messages() const {
  static constexpr eng::MessageEntry t[] = {eng::On<&CustomPlaylistSongButton::FingerEnd>("FingerEnd")};
  return t;
}

// [SECTION] DeletePlaylistPresetSongButton

void DeletePlaylistPresetSongButton::Awake() {
  // Kept for ButtonAction, which picks the refresh code by this name. Without an active scene it
  // stays as it was and, when empty, leads to code 8.
  if (eng::Scene* s = eng::SceneManager::active()) lestLevelLoaded = s->name();
  ShowOwnPicture(false);
}

void DeletePlaylistPresetSongButton::ShowOwnPicture(bool on) {
  // Only renderers are switched; the cast gives null for other components, and the object itself
  // stays active.
  for (const auto& c : gameObject().components())
    if (auto* r = dynamic_cast<eng::Renderer*>(c.get())) r->SetEnabled(on);
}

std::span<const eng::MessageEntry> DeletePlaylistPresetSongButton::Messages() const {
  using B = DeletePlaylistPresetSongButton;
  static constexpr eng::MessageEntry t[] = {eng::On<&B::FingerBegin>("FingerBegin"),
                                            eng::On<&B::FingerEnd>("FingerEnd")};
  return t;
}

void DeletePlaylistPresetSongButton::FingerBegin(const eng::Touch&) { ShowOwnPicture(true); }

void DeletePlaylistPresetSongButton::FingerEnd(const eng::Touch&) {
  ShowOwnPicture(false);
  StartRoutine(ButtonAction());
}

eng::Routine DeletePlaylistPresetSongButton::ButtonAction() {
  playlistTotal = Prefs::GetInt("PlaylistTotal", 0);
  const int rows = RowsThatExist();
  // No wait lies between this check and the removal, so the row cannot vanish in between.
  if (trackSelected < 0 || trackSelected >= rows) {
    // Two fingers on one row in one frame: the second finds it gone.
    Log("Playlist row " + Str(trackSelected) + " is empty; nothing to remove");
  } else {
    // Counted from the rows that exist, not from the stored total: with 5 stored and 3 real rows,
    // 2 is stored, which brings the two back in line.
    newPlaylistTotal = rows - 1;
    RemoveRow(trackSelected);
    Prefs::SetInt("PlaylistTotal", newPlaylistTotal);
    Log("myPlayListTitle.RemoveAt = " + Str(trackSelected));
    // The preset editor refreshes itself in its next GUI pass.
    const int code = lestLevelLoaded == "CreatePlaylist" ? 1 : lestLevelLoaded == "CreatePlaylistRecorded" ? 2 : 8;
    GameManager::UpdatePlaylistArray(code);
  }
  co_await eng::Seconds(buttonActionDelay);
}

// [SECTION] DeletePlaylistSongButton

std::span<const eng::MessageEntry> DeletePlaylistSongButton::Messages() const {
  using B = DeletePlaylistSongButton;
  static constexpr eng::MessageEntry t[] = {eng::On<&B::FingerBegin>("FingerBegin"),
                                            eng::On<&B::FingerEnd>("FingerEnd")};
  return t;
}

void DeletePlaylistSongButton::FingerEnd(const eng::Touch&) { StartRoutine(ButtonAction()); }

eng::Routine DeletePlaylistSongButton::ButtonAction() {
  // References to the lists themselves, not to their elements, so after the wait they show
  // whatever was added or removed meanwhile.
  auto& titles = GameManager::myPlayListTitle;
  auto& names = GameManager::myPlayListName;
  const auto row = static_cast<std::size_t>(trackSelected);
  songTitle = row < titles.size() ? titles[row] : std::string();
  songName = row < names.size() ? names[row] : std::string();
  co_await eng::Seconds(buttonActionDelay);
  // Read again after the wait: another release may have emptied the list meanwhile.
  if (row >= titles.size() || row >= names.size()) {
    Log("The playlist is empty; nothing to remove");
    co_return;
  }
  RemoveRow(trackSelected);
  // Taken after the erase, so the stored count is what is left in the shorter list.
  Prefs::SetInt("PlaylistTotal", static_cast<int>(std::min(titles.size(), names.size())));
  GameManager::UpdatePlaylistArray(1);
}

}  // namespace sg
