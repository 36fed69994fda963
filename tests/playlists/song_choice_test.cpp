// The song-choice screens: the entries each family's manager labels and hides, the title
// they show, and the custom song's highlight.
#include "playlists/SongChoice.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/SongButtons.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "library/RecordingFiles.h"
#include "playlists/PlaylistEditors.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] SongChoice

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;

class SongChoice : public test::AppTest {
 protected:
  void Open(const char* screen) {
    h.Load(screen);
    h.Frames(2);
  }
  std::string Label(int k) { return h.Find("Song" + std::to_string(k) + "Title")->GetComponent<eng::TextMesh>()->text; }
  bool Shown(int k) { return h.Find("Song" + std::to_string(k))->activeInHierarchy(); }
  std::string Chosen() { return h.Find("ChosenSong")->GetComponent<eng::TextMesh>()->text; }
  void Tap(const std::string& name) { h.Tap(name); }
};

// [SECTION] SongChoice

// Every screen names a preset track by the title of the song that plays for it: the
// choice screen's entries, the editor's table and the song each entry chooses agree.
TEST_F(SongChoice, ThePresetEntriesCarryTheTitlesOfTheSongsThatPlay) {
  Open("CreatePlaylistPreset");
  const auto editor = sg::CreatePlaylistPresetManager::presetSongTitle;
  Open("ChooseSongSwitchPlayPreset");
  auto* manager = h.Find("ChooseSongPresetManager")->GetComponent<sg::ChooseSongPresetManager>();
  for (int k = 1; k <= 24; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_TRUE(Shown(k));
    EXPECT_FALSE(Label(k).empty());
    EXPECT_EQ(Label(k), editor[i]);
    EXPECT_EQ(manager->presetSongTitle[i], editor[i]);
    EXPECT_EQ(manager->presetSongName[i], std::to_string(k - 1));
  }
  // Tracks 8 to 11 and 20 to 22 are where two tables of titles would part ways.
  for (int track : {8, 9, 10, 11, 20, 21, 22}) {
    SCOPED_TRACE("track " + std::to_string(track));
    Tap("Song" + std::to_string(track + 1));
    EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), track);
    EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), editor[static_cast<std::size_t>(track)]);
    EXPECT_EQ(Chosen(), editor[static_cast<std::size_t>(track)]);
  }
  EXPECT_EQ(Label(9), "Jingle Bells");
  EXPECT_EQ(Label(15), "Old MacDonald Had a Farm");
}

TEST_F(SongChoice, TheTitleShownIsTheChosenSongsOrTheDefaultSongs) {
  for (const char* screen :
       {"ChooseSongSwitchPlayPreset", "ChooseSongSwitchPlayCustom", "ChooseSongSwitchPlayRecorded"}) {
    SCOPED_TRACE(screen);
    Prefs::DeleteKey("SongTitleForGUI");
    Open(screen);
    EXPECT_EQ(Chosen(), "Old MacDonald Had a Farm");
    Prefs::SetString("SongTitleForGUI", "Grandma's Lullaby");
    Open(screen);
    EXPECT_EQ(Chosen(), "Grandma's Lullaby");
  }
}

// Entry k stands for slot k + 23: a filled slot keeps its entry as the screen has it, an
// empty one hides its entry, and nothing moves up.
TEST_F(SongChoice, SlotEntriesStandForTheirSlotsAndEmptySlotsLeaveGaps) {
  struct Case {
    const char* screen;
    const char* prefix;
    const char* manager;
    std::vector<int> slots;
  };
  const Case cases[] = {{"ChooseSongSwitchPlayCustom", "CustomSong", "ChooseSongCustomManager", {24, 26}},
                        {"ChooseSongSwitchPlayCustom", "CustomSong", "ChooseSongCustomManager", {}},
                        {"ChooseSongSwitchPlayRecorded", "RecordedSong", "ChooseSongRecordedManager", {24, 26}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " with " + std::to_string(c.slots.size()) + " songs");
    Prefs::DeleteAll();
    for (int n : c.slots) {
      Prefs::SetString(c.prefix + std::to_string(n) + "Title", "Song of slot " + std::to_string(n));
      Prefs::SetString(c.prefix + std::to_string(n) + "Name", "slot" + std::to_string(n) + ".wav");
    }
    Open(c.screen);
    auto* manager = h.Find(c.manager)->GetComponent<sg::ChooseSongSlotManager>();
    for (int k = 1; k <= 24; ++k) {
      SCOPED_TRACE("entry " + std::to_string(k));
      const bool filled = std::find(c.slots.begin(), c.slots.end(), k + 23) != c.slots.end();
      EXPECT_EQ(Shown(k), filled);
      EXPECT_EQ(manager->SongButton[static_cast<std::size_t>(k - 1)]->activeSelf(), filled);
      EXPECT_EQ(Label(k), filled ? "Song of slot " + std::to_string(k + 23) : "");
    }
    EXPECT_EQ(h.scene().FindAny("NoSongs") != nullptr, c.slots.empty());
  }
  // The recorded manager keeps each slot's title and name, empty for the gap.
  auto* recorded = h.Find("ChooseSongRecordedManager")->GetComponent<sg::ChooseSongRecordedManager>();
  EXPECT_EQ(recorded->recordedSongTitle()[2], "Song of slot 26");
  EXPECT_EQ(recorded->recordedSongName()[2], "slot26.wav");
  EXPECT_EQ(recorded->recordedSongTitle()[1], "");
  Tap("Song3");
  EXPECT_EQ(Prefs::GetInt("ChoosenTrack"), 26);
  EXPECT_EQ(Prefs::GetInt("whichLevel"), 1);
}

TEST_F(SongChoice, TwentyFourRecordedSongsAreAllShown) {
  for (int n = 24; n <= 47; ++n)
    Prefs::SetString("RecordedSong" + std::to_string(n) + "Title", "Take " + std::to_string(n));
  Open("ChooseSongSwitchPlayRecorded");
  for (int k = 1; k <= 24; ++k) {
    EXPECT_TRUE(Shown(k)) << k;
    EXPECT_EQ(Label(k), "Take " + std::to_string(k + 23));
  }
}

// The highlight marks the custom song touched last and the button reads that slot's song;
// it chooses nothing itself (the entry's song button does), and it waits whole seconds.
TEST_F(SongChoice, TheCustomHighlightMovesToTheTouchedSongAndReadsItsSlot) {
  Prefs::SetString("CustomSong30Title", "La Bamba");
  Prefs::SetString("CustomSong30Name", "labamba.ogg");
  Open("ChooseSongSwitchPlayCustom");
  eng::GameObject* ring = h.Find("SongHighlight");
  EXPECT_FALSE(ring->activeSelf());
  eng::GameObject* entry = h.Find("Song7");
  auto* mark = entry->GetComponent<sg::ChooseCustomSongButton>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->trackSelected, 30);
  EXPECT_FLOAT_EQ(mark->buttonActionDelay, 0.5f);
  mark->FingerEnd({});
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_FLOAT_EQ(ring->transform().position().x, entry->transform().position().x);
  EXPECT_FLOAT_EQ(ring->transform().position().y, entry->transform().position().y);
  EXPECT_EQ(mark->songTitle, "La Bamba");
  EXPECT_EQ(mark->songName, "labamba.ogg");
  EXPECT_FALSE(Prefs::HasKey("ChoosenTrack"));
  EXPECT_EQ(mark->RoutineCount(), 1u);
  h.Frames(1);  // 0.5 s as whole seconds is no wait: the routine ends at the next frame
  EXPECT_EQ(mark->RoutineCount(), 0u);
}

// A recorded song chosen here is the song timed play starts with.
TEST_F(SongChoice, ARecordedSongChosenHereIsWhatTimedPlayPlays) {
  Prefs::SetString("RecordedSong25Title", "Grandma Singing");
  Prefs::SetString("RecordedSong25Name", "Grandma Singing.wav");
  test::WriteTone(sg::RecordingsFolder() + "Grandma Singing.wav", 6);
  Open("ChooseSongSwitchPlayRecorded");
  Tap("Song2");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 25);
  Open("TimedSwitchPlay");
  EXPECT_EQ(h.Find("ChosenSong")->GetComponent<eng::TextMesh>()->text, "Grandma Singing");
  Tap("ButtonLetsDoIt");
  h.Seconds(1.1);
  ASSERT_EQ(h.scene().name(), "Playground");
  h.Frames(3);
  auto* music = h.Find("GameManager")->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(music->clip());
  EXPECT_NE(music->clip()->path().find("Grandma Singing.wav"), std::string::npos) << music->clip()->path();
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
