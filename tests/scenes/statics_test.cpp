// sg::ResetStatics gives every static the value a new process has: the values are taken
// here before main() runs, each static is then changed, and the reset must bring it back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ScreenUtilities.h"
#include "core/GameManager.h"
#include "core/GameManager2.h"
#include "core/GetDocumentPath.h"
#include "core/SongTitle.h"
#include "engine/audio.h"
#include "engine/gui.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "library/GUITouchScroll.h"
#include "library/WholeFile.h"
#include "library/ZipUtil.h"
#include "library/device/MediaPickers.h"
#include "library/device/StreamManager.h"
#include "playlists/PlaylistEditors.h"
#include "playlists/PlaylistFiles.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] ResetStatics

namespace {

// [SECTION] Fixtures and helpers

using namespace sg;

// One static under test. dirty moves it off its first value, fresh tells whether it holds that
// value again, and name is what a failure prints. The two are type-erased, so statics of any type,
// and state reached only through calls, fit in one list.
struct Row {
  std::string name;
  std::function<void()> dirty;
  std::function<bool()> fresh;
};

// A variable whose first value is the one it holds now, at static initialisation.
template <class T>
Row Var(std::string name, T& v, T dirty) {
  // The static itself is captured by reference but its first value by copy, so fresh still has the
  // old value after dirty has run. The dirty value must differ from the first one, or the row
  // would pass even if the reset did nothing. A braced argument such as {3} takes no part in
  // deducing T, which then comes from the static alone.
  return {std::move(name), [&v, dirty] { v = dirty; }, [&v, first = v] { return v == first; }};
}
// Arrays need their own form because == on two arrays compares addresses, not elements. N is
// deduced from the static, so a change of its length needs no change here.
template <class T, std::size_t N>
Row Array(std::string name, T (&v)[N], T dirty) {
  // A copy of all N elements, compared as a vector later.
  std::vector<T> first(v, v + N);
  // Changing the last element alone is enough to make the whole comparison fail, and it also shows
  // up a reset that stops short of the end.
  return {std::move(name), [&v, dirty] { v[N - 1] = dirty; },
          [&v, first] { return std::vector<T>(v, v + N) == first; }};
}

// Wanted for its address alone: a non-null value for a callback slot and, cast, for an object
// pointer. The rows store and compare that pointer; they never call or follow it.
void Step() {}
// Matches the signature of the zipper's hook so that its address can be stored there.
bool StepHook(const char*, const std::string&) { return false; }

// The statics the two game managers share by name.
template <class M>
std::vector<Row> ManagerRows(const std::string& m) {
  // M must have each of the statics below, with a type that takes the dirty value given, or this
  // does not compile. The prefix m tells the two managers' rows apart in a failure.
  const std::vector<std::string> some{"x"};
  return {
      Var(m + "::myPlayListName", M::myPlayListName, some),
      Var(m + "::myPlayListTitle", M::myPlayListTitle, some),
      Var(m + "::myCustomSongTitle", M::myCustomSongTitle, some),
      Var(m + "::level", M::level, 3),
      Array(m + "::levelIndex", M::levelIndex, 2),
      Var(m + "::dontLoadNextLevel", M::dontLoadNextLevel, true),
      Var(m + "::paused", M::paused, true),
      Var(m + "::duplicateFound", M::duplicateFound, true),
      Var(m + "::dontPause", M::dontPause, true),
      Var(m + "::time", M::time, 4.5f),
      Var(m + "::playlistCountGM", M::playlistCountGM, 7),
      Var(m + "::customSongCountGM", M::customSongCountGM, 7),
      Var(m + "::currentPlaylistSong", M::currentPlaylistSong, 7),
      Var(m + "::customSongToPlay", M::customSongToPlay, std::string("x")),
      Var(m + "::customTrackSelected", M::customTrackSelected, true),
      Var(m + "::customSongTitle", M::customSongTitle, std::string("x")),
  };
}

// Built before main(): the headers' own initialisers have run, nothing else has.
const std::vector<Row> kRows = [] {
  using GM = GameManager;
  const std::vector<std::string> some{"x"};
  std::vector<Row> rows = ManagerRows<GameManager>("GameManager");
  // Moving out works because the loop runs over a temporary vector that lives until the loop ends.
  for (Row& r : ManagerRows<GameManager2>("GameManager2")) rows.push_back(std::move(r));
  // The braces are wrapped in a vector because the elements of a bare initializer list are const
  // and could not be moved from. The runtime's rows capture no first value; they state it: the
  // listener volume is set to 0.3 and must read 1.0 again.
  for (Row& r : std::vector<Row>{
           Var("GameManager::mySongsPlayed", GM::mySongsPlayed, {3}),
           Var("GameManager::myCustomSongName", GM::myCustomSongName, some),
           Array("GameManager::playlistRefresh", GM::playlistRefresh, &Step),
           Var("SongTitle::newTitle", SongTitle::newTitle, false),
           Var("GetDocumentPath::path", GetDocumentPath::path, std::string("/x")),
           Var("HideKeyboard::deviceOrientation", HideKeyboard::deviceOrientation, DeviceOrientation::FaceUp),
           Var("PlayLabel::Instance", PlayLabel::Instance, reinterpret_cast<PlayLabel*>(&Step)),
           Var("CreatePlaylistPresetManager::presetSongTitle", CreatePlaylistPresetManager::presetSongTitle, {"x"}),
           Var("CreatePlaylistCustomManager::myCustomSongTitles", CreatePlaylistCustomManager::myCustomSongTitles,
               some),
           Var("CreatePlaylistCustomManager::myCustomSongNames", CreatePlaylistCustomManager::myCustomSongNames, some),
           Var("CreatePlaylistRecordedManager::myRecordedSongTitles",
               CreatePlaylistRecordedManager::myRecordedSongTitles, some),
           Var("CreatePlaylistRecordedManager::myRecordedSongNames", CreatePlaylistRecordedManager::myRecordedSongNames,
               some),
           Var("PlayListManager::arrTextFileNames", PlayListManager::arrTextFileNames, some),
           Var("PlayListManager::myPlayListFromFile", PlayListManager::myPlayListFromFile, some),
           Var("PlayListManager::playlist2CountGM", PlayListManager::playlist2CountGM, 7),
           Var("PlayListManager::customSong2CountGM", PlayListManager::customSong2CountGM, 7),
           Var("PlayListManager::playlistSaveLocation", PlayListManager::playlistSaveLocation, std::string("/x")),
           Var("PlayListManager::playlistName", PlayListManager::playlistName, std::string("x")),
           Var("PlayListManager::lastError", PlayListManager::lastError, std::string("x")),
           Var("GUITouchScroll::inertiaDuration", GUITouchScroll::inertiaDuration, 9.0f),
           Var("CreateMediaFolders::playlistSaveLocation", CreateMediaFolders::playlistSaveLocation, std::string("/x")),
           Var("OnScreenKeyboard::hideInput", eng::OnScreenKeyboard::hideInput, true),
           Var("FolderZipper::fileStepHook", FolderZipper::fileStepHook, &StepHook),
           // The runtime's, through its own calls.
           {"Platform: quit requested", [] { eng::Platform::Quit(); }, [] { return !eng::Platform::quitRequested(); }},
           {"Platform: auto rotation", [] { eng::Platform::SetAutoRotation(true); },
            [] { return !eng::Platform::autoRotation(); }},
           {"Platform: screen kept awake", [] { eng::Platform::KeepScreenAwake(true); },
            [] { return !eng::Platform::screenKeptAwake(); }},
           {"Platform: resolution", [] { eng::Platform::SetResolution(640, 480, true); },
            [] { return eng::Platform::requestedResolution().width == 0; }},
           {"Platform: screen orientation", [] { eng::Platform::SetScreenOrientation("Portrait"); },
            [] { return eng::Platform::screenOrientation() == "LandscapeLeft"; }},
           {"the file writers' step hook",
            [] { SetFileStepHookForTests([](std::string_view, const std::string&) { return false; }); },
            [] { return FileStep("write", "/x"); }},
           {"Platform: data folder owned", [] { eng::Platform::SetOwnsDataFolderForTests(false); },
            [] { return eng::Platform::OwnsDataFolder(); }},
           {"Platform: device orientation", [] { eng::Platform::SetDeviceOrientationForTests("Portrait"); },
            [] { return eng::Platform::deviceOrientation() == "LandscapeLeft"; }},
           {"Audio: listener volume", [] { eng::Audio::SetListenerVolume(0.3f); },
            [] { return eng::Audio::ListenerVolume() == 1.0f; }},
       })
    rows.push_back(std::move(r));
  return rows;
}();

// [SECTION] ResetStatics

TEST(ResetStatics, GivesEveryStaticItsFirstValue) {
  // Everything is changed before the single reset, so the reset has to cope with all of it at
  // once.
  for (const Row& r : kRows) r.dirty();
  ResetStatics();
  // EXPECT rather than ASSERT, so one run names every static that was missed.
  for (const Row& r : kRows) EXPECT_TRUE(r.fresh()) << r.name << " keeps the value of an earlier run";
}

// State kept inside the classes, seen through what a new run does with it.
TEST(ResetStatics, ARunAfterItBehavesAsTheFirst) {
  // Eight items have 40320 orders, so two equal results are hardly chance.
  auto firstShuffle = [] {
    test::Harness h;
    return RandomStringArrayTool::RandomizeStrings({"a", "b", "c", "d", "e", "f", "g", "h"});
  };
  const auto shuffled = firstShuffle();
  // A further shuffle before the reset, so that a generator left alone would not be at its
  // starting point for the next run.
  RandomStringArrayTool::RandomizeStrings({"a", "b"});
  ResetStatics();
  EXPECT_EQ(firstShuffle(), shuffled) << "the random order starts again from the run's seed";

  int steps = 0;
  // Being static, the pointer can be used in the service's lambda without a capture. It is
  // assigned separately because a static's initialiser runs once per process, while steps is a new
  // variable each time the test is repeated.
  static int* counter = nullptr;
  counter = &steps;
  {
    test::Harness h(false);
    eng::ServiceHub::RegisterService([] { ++*counter; });
    eng::SceneManager::Register(0, "Blank", [](eng::Scene&) {});
    h.Load("Blank");
    h.Frames(1);
  }
  // The harness has already been destroyed by the closing brace; each reset in this test falls
  // between two runs, not inside one.
  ResetStatics();
  {
    test::Harness h(false);
    eng::SceneManager::Register(0, "Blank", [](eng::Scene&) {});
    h.Load("Blank");
    h.Frames(1);
  }
  // The first run's one frame makes it 1. The second run registers no service, so a survivor would
  // make it 2.
  EXPECT_EQ(steps, 1) << "a service of the run before still steps";

  // A weak pointer, so the test does not itself keep the clip alive; it expires once the last
  // owner lets go.
  std::weak_ptr<eng::AudioClip> click;
  {
    test::Harness h;
    click = ClickSound();
  }
  ResetStatics();
  EXPECT_TRUE(click.expired()) << "the preset songs and clicks of the run before are still held";

  auto unknownStyleWarnings = [] {
    test::Harness h(false);
    eng::SceneManager::Register(0, "Blank", [](eng::Scene& s) {
      struct Drawer : eng::Component {
        // Asks for the unknown style each time the GUI is drawn, so the warning has repeated
        // chances to appear.
        void OnGUI() override { eng::Gui::Label({0, 0, 100, 20}, "x", "NoSuchStyleAnywhere"); }
      };
      s.CreateObject("Drawer").AddComponent<Drawer>();
    });
    h.Load("Blank");
    h.Frames(2);
    int n = 0;
    // Each matching log line adds 1, the comparison's bool counted as a number.
    for (const auto& l : h.log()) n += l.find("NoSuchStyleAnywhere") != std::string::npos;
    return n;
  };
  // Two frames but one warning: it is given once per run. ASSERT, because the second count proves
  // nothing unless the first was 1.
  ASSERT_EQ(unknownStyleWarnings(), 1);
  ResetStatics();
  // If the style were still remembered as reported, this would be 0.
  EXPECT_EQ(unknownStyleWarnings(), 1) << "an unknown style is reported again in a new run";

  // The editors' own counts: an opening after the reset finds none left from before.
  {
    test::Harness h;
    // One stored custom song gives the first opening something to count; the run after the reset
    // stores none.
    eng::Prefs::SetString("CustomSong24Title", "A");
    eng::Prefs::SetString("CustomSong24Name", "a");
    h.Load("CreatePlaylist");
    h.Frames(2);
  }
  ResetStatics();
  // Not in a block of its own, as its log is read below.
  test::Harness h;
  h.Load("CreatePlaylist");
  h.Frames(2);
  EXPECT_FALSE(h.Logged("customSongCountCPM = 1")) << "the custom editor's count of the run before";
  // Shows that the count was logged at all; the check above would also pass on an empty log.
  EXPECT_TRUE(h.Logged("customSongCountCPM = 0"));
}

}  // namespace
