// The song title: which mesh shows it (by characters, not bytes), when it is read, and a
// screen without a game manager.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SongTitle.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

// The playlist, the current song and the newTitle flag are statics that outlive a test, so they
// are reset both before and after each one. The harness is a member and therefore exists before
// SetUp runs.
class SongTitleTest : public ::testing::Test {
 protected:
  void SetUp() override { sg::GameManager::ResetStatics(); }
  void TearDown() override { sg::GameManager::ResetStatics(); }
  // A title display; with a game manager whose current playlist entry is `title`.
  void Open(bool withGameManager) {
    // The flag is captured by value because the builder stays registered after Open has returned.
    eng::SceneManager::Register(0, "Title", [withGameManager](eng::Scene& s) {
      auto& o = s.CreateObject("SongTitle");
      auto& t = o.AddComponent<sg::SongTitle>();
      t.txtSongTitleSmall = &s.CreateObject("Small", &o).AddComponent<eng::TextMesh>();
      t.txtSongTitleLarge = &s.CreateObject("Large", &o).AddComponent<eng::TextMesh>();
      if (withGameManager) {
        // Switched off: it answers GetSongTitle from its playlist and does nothing else.
        s.CreateObject("GameManager").AddComponent<sg::GameManager>().SetEnabled(false);
      }
    });
    h.Load("Title");
  }
  // Puts a title on show the way the game state does: a playlist of one entry, the song number
  // that selects it (counted from 1, so 1 is the first entry), and then the raised flag that makes
  // the display read it. The frames give the component time to react.
  void Show(const std::string& title) {
    sg::GameManager::myPlayListTitle = {title};
    sg::GameManager::currentPlaylistSong = 1;
    sg::SongTitle::newTitle = true;
    h.Frames(2);
  }
  // Valid only after Open, since the object is looked up by name and used without a check.
  sg::SongTitle& t() { return *h.Find("SongTitle")->GetComponent<sg::SongTitle>(); }
  test::Harness h{false};
};

TEST(SongTitleCount, CharactersAreCodePoints) {
  EXPECT_EQ(sg::SongTitle::CharacterCount(""), 0);
  // In UTF-8 the è takes two bytes, so these 14 bytes count as 13 characters. The next title has 7
  // bytes for 4 characters, as the note alone takes three.
  EXPECT_EQ(sg::SongTitle::CharacterCount("Frère Jacques"), 13);
  EXPECT_EQ(sg::SongTitle::CharacterCount("♪ Ça"), 4);
}

TEST_F(SongTitleTest, ShortTitlesGoToTheSmallMeshLongOnesToTheLarge) {
  Open(true);
  // The limit lies between 30 and 31 characters, and both sides of it are tried with plain and
  // with accented letters.
  struct Case {
    std::string title;
    bool small;
  } cases[] = {
      {std::string(30, 'a'), true},
      {std::string(31, 'a'), false},
      {"Frère Jacques, dormez-vous? àé", true},  // 30 characters in 32 bytes
      {"Frère Jacques, dormez-vous? àéü", false},
  };
  for (const Case& c : cases) {
    // The display writes only the mesh it chooses, so text left by the previous case would make
    // the check for an empty other mesh fail.
    t().txtSongTitleSmall->text = t().txtSongTitleLarge->text = "";
    Show(c.title);
    EXPECT_FALSE(sg::SongTitle::newTitle);
    EXPECT_EQ(t().theSongName, c.title);
    EXPECT_EQ(t().useGUI1, c.small) << c.title;
    EXPECT_EQ((c.small ? t().txtSongTitleSmall : t().txtSongTitleLarge)->text, c.title);
    EXPECT_EQ((c.small ? t().txtSongTitleLarge : t().txtSongTitleSmall)->text, "");
  }
}

TEST_F(SongTitleTest, TheOtherMeshKeepsItsTextAndTitlesAreReadOnlyWhenRaised) {
  Open(true);
  const std::string longTitle = "The Wheels on the Bus Go Round and Round";
  Show(longTitle);
  Show("Baa Baa");
  EXPECT_EQ(t().txtSongTitleSmall->text, "Baa Baa");
  EXPECT_EQ(t().txtSongTitleLarge->text, longTitle);
  sg::GameManager::myPlayListTitle = {"Something Else"};  // not raised: not read
  h.Frames(5);
  EXPECT_EQ(t().theSongName, "Baa Baa");
}

TEST_F(SongTitleTest, WithoutAGameManagerTheFlagStaysRaised) {
  Open(false);
  // The flag is already up once the screen is open. Lowering it depends on a title having been
  // read, which needs a game manager.
  EXPECT_TRUE(sg::SongTitle::newTitle);
  h.Frames(10);
  EXPECT_TRUE(sg::SongTitle::newTitle);
  EXPECT_EQ(t().theSongName, "");
  // The warning is counted, not just searched for: ten frames with the flag still raised must not
  // repeat it.
  EXPECT_EQ(h.CountLogged("warning: SongTitle: SongTitle finds no game manager on this screen"), 1);
}

}  // namespace
