/*
 * Draws the three playlist editors (preset, custom, recorded) and keeps their rows and buttons in
 * step with the playlist. Awake registers each editor's refresh function with GameManager under
 * its own index; Start reads the stored total, shows the load look and, for custom and recorded
 * songs, collects the filled slots. After that every OnGUI pass reads "PlaylistTotal" again and
 * draws the songs and the playlist, so a change made by a button shows without further calls. The
 * shared helpers limit all drawing to 24 rows.
 */
#include "playlists/PlaylistEditors.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

// Index:
// [SECTION] Shared
// [SECTION] Preset editor
// [SECTION] Custom editor
// [SECTION] Recorded editor

namespace sg {

using eng::Gui;
using eng::Log;
using eng::Prefs;
using eng::Str;

namespace {

// Must not exceed the 24 entries of the button and title arrays, which are indexed by row without
// a further check.
constexpr int kRows = 24;

int StoredTotal() { return Prefs::GetInt("PlaylistTotal", 0); }

// The songs of a slot family, in slot order without gaps.
void CollectSlots(const char* prefix, std::vector<std::string>& titles, std::vector<std::string>& names) {
  // Slots 24 to 47 are 24 slots, so one call adds at most kRows songs. The title key alone decides
  // whether a slot is filled. Title and name are appended together and share an index: with only
  // slots 24 and 26 filled, their songs land at 0 and 1. The lists are not cleared here.
  for (int n = 24; n <= 47; ++n) {
    const std::string stem = prefix + std::to_string(n);
    if (!Prefs::HasKey(stem + "Title")) continue;
    titles.push_back(Prefs::GetString(stem + "Title"));
    names.push_back(Prefs::GetString(stem + "Name"));
  }
}

void ActivateSongButtons(const std::array<eng::Ref<eng::GameObject>, 24>& buttons, int songs) {
  // Entries beyond the songs keep the state the scene gave them.
  for (int i = 0; i < kRows && i < songs; ++i)
    if (eng::GameObject* b = buttons[static_cast<std::size_t>(i)].get()) b->SetActive(true);
}

void DrawSongs(const std::vector<std::string>& titles, int collected) {
  // The count is kept apart from the list, so the list's real size also limits the loop and a
  // stale count cannot index past its end.
  const int shown = std::min({collected, static_cast<int>(titles.size()), kRows});
  for (int i = 0; i < shown; ++i) Gui::Label(SongLabelRect(i + 1), titles[static_cast<std::size_t>(i)], "SongLabel");
}

// Null when the scene has no such object or the object lacks the component.
GameManager* FindGameManager() {
  eng::GameObject* o = eng::FindObject("GameManager");
  return o ? o->GetComponent<GameManager>() : nullptr;
}

}  // namespace

// [SECTION] Shared

void PlaylistEditor::ShowLoadLook() {
  // Only the key's presence counts, not its value. The chosen look is switched on; the other one
  // is left in the state it had.
  eng::GameObject* look = (Prefs::HasKey("HasPlaylist") ? loadLive : loadDead).get();
  if (look) look->SetActive(true);
}

void PlaylistEditor::DrawPlaylist(int count) {
  const auto& titles = GameManager::myPlayListTitle;
  const int lists = static_cast<int>(std::min(titles.size(), GameManager::myPlayListName.size()));
  // A count of 30 with lists of 26 gives 24 rows; a negative count gives none. The lists limit it
  // too, because the stored total may be ahead of them.
  const int rows = std::clamp(std::min(count, lists), 0, kRows);
  for (int i = 0; i < kRows; ++i) {
    if (i < rows) Gui::Label(PlaylistLabelRect(i + 1), titles[static_cast<std::size_t>(i)], "PlaylistLabel");
    // Set both ways on each pass, since a removal shortens the list: going from 5 rows to 4 hides
    // the button at index 4 on the next pass.
    if (eng::GameObject* b = deleteButton[static_cast<std::size_t>(i)].get()) b->SetActive(i < rows);
  }
}

// [SECTION] Preset editor

const std::array<std::string, 24> CreatePlaylistPresetManager::presetSongName = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
    "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};

void CreatePlaylistPresetManager::ResetStatics() {
  presetSongTitle = {};
  playlistCountPM = 0;
}

// Registered as a refresh function, it only updates the count; the rows themselves are drawn by
// OnGUI.
void CreatePlaylistPresetManager::GeneratePlaylistForGUI() {
  playlistCountPM = StoredTotal();
  Log("PRESET GeneratePlaylistForGUI says playlistCountPM  " + Str(playlistCountPM));
}

void CreatePlaylistPresetManager::Awake() {
  // Index 0 is the code the preset add button passes to the store. A later Awake simply replaces
  // the entry.
  GameManager::playlistRefresh[0] = &CreatePlaylistPresetManager::GeneratePlaylistForGUI;
}

void CreatePlaylistPresetManager::Start() {
  if (eng::Scene* s = eng::SceneManager::active()) Log("LeveName = " + s->name());
  gameManager = FindGameManager();
  playlistCountPM = StoredTotal();
  Log("playlistCountPM = " + Str(playlistCountPM));
  ShowLoadLook();
}

void CreatePlaylistPresetManager::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  // Read on each pass, so the preset list follows a removal even though the delete button passes
  // code 8 on this screen rather than 0.
  playlistCountPM = StoredTotal();
  for (int k = 1; k <= kRows; ++k)
    Gui::Label(SongLabelRect(k), presetSongTitle[static_cast<std::size_t>(k - 1)], "SongLabel");
  DrawPlaylist(playlistCountPM);
}

// [SECTION] Custom editor

void CreatePlaylistCustomManager::ResetStatics() {
  myCustomSongTitles.clear();
  myCustomSongNames.clear();
  playlistCountCPM = customSongCountCPM = 0;
}

void CreatePlaylistCustomManager::GeneratePlaylistForGUI() {
  playlistCountCPM = StoredTotal();
  Log("CUSTOM GeneratePlaylistForGUI says playlistCountCPM  " + Str(playlistCountCPM));
}

void CreatePlaylistCustomManager::Awake() {
  // Index 1 matches the code sent by a custom add button and by the delete button on the
  // "CreatePlaylist" screen.
  GameManager::playlistRefresh[1] = &CreatePlaylistCustomManager::GeneratePlaylistForGUI;
}

void CreatePlaylistCustomManager::Start() {
  // CollectSlots appends, so songs left from an earlier run would otherwise be listed twice: 3
  // songs would become 6.
  myCustomSongTitles.clear();
  myCustomSongNames.clear();
  gameManager = FindGameManager();
  playlistCountCPM = StoredTotal();
  // Logged before the slots are collected, so this is still the previous count; CreateCustomArray
  // logs the new one.
  Log("customSongCountCPM = " + Str(customSongCountCPM));
  Log("playlistCountCPM = " + Str(playlistCountCPM));
  ShowLoadLook();
  CreateCustomArray();
}

void CreatePlaylistCustomManager::CreateCustomArray() {
  CollectSlots("CustomSong", myCustomSongTitles, myCustomSongNames);
  // Must be set before the song buttons are activated and before OnGUI draws, as both go by this
  // count.
  customSongCountCPM = static_cast<int>(myCustomSongTitles.size());
  Log("customSongCountCPM = " + Str(customSongCountCPM));
  Log("myCustomSongTitles count = " + Str(static_cast<int>(myCustomSongTitles.size())));
  ActivateSongButtons(SongButton, customSongCountCPM);
}

void CreatePlaylistCustomManager::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  playlistCountCPM = StoredTotal();
  // The songs are drawn as collected by CreateCustomArray; only the playlist total is read afresh
  // on each pass.
  DrawSongs(myCustomSongTitles, customSongCountCPM);
  DrawPlaylist(playlistCountCPM);
}

// [SECTION] Recorded editor

void CreatePlaylistRecordedManager::ResetStatics() {
  myRecordedSongTitles.clear();
  myRecordedSongNames.clear();
  playlistCountCPM = recordedSongCountRPM = 0;
}

void CreatePlaylistRecordedManager::GeneratePlaylistForGUI() {
  playlistCountCPM = StoredTotal();
  Log("RECORDED GeneratePlaylistForGUI says playlistCountCPM  " + Str(playlistCountCPM));
}

void CreatePlaylistRecordedManager::Awake() {
  // Index 2 matches whichScene of a recorded add button and the delete button's code on
  // "CreatePlaylistRecorded".
  GameManager::playlistRefresh[2] = &CreatePlaylistRecordedManager::GeneratePlaylistForGUI;
}

void CreatePlaylistRecordedManager::Start() {
  myRecordedSongTitles.clear();
  myRecordedSongNames.clear();
  playlistCountCPM = StoredTotal();
  // A side effect beyond this editor: once it has started, the key is absent until something
  // stores it again.
  Prefs::DeleteKey("customSongCountGM");
  Log("playlistCountCPM = " + Str(playlistCountCPM));
  ShowLoadLook();
  CreateRecordedArray();
}

// Works like the custom editor's CreateCustomArray on the "RecordedSong" keys, and likewise relies
// on Start having emptied both lists.
void CreatePlaylistRecordedManager::CreateRecordedArray() {
  CollectSlots("RecordedSong", myRecordedSongTitles, myRecordedSongNames);
  recordedSongCountRPM = static_cast<int>(myRecordedSongTitles.size());
  Log("recordedSongCountRPM = " + Str(recordedSongCountRPM));
  Log("myRecordedSongTitles count = " + Str(static_cast<int>(myRecordedSongTitles.size())));
  ActivateSongButtons(SongButton, recordedSongCountRPM);
}

void CreatePlaylistRecordedManager::OnGUI() {
  Gui::SetSkin(guiSkin.get());
  playlistCountCPM = StoredTotal();
  DrawSongs(myRecordedSongTitles, recordedSongCountRPM);
  DrawPlaylist(playlistCountCPM);
}

}  // namespace sg
