// User-chooses-song play: the three orders, the scan hand-over and release-required play.
#include "core/input/SwitchInputs.h"
#include "engine/physics.h"
#include "gm_fixture.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlaylistPlayerTest

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

class PlaylistPlayerTest : public GameManagerTest {
 protected:
  // A playground in user-chooses-song play with entries naming preset tracks.
  GameManager& OpenWith(std::vector<std::string> names, const char* order = nullptr) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Title", "Title " + names[i]);
      Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Name", names[i]);
    }
    if (order) Prefs::SetString("SongPlaybackMode", order);
    Prefs::SetInt("DynamicGameModeKey", 2);
    auto& g = Open(GameManager::GM_DYNAMIC, AddDancers);
    h->Frames(1);  // the first step
    return g;
  }
  std::vector<std::string> Steps(GameManager& g, int n) {
    std::vector<std::string> played{clipName()};
    for (int i = 1; i < n; ++i) {
      g.SwitchDown();
      h->Frames(1);
      played.push_back(clipName());
    }
    return played;
  }
};

// [SECTION] PlaylistPlayerTest

TEST_F(PlaylistPlayerTest, SequentialPlaysInOrderThenWrapsAndShowsEachTitle) {
  auto& g = OpenWith({"3", "7", "9"});
  EXPECT_FALSE(source().loop);  // an entry plays once to its end
  EXPECT_EQ(Steps(g, 4), (std::vector<std::string>{"Song 3", "Song 7", "Song 9", "Song 3"}));
  EXPECT_EQ(GameManager::currentPlaylistSong, 1);
  EXPECT_EQ(g.GetSongTitle(), "Title 3");
  EXPECT_EQ(activeGroups(), 1);
  EXPECT_EQ(h->CountLogged("PLAYRANDOMSONG"), 4);
}

TEST_F(PlaylistPlayerTest, APlaylistThatShrankBelowThePositionStartsOver) {
  GameManager::currentPlaylistSong = 5;
  OpenWith({"3", "7"});
  EXPECT_EQ(clipName(), "Song 3");
}

TEST_F(PlaylistPlayerTest, ShufflePlaysEachEntryOnceBeforeRepeating) {
  auto& g = OpenWith({"1", "2", "3"}, "Shuffle");
  auto first = Steps(g, 3);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"Song 1", "Song 2", "Song 3"}));
  EXPECT_EQ(h->CountLogged("We've used all the numbers"), 1);
  EXPECT_TRUE(GameManager::mySongsPlayed.empty());
}

TEST_F(PlaylistPlayerTest, ShuffleClearsAPlayedSetLargerThanTheShrunkenPlaylist) {
  GameManager::mySongsPlayed = {0, 1, 2, 3};
  OpenWith({"1", "2", "3"}, "Shuffle");
  EXPECT_TRUE(clipName() == "Song 1" || clipName() == "Song 2" || clipName() == "Song 3") << clipName();
  EXPECT_EQ(GameManager::mySongsPlayed.size(), 1u);
}

TEST_F(PlaylistPlayerTest, RepeatAlwaysPlaysTheFirstEntry) {
  auto& g = OpenWith({"4", "5", "6"}, "Repeat");
  EXPECT_EQ(Steps(g, 3), (std::vector<std::string>{"Song 4", "Song 4", "Song 4"}));
}

TEST_F(PlaylistPlayerTest, EntriesThatAreNotPresetNumbersPlayNothingButShowTheirTitle) {
  auto& g = OpenWith({"Mine.wav", "99", "-1", "12"});
  EXPECT_EQ(clipName(), "none");
  EXPECT_EQ(g.GetSongTitle(), "Title Mine.wav");
  g.SwitchDown();
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());  // "99": no such clip
  EXPECT_TRUE(h->LoggedContaining("no preset song for track 99"));
  g.SwitchDown();
  h->Frames(1);
  EXPECT_FALSE(source().isPlaying());
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(clipName(), "Song 12");
}

// Entries the custom and recorded editors add play the song of the slot holding them,
// found by title and name wherever compaction has moved it.
TEST_F(PlaylistPlayerTest, SlotEntriesPlayTheirSlotsSong) {
  std::string imported = test::WriteTone(h->home() + "/Music/Imported.wav", 1.0);
  std::string recorded = test::WriteTone(h->home() + "/ozrik-media-an/Songs/Hello.wav", 1.0);
  Prefs::SetString("CustomSong31Title", "Imported");
  Prefs::SetString("CustomSong31Name", "Imported.wav");
  Prefs::SetString("CustomSong31Path", imported);
  Prefs::SetString("RecordedSong26Title", "Hello");
  Prefs::SetString("RecordedSong26Name", "Hello.wav");
  std::string last = test::WriteTone(h->home() + "/ozrik-media-an/Songs/Last.wav", 1.0);
  Prefs::SetString("RecordedSong47Title", "Last");
  Prefs::SetString("RecordedSong47Name", "Last.wav");
  // A slot whose title matches an entry but whose song is another file holds no entry.
  Prefs::SetString("CustomSong40Title", "Gone");
  Prefs::SetString("CustomSong40Name", "Other.wav");
  Prefs::SetString("CustomSong40Path", imported);
  const std::pair<const char*, const char*> entries[] = {{"Imported", "Imported.wav"},
                                                         {"Hello", "Hello.wav"},
                                                         {"Gone", "Gone.wav"},
                                                         {"Last", "Last.wav"},
                                                         {"Title 4", "4"}};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Title", entries[i].first);
    Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Name", entries[i].second);
  }
  Prefs::SetInt("DynamicGameModeKey", 2);
  auto& g = Open(GameManager::GM_DYNAMIC, AddDancers);
  h->Frames(1);  // the first step loads the custom song
  EXPECT_EQ(g.nameToPlayWithPath, "file://" + imported);
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(clipName(), "Imported.wav");
  EXPECT_FALSE(source().loop);
  EXPECT_EQ(g.GetSongTitle(), "Imported");
  source().loop = true;  // as a looping song left it: the player plays each entry once
  g.SwitchDown();
  h->Frames(2);
  EXPECT_EQ(g.nameToPlayWithPath, "file://" + recorded);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FALSE(source().loop);
  EXPECT_EQ(g.GetSongTitle(), "Hello");
  g.SwitchDown();
  h->Frames(2);
  EXPECT_FALSE(source().isPlaying()) << "no slot holds it";
  EXPECT_TRUE(h->Logged("Playlist entry 'Gone' is in no song slot; nothing plays"));
  EXPECT_EQ(g.GetSongTitle(), "Gone");
  g.SwitchDown();
  h->Frames(2);
  EXPECT_EQ(g.nameToPlayWithPath, "file://" + last) << "the last slot";
  EXPECT_TRUE(source().isPlaying());
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(clipName(), "Song 4");
}

// Continuing after a song has ended: the next entry by the playback order; a long name
// (a slot song's) plays the clip the source holds again from its beginning.
TEST_F(PlaylistPlayerTest, AfterASongHasEndedTheNextEntryPlaysAndALongNameReplaysTheSourcesClip) {
  auto& g = OpenWith({"3", "Mine.wav", "9"});
  ASSERT_EQ(clipName(), "Song 3");
  ASSERT_EQ(GameManager::currentPlaylistSong, 1);
  h->Frames(30);  // half a second into "Song 3"
  ASSERT_GT(source().time(), 0.4f);
  h->ClearLog();
  g.PlaySongHasEndedPlaylist();
  EXPECT_EQ(h->log().front(), "PlaySongHasEndedPlaylist");
  EXPECT_EQ(clipName(), "Song 3") << "the source's clip again";
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(source().time(), 0.0f) << "from its beginning";
  EXPECT_EQ(GameManager::currentPlaylistSong, 2);
  EXPECT_EQ(g.GetSongTitle(), "Title Mine.wav");
  g.PlaySongHasEndedPlaylist();
  EXPECT_EQ(clipName(), "Song 9");
  EXPECT_FALSE(source().loop);
  EXPECT_EQ(GameManager::currentPlaylistSong, 3);
  g.PlaySongHasEndedPlaylist();  // past the end: the first entry
  EXPECT_EQ(clipName(), "Song 3");
  EXPECT_EQ(GameManager::currentPlaylistSong, 1);
  EXPECT_EQ(h->CountLogged("PlaySongHasEndedPlaylist"), 3);
  EXPECT_FALSE(h->Logged("PLAYRANDOMSONG"));
}

TEST_F(PlaylistPlayerTest, AnEmptyPlaylistOrAScanPickOutsideItPlaysNothing) {
  auto& g = OpenWith({});
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(GameManager::currentPlaylistSong, 0);
  EXPECT_TRUE(h->Logged("The playlist is empty; nothing plays"));
  GameManager::myPlayListTitle = {"A"};
  GameManager::myPlayListName = {"2"};
  Prefs::SetString("ScanByListMode", "True");
  for (int pick : {5, -1}) {
    Prefs::SetInt("SongFromScan", pick);
    g.SwitchDown();
    h->Frames(1);
    EXPECT_FALSE(source().isPlaying()) << pick;
    EXPECT_EQ(GameManager::currentPlaylistSong, 0);
  }
  Prefs::SetInt("SongFromScan", 0);
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(clipName(), "Song 2");
  EXPECT_TRUE(source().loop);  // a scan pick loops
  EXPECT_EQ(GameManager::currentPlaylistSong, 1);
}

TEST_F(PlaylistPlayerTest, ReleaseRequiredCountsReleasesAndIgnoresPresses) {
  Prefs::SetInt("GameStateKey", 2);
  auto& g = OpenWith({"1", "2", "3"});
  ASSERT_TRUE(g.releaseRequired);
  g.SwitchDown();
  h->Frames(1);
  EXPECT_EQ(clipName(), "Song 1");
  g.SwitchUp();
  h->Frames(1);
  EXPECT_EQ(clipName(), "Song 2");
  EXPECT_TRUE(h->Logged("GameManager SwitchUp says releaseRequired"));
  Prefs::SetInt("GameStateKey", 0);
  auto& g2 = OpenWith({"1", "2", "3"});
  GameManager::currentPlaylistSong = 1;
  g2.SwitchUp();  // without release required a release changes nothing
  h->Frames(1);
  EXPECT_EQ(GameManager::currentPlaylistSong, 1);
}

TEST_F(PlaylistPlayerTest, ReleaseRequiredTimedPlayStartsAPeriodOnEveryRelease) {
  Prefs::SetInt("GameStateKey", 2);
  Prefs::SetInt("DynamicGameModeKey", 4);
  auto& g = Open(GameManager::GM_DYNAMIC, AddDancers, [](eng::Scene& s, GameManager& gm) {
    auto& o = s.CreateObject("ReleaseSwitch");
    o.AddComponent<eng::AudioSource>();
    auto& r = o.AddComponent<sg::ButtonSwitchReleaseTimed>();
    r.myAudioSource = o.GetComponent<eng::AudioSource>();
    gm.buttonSwitchReleaseTimed = &r;
  });
  h->Seconds(12);  // the automatic period is over
  auto* r = h->Find("ReleaseSwitch")->GetComponent<sg::ButtonSwitchReleaseTimed>();
  r->isFirstTouch = false;
  g.SwitchUp();
  h->Frames(1);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_TRUE(r->isFirstTouch);  // re-armed
  h->Seconds(2);
  g.SwitchUp();  // 2 s in: a second period at once
  h->Frames(1);
  EXPECT_EQ(h->CountLogged("UpdateTimedSwitchPlay ran"), 2);
  h->Seconds(8);  // the first period's end still pauses
  EXPECT_FALSE(source().isPlaying());
}

}  // namespace
