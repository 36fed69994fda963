// Sprite glue and sheet cells: which renderer a glue takes, how its sprite starts, the frame
// table a cell builds, and the dance sheets' geometry.
#include <gtest/gtest.h>

#include "core/sprites/AnimDancer.h"
#include "core/sprites/PleaseWaitAnim.h"
#include "core/sprites/SpriteGlue.h"
#include "core/sprites/SpriteUVAnimation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] GlueTest
// [SECTION] SpriteUVAnimationInit
// [SECTION] DanceSheets
// [SECTION] GlueTest (2)

namespace {

// [SECTION] Fixtures and helpers

// A screen with a renderer object for every layer of the glue's table.
class GlueTest : public ::testing::Test {
 protected:
  // A glue finds its renderer by object name when it starts, so all of these exist before a test
  // adds its first glue.
  void SetUp() override {
    eng::SceneManager::Register(0, "Sprites", [](eng::Scene& s) {
      for (const char* n : {"SpriteManager", "SpriteManager01", "SpriteManager02a", "SpriteManager02b",
                            "SpriteManager03", "SpriteManager04", "SpriteManager05", "SpriteManager01_late01",
                            "SpriteManager02a_late01", "SpriteManager02b_late01", "SpriteManager03_late01",
                            "SpriteManager04_late01", "SpriteManager05_late01", "SpriteManagerMain"})
        s.CreateObject(n).AddComponent<eng::SpriteManager>();
    });
    h.Load("Sprites");
  }
  eng::SpriteManager* Manager(const char* name) { return h.Find(name)->GetComponent<eng::SpriteManager>(); }
  // An object with a glue (and a cell at index 0 when asked), not started yet.
  sg::SpriteGlue& Glue(const char* name, int layer = 0, bool withCell = true) {
    // The object joins a screen that is already loaded, and its components start with the next
    // frame. Until then a test can still change fields that are read at start.
    auto& o = h.scene().CreateObject(name);
    o.layer = layer;
    auto& g = o.AddComponent<sg::SpriteGlue>();
    if (withCell) {
      auto& cell = o.AddComponent<sg::SpriteUVAnimation>();
      // Four columns of 0.25 fill the width of the sheet, so the three cells have their corners at
      // x = 0, 0.25 and 0.5 in the bottom row.
      cell.animSheetCellSize = {0.25f, 0.25f};
      cell.animSheetColumns = 4;
      cell.animSheetTotalCells = 3;
      g.animations.push_back(&cell);
    }
    return g;
  }
  test::Harness h{false};
};

// [SECTION] GlueTest

TEST_F(GlueTest, EachLayerTakesItsOwnRendererAndOthersTheDefaultOne) {
  // Each named layer maps to one renderer. The last two rows stand for layers without an entry of
  // their own, which fall back to "SpriteManager".
  struct Case {
    const char* layer;
    const char* manager;
  } cases[] = {{"SM01", "SpriteManager01"},
               {"SM02a", "SpriteManager02a"},
               {"SM02b", "SpriteManager02b"},
               {"SM03", "SpriteManager03"},
               {"SM04", "SpriteManager04"},
               {"SM05", "SpriteManager05"},
               {"SM01_late01", "SpriteManager01_late01"},
               {"SM02a_late01", "SpriteManager02a_late01"},
               {"SM02b_late01", "SpriteManager02b_late01"},
               {"SM03_late01", "SpriteManager03_late01"},
               {"SM04_late01", "SpriteManager04_late01"},
               {"SM05_late01", "SpriteManager05_late01"},
               {"MAIN", "SpriteManagerMain"},
               {"Default", "SpriteManager"},
               {"Ignore Raycast", "SpriteManager"}};
  std::vector<std::pair<sg::SpriteGlue*, const char*>> glues;
  for (const Case& c : cases) glues.push_back({&Glue(c.layer, eng::Layers::NameToLayer(c.layer)), c.manager});
  auto& chosen = Glue("Chosen", eng::Layers::NameToLayer("SM01"));
  chosen.spriteManager = Manager("SpriteManagerMain");  // set on the scene: wins over the layer
  h.Frames(1);
  for (auto& [g, manager] : glues) {
    EXPECT_EQ(g->spriteManager.get(), Manager(manager)) << g->gameObject().name;
    EXPECT_NE(g->sprite, nullptr);
  }
  EXPECT_EQ(chosen.spriteManager.get(), Manager("SpriteManagerMain"));
  // Two sprites: one from the glue on layer MAIN and one from the glue that was given this
  // renderer directly. That second glue sits on layer SM01, so a lookup that ignored the preset
  // would leave only one here.
  EXPECT_EQ(Manager("SpriteManagerMain")->spriteCount(), 2);
}

TEST_F(GlueTest, StartAppliesWindowAnimationZeroAndTheColour) {
  auto& plain = Glue("Plain");
  // This corner does not survive the start. Animation 0 is played after the window is applied and
  // moves the corner to its first frame at (0, 0), while the window's size stays 0.25 by 0.25.
  plain.lowerLeftUV = {0.5f, 0.5f};
  plain.uvDimensions = {0.25f, 0.25f};
  plain.width = 120;
  plain.height = 80;
  plain.drawLayer = 3;
  plain.drawLayerPriority = 7;
  auto& custom = Glue("Custom");
  custom.useCustomColor = true;
  custom.customColor = {0.2f, 0.4f, 0.6f, 0.8f};
  // The size comes from the sprite, not from the width field, so it is 0 until a sprite exists
  // even though width is already 120.
  EXPECT_EQ(plain.GetSpriteWidth(), 0);  // no sprite before start
  h.Frames(1);
  ASSERT_TRUE(plain.sprite);
  EXPECT_EQ(plain.GetColor(), (eng::Color{1, 1, 0, 1}));  // yellow, not white
  EXPECT_EQ(custom.GetColor(), (eng::Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(plain.sprite->uvDimensions, (eng::Vec2{0.25f, 0.25f}));
  EXPECT_TRUE(plain.sprite->animating());  // animation 0 plays from its first frame
  EXPECT_EQ(plain.sprite->lowerLeftUV, (eng::Vec2{0, 0}));
  EXPECT_EQ(plain.GetSpriteWidth(), 120);
  EXPECT_EQ(plain.GetSpriteHeight(), 80);
  EXPECT_EQ(plain.sprite->drawLayer, 3);
  EXPECT_EQ(plain.sprite->drawLayerPriority, 7);
  EXPECT_FALSE(plain.IsHidden());
  // This call sets the size of the sprite: the height goes from 80 to 20.
  plain.SetSpriteXY(10, 20);
  EXPECT_EQ(plain.GetSpriteHeight(), 20);
  plain.ChangeUV({0.75f, 0});
  EXPECT_EQ(plain.sprite->lowerLeftUV, (eng::Vec2{0.75f, 0}));
}

// Hiding needs a sprite, so HideSprite makes one ahead of the normal start. The start that follows
// must use that same sprite and respect its hidden state; making another would give a count of 2
// and a visible figure.
TEST_F(GlueTest, HidingBeforeStartMakesTheSpriteAndTheStartKeepsItHidden) {
  auto& g = Glue("Dancer");
  // The cell has not started either: the on-demand start finds nothing to play yet.
  g.HideSprite();
  ASSERT_TRUE(g.sprite);
  EXPECT_TRUE(g.IsHidden());
  EXPECT_EQ(g.GetColor(), (eng::Color{1, 1, 0, 1}));
  h.Frames(1);
  EXPECT_TRUE(g.IsHidden());
  EXPECT_TRUE(g.sprite->animating());                     // the real start played animation 0
  EXPECT_EQ(Manager("SpriteManager")->spriteCount(), 1);  // still one sprite
  g.ShowSprite();
  EXPECT_FALSE(g.IsHidden());
}

TEST_F(GlueTest, InvalidAnimationsAndMissingRenderersDoNothing) {
  auto& g = Glue("One");
  h.Frames(1);
  // The start has set animation 0 going. Stopping it first means that a running animation after
  // the next calls could only come from one of the invalid indexes.
  g.StopAnimation();
  auto frameBefore = g.sprite->lowerLeftUV;
  // The glue has one animation, so 0 is the only valid index, and 1 and -1 lie just beyond either
  // end.
  g.PlayAnimation(1);
  g.PlayAnimation(-1);
  EXPECT_FALSE(g.sprite->animating());
  EXPECT_EQ(g.sprite->lowerLeftUV, frameBefore);
  EXPECT_FALSE(g.IsAnimationValid(1));
  // Index 1 is now within the list but has nothing behind it, so the validity check must look at
  // the entry as well as at the range.
  g.animations.push_back({});  // an empty entry
  EXPECT_FALSE(g.IsAnimationValid(1));

  // The lookup does not find a renderer on an inactive object, so a glue on the default layer
  // starts without one. It then has no sprite, and every later call has to cope with that: the
  // size reads 0 and the glue counts as hidden.
  h.Find("SpriteManager")->SetActive(false);
  auto& lost = Glue("Lost", 0, false);
  h.Frames(1);
  EXPECT_TRUE(h.Logged("Lost -- spriteManager is null"));
  EXPECT_EQ(lost.sprite, nullptr);
  lost.ShowSprite();
  lost.SetColor({1, 0, 0, 1});
  lost.PlayAnimation(0);
  EXPECT_EQ(lost.GetSpriteWidth(), 0);
  EXPECT_TRUE(lost.IsHidden());
}

// The glue plays animation 0 during its own start and needs the frame table that the cell builds
// in its start. The cell must therefore start first, even though it was added second.
TEST_F(GlueTest, CellsStartBeforeTheGlueThatPlaysThemWhateverTheOrder) {
  auto& o = h.scene().CreateObject("GlueFirst");
  auto& g = o.AddComponent<sg::SpriteGlue>();  // made before its cell
  auto& cell = o.AddComponent<sg::SpriteUVAnimation>();
  cell.animSheetCellSize = {0.5f, 0.5f};
  cell.animSheetColumns = 2;
  cell.animSheetTotalCells = 4;
  g.animations.push_back(&cell);
  h.Frames(1);
  ASSERT_TRUE(cell.uvAnimation);
  EXPECT_TRUE(g.sprite->animating());
  // The addresses are compared: the sprite plays the table owned by the cell and not a copy of it.
  EXPECT_EQ(g.sprite->animation(), cell.uvAnimation.get());
  EXPECT_TRUE(h.Logged("Start SpriteUVAnimation"));
}

TEST_F(GlueTest, CompletionCallbackRunsWhenAFiniteAnimationEnds) {
  auto& g = Glue("Once");
  // 0 extra cycles means the animation plays once and ends, whereas the default of -1 repeats
  // without end and would never reach the callback. It is set before the first frame because the
  // cell passes it on when it builds its table. The cast holds because Glue() put a
  // SpriteUVAnimation at index 0.
  static_cast<sg::SpriteUVAnimation*>(g.animations[0].get())->loopCycles = 0;
  int done = 0;
  // The callback refers to locals of this test, which is fine as long as frames run only while the
  // test body does.
  g.SetAnimCompleteDelegate([&] {
    ++done;
    g.AnimationCompleted();
  });
  h.Seconds(1);  // three frames at 8 a second
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(h.Logged("SpriteGlue.AnimatedCompleted"));
}

// [SECTION] SpriteUVAnimationInit

TEST(SpriteUVAnimationInit, FramesRunAlongARowThenTheRowAbove) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  auto& cell = h.scene().CreateObject("Cell").AddComponent<sg::SpriteUVAnimation>();
  cell.animName = "Sheet";
  cell.animSheetLowerLeftUV = {0, 0.25f};
  cell.animSheetCellSize = {0.125f, 0.125f};
  cell.animSheetColumns = 8;
  cell.animSheetRows = 2;
  cell.animSheetTotalCells = 15;
  cell.animSheetFrameRate = 6;
  cell.loopReverse = true;
  // Init is called directly, so the table can be checked without running a frame or needing a
  // glue.
  cell.Init();
  const eng::UVAnimation& a = *cell.uvAnimation;
  EXPECT_EQ(a.name, "Sheet");
  EXPECT_EQ(a.frameCount(), 15);
  EXPECT_FLOAT_EQ(a.framerate, 6);
  EXPECT_TRUE(a.loopReverse);
  EXPECT_EQ(a.loopCycles, -1);
  // Frame i sits in column i % 8 and row i / 8, counted upwards from the lower-left corner. Frame
  // 14 is column 6 of row 1, so x = 6 * 0.125 = 0.75 and y = 0.25 + 0.125 = 0.375. With 15 cells
  // on two rows of 8, the last place stays unused.
  struct Case {
    int frame;
    eng::Vec2 corner;
  } cases[] = {{0, {0, 0.25f}}, {1, {0.125f, 0.25f}}, {7, {0.875f, 0.25f}}, {8, {0, 0.375f}}, {14, {0.75f, 0.375f}}};
  for (const Case& c : cases) EXPECT_EQ(a.frames[static_cast<std::size_t>(c.frame)], c.corner) << c.frame;
  auto first = cell.uvAnimation;
  cell.animSheetColumns = 0;  // a broken sheet: no frames, no division by zero
  // A second Init puts a new table in place of the first and does not change the old one. With 0
  // columns the new table is empty and a warning names the sheet.
  cell.Init();
  EXPECT_NE(cell.uvAnimation, first);
  EXPECT_EQ(cell.uvAnimation->frameCount(), 0);
  EXPECT_TRUE(h.LoggedContaining("warning: UVAnimation Sheet"));
}

// [SECTION] DanceSheets

TEST(DanceSheets, EachSheetBuildsItsCellsAsTheTableSays) {
  test::Harness h(false);
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  // One row for each dance sheet: the corner where its frames begin, the size of a cell, the cells
  // in a row, the number of frames and the frames per second. A change to a sheet's geometry has
  // to be made here as well.
  struct Case {
    int sheet;
    eng::Vec2 lowerLeft, cell;
    int columns, frames, fps;
  } cases[] = {
      {1, {0, 0}, {0.125f, 0.125f}, 4, 4, 6},
      {2, {0, 0.125f}, {0.0625f, 0.125f}, 13, 13, 6},
      {3, {0, 0}, {0.125f, 0.15625f}, 8, 15, 6},
      {4, {0, 0.25f}, {0.125f, 0.125f}, 8, 15, 6},
      {5, {0, 0.49757046f}, {0.09329446f, 0.12439261f}, 10, 15, 6},
      {6, {0, 0.375f}, {0.1875f, 0.1875f}, 5, 15, 6},
      {7, {0, 0}, {0.125f, 0.1875f}, 7, 7, 6},
      {8, {0, 0.1875f}, {0.125f, 0.1875f}, 8, 15, 6},
      {9, {0, 0}, {0.15625f, 0.21875f}, 6, 15, 6},
      {10, {0, 0.4375f}, {0.21875f, 0.21875f}, 4, 8, 4},
      {11, {0, 0.25f}, {0.0625f, 0.25f}, 3, 3, 6},
      {12, {0, 0}, {0.21875f, 0.1875f}, 4, 18, 4},
  };
  for (const Case& c : cases) {
    auto& o = h.scene().CreateObject("Dancer" + std::to_string(c.sheet));
    sg::SpriteUVAnimation* cell = sg::AddDancerSheet(o, c.sheet);
    ASSERT_NE(cell, nullptr);
    // No frame runs in this test, so the start that builds the frame table is called by hand.
    cell->Start();
    char name[16];
    // The number is padded to two digits, so sheet 3 becomes "AnimDancer03". That is 12 characters
    // and the end mark, which fits the 16 bytes.
    std::snprintf(name, sizeof name, "AnimDancer%02d", c.sheet);
    EXPECT_EQ(cell->animName, name);
    EXPECT_FLOAT_EQ(cell->animSheetLowerLeftUV.y, c.lowerLeft.y) << name;
    EXPECT_FLOAT_EQ(cell->animSheetCellSize.x, c.cell.x) << name;
    EXPECT_FLOAT_EQ(cell->animSheetCellSize.y, c.cell.y) << name;
    EXPECT_EQ(cell->animSheetColumns, c.columns) << name;
    EXPECT_EQ(cell->loopCycles, -1) << name;
    const eng::UVAnimation& a = *cell->uvAnimation;
    ASSERT_EQ(a.frameCount(), c.frames) << name;
    EXPECT_FLOAT_EQ(a.framerate, static_cast<float>(c.fps)) << name;
    // The last frame still lies on the sheet.
    const eng::Vec2 last = a.frames.back();
    // The corner plus one cell must not pass the edge at 1; the small margin is for rounding. On
    // sheet 12, frame 17 is column 1 of row 4, so its top edge is at 4 * 0.1875 + 0.1875 = 0.9375.
    EXPECT_LE(last.x + c.cell.x, 1.0001f) << name;
    EXPECT_LE(last.y + c.cell.y, 1.0001f) << name;
  }
  EXPECT_FALSE(h.LoggedContaining("Start SpriteUVAnimation"));  // the sheets write no line of their own
  // 13 is the first number past the table. The caller gets null and a log line, so the result has
  // to be checked before use.
  EXPECT_EQ(sg::AddDancerSheet(h.scene().CreateObject("None"), 13), nullptr);
  EXPECT_TRUE(h.LoggedContaining("There is no dance sheet 13"));
}

// [SECTION] GlueTest (2)

TEST_F(GlueTest, DancersStartDancingOnTheFirstFixedStep) {
  auto& o = h.scene().CreateObject("Figure");
  auto* sheet = sg::AddDancerSheet(o, 4);
  auto& g = o.AddComponent<sg::SpriteGlue>();
  g.animations.push_back(sheet);
  auto& d = o.AddComponent<sg::AnimDancer>();
  h.Frames(1);  // start; a 1/60 s frame holds no fixed step yet
  // The glue has already started the sheet by itself. Stopping it here means that the animation
  // seen running later was started by AnimDancer.
  g.StopAnimation();
  EXPECT_TRUE(d.animStateChanged);
  // Two frames together are long enough to hold a fixed step. That step handles the raised flag,
  // lowers it and plays the dance.
  h.Frames(1);
  EXPECT_FALSE(d.animStateChanged);
  EXPECT_TRUE(g.sprite->animating());
  // Half a second at 6 frames a second moves 3 frames on from frame 0.
  h.Seconds(0.5);  // 6 frames a second: three frames on
  EXPECT_EQ(g.sprite->frame(), 3);
}

TEST_F(GlueTest, TheWaitButtonLooksPressedAndOpensTheRecordingScreenAfterItsDelay) {
  bool opened = false;
  // The target screen is registered with a builder that only raises a flag, so the test sees the
  // moment the screen is opened.
  eng::SceneManager::Register(7, "RecordSongForSwitchPlay", [&](eng::Scene&) { opened = true; });
  auto& o = h.scene().CreateObject("LoadingPleaseWait");
  o.layer = eng::Layers::NameToLayer("MAIN");
  auto& frame = o.AddComponent<sg::PleaseWaitAnimFrame>();
  auto& g = o.AddComponent<sg::SpriteGlue>();
  // The same cell is listed twice so that both index 0 and index 1 can be played; its table holds
  // a single frame.
  g.animations = {&frame, &frame};
  auto& wait = o.AddComponent<sg::PleaseWaitAnim>();
  h.Frames(2);
  ASSERT_TRUE(frame.uvAnimation);
  EXPECT_EQ(frame.uvAnimation->frames, (std::vector<eng::Vec2>{{0, 0.75f}}));
  EXPECT_FLOAT_EQ(frame.animSheetCellSize.y, 0.1666016f);
  o.SendMessage("FingerBegin");
  EXPECT_EQ(wait.animState, sg::PleaseWaitAnim::ON);
  // The press sets the state at once, but the flag for the changed look is lowered only while
  // frames run.
  h.Frames(2);
  EXPECT_FALSE(wait.animStateChanged);
  o.SendMessage("FingerCancel");  // slid off: normal look, nothing opens
  EXPECT_EQ(wait.animState, sg::PleaseWaitAnim::OFF);
  // Two seconds is well past the delay, so a cancelled touch that had still scheduled the opening
  // would be noticed here.
  h.Seconds(2);
  EXPECT_FALSE(opened);
  o.SendMessage("FingerEnd");
  EXPECT_TRUE(h.Logged("ButtonRecordSounds.ButtonAction"));
  // The two waits enclose the delay: the screen is still closed 0.9 s after the release and open
  // by 1.1 s.
  h.Seconds(0.9);
  EXPECT_FALSE(opened);
  h.Seconds(0.2);
  EXPECT_TRUE(opened);
}

}  // namespace
