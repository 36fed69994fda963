// The three playlist editors: the preset table, the songs collected from the slots, the
// look of a load control, and the store's refresh reaching the editors.
#include "playlists/PlaylistEditors.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/gui.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "playlists/PlaylistButtons.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlaylistEditors

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::CreatePlaylistPresetManager;
using sg::GameManager;

class PlaylistEditors : public test::AppTest {
 protected:
  void Open(const char* editor) {
    h.Load(editor);
    h.Frames(2);
  }
  // Returns pointers into the last frame's list, in drawing order. Use them before running another
  // frame, which replaces that list.
  std::vector<const eng::Gui::Drawn*> Drawn(const char* style) {
    std::vector<const eng::Gui::Drawn*> out;
    for (const eng::Gui::Drawn& d : eng::Gui::LastFrame())
      if (d.style == style) out.push_back(&d);
    return out;
  }
};

// [SECTION] PlaylistEditors

// Row k holds track k - 1, the titles run in alphabetical order, and row 15 holds the
// default track 14, whose title the play screens show when nothing was chosen.
TEST_F(PlaylistEditors, ThePresetTableRunsInAlphabeticalTrackOrder) {
  Open("CreatePlaylistPreset");
  UErrorCode err = U_ZERO_ERROR;
  // Root collation compares by letter and not by byte; in byte order the "è" of "Frère" would sort
  // after every ASCII letter. The caller owns the collator, hence the unique_ptr.
  std::unique_ptr<icu::Collator> root(icu::Collator::createInstance(icu::Locale::getRoot(), err));
  ASSERT_TRUE(U_SUCCESS(err));
  const auto& titles = CreatePlaylistPresetManager::presetSongTitle;
  for (int k = 1; k <= 24; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_FALSE(titles[i].empty());
    EXPECT_EQ(CreatePlaylistPresetManager::presetSongName[i], std::to_string(k - 1));
    // The first row has no title before it, and i - 1 would wrap round. UCOL_LESS is strict, so
    // two equal titles fail as well.
    if (k > 1) { EXPECT_EQ(root->compareUTF8(titles[i - 1], titles[i], err), UCOL_LESS); }
    // Each button carries its own title and name, which must match the table's row, or a press
    // would add another song than the label shows.
    auto* b = h.Find("PresetSong" + std::to_string(k))->GetComponent<sg::PresetPlaylistSongButton>();
    EXPECT_EQ(b->songTitle, titles[i]);
    EXPECT_EQ(b->songName, std::to_string(k - 1));
  }
  EXPECT_EQ(titles[14], GameManager::kDefaultSongTitle);
  // The literal pins the title itself; the line above would still pass if the table and the
  // default changed together.
  EXPECT_EQ(titles[14], "Old MacDonald Had a Farm");
  auto labels = Drawn("SongLabel");
  // An ASSERT, because labels[5], the sixth row, is read next.
  ASSERT_EQ(labels.size(), 24u);
  EXPECT_EQ(labels[5]->text, "Frère Jacques");
}

TEST_F(PlaylistEditors, SlotEditorsListTheirFamilysSongsInSlotOrderWithoutGaps) {
  struct Case {
    const char* editor;
    const char* prefix;
    std::vector<int> slots;
  };
  // The second case has gaps: slots 24, 26 and 30 must fill rows 1, 2 and 3. The third has no
  // songs and must show the note.
  const Case cases[] = {{"CreatePlaylist", "CustomSong", {24, 25, 26}},
                        {"CreatePlaylist", "CustomSong", {24, 26, 30}},
                        {"CreatePlaylistRecorded", "RecordedSong", {}},
                        {"CreatePlaylistRecorded", "RecordedSong", {47}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + " with " + std::to_string(c.slots.size()) + " songs");
    // Slots filled by the case before would otherwise be listed too.
    Prefs::DeleteAll();
    for (int n : c.slots) {
      Prefs::SetString(c.prefix + std::to_string(n) + "Title", "Song in slot " + std::to_string(n));
      Prefs::SetString(c.prefix + std::to_string(n) + "Name", "slot" + std::to_string(n) + ".wav");
    }
    Open(c.editor);
    auto labels = Drawn("SongLabel");
    ASSERT_EQ(labels.size(), c.slots.size());
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(labels[i]->text, "Song in slot " + std::to_string(c.slots[i]));
      // The position follows the row, not the slot: the song of slot 30 sits at
      // kLabelPositions[2].
      EXPECT_EQ(labels[i]->rect.y, sg::kLabelPositions[i].leftY);
    }
    for (int i = 1; i <= 24; ++i)
      EXPECT_EQ(h.Find("SongButton" + std::to_string(i))->activeSelf(), i <= static_cast<int>(c.slots.size())) << i;
    EXPECT_EQ(h.Find("NoSongsNote")->activeSelf(), c.slots.empty());
  }
  // The checks from here on see the state after the last case, the recorded editor with its one
  // song.
  EXPECT_FALSE(Prefs::HasKey("customSongCountGM")) << "the recorded editor deletes it";
  EXPECT_TRUE(h.Logged("recordedSongCountRPM = 1"));
  EXPECT_TRUE(h.Logged("myRecordedSongTitles count = 1"));
}

// The editors show the live look of a scene's load control once a playlist was saved,
// else the dead one; the app's own editors carry none, since nothing loads a playlist.
TEST_F(PlaylistEditors, TheLoadLookFollowsASaveAndTheAppsEditorsCarryNoLoadControl) {
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "after a save" : "before any save");
    if (saved) Prefs::SetString("HasPlaylist", "True");
    else Prefs::DeleteKey("HasPlaylist");
    eng::SceneManager::Register(90, "LoadLooks", [](eng::Scene& s) {
      eng::GameObject& live = s.CreateObject("Live");
      eng::GameObject& dead = s.CreateObject("Dead");
      // Both looks start off, so the one found active was turned on by the editor.
      live.SetActive(false);
      dead.SetActive(false);
      auto& editor = s.CreateObject("Editor").AddComponent<CreatePlaylistPresetManager>();
      // The editor gets these after AddComponent has returned, so it has to choose the look later
      // than its own creation. The scene owns both objects.
      editor.loadLive = &live;
      editor.loadDead = &dead;
    });
    Open("LoadLooks");
    EXPECT_EQ(h.Find("Live")->activeSelf(), saved);
    EXPECT_EQ(h.Find("Dead")->activeSelf(), !saved);
  }
  for (const char* editor : {"CreatePlaylistPreset", "CreatePlaylist", "CreatePlaylistRecorded"}) {
    SCOPED_TRACE(editor);
    Open(editor);
    for (const auto& o : h.scene().objects()) EXPECT_EQ(o->name.find("Load"), std::string::npos) << o->name;
    // Shows the editor was really built; an empty scene would pass the name check above.
    EXPECT_NE(h.Find("ButtonSavePlaylist"), nullptr);
  }
}

// The store names the editor by its refresh code; the editors registered themselves
// when they opened, so core/ needs no editor header.
TEST_F(PlaylistEditors, TheStoresRefreshReachesTheEditorItNames) {
  // Each editor is opened once so that it registers its refresh. The last one stays loaded, so the
  // preset and custom refreshes below run with their own scenes gone.
  for (const char* editor : {"CreatePlaylistPreset", "CreatePlaylist", "CreatePlaylistRecorded"}) Open(editor);
  h.ClearLog();
  // The third argument is the new total and the fourth the refresh code: 0 is the preset editor, 1
  // the custom one, 2 the recorded one.
  GameManager::CheckSongListForDuplicates("A", "1", 1, 0);
  GameManager::CheckSongListForDuplicates("B", "2", 2, 1);
  GameManager::CheckSongListForDuplicates("C", "3", 3, 2);
  // Code 8 names no editor, so this call adds no line to the log below.
  GameManager::UpdatePlaylistArray(8);
  GameManager::DeletePlaylistArray(0);
  // The whole log is compared, so an extra refresh or a changed order fails. The store changes
  // first and the editor follows: the count is logged as 0 before the preset editor reports 0.
  EXPECT_EQ(h.log(), (std::vector<std::string>{
                         "Checking for duplicates GM myPlayListTitle = A 1", "Add the Song duplicateFound = False",
                         "newPlaylistTotal = 1", "PRESET GeneratePlaylistForGUI says playlistCountPM  1",
                         "Checking for duplicates GM myPlayListTitle = B 2", "Add the Song duplicateFound = False",
                         "newPlaylistTotal = 2", "CUSTOM GeneratePlaylistForGUI says playlistCountCPM  2",
                         "Checking for duplicates GM myPlayListTitle = C 3", "Add the Song duplicateFound = False",
                         "newPlaylistTotal = 3", "RECORDED GeneratePlaylistForGUI says playlistCountCPM  3",
                         "playlistCountGM = 0", "PRESET GeneratePlaylistForGUI says playlistCountPM  0"}));
}

TEST_F(PlaylistEditors, EachOpeningLogsWhatItFound) {
  // No total is stored, so the 1 logged below comes from counting the entry keys.
  Prefs::SetString("PlaylistSong1Title", "A");
  Prefs::SetString("PlaylistSong1Name", "1");
  Open("CreatePlaylistPreset");
  EXPECT_TRUE(h.Logged("LeveName = CreatePlaylistPreset"));
  EXPECT_TRUE(h.Logged("playlistCountPM = 1"));
  // A title without a name is enough for the slot to count as a song.
  Prefs::SetString("CustomSong24Title", "X");
  Open("CreatePlaylist");
  // The first visit logs 0 as the count it found and 1 after collecting; the second logs 1 both
  // times. That makes one line with 0 and three with 1.
  Open("CreatePlaylist");
  EXPECT_TRUE(h.Logged("customSongCountCPM = 0")) << "the count left from the visit before: none";
  EXPECT_EQ(h.CountLogged("customSongCountCPM = 1"), 3) << "collected twice, and left once from the first visit";
  EXPECT_TRUE(h.Logged("playlistCountCPM = 1"));
}

}  // namespace
