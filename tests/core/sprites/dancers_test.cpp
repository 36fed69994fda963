// The dancer groups: hidden until the first reward, one group at a time, every group drawn.
#include <gtest/gtest.h>

#include <set>

#include "core/sprites/Dancers.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

// Dancers with `groups` groups of two figures (one of them a child of the other).
void Build(eng::Scene& s, int groups) {
  // Figures on the default layer get their renderer from the object with this name. Without it
  // their glues would have no sprite to hide or show.
  s.CreateObject("SpriteManager").AddComponent<eng::SpriteManager>();
  auto& root = s.CreateObject("Dancers");
  auto& d = root.AddComponent<sg::Dancers>();
  for (int g = 0; g < groups; ++g) {
    auto& group = s.CreateObject("Group" + std::to_string(g), &root);
    auto& a = s.CreateObject("Figure" + std::to_string(g) + "a", &group);
    a.AddComponent<sg::SpriteGlue>();
    // The second figure hangs under the first, not directly under the group, so hiding or showing
    // a group must reach deeper than its direct children.
    s.CreateObject("Figure" + std::to_string(g) + "b", &a).AddComponent<sg::SpriteGlue>();
    d.groups.push_back(&group);
  }
}

class DancersTest : public ::testing::Test {
 protected:
  void Open(int groups) {
    eng::SceneManager::Register(0, "Stage", [groups](eng::Scene& s) { Build(s, groups); });
    h.Load("Stage");
    // One frame lets the components start. Only then are the groups counted and hidden.
    h.Frames(1);
  }
  sg::Dancers& d() { return *h.Find("Dancers")->GetComponent<sg::Dancers>(); }
  std::vector<sg::SpriteGlue*> Figures(int g) {
    std::vector<sg::SpriteGlue*> out;
    d().groups[static_cast<std::size_t>(g)]->GetComponentsInChildren(out);
    return out;
  }
  // Counts the groups whose own active flag is set; each true adds 1.
  int ActiveGroups() {
    int n = 0;
    for (auto* g : d().groups) n += g->activeSelf();
    return n;
  }
  test::Harness h{false};
};

TEST_F(DancersTest, NoDancerShowsBeforeTheFirstReward) {
  Open(3);
  EXPECT_EQ(d().numGroups, 3);
  // -1 stands for no group shown so far, which is why removing the current group below has to be
  // harmless.
  EXPECT_EQ(d().currentGroup, -1);
  EXPECT_EQ(ActiveGroups(), 0);
  for (int g = 0; g < 3; ++g)
    for (auto* f : Figures(g)) EXPECT_TRUE(f->IsHidden());
  d().RemoveCurrentGroup();  // nothing shown yet: nothing to remove
  EXPECT_EQ(ActiveGroups(), 0);
  EXPECT_FALSE(h.LoggedContaining("warning"));
}

TEST_F(DancersTest, AGroupShowsAllItsFiguresAndGoesAgainWithThem) {
  Open(3);
  d().AddGroup(1);
  EXPECT_EQ(d().currentGroup, 1);
  EXPECT_TRUE(d().groups[1]->activeSelf());
  for (auto* f : Figures(1)) EXPECT_FALSE(f->IsHidden());
  d().RemoveGroup(1);
  // Removing a group does not reset currentGroup, so the index alone does not tell whether that
  // group is visible.
  EXPECT_EQ(d().currentGroup, 1);
  EXPECT_FALSE(d().groups[1]->activeSelf());
  for (auto* f : Figures(1)) EXPECT_TRUE(f->IsHidden());
  // With three groups the valid indexes are 0 to 2. An index outside them logs a warning and
  // leaves the current group as it was.
  d().AddGroup(7);
  EXPECT_EQ(d().currentGroup, 1);
  EXPECT_TRUE(h.LoggedContaining("warning: Dancers: there is no group 7 of 3"));
}

TEST_F(DancersTest, EachRewardShowsExactlyOneGroupAndEveryGroupTakesPart) {
  Open(4);
  // A fixed seed makes the draws repeatable. With 200 draws over four groups, an index missing
  // from the set points to the range of the draw and not to bad luck.
  eng::Random::Seed(7);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    d().NextDancersGroup();
    // A count of 1 after every reward means the previous group is taken away as the next one
    // appears; otherwise the count would grow to 2.
    ASSERT_EQ(ActiveGroups(), 1);
    EXPECT_TRUE(d().groups[static_cast<std::size_t>(d().currentGroup)]->activeSelf());
    drawn.insert(d().currentGroup);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));  // the last group too
}

TEST_F(DancersTest, OneGroupIsAlwaysThatGroup) {
  Open(1);
  // The old and the new group are both 0 on the second reward, so the old one must be removed
  // before the new one is shown. In the other order no group would be left active.
  d().NextDancersGroup();
  d().NextDancersGroup();
  EXPECT_EQ(d().currentGroup, 0);
  EXPECT_EQ(ActiveGroups(), 1);
}

TEST_F(DancersTest, NoGroupsMeansNothingHappensAndTheScreenSaysWhy) {
  Open(0);
  EXPECT_TRUE(h.LoggedContaining("Dancers has no groups"));
  d().NextDancersGroup();
  d().RemoveCurrentGroup();
  // Even index 0 is out of range when there are no groups, so all three calls must leave
  // currentGroup at -1.
  d().AddGroup(0);
  EXPECT_EQ(d().currentGroup, -1);
  h.Frames(2);
  EXPECT_FALSE(h.LoggedContaining("error"));
}

}  // namespace
