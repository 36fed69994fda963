// The older game manager: where it differs from the game manager (one table, both run
// on the same screen and the same preferences), its own store and scene operations,
// its start-up and its switch events, and its play screen.
#include "core/GameManager2.h"

#include "core/SongTitle.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "gm_fixture.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] GameManager2Test
// [SECTION] GameManager2Scenes
// [SECTION] GameManager2Test (2)
// [SECTION] OlderPlayground

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;
using sg::GameManager;
using sg::GameManager2;

// "T3": built by appending (GCC 12 warns wrongly about a one-letter literal + to_string).
std::string Named(const char* prefix, std::size_t k) {
  std::string s = prefix;
  s += std::to_string(k);
  return s;
}

class GameManager2Test : public test::GameManagerTest {
 protected:
  void SetUp() override {
    test::GameManagerTest::SetUp();
    GameManager2::ResetStatics();
  }
  void TearDown() override {
    GameManager2::ResetStatics();
    test::GameManagerTest::TearDown();
  }

 public:  // the difference table's scenarios use these
  using test::GameManagerTest::h;
  // A screen with the older game manager in that mode, dancers beside it.
  GameManager2& Open2(int mode) {
    auto clipsCopy = clips;
    eng::SceneManager::Register(2, "Older", [=](eng::Scene& s) {
      AddDancers(s);
      auto& o = s.CreateObject("GameManager");  // the audio steps use the own object's source
      o.AddComponent<eng::AudioSource>();
      auto& g = o.AddComponent<GameManager2>();
      g.gameMode = static_cast<GameManager2::GAME_MODE>(mode);
      g.audioClips = clipsCopy;
    });
    h->Load("Older");
    h->Frames(1);  // its start, before the first fixed step
    return *h->Find("GameManager")->GetComponent<GameManager2>();
  }
  void Playlist(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Title", "Title " + names[i]);
      Prefs::SetString("PlaylistSong" + std::to_string(i + 1) + "Name", names[i]);
    }
  }
  // What is heard: the clip, looped or not, or silence.
  std::string Heard() const {
    if (!source().isPlaying()) return "silence";
    return clipName() + (source().loop ? " looped" : " once");
  }
  void Step() { h->Frames(2); }  // two frames hold a fixed step or more
  // The switch events and the title of whichever manager the screen carries.
  void Switch(bool down) {
    if (auto* g = h->Find("GameManager")->GetComponent<GameManager>()) down ? g->SwitchDown() : g->SwitchUp();
    if (auto* g = h->Find("GameManager")->GetComponent<GameManager2>()) down ? g->SwitchDown() : g->SwitchUp();
  }
  std::string Title() {
    if (auto* g = h->Find("GameManager")->GetComponent<GameManager>()) return g->GetSongTitle();
    return h->Find("GameManager")->GetComponent<GameManager2>()->GetSongTitle();
  }
  std::string Stored(const char* key) {
    if (!Prefs::HasKey(key)) return "none";
    return key == std::string("ReinforcementTimeKey") ? eng::Str(Prefs::GetFloat(key))
                                                      : std::to_string(Prefs::GetInt(key));
  }
};

// One scenario, run once with GameManager and once with GameManager2 on the same
// stored settings; what each leaves behind.
struct Difference {
  const char* what;
  std::function<void(GameManager2Test&)> before;       // preferences
  int mode;                                            // the screen's gameMode
  std::function<std::string(GameManager2Test&)> then;  // after the first steps
  std::string gameManager, older;
};

// [SECTION] GameManager2Test

TEST_F(GameManager2Test, ItDiffersFromTheGameManagerWhereItSaysAndOnlyThere) {
  auto heardAfterSteps = [](int steps) {
    return [steps](GameManager2Test& t) {
      std::string out = t.Heard();
      for (int i = 1; i < steps; ++i) {
        t.Switch(true);
        t.h->Frames(2);
        out += ", " + t.Heard();
      }
      return out;
    };
  };
  // What is heard after each of the timed events: {seconds from now, then a press (down),
  // a release (up) or nothing}.
  struct At {
    double seconds;
    int event;  // 1 down, 2 up, 0 none
  };
  auto heardAt = [](std::vector<At> events) {
    return [events](GameManager2Test& t) {
      std::string out;
      for (const At& e : events) {
        t.h->Seconds(e.seconds);
        if (e.event) {
          t.Switch(e.event == 1);
          t.h->Frames(2);
        }
        out += (out.empty() ? "" : ", ") + t.Heard();
      }
      return out;
    };
  };
  // What plays, the stored mode, and whether the mode's setter said so.
  auto heardAndMode = [](GameManager2Test& t) {
    return t.Heard() + ", " + t.Stored("DynamicGameModeKey") +
           (t.h->Logged("SetDynamicGameMode called") ? " logged" : "");
  };
  auto releaseRequired = [](GameManager2Test&) {
    GameManager::SetReleaseRequired(true);
    Prefs::SetInt("DynamicGameModeKey", 4);
    Prefs::SetFloat("ReinforcementTimeKey", 2);
  };
  const Difference table[] = {
      {"the playlist steps: entries 5, abcd, 12, then the first again",
       [](GameManager2Test& t) {
         t.Playlist({"5", "abcd", "12"});
         Prefs::SetInt("DynamicGameModeKey", 2);
       },
       GameManager::GM_DYNAMIC, heardAfterSteps(4), "Song 5 once, silence, Song 12 once, Song 5 once",
       "Song 5 looped, silence, Song 12 looped, Song 5 looped"},
      {"a timed menu screen leaves a stored reward length",
       [](GameManager2Test&) { Prefs::SetFloat("ReinforcementTimeKey", 25); }, GameManager::GM_TIMED_SWITCH_PLAY,
       [](GameManager2Test&) {
         return Prefs::GetInt("DynamicGameModeKey") == 4
                    ? std::to_string(static_cast<int>(Prefs::GetFloat("ReinforcementTimeKey")))
                    : "?";
       },
       "25", "25"},
      {"a timed menu screen on a first visit", [](GameManager2Test&) {}, GameManager::GM_TIMED_SWITCH_PLAY,
       [](GameManager2Test& t) { return t.Stored("DynamicGameModeKey") + ", " + t.Stored("ReinforcementTimeKey"); },
       "4, none", "4, 10"},
      {"a choose-song menu screen", [](GameManager2Test&) {}, GameManager::GM_CHOOSE_SONG_SWITCH_PLAY, heardAndMode,
       "Song 14 looped, 1 logged", "Song 14 looped, 1"},
      {"a user-chooses-song menu screen", [](GameManager2Test&) {}, GameManager::GM_SWITCH_USER_CHOOSES_SONGS,
       heardAndMode, "silence, 2 logged", "silence, 2"},
      {"a momentary menu screen", [](GameManager2Test&) {}, GameManager::GM_MOMENTARY_SWITCH_PLAY,
       [](GameManager2Test& t) {
         return std::to_string(Prefs::GetInt("DynamicGameModeKey")) +
                (t.h->Logged("DynamicGameModeKey = 3") ? " logged" : "");
       },
       "3 logged", "3"},
      {"a slot track at a momentary start",
       [](GameManager2Test&) {
         Prefs::SetInt("DynamicGameModeKey", 3);
         Prefs::SetInt("TrackSelectedKey", 30);
         Prefs::SetString("CustomSong30Name", "mine.wav");
         Prefs::SetString("CustomSong30Path", "/nowhere/mine.wav");
       },
       GameManager::GM_DYNAMIC,
       [](GameManager2Test& t) {
         return t.Heard() + (t.h->Logged("About to play custom song mine.wav") ? ", named" : "") +
                (t.h->LoggedContaining("nameToPlayWithPath = file:///nowhere/mine.wav") ? ", loaded" : "");
       },
       "silence, loaded", "silence, named"},
      {"a preset track at a timed start", [](GameManager2Test&) { Prefs::SetInt("DynamicGameModeKey", 4); },
       GameManager::GM_DYNAMIC, [](GameManager2Test& t) { return t.Heard(); }, "Song 14 looped", "Song 14 looped"},
      {"the selected song's start raises the title flag; the timed title is the chosen song's",
       [](GameManager2Test&) {
         Prefs::SetInt("DynamicGameModeKey", 4);
         Prefs::SetString("SongTitleForGUI", "Chosen");
         sg::SongTitle::newTitle = false;
       },
       GameManager::GM_DYNAMIC,
       [](GameManager2Test& t) { return std::string(sg::SongTitle::newTitle ? "raised, " : "down, ") + t.Title(); },
       "raised, Chosen", "raised, Chosen"},
      // Release required, 2-s periods: a release at 1 s, a press after the first period,
      // a release at 2.6 s, heard at 3.6 s. The game manager starts a period at each
      // release, so the one begun at 1 s ends at 3 s and pauses the third; the older
      // manager ignored the release during the first period.
      {"release-required timed play", releaseRequired, GameManager::GM_DYNAMIC,
       heardAt({{1.0, 2}, {1.2, 1}, {0.3, 2}, {1.0, 0}}), "Song 14 looped, silence, Song 14 looped, silence",
       "Song 14 looped, silence, Song 14 looped, Song 14 looped"},
  };
  for (const Difference& d : table) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::string(d.what) + (older ? " (GameManager2)" : " (GameManager)"));
      Prefs::DeleteAll();
      GameManager::ResetStatics();
      GameManager2::ResetStatics();
      h->ClearLog();
      d.before(*this);
      if (older) Open2(d.mode);
      else Open(d.mode, AddDancers);
      h->Frames(2);
      EXPECT_EQ(d.then(*this), older ? d.older : d.gameManager);
    }
  }
}

TEST_F(GameManager2Test, ItsStateIsItsOwnAndItsPlayerWrapsOrWaitsOnAnEmptyList) {
  Playlist({"3", "7"});
  Prefs::SetInt("DynamicGameModeKey", 2);
  GameManager2::currentPlaylistSong = 5;  // past the end of a list that shrank
  auto& g = Open2(GameManager2::GM_DYNAMIC);
  Step();
  EXPECT_EQ(Heard(), "Song 3 looped");
  EXPECT_EQ(GameManager2::currentPlaylistSong, 1);
  EXPECT_EQ(g.GetSongTitle(), "Title 3");
  EXPECT_TRUE(GameManager::myPlayListTitle.empty()) << "GameManager's lists are not touched";
  EXPECT_EQ(activeGroups(), 1);

  GameManager2::myPlayListName.clear();
  GameManager2::myPlayListTitle.clear();
  g.SwitchDown();
  Step();
  EXPECT_EQ(Heard(), "silence");
  EXPECT_TRUE(h->Logged("The playlist is empty; nothing plays"));
  EXPECT_EQ(GameManager2::currentPlaylistSong, 1);
  GameManager2::currentPlaylistSong = 0;
  EXPECT_EQ(g.GetSongTitle(), "") << "nothing played yet";
}

TEST_F(GameManager2Test, StartUpReloadsTheListsClosingGapsAndPicksItsHandler) {
  for (int k : {1, 3, 6, 7}) {
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Title", Named("T", static_cast<std::size_t>(k)));
    Prefs::SetString("PlaylistSong" + std::to_string(k) + "Name", std::to_string(k));
  }
  Prefs::SetString("CustomSong24Title", "Mine");
  Open2(GameManager2::GM_MAIN_MENU);
  EXPECT_EQ(GameManager2::myPlayListTitle, (std::vector<std::string>{"T1", "T3", "T6", "T7"}));
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 4);
  for (int k : {1, 3, 6}) EXPECT_TRUE(h->Logged("Song" + std::to_string(k) + " Key Exists")) << k;
  EXPECT_FALSE(h->Logged("Song7 Key Exists")) << "only the first six say so";
  EXPECT_TRUE(h->Logged("GM says customSongCountGM = 1"));
  EXPECT_FALSE(Prefs::HasKey("customSongCountGM"));

  for (int stored : {-1, 0, 1, 5}) {
    SCOPED_TRACE(stored);
    if (stored < 0) Prefs::DeleteKey("DynamicGameModeKey");
    else Prefs::SetInt("DynamicGameModeKey", stored);
    Open2(GameManager2::GM_DYNAMIC);
    h->Frames(3);
    EXPECT_EQ(Heard(), "silence");
    EXPECT_EQ(activeGroups(), 0);
  }
}

TEST_F(GameManager2Test, TheClockCountsFixedStepsFromZeroAndStandsStillWhilePaused) {
  GameManager2::time = 9;
  Open2(GameManager2::GM_MAIN_MENU);
  EXPECT_EQ(GameManager2::time, 0) << "no fixed step in the first frame";
  h->Seconds(1);
  EXPECT_NEAR(GameManager2::time, 1.0f, 0.041f);
  EXPECT_EQ(GameManager::time, 0) << "the game manager's clock is another";
  GameManager2::PauseGame(true);
  const float at = GameManager2::time;
  h->Seconds(0.5);
  EXPECT_EQ(GameManager2::time, at);
}

TEST_F(GameManager2Test, AtCreationTheSoundOffBitSetsTheListenerWhateverTheVolume) {
  Prefs::SetInt("VolumeKey", 3);
  for (bool off : {true, false}) {
    SCOPED_TRACE(off);
    GameManager::SetGameState(GameManager::SOUND_OFF, off);
    h->ClearLog();
    Open2(GameManager2::GM_MAIN_MENU);
    EXPECT_EQ(eng::Audio::ListenerVolume(), off ? 0.0f : 1.0f);
    EXPECT_TRUE(h->Logged(std::string("GM.level:0 GM.soundOff:") + (off ? "True" : "False")));
  }
}

TEST_F(GameManager2Test, PeriodsIgnoreTheirSwitchUntilTheyEnd) {
  Prefs::SetInt("DynamicGameModeKey", 3);
  auto& g = Open2(GameManager2::GM_DYNAMIC);
  Step();
  EXPECT_EQ(Heard(), "Song 14 looped");
  EXPECT_TRUE(g.inMomentarySwitchPlayStartMode);
  g.SwitchUp();  // ignored in the preview
  Step();
  EXPECT_EQ(Heard(), "Song 14 looped");
  h->Seconds(5.8);
  EXPECT_EQ(Heard(), "Song 14 looped") << "the preview lasts 6 s";
  h->Seconds(0.3);
  EXPECT_EQ(Heard(), "silence");
  EXPECT_EQ(activeGroups(), 0);
  g.SwitchDown();
  Step();
  EXPECT_EQ(Heard(), "Song 14 looped");
  EXPECT_EQ(activeGroups(), 1);
  g.SwitchUp();
  Step();
  EXPECT_EQ(Heard(), "silence");
  EXPECT_EQ(activeGroups(), 0) << "the release takes the dancers away";

  Prefs::SetInt("DynamicGameModeKey", 4);
  Prefs::SetFloat("ReinforcementTimeKey", 2);
  auto& timed = Open2(GameManager2::GM_DYNAMIC);
  Step();
  EXPECT_TRUE(timed.inTimedSwitchPlayMode);
  timed.SwitchDown();  // during the period: ignored
  Step();
  h->Seconds(2.1);
  EXPECT_EQ(Heard(), "silence");
  EXPECT_GT(source().time(), 1.5f) << "paused where the period ended, not stopped";
  EXPECT_FALSE(timed.inTimedSwitchPlayMode);
  timed.SwitchUp();  // release-required is off: a release starts nothing
  Step();
  EXPECT_EQ(Heard(), "silence");
  timed.SwitchDown();
  Step();
  EXPECT_EQ(Heard(), "Song 14 looped");
}

int g_refreshed[3];

TEST_F(GameManager2Test, ItsStoreRefusesDuplicatesAndTheTwentyFifthAndWritesNoMoreThanItsLists) {
  for (int& r : g_refreshed) r = 0;
  GameManager::playlistRefresh[0] = [] { ++g_refreshed[0]; };
  GameManager::playlistRefresh[1] = [] { ++g_refreshed[1]; };
  GameManager::playlistRefresh[2] = [] { ++g_refreshed[2]; };
  Open2(GameManager2::GM_MAIN_MENU);
  GameManager2::CheckSongListForDuplicates("A", "1", 1, 0);
  GameManager2::CheckSongListForDuplicates("A", "2", 2, 1);
  EXPECT_TRUE(GameManager2::duplicateFound);
  EXPECT_TRUE(h->Logged("Duplicate Song Title Found"));
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 1);
  GameManager2::DeletePlaylistArray(1);
  EXPECT_TRUE(h->Logged("whichScene = 1"));
  GameManager2::CheckSongListForDuplicates("A", "1", 1, 2);
  EXPECT_EQ(Prefs::GetString("PlaylistSong1Title"), "A");
  EXPECT_EQ(g_refreshed[0], 1);
  EXPECT_EQ(g_refreshed[1], 1);
  EXPECT_EQ(g_refreshed[2], 0) << "the recorded editor is not refreshed from here";
  EXPECT_TRUE(GameManager::myPlayListTitle.empty());

  for (int i = 2; i <= 24; ++i)
    GameManager2::CheckSongListForDuplicates(Named("T", static_cast<std::size_t>(i)), std::to_string(i), i, 0);
  GameManager2::CheckSongListForDuplicates("Extra", "9", 25, 0);
  EXPECT_EQ(GameManager2::myPlayListTitle.size(), 24u);
  EXPECT_EQ(Prefs::GetInt("PlaylistTotal"), 24);
  EXPECT_FALSE(Prefs::HasKey("PlaylistSong25Title"));

  // A stored total beyond the lists writes what they hold; 0 or 25 write nothing.
  struct Case {
    int total;
    std::size_t lists;
    int written;
  };
  for (const Case& c : {Case{5, 3, 3}, Case{2, 3, 2}, Case{0, 3, 0}, Case{25, 3, 0}}) {
    SCOPED_TRACE(c.total);
    GameManager2::myPlayListTitle.assign(c.lists, "t");
    GameManager2::myPlayListName.assign(c.lists, "1");
    for (std::size_t i = 0; i < c.lists; ++i) GameManager2::myPlayListTitle[i] = Named("t", i);
    Prefs::SetInt("PlaylistTotal", c.total);
    GameManager2::UpdatePlaylistArray(3);
    int written = 0;
    for (int k = 1; k <= 24; ++k) written += Prefs::HasKey("PlaylistSong" + std::to_string(k) + "Title") ? 1 : 0;
    EXPECT_EQ(written, c.written);
  }
  // A reset forgets the playlist in memory with its keys: the next add is entry 1.
  GameManager2::ResetGameState();
  GameManager2::CheckSongListForDuplicates("t0", "4", 1, 3);
  EXPECT_EQ(GameManager2::myPlayListTitle, (std::vector<std::string>{"t0"}));
  EXPECT_EQ(Prefs::GetString("PlaylistSong1Name"), "4");
  for (auto& f : GameManager::playlistRefresh) f = nullptr;
}

// [SECTION] GameManager2Scenes

TEST(GameManager2Scenes, ItsSceneOperationsLoadByIndexOrNameWithTheirLogLines) {
  struct Case {
    void (*op)();
    const char* log;
    int index;  // -1: by name
    const char* name;
  };
  const Case cases[] = {
      {GameManager2::LoadEndGame, "GameManager.LoadEndGame", 1, "MainMenu"},
      {GameManager2::ReloadLevel, "GameManager.LoadLevel :0", 5, "TimedSwitchPlay"},
      {GameManager2::LoadMomentarySwitchPlay, "GameManager.LoadLevelSelection", 4, "MomentarySwitchPlay"},
      {GameManager2::LoadMainMenu, "GameManager.LoadMainMenu", 1, "MainMenu"},
      {GameManager2::LoadChooseSongSwitchPlay, "GameManager.LoadChooseSongSwitchPlay", 2, "ChooseSongSwitchPlay"},
      {GameManager2::LoadSwitchUserChoosesSongs, "GameManager.LoadSwitchUserChoosesSongs", 3, "SwitchUserChoosesSong"},
      {GameManager2::LoadTimedSwitchPlay, "GameManager.LoadLevelSelection", 5, "TimedSwitchPlay"},
      {GameManager2::LoadMediaPicker, "GameManager.LoadLevelSelection", -1, "MediaPicker"},
      {GameManager2::LoadCreatePlayList, "GameManager.LoadLevelSelection", -1, "CreatePlaylistPreset"},
      {GameManager2::LoadPlayground, nullptr, 6, "Playground"},
  };
  test::Harness app;  // the app's own build list
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.Load("_2ChooseLearner");
    app.Frames(1);
    app.ClearLog();
    c.op();
    app.Frames(1);
    EXPECT_EQ(app.scene().name(), c.name);
    if (c.index >= 0) { EXPECT_EQ(app.scene().buildIndex(), c.index); }
    if (c.log) { EXPECT_TRUE(app.Logged(c.log)); }
  }
  EXPECT_EQ(GameManager2::GetLevelIndex(2), 7);
}

// [SECTION] GameManager2Test (2)

TEST_F(GameManager2Test, PlaySongStopsAndStoresNothingForTheSelectedTrackAndNamesASlotTrack) {
  auto& g = Open2(GameManager2::GM_MAIN_MENU);
  Prefs::SetInt("TrackSelectedKey", 3);
  g.PlaySong(3);
  EXPECT_EQ(Heard(), "silence");
  EXPECT_FALSE(Prefs::HasKey("SongTitleForGUI"));
  g.PlaySong(5);
  EXPECT_EQ(Heard(), "Song 5 once");
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), "Song 5");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 5);
  Prefs::SetString("CustomSong28Name", "m.wav");
  Prefs::SetString("CustomSong28Title", "My Song");
  g.PlaySong(28);
  EXPECT_EQ(Heard(), "silence");
  EXPECT_TRUE(GameManager2::customTrackSelected);
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), "My Song");
  EXPECT_TRUE(h->Logged("About to play custom song m.wav"));
  h->ClearLog();
  g.PlaySongManage(-1);
  EXPECT_EQ(Heard(), "Song 14 once");
  EXPECT_EQ(Prefs::GetInt("TrackSelectedKey"), 14);
  EXPECT_EQ(Prefs::GetString("SongTitleForGUI"), "My Song") << "only PlaySong stores the title";
  EXPECT_FALSE(h->LoggedContaining("track")) << "nor writes its lines";
}

// [SECTION] OlderPlayground

// The play screen of its own: space drives the older manager, not the game manager.
TEST(OlderPlayground, SpaceStartsAPeriodThroughTheOlderManager) {
  GameManager2::ResetStatics();
  test::Harness h;
  Prefs::SetInt("DynamicGameModeKey", 4);
  Prefs::SetFloat("ReinforcementTimeKey", 1);
  h.Load("OlderPlayground");
  h.Frames(2);
  auto* g = h.Find("GameManager2")->GetComponent<GameManager2>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(h.Find("GameManager"), nullptr);
  auto& src = *h.Find("GameManager2")->GetComponent<eng::AudioSource>();
  EXPECT_TRUE(src.isPlaying()) << "the first period starts by itself";
  h.Seconds(1.2);
  EXPECT_FALSE(src.isPlaying());
  h.KeyDown("space");
  h.Frames(2);
  h.KeyUp("space");
  h.Frames(1);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_TRUE(g->inTimedSwitchPlayMode);
  EXPECT_EQ(h.scene().buildIndex(), 35);
  GameManager2::ResetStatics();
}

}  // namespace
