// The menu screens as a teacher meets them: every button, touched where it is drawn,
// leads where the map says; nothing is cut off or too small; the play-mode screens tell
// when a switch is attached.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/ButtonPress.h"
#include "controls/SongButtons.h"
#include "core/GameManager.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] MenuScreens

namespace {

// [SECTION] Fixtures and helpers

// Every menu screen with its build index.
const std::map<std::string, int> kScreens = {
    {"MainMenu", 1},
    {"ChooseSongSwitchPlay", 2},
    {"SwitchUserChoosesSong", 3},
    {"MomentarySwitchPlay", 4},
    {"TimedSwitchPlay", 5},
    {"ManageCustomAudio", 8},
    {"CreatePlaylistPreset", 9},
    {"MediaPicker", 10},
    {"MediaPickerPlaySong", 11},
    {"ChooseSongSwitchPlayPreset", 13},
    {"ChooseSongSwitchPlayCustom", 14},
    {"ChooseSongSwitchPlayRecorded", 50},
    {"SavePlaylist", 51},
    {"CreatePlaylist", 15},
    {"CreatePlaylistRecorded", 19},
    {"_ManageRecorded", 16},
    {"_2ChooseLearner", 17},
    {"SwitchOptions", 18},
    {"ManageCustomAudio2", 20},
    {"SongPicker", 21},
    {"ManageRecorded", 31},
    {"ManageRecorded2", 32},
    {"PlayOptions", 40},
    {"RepetitivePlay", 41},
    {"_TestSwitch", 42},
    {"SwitchKeyTest", 43},
    {"SwitchKeyEvents", 44},
    {"VideoPickerStep2", 33},
    {"PellumMediaPicker", 34},
};
// The recording screen and the name screen show their buttons step by step; their
// tests are in tests/scenes/recording_screens_test.cpp.

// The map: on this screen, this button leads there ("quit": the app asks to quit; the
// screen itself: it stays, as the clear buttons do).
struct Link {
  const char* screen;
  const char* button;
  const char* leadsTo;
};
const Link kMap[] = {
    {"MainMenu", "ButtonTimedSwitchPlay", "TimedSwitchPlay"},
    {"MainMenu", "ButtonMomentarySwitchPlay", "MomentarySwitchPlay"},
    {"MainMenu", "ButtonSwitchUserChooseSong", "SwitchUserChoosesSong"},
    {"MainMenu", "ButtonChooseSong", "ChooseSongSwitchPlayPreset"},
    {"MainMenu", "ButtonCreatePlayList", "CreatePlaylistPreset"},
    {"MainMenu", "ButtonManageCustomAudio", "ManageCustomAudio"},
    {"MainMenu", "ButtonManageRecordedHome", "_ManageRecorded"},
    {"MainMenu", "ButtonRecordSounds", "RecordSongForSwitchPlay"},
    {"MainMenu", "ButtonSwitchOptions", "SwitchOptions"},
    {"MainMenu", "ButtonQuit", "quit"},
    {"TimedSwitchPlay", "ButtonLetsDoIt", "Playground"},
    {"TimedSwitchPlay", "ButtonMainMenu", "MainMenu"},
    {"TimedSwitchPlay", "ButtonChooseSong", "ChooseSongSwitchPlayPreset"},
    {"TimedSwitchPlay", "ButtonHearSong", "TimedSwitchPlay"},
    {"TimedSwitchPlay", "ButtonShorter", "TimedSwitchPlay"},
    {"TimedSwitchPlay", "ButtonLonger", "TimedSwitchPlay"},
    {"TimedSwitchPlay", "ButtonVolumeDown", "TimedSwitchPlay"},
    {"TimedSwitchPlay", "ButtonVolumeUp", "TimedSwitchPlay"},
    {"MomentarySwitchPlay", "ButtonLetsDoIt", "Playground"},
    {"MomentarySwitchPlay", "ButtonMainMenu", "MainMenu"},
    {"MomentarySwitchPlay", "ButtonChooseSong", "ChooseSongSwitchPlayPreset"},
    {"MomentarySwitchPlay", "ButtonHearSong", "MomentarySwitchPlay"},
    {"MomentarySwitchPlay", "ButtonVolumeDown", "MomentarySwitchPlay"},
    {"MomentarySwitchPlay", "ButtonVolumeUp", "MomentarySwitchPlay"},
    {"MomentarySwitchPlay", "ButtonNoSwitch", "MomentarySwitchPlay"},
    {"SwitchUserChoosesSong", "ButtonLetsDoItSwitch", "Playground"},
    {"SwitchUserChoosesSong", "ButtonCreatePlayList", "CreatePlaylistPreset"},
    {"SwitchUserChoosesSong", "ButtonMainMenu", "MainMenu"},
    {"ChooseSongSwitchPlay", "ButtonMainMenu", "MainMenu"},
    {"ChooseSongSwitchPlayPreset", "ButtonChooseSongCustomMusic", "ChooseSongSwitchPlayCustom"},
    {"ChooseSongSwitchPlayPreset", "ButtonChooseRecordedMusic", "ChooseSongSwitchPlayRecorded"},
    {"ChooseSongSwitchPlayPreset", "ButtonMainMenu", "MainMenu"},
    {"ChooseSongSwitchPlayPreset", "ButtonHearSong", "ChooseSongSwitchPlayPreset"},
    {"ChooseSongSwitchPlayCustom", "ButtonChoosePresetMusic", "ChooseSongSwitchPlayPreset"},
    {"ChooseSongSwitchPlayCustom", "ButtonManageMusic", "ManageCustomAudio"},
    {"ChooseSongSwitchPlayCustom", "ButtonMainMenu", "MainMenu"},
    {"ChooseSongSwitchPlayCustom", "ButtonHearSong", "ChooseSongSwitchPlayCustom"},
    {"ChooseSongSwitchPlayRecorded", "ButtonChoosePresetMusic", "ChooseSongSwitchPlayPreset"},
    {"ChooseSongSwitchPlayRecorded", "ButtonChooseSongCustomMusic", "ChooseSongSwitchPlayCustom"},
    {"ChooseSongSwitchPlayRecorded", "ButtonMainMenu", "MainMenu"},
    {"ChooseSongSwitchPlayRecorded", "ButtonHearSong", "ChooseSongSwitchPlayRecorded"},
    {"CreatePlaylistPreset", "ButtonCustomMusic", "CreatePlaylist"},
    {"CreatePlaylistPreset", "ButtonRecordedMusic", "CreatePlaylistRecorded"},
    {"CreatePlaylistPreset", "ButtonImDonePlaylist", "SwitchUserChoosesSong"},
    {"CreatePlaylistPreset", "ButtonClearPlaylistPreset", "CreatePlaylistPreset"},
    {"CreatePlaylistPreset", "ButtonMainMenu", "MainMenu"},
    {"CreatePlaylistPreset", "ButtonSavePlaylist", "SavePlaylist"},
    {"CreatePlaylist", "ButtonPresetMusic", "CreatePlaylistPreset"},
    {"CreatePlaylist", "ButtonRecordedMusic", "CreatePlaylistRecorded"},
    {"CreatePlaylist", "ButtonImDonePlaylistManager", "CreatePlaylistPreset"},
    {"CreatePlaylist", "ButtonClearPlaylist", "CreatePlaylist"},
    {"CreatePlaylist", "ButtonMainMenu", "MainMenu"},
    {"CreatePlaylist", "ButtonSavePlaylist", "SavePlaylist"},
    {"CreatePlaylistRecorded", "ButtonPresetMusic", "CreatePlaylistPreset"},
    {"CreatePlaylistRecorded", "ButtonCustomMusic", "CreatePlaylist"},
    {"CreatePlaylistRecorded", "ButtonImDonePlaylistManager", "CreatePlaylistPreset"},
    {"CreatePlaylistRecorded", "ButtonClearPlaylistPresetSimple", "CreatePlaylistRecorded"},
    {"CreatePlaylistRecorded", "ButtonMainMenu", "MainMenu"},
    {"CreatePlaylistRecorded", "ButtonSavePlaylist", "SavePlaylist"},
    {"SavePlaylist", "SavePlaylistGUI", "CreatePlaylistPreset"},
    {"SavePlaylist", "ButtonCancelPlaylist", "CreatePlaylistPreset"},
    {"SavePlaylist", "ButtonMainMenu", "MainMenu"},
    {"ManageCustomAudio", "ButtonManageRecordedHome", "_ManageRecorded"},
    {"ManageCustomAudio", "ButtonMainMenu", "MainMenu"},
    {"ManageCustomAudio2", "ButtonPlayCustomSongManage", "ManageCustomAudio2"},
    {"ManageCustomAudio2", "ButtonManageCustomAudioHome", "ManageCustomAudio"},
    {"ManageCustomAudio2", "ButtonMainMenu", "MainMenu"},
    {"SongPicker", "ButtonManageCustomAudioHome", "ManageCustomAudio"},
    {"SongPicker", "ButtonMainMenu", "MainMenu"},
    {"_ManageRecorded", "ButtonManageCustomAudioHome", "ManageCustomAudio"},
    {"_ManageRecorded", "ButtonRecordSounds", "RecordSongForSwitchPlay"},
    {"_ManageRecorded", "ButtonMainMenu", "MainMenu"},
    {"ManageRecorded", "ButtonManageRecordedHome", "_ManageRecorded"},
    {"ManageRecorded", "ButtonMainMenu", "MainMenu"},
    {"ManageRecorded2", "ButtonPlayRecording", "ManageRecorded2"},
    {"ManageRecorded2", "ButtonStopRecording", "ManageRecorded2"},
    {"ManageRecorded2", "ButtonManageRecordedHome", "_ManageRecorded"},
    {"ManageRecorded2", "ButtonMainMenu", "MainMenu"},
    {"MediaPicker", "ButtonMainMenu", "MainMenu"},
    {"MediaPicker", "ButtonPickSong", "MediaPicker"},  // the pickers open over the screen
    {"MediaPicker", "ButtonPickVideo", "MediaPicker"},
    {"MediaPicker", "ButtonStopSong", "MediaPicker"},
    {"VideoPickerStep2", "ButtonAnotherVideo", "MediaPicker"},
    {"VideoPickerStep2", "ButtonMainMenu", "MainMenu"},
    {"PellumMediaPicker", "ImagePickerButton", "PellumMediaPicker"},
    {"PellumMediaPicker", "CameraPickerButton", "PellumMediaPicker"},
    {"PellumMediaPicker", "SaveToPicturesButton", "PellumMediaPicker"},
    {"PellumMediaPicker", "ButtonMainMenu", "MainMenu"},
    {"MediaPickerPlaySong", "ButtonMainMenu", "MainMenu"},
    {"_2ChooseLearner", "ButtonMainMenu", "MainMenu"},
    {"SwitchOptions", "ButtonLoadLevelWithPrefs", "MainMenu"},
    {"SwitchOptions", "ButtonKeyTest", "SwitchKeyTest"},
    {"SwitchOptions", "ButtonPlayOptions", "PlayOptions"},
    {"PlayOptions", "ButtonRepetitivePlay", "RepetitivePlay"},
    {"PlayOptions", "ButtonSwitchOptions", "SwitchOptions"},
    {"PlayOptions", "ButtonMainMenu", "MainMenu"},
    {"RepetitivePlay", "ButtonPlayOptions", "PlayOptions"},
    {"RepetitivePlay", "ButtonMainMenu", "MainMenu"},
    {"_TestSwitch", "ButtonSwitchOptions", "SwitchOptions"},
    {"_TestSwitch", "ButtonMainMenu", "MainMenu"},
    {"SwitchKeyTest", "ButtonKeyEvents", "SwitchKeyEvents"},
    {"SwitchKeyTest", "ButtonSwitchOptions", "SwitchOptions"},
    {"SwitchKeyTest", "ButtonMainMenu", "MainMenu"},
    {"SwitchKeyEvents", "ButtonKeyTest", "SwitchKeyTest"},
    {"SwitchKeyEvents", "ButtonSwitchOptions", "SwitchOptions"},
    {"SwitchKeyEvents", "ButtonMainMenu", "MainMenu"},
};

// Finger 0 down and up at the middle of the object's collider, as the screen shows it.
void Tap(test::Harness& h, const std::string& name) {
  eng::GameObject* o = h.scene().Find(name);
  ASSERT_NE(o, nullptr) << name;
  auto* box = o->GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr) << name;
  eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(box->worldCenter());
  eng::Input::QueueTouch(0, eng::TouchPhase::Began, {p.x, p.y});
  h.Frames(2);
  eng::Input::QueueTouch(0, eng::TouchPhase::Ended, {p.x, p.y});
  h.Frames(1);
}

// The buttons a finger can reach when the screen opens: a play button's stop button waits
// hidden in its place, the load screen's own object is no button while it lists, and the
// entries of a song list are tested on their own (tests/scenes/setting_screens_test.cpp).
std::vector<sg::PressButton*> Buttons(test::Harness& h) {
  std::vector<sg::PressButton*> shown;
  for (sg::PressButton* b : h.scene().FindComponents<sg::PressButton>()) {
    auto* box = b->gameObject().GetComponent<eng::BoxCollider>();
    if (b->gameObject().activeInHierarchy() && !dynamic_cast<sg::ButtonSong*>(b) && (!box || box->enabled()))
      shown.push_back(b);
  }
  return shown;
}

class MenuScreens : public test::AppTest {};

// [SECTION] MenuScreens

TEST_F(MenuScreens, EveryButtonLeadsWhereTheMapSaysAndEveryButtonIsOnTheMap) {
  std::map<std::string, std::set<std::string>> mapped;
  for (const Link& l : kMap) {
    SCOPED_TRACE(std::string(l.screen) + " / " + l.button);
    mapped[l.screen].insert(l.button);
    // The play buttons start play only with a playlist (a clear button empties it again);
    // one was saved too, so a control shown only after a save must be on the map.
    eng::Prefs::SetString("PlaylistSong1Title", "Jingle Bells");
    eng::Prefs::SetString("PlaylistSong1Name", "8");
    eng::Prefs::SetString("HasPlaylist", "True");
    h.Load(l.screen);
    h.Frames(2);
    Tap(h, l.button);
    h.Seconds(1.1);
    if (std::string(l.leadsTo) == "quit") {
      EXPECT_TRUE(eng::Platform::quitRequested());
      EXPECT_EQ(h.scene().name(), l.screen);
      eng::Platform::ClearQuit();
    } else {
      EXPECT_EQ(h.scene().name(), l.leadsTo);
    }
  }
  for (const auto& [name, index] : kScreens) {
    SCOPED_TRACE(name);
    h.Load(name);
    h.Frames(1);
    for (sg::PressButton* b : Buttons(h)) EXPECT_TRUE(mapped[name].count(b->gameObject().name)) << b->gameObject().name;
  }
  EXPECT_FALSE(mapped["MainMenu"].count("ButtonBackStart")) << "Choose Learner leads to a screen that holds nothing";
}

// The way back is looked for on each screen as built: some button drawn there, touched,
// leads to the main menu.
TEST_F(MenuScreens, EveryScreenHasItsOwnBuildIndexAndAWayBack) {
  for (const auto& [name, index] : kScreens) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(eng::SceneManager::LoadImmediately(index));
    EXPECT_EQ(h.scene().name(), name);
    if (name == "MainMenu") continue;
    std::vector<std::string> buttons;
    for (sg::PressButton* b : Buttons(h)) buttons.push_back(b->gameObject().name);
    bool back = false;
    for (const std::string& button : buttons) {
      h.Load(name);
      h.Frames(2);
      Tap(h, button);
      h.Seconds(1.1);
      back |= h.scene().name() == "MainMenu";
      eng::Platform::ClearQuit();
    }
    EXPECT_TRUE(back) << "no button of " << name << " leads to the main menu";
  }
  EXPECT_FALSE(eng::SceneManager::Exists("MainMenu2"));
}

// Big enough to hit, wholly on the screen, apart from each other, and drawn from a sheet.
TEST_F(MenuScreens, ButtonsAreBigWhollyOnScreenApartAndDrawn) {
  for (const auto& [name, index] : kScreens) {
    SCOPED_TRACE(name);
    h.ClearLog();
    h.Load(name);
    h.Frames(2);
    EXPECT_FALSE(h.LoggedContaining("spriteManager is null"));
    EXPECT_FALSE(h.LoggedContaining("warning:"));
    EXPECT_FALSE(h.LoggedContaining("error:"));
    struct Box {
      std::string name;
      float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (sg::PressButton* b : Buttons(h)) {
      eng::GameObject& o = b->gameObject();
      auto* box = o.GetComponent<eng::BoxCollider>();
      ASSERT_NE(box, nullptr) << o.name;
      eng::Vec3 c = box->worldCenter();
      Box bb{o.name, c.x - box->size.x / 2, c.y - box->size.y / 2, c.x + box->size.x / 2, c.y + box->size.y / 2};
      // The playlist editors' rows fill the screen; their buttons stand in one lower row.
      const bool editor = name.rfind("CreatePlaylist", 0) == 0;
      // ... and their save control in the band between the title and the lists.
      const bool fileControl = editor && o.name == "ButtonSavePlaylist";
      // A square button (a volume step, a check box) may be narrower.
      const bool square = box->size.x == box->size.y;
      EXPECT_GE(box->size.x, editor ? 190 : square ? 90 : 250) << o.name;
      EXPECT_GE(box->size.y, fileControl ? 50 : editor ? 72 : 90) << o.name;
      EXPECT_GE(bb.x0, 0) << o.name;
      EXPECT_GE(bb.y0, 0) << o.name;
      EXPECT_LE(bb.x1, eng::Platform::kScreenWidth) << o.name;
      // The editors' title is smaller and higher (44 px at y 728).
      EXPECT_LE(bb.y1, eng::Platform::kScreenHeight - (editor ? 62 : 100)) << o.name << " runs into the title";
      for (const Box& other : boxes)
        EXPECT_FALSE(bb.x0 < other.x1 && other.x0 < bb.x1 && bb.y0 < other.y1 && other.y0 < bb.y1)
            << o.name << " overlaps " << other.name;
      boxes.push_back(bb);
      if (b->traits().look == sg::ButtonLook::Sprite) {
        auto* glue = o.GetComponent<sg::SpriteGlue>();
        ASSERT_NE(glue, nullptr) << o.name;
        ASSERT_TRUE(glue->sprite) << o.name;
        ASSERT_TRUE(glue->spriteManager) << o.name;
        EXPECT_TRUE(glue->spriteManager->material.mainTexture) << o.name << ": its sheet was not drawn";
        EXPECT_EQ(glue->GetColor(), (eng::Color{1, 1, 1, 1})) << o.name << " is tinted";
      }
    }
  }
}

TEST_F(MenuScreens, PlayModeScreensSayWhenASwitchIsAttached) {
  struct Case {
    const char* screen;
    std::vector<const char*> notes;
  };
  const Case cases[] = {{"TimedSwitchPlay", {"SwitchNote"}}, {"MomentarySwitchPlay", {"SwitchNote", "SwitchNote2"}}};
  for (const Case& c : cases) {
    for (bool attached : {false, true}) {
      SCOPED_TRACE(std::string(c.screen) + (attached ? " with a switch" : " without"));
      if (attached) eng::Prefs::SetString("Switch", "True");
      else eng::Prefs::DeleteKey("Switch");
      h.Load(c.screen);
      h.Frames(2);
      for (const char* n : c.notes) EXPECT_EQ(h.Find(n)->activeSelf(), attached) << n;
    }
  }
  EXPECT_EQ(eng::Prefs::GetInt("DynamicGameModeKey"), 3) << "the momentary screen came last";
  h.Load("TimedSwitchPlay");
  h.Frames(1);
  EXPECT_EQ(eng::Prefs::GetInt("DynamicGameModeKey"), 4);
}

}  // namespace
