// The auto-start check box and its empty-playlist warning.
#include "core/AutoStartPlayback.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "gm_fixture.h"

namespace {

using eng::Prefs;
using sg::GameManager;
using test::GameManagerTest;

class AutoStartTest : public GameManagerTest {
 protected:
  std::shared_ptr<eng::Texture> off, on;
  void OpenScreen() {
    off = eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/switch_up.png");
    on = eng::Texture::Load(std::string(SG_ASSET_DIR) + "/art/switch_down.png");
    auto skinOff = off, skinOn = on;
    Open(GameManager::GM_MAIN_MENU, [skinOff, skinOn](eng::Scene& s) {
      auto& warning = s.CreateObject("Warning");
      warning.SetActive(false);
      auto& box = s.CreateObject("AutoStartPlayback");
      box.AddComponent<eng::MeshRenderer>();
      auto& a = box.AddComponent<sg::AutoStartPlayback>();
      a.skins = {skinOff, skinOn};
      a.playlistWarning = &warning;
      for (int i = 0; i < 7; ++i) {
        auto& o = s.CreateObject("hide" + std::to_string(i));
        o.layer = i == 3 ? 9 : 0;  // one of them lives on a layer of its own
        a.stuffToHide[static_cast<std::size_t>(i)] = &o;
      }
      s.CreateObject("OK", &warning).AddComponent<sg::OKAutoStartWarning>();
      s.CreateObject("Go", &warning).AddComponent<sg::GoSUCSAutoStart>();
    });
    h->Frames(1);
  }
  sg::AutoStartPlayback& box() { return *h->Find("AutoStartPlayback")->GetComponent<sg::AutoStartPlayback>(); }
  std::shared_ptr<eng::Texture> look() {
    return h->Find("AutoStartPlayback")->GetComponent<eng::MeshRenderer>()->material.mainTexture;
  }
  void Tap(const char* name) { h->Find(name)->SendMessage("FingerEnd", eng::MessageArg::Of(eng::Touch{})); }
};

TEST_F(AutoStartTest, WithAPlaylistTheBoxTogglesTheFlag) {
  Prefs::SetInt("PlaylistTotal", 3);
  Prefs::SetString("PlaylistSong1Title", "A");  // the start reloads the playlist total from the keys
  Prefs::SetString("PlaylistSong1Name", "1");
  OpenScreen();
  EXPECT_EQ(look(), off);
  Prefs::SetInt("PlaylistTotal", 3);
  Tap("AutoStartPlayback");
  EXPECT_TRUE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_EQ(look(), on);
  Tap("AutoStartPlayback");
  EXPECT_FALSE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_EQ(look(), off);
}

TEST_F(AutoStartTest, AnEmptyPlaylistShowsTheWarningAndOKPutsLayersBack) {
  OpenScreen();
  Tap("AutoStartPlayback");
  EXPECT_FALSE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_EQ(look(), off);
  EXPECT_TRUE(h->Find("Warning")->activeSelf());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h->Find("hide" + std::to_string(i))->layer, 2);
  EXPECT_FALSE(h->Find("hide6")->activeSelf());
  h->Frames(1);  // the panel's buttons start with it
  Tap("OK");
  EXPECT_FALSE(h->Find("Warning")->activeSelf());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h->Find("hide" + std::to_string(i))->layer, i == 3 ? 9 : 0) << i;
  EXPECT_TRUE(h->Find("hide6")->activeSelf());
}

TEST_F(AutoStartTest, AFlagFoundWithoutAPlaylistIsClearedWithTheWarning) {
  Prefs::SetString("AutoStartPlayback", "True");
  OpenScreen();
  EXPECT_FALSE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_TRUE(h->Find("Warning")->activeSelf());
}

TEST_F(AutoStartTest, GoStoresTheFlagAndOpensUserChoosesSongEvenWithoutAPlaylist) {
  eng::SceneManager::Register(3, "SwitchUserChoosesSong", [](eng::Scene&) {});
  OpenScreen();
  Tap("AutoStartPlayback");
  h->Frames(1);
  Tap("Go");
  EXPECT_TRUE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_EQ(look(), on);
  h->Frames(1);
  EXPECT_EQ(h->scene().name(), "SwitchUserChoosesSong");
}

TEST_F(AutoStartTest, WithAPlaylistAStoredFlagClearsFromMainMenu) {
  Prefs::SetString("PlaylistSong1Title", "A");
  Prefs::SetString("PlaylistSong1Name", "1");
  Prefs::SetInt("PlaylistTotal", 1);
  Prefs::SetString("AutoStartPlayback", "True");
  Prefs::SetString("FromMainMenu", "True");
  OpenScreen();
  EXPECT_TRUE(Prefs::HasKey("AutoStartPlayback"));
  EXPECT_FALSE(Prefs::HasKey("FromMainMenu"));
  EXPECT_EQ(look(), on);
}

}  // namespace
