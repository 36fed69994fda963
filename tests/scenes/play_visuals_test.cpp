// The play screens' visuals as a learner sees them: dancers drawn where a group stands,
// the middle kept clear for the switch, the title readable, and the real game manager on top.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/GameManager.h"
#include "core/SongTitle.h"
#include "core/sprites/Dancers.h"
#include "core/sprites/Decorations.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "scenes/Content.h"
#include "scenes/PlayVisuals.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] PlayVisualsTest
// [SECTION] PlayVisualsWithGameManager

namespace {

// [SECTION] Fixtures and helpers

// Set SG_SHOT_DIR to keep the frames these tests look at.
void Keep(const std::string& name) {
  // An unset variable gives a null pointer and nothing is written. With it set to "shots",
  // Keep("playground") saves shots/playground.png.
  if (const char* dir = std::getenv("SG_SHOT_DIR")) eng::Render::Screenshot(std::string(dir) + "/" + name + ".png");
}

// Adds up the red, green and blue differences and leaves alpha out. A shift of 0.04 in all three
// channels sums to 0.12 and counts as different; 0.03 in all three sums to 0.09 and does not.
bool Differs(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f;
}

struct Box {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 100 may sit beside one starting at 100.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

constexpr Box kSwitchZone{sg::kSwitchZoneLeft, sg::kSwitchZoneBottom, sg::kSwitchZoneLeft + sg::kSwitchZoneWidth,
                          sg::kSwitchZoneBottom + sg::kSwitchZoneHeight};

// Where a glue's quad can be: its box, grown to the circle it sweeps when it turns.
Box Reach(const sg::SpriteGlue& g, eng::Vec3 at) {
  bool turns = g.gameObject().GetComponent<sg::RotateObject>() != nullptr;
  float hx = g.width / 2, hy = g.height / 2;
  // Half the diagonal covers the quad at any angle. A turning 60 by 80 quad has half sides 30 and
  // 40, so it reaches 50 in both directions.
  if (turns) hx = hy = std::sqrt(hx * hx + hy * hy);
  return {at.x - hx, at.y - hy, at.x + hx, at.y + hy};
}

class PlayVisualsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics outlive a single test, so they are reset before the scene is built and loaded.
    sg::GameManager::ResetStatics();
    eng::SceneManager::Register(0, "Visuals", [](eng::Scene& s) { sg::BuildPlayVisuals(s); });
    h.Load("Visuals");
    h.Frames(3);
  }
  sg::Dancers& dancers() { return *h.Find("Dancers")->GetComponent<sg::Dancers>(); }
  test::Harness h{false};
};

// [SECTION] PlayVisualsTest

TEST_F(PlayVisualsTest, EachGroupIsDrawnWhereItStandsAndHiddenBeforeTheFirstReward) {
  // The checks below read pixels back, so without a renderer the test stops here.
  ASSERT_TRUE(eng::Render::available());
  EXPECT_FALSE(h.LoggedContaining("error"));
  EXPECT_FALSE(h.LoggedContaining("spriteManager is null"));
  sg::Dancers& d = dancers();
  ASSERT_EQ(d.numGroups, 6);
  Keep("visuals_bare");
  for (int g = 0; g < d.numGroups; ++g) {
    std::vector<sg::SpriteGlue*> glues;
    d.groups[static_cast<std::size_t>(g)]->GetComponentsInChildren(glues);
    ASSERT_GE(glues.size(), 2u);
    // The bare frame where each figure of the group will stand.
    std::vector<std::vector<eng::Color>> bare;
    // Reads a 7 by 7 grid around the figure's centre. The steps are an eighth of its size, so an
    // 80 wide figure is read from 30 left to 30 right of centre, inside its quad. The fixed order
    // lets two samples be compared index by index.
    auto sample = [&](sg::SpriteGlue* glue, std::vector<eng::Color>& out) {
      eng::Vec3 p = glue->transform().position();
      for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
          eng::Color c;
          eng::Render::ReadPixel(static_cast<int>(p.x + i * glue->width / 8),
                                 static_cast<int>(p.y + j * glue->height / 8), c);
          out.push_back(c);
        }
    };
    // This has to run before AddGroup, while the group is still undrawn. The samples go in glue
    // order, so bare[k] belongs to glues[k].
    for (auto* glue : glues) sample(glue, bare.emplace_back());
    d.AddGroup(g);
    h.Frames(2);
    if (g == 1) Keep("visuals_group2");
    for (std::size_t k = 0; k < glues.size(); ++k) {
      std::vector<eng::Color> now;
      sample(glues[k], now);
      int changed = 0;
      for (std::size_t i = 0; i < now.size(); ++i) changed += Differs(now[i], bare[k][i]);
      // At least 9 of the 49 points must change, which leaves room for points where the figure
      // lets the background through or happens to match it.
      EXPECT_GT(changed, 8) << "group " << g << " figure " << k << " is not drawn";
    }
    // Taken away again so that this group is not part of the bare frame sampled for the next one.
    d.RemoveGroup(g);
    h.Frames(1);
  }
}

TEST_F(PlayVisualsTest, NothingVisibleEntersTheSwitchZoneOrLeavesTheScreen) {
  sg::Dancers& d = dancers();
  for (int g = 0; g < d.numGroups; ++g) d.AddGroup(g);
  h.Frames(2);
  Keep("visuals_all_groups");
  auto* scene = &h.scene();
  for (auto* glue : scene->FindComponents<sg::SpriteGlue>()) {
    if (!glue->gameObject().activeInHierarchy() || glue->IsHidden()) continue;
    std::vector<eng::Vec3> places{glue->transform().position()};
    // A moving sprite is checked at both ends of its path instead of where it is now, so the
    // result does not depend on how far it has moved by this frame.
    if (auto* move = glue->gameObject().GetComponent<sg::AnimatePosition>()) {
      places = {move->startPosition, move->endPosition};
    }
    for (eng::Vec3 at : places) {
      Box b = Reach(*glue, at);
      EXPECT_FALSE(b.Overlaps(kSwitchZone)) << glue->gameObject().name;
      EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= 1024 && b.y1 <= 768) << glue->gameObject().name << " is cut off";
    }
  }
  auto* wait = h.Find("LoadingPleaseWait");
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->activeSelf());
}

TEST_F(PlayVisualsTest, TitlesFitTheScreenAboveTheSwitchZone) {
  auto* title = h.Find("SongTitle")->GetComponent<sg::SongTitle>();
  ASSERT_TRUE(title->txtSongTitleSmall && title->txtSongTitleLarge);
  const std::string texts[] = {"Twinkle Twinkle Little Star", "The Wheels on the Bus Go Round and Round All Day Long"};
  for (const std::string& t : texts) {
    for (eng::TextMesh* mesh : {title->txtSongTitleSmall, title->txtSongTitleLarge}) {
      mesh->text = t;
      eng::Vec2 size = mesh->drawnSize();
      eng::Vec3 p = mesh->transform().position();
      // The box treats the position as the middle of the text: 600 wide at x = 512 spans 212 to
      // 812. The size is read after the text is set, since it depends on the text.
      Box b{p.x - size.x / 2, p.y - size.y / 2, p.x + size.x / 2, p.y + size.y / 2};
      EXPECT_GE(b.x0, 0) << t;
      EXPECT_LE(b.x1, 1024) << t;
      EXPECT_LE(b.y1, 768) << t;
      EXPECT_FALSE(b.Overlaps(kSwitchZone)) << t;
      EXPECT_GE(size.y, 30) << "too small to read: " << t;
    }
  }
}

// [SECTION] PlayVisualsWithGameManager

// The screen as the play screens will have it: the visuals, then the game manager.
TEST(PlayVisualsWithGameManager, TitleIsReadAndTimedPlayShowsAGroup) {
  test::Harness h(false);
  sg::GameManager::ResetStatics();
  eng::SceneManager::Register(6, "Playground", [](eng::Scene& s) {
    sg::BuildPlayVisuals(s);
    sg::AddGameManager(s, sg::GameManager::GM_DYNAMIC);
  });
  // Set before the load so that the preference is in place when the scene is built.
  eng::Prefs::SetInt("DynamicGameModeKey", 4);
  h.Load("Playground");
  h.Frames(30);
  auto* title = h.Find("SongTitle")->GetComponent<sg::SongTitle>();
  EXPECT_FALSE(sg::SongTitle::newTitle);
  EXPECT_FALSE(title->theSongName.empty());
  EXPECT_EQ(title->txtSongTitleSmall->text, title->theSongName);
  auto& d = *h.Find("Dancers")->GetComponent<sg::Dancers>();
  // Group indices start at 0, so a negative value means no group is current.
  EXPECT_GE(d.currentGroup, 0) << "timed play starts with a reward";
  int active = 0;
  // Each active group adds 1, so the total also catches a second group left showing.
  for (auto* g : d.groups) active += g->activeSelf();
  EXPECT_EQ(active, 1);
  Keep("playground");
  EXPECT_FALSE(h.LoggedContaining("spriteManager is null"));
}

}  // namespace
