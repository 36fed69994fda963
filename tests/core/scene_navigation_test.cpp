// The scene operations of the game manager, against the app's own build list.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

using sg::GameManager;

TEST(SceneNavigation, EachOperationReachesItsScreen) {
  // These tests use no fixture, so state held in GameManager's static members by earlier tests is
  // cleared by hand.
  GameManager::ResetStatics();
  test::Harness h;
  struct Case {
    void (*op)();
    const char* scene;
    // The build index expected after the load, or -1 where the test checks the name only.
    int index;
  };
  // Two operations end on a screen not evident from their names: LoadEndGame goes to the main
  // menu, and ReloadLevel goes to timed play even when called from the blank scene. LoadLevel
  // takes an argument, so captureless lambdas wrap it to fit the function pointer.
  const Case cases[] = {
      {GameManager::LoadMainMenu, "MainMenu", 1},
      {GameManager::LoadChooseSongSwitchPlay, "ChooseSongSwitchPlay", 2},
      {GameManager::LoadSwitchUserChoosesSongs, "SwitchUserChoosesSong", 3},
      {GameManager::LoadMomentarySwitchPlay, "MomentarySwitchPlay", 4},
      {GameManager::LoadTimedSwitchPlay, "TimedSwitchPlay", 5},
      {GameManager::LoadPlayground, "Playground", 6},
      {GameManager::LoadRecordSongForSwitchPlay, "RecordSongForSwitchPlay", -1},
      {GameManager::LoadManageCustomAudio, "ManageCustomAudio", -1},
      {GameManager::LoadCreatePlayList, "CreatePlaylistPreset", -1},
      {GameManager::LoadMediaPicker, "MediaPicker", -1},
      {GameManager::LoadMediaPickerPlaySong, "MediaPickerPlaySong", -1},
      {GameManager::LoadEndGame, "MainMenu", 1},
      {GameManager::ReloadLevel, "TimedSwitchPlay", 5},
      {[] { GameManager::LoadLevel(1); }, "Playground", 6},
      {[] { GameManager::LoadLevel(0); }, "TimedSwitchPlay", 5},
  };
  // An empty scene that no operation leads to. Starting each case from it means that arriving at
  // the expected screen proves a load took place.
  eng::SceneManager::Register(99, "Blank", [](eng::Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    h.Load("Blank");
    c.op();
    // An operation only requests the change; the scene is replaced during the next frame.
    EXPECT_EQ(h.scene().name(), "Blank");  // only asked for
    h.Frames(1);
    EXPECT_EQ(h.scene().name(), c.scene);
    if (c.index >= 0) { EXPECT_EQ(h.scene().buildIndex(), c.index); }
  }
  EXPECT_TRUE(h.Logged("GameManager.LoadLevel :1"));
}

TEST(SceneNavigation, EveryPlayScreenCarriesAGameManagerWithTheSongs) {
  GameManager::ResetStatics();
  test::Harness h;
  struct Case {
    const char* scene;
    int mode;
  };
  // Each mode is one less than the scene's build index in the test above: Playground has index 6
  // and mode 5.
  const Case cases[] = {{"MainMenu", 0},
                        {"ChooseSongSwitchPlay", 1},
                        {"SwitchUserChoosesSong", 2},
                        {"MomentarySwitchPlay", 3},
                        {"TimedSwitchPlay", 4},
                        {"Playground", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    h.Load(c.scene);
    auto* o = h.Find("GameManager");
    // Stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(o, nullptr);
    auto* gm = o->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameMode, c.mode);
    EXPECT_NE(o->GetComponent<eng::AudioSource>(), nullptr);
    EXPECT_EQ(gm->audioClips.size(), 24u);
  }
}

TEST(SceneNavigation, LaunchRoutesToPlaygroundOnlyWithAutoStart) {
  GameManager::ResetStatics();
  test::Harness h;
  // Build index 0 is the launch scene, which moves on within one frame. It is loaded a second time
  // below so that it reads the changed preference, stored as the text "True".
  h.Load(0);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "MainMenu");
  eng::Prefs::SetString("AutoStartPlayback", "True");
  h.Load(0);
  h.Frames(1);
  EXPECT_EQ(h.scene().name(), "Playground");
}

}  // namespace
