// The guarded start buttons, the empty-playlist card and the clear buttons, on the
// screens that carry them.
#include "controls/GuardedButtons.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] GuardedButtons

namespace {

// [SECTION] Fixtures and helpers

using eng::Prefs;

void Send(eng::GameObject* o, const char* message) {
  ASSERT_NE(o, nullptr);
  o->SendMessage(message, eng::MessageArg::Of(eng::Touch{}));
}
void Release(eng::GameObject* o) {
  Send(o, "FingerBegin");
  Send(o, "FingerEnd");
}

class GuardedButtons : public test::AppTest {};

// [SECTION] GuardedButtons

// "PlaylistTotal" absent or 0: the card and no load; any other count, negative too:
// the screen one second after the release.
TEST_F(GuardedButtons, TheGuardStartsOnlyWithAPlaylist) {
  struct Case {
    const char* screen;
    const char* button;
    const char* opens;
  };
  const Case buttons[] = {{"SwitchUserChoosesSong", "ButtonLetsDoItSwitch", "Playground"},
                          {"MainMenu", "ButtonSwitchUserChooseSong", "SwitchUserChoosesSong"}};
  struct Total {
    bool stored;
    int value;
    bool loads;
  };
  const Total totals[] = {{false, 0, false}, {true, 0, false}, {true, 3, true}, {true, -1, true}};
  for (const Case& c : buttons) {
    for (const Total& t : totals) {
      SCOPED_TRACE(std::string(c.button) + (t.stored ? " with " + std::to_string(t.value) : " without a total"));
      h.Load(c.screen);
      h.Frames(2);
      if (t.stored) Prefs::SetInt("PlaylistTotal", t.value);
      else Prefs::DeleteKey("PlaylistTotal");
      Release(h.Find(c.button));
      EXPECT_EQ(h.Find("PlaylistWarning")->activeSelf(), !t.loads);
      EXPECT_EQ(h.Find(c.button)->GetComponent<sg::GuardedStartButton>()->playlistTotal, t.value);
      h.Seconds(0.95);
      EXPECT_EQ(h.scene().name(), c.screen);
      h.Seconds(0.1);
      EXPECT_EQ(h.scene().name(), t.loads ? c.opens : c.screen);
    }
  }
}

// While the card shows, the two buttons under it take no touches; closing it gives each
// the layer it had (its button sheet's), not the default one.
TEST_F(GuardedButtons, TheCardBlocksTheButtonsUnderItAndGivesTheirLayersBack) {
  h.Load("SwitchUserChoosesSong");
  h.Frames(2);
  eng::GameObject* letsDoIt = h.Find("ButtonLetsDoItSwitch");
  eng::GameObject* create = h.Find("ButtonCreatePlayList");
  const int layers[2] = {letsDoIt->layer, create->layer};
  ASSERT_NE(layers[0], eng::Layers::Default);
  Prefs::SetInt("PlaylistTotal", 0);
  Release(letsDoIt);
  Release(letsDoIt);  // a second refusal keeps the first layers
  EXPECT_EQ(letsDoIt->layer, eng::Layers::IgnoreRaycast);
  EXPECT_EQ(create->layer, eng::Layers::IgnoreRaycast);
  EXPECT_NE(h.Find("ButtonMainMenu")->layer, eng::Layers::IgnoreRaycast) << "not under the card";
  eng::GameObject* card = h.Find("PlaylistWarning");
  Send(card, "FingerEnd");
  EXPECT_TRUE(card->activeSelf()) << "0.1 s is 0 whole seconds: the next frame";
  h.Frames(1);
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(letsDoIt->layer, layers[0]);
  EXPECT_EQ(create->layer, layers[1]);
}

TEST_F(GuardedButtons, TheUserChoosesSongCardLeavesEveryObjectTouchable) {
  h.Load("MainMenu");
  h.Frames(2);
  std::vector<int> before;
  for (const auto& o : h.scene().objects()) before.push_back(o->layer);
  Prefs::SetInt("PlaylistTotal", 0);
  Release(h.Find("ButtonSwitchUserChooseSong"));
  EXPECT_TRUE(h.Find("PlaylistWarning")->activeSelf());
  std::vector<int> after;
  for (const auto& o : h.scene().objects()) after.push_back(o->layer);
  EXPECT_EQ(after, before);
}

TEST_F(GuardedButtons, TheCardWaitsTheWholeSecondsOfItsDelay) {
  h.Load("SwitchUserChoosesSong");
  h.Frames(2);
  Prefs::SetInt("PlaylistTotal", 0);
  Release(h.Find("ButtonLetsDoItSwitch"));
  eng::GameObject* card = h.Find("PlaylistWarning");
  card->GetComponent<sg::CloseWarning>()->buttonActionDelay = 1.9f;
  Send(card, "FingerEnd");
  h.Seconds(0.98);
  EXPECT_TRUE(card->activeSelf());
  h.Seconds(0.05);
  EXPECT_FALSE(card->activeSelf());
}

// Each editor's clear button empties the playlist before its half-second wait.
TEST_F(GuardedButtons, ClearButtonsEmptyThePlaylistAtOnce) {
  struct Case {
    const char* editor;
    const char* button;
    const char* refresh;
  };
  const Case cases[] = {
      {"CreatePlaylistPreset", "ButtonClearPlaylistPreset", "PRESET GeneratePlaylistForGUI"},
      {"CreatePlaylist", "ButtonClearPlaylist", "CUSTOM GeneratePlaylistForGUI"},
      {"CreatePlaylistRecorded", "ButtonClearPlaylistPresetSimple", "RECORDED GeneratePlaylistForGUI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Prefs::SetString("PlaylistSong1Title", "Jingle Bells");
    Prefs::SetString("PlaylistSong1Name", "8");
    h.Load(c.editor);
    h.Frames(2);
    ASSERT_EQ(Prefs::GetInt("PlaylistTotal"), 1);
    h.ClearLog();
    Release(h.Find(c.button));
    EXPECT_EQ(Prefs::GetInt("PlaylistTotal", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("PlaylistSong1Title"));
    EXPECT_TRUE(sg::GameManager::myPlayListTitle.empty());
    EXPECT_TRUE(h.LoggedContaining(c.refresh));
  }
  // A skin clear button set to a code of no editor clears and refreshes nothing.
  Prefs::SetString("PlaylistSong1Title", "Jingle Bells");
  Prefs::SetString("PlaylistSong1Name", "8");
  h.Load("CreatePlaylistRecorded");
  h.Frames(2);
  h.Find("ButtonClearPlaylistPresetSimple")->GetComponent<sg::ButtonClearPlaylistPresetSimple>()->whichState = 5;
  h.ClearLog();
  Release(h.Find("ButtonClearPlaylistPresetSimple"));
  EXPECT_FALSE(Prefs::HasKey("PlaylistSong1Title"));
  EXPECT_FALSE(h.LoggedContaining("GeneratePlaylistForGUI"));
}

}  // namespace
