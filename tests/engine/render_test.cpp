// Drawing as a viewer sees it: order, visibility, sheet animations, text, textures, screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <filesystem>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "support/harness.h"

// Index:
// [SECTION] Fixtures and helpers
// [SECTION] RenderTest
// [SECTION] UVAnimationTest
// [SECTION] RenderTest (2)
// [SECTION] ShortenText
// [SECTION] RenderTest (3)
// [SECTION] LetterboxTest
// [SECTION] RenderTest (4)

namespace {

// [SECTION] Fixtures and helpers

constexpr eng::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

bool Near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SceneManager::Register(0, "Draw", [](eng::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      cam.transform().localPosition = {512, 384, -10};
      cam.AddComponent<eng::Camera>().backgroundColor = {0, 0, 0, 1};
    });
    h.Load("Draw");
  }
  eng::MeshRenderer& Quad(const char* name, eng::Vec3 at, eng::Color c, int order = 0) {
    auto& o = h.scene().CreateObject(name);
    o.transform().localPosition = at;
    auto& q = o.AddComponent<eng::MeshRenderer>();
    q.size = {100, 100};
    q.material.color = c;
    q.sortingOrder = order;
    return q;
  }
  eng::Color Pixel(int x, int y) {
    eng::Color c;
    EXPECT_TRUE(eng::Render::ReadPixel(x, y, c));
    return c;
  }
  test::Harness h{false};
};

// [SECTION] RenderTest

TEST_F(RenderTest, HeadlessFramesDrawAndNearerThingsCoverFartherOnes) {
  ASSERT_TRUE(eng::Render::available());
  Quad("far", {200, 200, 5}, kRed);
  Quad("near", {230, 200, 0}, kBlue);
  Quad("low", {600, 200, 0}, kRed, 1);
  Quad("high", {630, 200, 0}, kGreen, 2);  // same z: the higher layer goes on top
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(170, 200), kRed));
  EXPECT_TRUE(Near(Pixel(220, 200), kBlue));
  EXPECT_TRUE(Near(Pixel(620, 200), kGreen));
  EXPECT_TRUE(Near(Pixel(20, 20), {0, 0, 0, 1}));
  h.Find("near")->SetActive(false);
  h.Find("high")->GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(220, 200), kRed));
  EXPECT_TRUE(Near(Pixel(620, 200), kRed));
}

TEST_F(RenderTest, SpritesFollowTheirObjectTakeTheirWindowFromTheBottomAndHide) {
  // A 2 x 2 sheet: bottom row red, green; top row blue, white.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(sheet->pixels);
  px[0] = 0xff0000ff;  // top-left in memory: blue
  px[1] = 0xffffffff;
  px[2] = 0xffff0000;  // bottom-left: red
  px[3] = 0xff00ff00;
  auto tex = eng::Texture::FromSurface(sheet, "sheet");
  SDL_FreeSurface(sheet);
  auto& mo = h.scene().CreateObject("Sheet");
  auto& m = mo.AddComponent<eng::SpriteManager>();
  m.material.mainTexture = tex;
  auto& client = h.scene().CreateObject("Client");
  client.transform().localPosition = {300, 300, 0};
  auto s = m.AddSprite(&client, 80, 80, {0, 0}, {0.5f, 0.5f}, false);
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(300, 300), kRed));
  s->lowerLeftUV = {0, 0.5f};
  client.transform().localPosition = {500, 400, 0};
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(500, 400), kBlue));
  EXPECT_TRUE(Near(Pixel(300, 300), {0, 0, 0, 1}));
  s->color = {1, 0, 0, 1};  // a white cell tinted red
  s->lowerLeftUV = {0.5f, 0.5f};
  client.transform().localRotation = eng::Quat::Euler({0, 0, 45});
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(500, 400), kRed));
  EXPECT_TRUE(Near(Pixel(500, 400 + 50), kRed));  // a turned square reaches further up
  s->hidden = true;
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(500, 400), {0, 0, 0, 1}));
  EXPECT_EQ(eng::Render::lastItemCount(), 0);
}

TEST_F(RenderTest, ATintedPictureShowsItsTintAndItsSeeThroughOverWhatLiesBehind) {
  Quad("behind", {300, 300, 5}, kBlue);
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(white, nullptr, 0xffffffff);
  auto& q = Quad("tinted", {300, 300, 0}, {1, 1, 0, 0.5f});  // half see-through yellow
  q.material.mainTexture = eng::Texture::FromSurface(white, "white");
  SDL_FreeSurface(white);
  auto& solid = Quad("solid", {600, 300, 0}, {0, 1, 0, 1});
  solid.material.mainTexture = q.material.mainTexture;
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(300, 300), {0.5f, 0.5f, 0.5f, 1})) << "yellow at half over blue";
  EXPECT_TRUE(Near(Pixel(600, 300), kGreen)) << "the same picture untinted elsewhere: its own tint only";
  EXPECT_TRUE(Near(Pixel(300, 345), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Near(Pixel(300, 355), {0, 0, 0, 1}));
}

TEST_F(RenderTest, CellsWithEmptyMarginsDrawTheirPixelsWhereTheWholeCellWould) {
  // 16 x 16, transparent but for a red 4 x 4 block at the top-right of the left half.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(sheet, nullptr, 0);
  SDL_Rect block{4, 0, 4, 4};
  SDL_FillRect(sheet, &block, 0xffff0000);
  auto tex = eng::Texture::FromSurface(sheet, "margins");
  SDL_FreeSurface(sheet);
  auto& m = h.scene().CreateObject("Sheet").AddComponent<eng::SpriteManager>();
  m.material.mainTexture = tex;
  auto& client = h.scene().CreateObject("Client");
  client.transform().localPosition = {400, 400, 0};
  // The left half of the sheet, 160 x 320 on screen (x 320..480, y 240..560): 20 px a texel,
  // so the block covers x 400..480, y 480..560.
  auto s = m.AddSprite(&client, 160, 320, {0, 0}, {0.5f, 1}, false);
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(460, 540), kRed));
  EXPECT_TRUE(Near(Pixel(405, 485), kRed));
  EXPECT_TRUE(Near(Pixel(395, 540), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(460, 475), {0, 0, 0, 1}));
  s->lowerLeftUV = {0.5f, 0};  // the right half is empty: nothing drawn, nothing broken
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(460, 540), {0, 0, 0, 1}));
}

// [SECTION] UVAnimationTest

TEST(UVAnimationTest, AnimationsStepAtTheirRateLoopAndCallBack) {
  struct Case {
    const char* what;
    int frames, loopCycles;
    bool reverse;
    std::vector<int> seen;  // the frame after each step
    int completions;
  } cases[] = {
      {"endless", 3, -1, false, {1, 2, 0, 1, 2, 0}, 0},
      {"once", 3, 0, false, {1, 2, 2, 2}, 1},
      {"twice", 2, 1, false, {1, 0, 1, 1}, 1},
      {"back and forth, endless", 3, -1, true, {1, 2, 1, 0, 1, 2}, 0},
      {"back and forth, once", 3, 0, true, {1, 2, 1, 0, 0}, 1},
      {"one frame, endless", 1, -1, false, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    test::Harness h(false);
    eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
    h.Load("A");
    auto& o = h.scene().CreateObject("o");
    auto& m = o.AddComponent<eng::SpriteManager>();
    auto s = m.AddSprite(&o, 1, 1, {0, 0}, {1, 1}, false);
    int completions = 0;
    s->animCompleteDelegate = [&] { ++completions; };
    auto a = std::make_shared<eng::UVAnimation>();
    a->loopCycles = c.loopCycles;
    a->loopReverse = c.reverse;
    a->BuildUVAnim({0, 0}, {0.1f, 0.1f}, 10, 1, c.frames, 4);
    m.PlayAnim(*s, a);
    EXPECT_EQ(s->frame(), 0) << c.what;
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.seen.size(); ++i) {
      m.Step(0.25f);
      seen.push_back(s->frame());
    }
    EXPECT_EQ(seen, c.seen) << c.what;
    EXPECT_EQ(completions, c.completions) << c.what;
    EXPECT_FLOAT_EQ(s->lowerLeftUV.x, 0.1f * static_cast<float>(s->frame())) << c.what;
  }
}

TEST(UVAnimationTest, ASheetWithoutColumnsHasNoFramesAndPlaysNothing) {
  test::Harness h(false);
  eng::UVAnimation a;
  a.name = "Broken";
  a.BuildUVAnim({0, 0}, {0.1f, 0.1f}, 0, 0, 5, 6);
  EXPECT_EQ(a.frameCount(), 0);
  EXPECT_TRUE(h.LoggedContaining("warning: UVAnimation Broken"));
  eng::SceneManager::Register(0, "A", [](eng::Scene&) {});
  h.Load("A");
  auto& o = h.scene().CreateObject("o");
  auto& m = o.AddComponent<eng::SpriteManager>();
  auto s = m.AddSprite(&o, 1, 1, {0.5f, 0.5f}, {1, 1}, false);
  m.PlayAnim(*s, std::make_shared<eng::UVAnimation>(a));
  m.Step(1);
  EXPECT_FALSE(s->animating());
  EXPECT_EQ(s->lowerLeftUV, (eng::Vec2{0.5f, 0.5f}));
}

// [SECTION] RenderTest (2)

TEST_F(RenderTest, TextRedrawsOnlyWhenItChangesAndShrinksToFit) {
  auto& o = h.scene().CreateObject("Title");
  o.transform().localPosition = {512, 700, 0};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = 40;
  t.text = "Hello";
  h.Frames(3);
  EXPECT_EQ(t.renderCount(), 1);
  eng::Vec2 small = t.drawnSize();
  EXPECT_GT(small.x, 60);
  EXPECT_GT(small.y, 30);
  t.text = "Hello";
  h.Frames(2);
  EXPECT_EQ(t.renderCount(), 1);
  t.text = "Hello there, this line is much too long for its box";
  t.maxWidth = 300;
  h.Frames(1);
  EXPECT_EQ(t.renderCount(), 2);
  eng::Vec2 fit = t.drawnSize();
  EXPECT_FLOAT_EQ(fit.x, 300);
  EXPECT_LT(fit.y, small.y);
  t.text = "";
  h.Frames(1);
  EXPECT_EQ(t.drawnSize(), (eng::Vec2{0, 0}));
  t.text = "Frère Jacques ♪";  // not ASCII
  h.Frames(1);
  EXPECT_GT(t.drawnSize().x, 0);
  EXPECT_FALSE(h.LoggedContaining("error"));
}

// A text fitted to a width shrinks no further than 60 % of its size (16 pixels at the
// least), or the text's own floor; past that each line too wide is cut after whole
// characters and ends in an ellipsis.
TEST_F(RenderTest, AShrinkingTextStopsAtItsFloorAndIsThenCutWithAnEllipsis) {
  auto& o = h.scene().CreateObject("Title");
  o.transform().localPosition = {512, 384, 0};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = 40;
  t.text = "Hello";
  h.Frames(1);
  const float full = t.drawnSize().y;
  const std::string longer = "Hello there, a longer line", hundred(100, 'W');
  struct Case {
    std::string text;
    int minFontSize;
    bool cut;
  } cases[] = {
      {"Hello", 0, false},
      {longer, 0, false},  // fits at about 70 %
      {hundred, 0, true},
      {longer, 40, true},  // a floor of its own: no shrinking at all
      {"Hello\n" + hundred, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t.text = c.text;
    t.maxWidth = 300;
    t.minFontSize = c.minFontSize;
    h.Frames(1);
    const eng::Vec2 size = t.drawnSize();
    const std::string& shown = t.shownText();
    EXPECT_LE(size.x, 300);
    const int lines = 1 + static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n'));
    const float floor = c.minFontSize > 0 ? 1.0f : 0.6f;
    EXPECT_GE(size.y, lines * full * floor - 1) << "never smaller than the floor";
    if (!c.cut) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    const std::string last = shown.substr(shown.rfind('\n') + 1);
    ASSERT_GE(last.size(), 4u) << shown;
    EXPECT_EQ(last.substr(last.size() - 3), "\u2026");
    const std::string kept = last.substr(0, last.size() - 3);
    EXPECT_EQ(c.text.substr(c.text.rfind('\n') + 1).rfind(kept, 0), 0u) << shown;
    EXPECT_EQ(shown.rfind("Hello\n", 0) == 0, c.text.rfind("Hello\n", 0) == 0) << "a short line stays whole";
  }
  EXPECT_FALSE(h.LoggedContaining("error"));
}

// A line break starts a new line under the one before, centred on it, each as tall as
// the line alone; an empty line keeps its place.
TEST_F(RenderTest, ALineBreakDrawsTheTextOnTwoCentredLines) {
  auto& o = h.scene().CreateObject("Notice");
  o.transform().localPosition = {512, 384, 0};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = 40;
  t.outlineWidth = 3;
  t.text = "successfully detected";
  h.Frames(1);
  const eng::Vec2 one = t.drawnSize();
  t.text = "Switch input\nsuccessfully detected ";
  h.Frames(1);
  const eng::Vec2 two = t.drawnSize();
  EXPECT_NEAR(two.y, 2 * one.y, 2);
  EXPECT_GE(two.x, one.x) << "as wide as the wider line";
  EXPECT_LT(two.x, one.x + 20);
  t.text = "a\n\nb";
  h.Frames(1);
  EXPECT_NEAR(t.drawnSize().y, 3 * one.y, 4);
  EXPECT_FALSE(h.LoggedContaining("error"));
}

// A title of any length costs one drawing per change: at most 200 characters are drawn
// (an ellipsis ends a longer one), and a text that cannot be drawn is logged once, short.
TEST_F(RenderTest, HugeOrUndrawableTextsAreTriedOncePerChangeAndCapped) {
  auto& o = h.scene().CreateObject("Title");
  o.transform().localPosition = {512, 700, 0};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = 40;
  t.maxWidth = 980;
  t.text = std::string(100000, 'W');
  h.Frames(3);
  EXPECT_EQ(t.renderCount(), 1);
  eng::Vec2 shown = t.drawnSize();
  EXPECT_FLOAT_EQ(shown.x, 980);
  EXPECT_GT(shown.y, 4);  // 200 letters shrunk to the box stay visible; 100,000 would not
  h.ClearLog();
  t.fontSize = 3000;  // 200 letters this size make a picture too big to exist
  t.maxWidth = 0;     // (with a width to fit, they would be cut down to a few)
  t.text = std::string(1 << 20, 'W');
  h.Frames(5);
  EXPECT_EQ(t.renderCount(), 1);
  EXPECT_EQ(t.drawnSize(), (eng::Vec2{0, 0}));
  int errors = 0;
  for (auto& l : h.log())
    if (l.rfind("error: Text: cannot draw", 0) == 0) {
      ++errors;
      EXPECT_LT(l.size(), 400u);
    }
  EXPECT_EQ(errors, 1);
  t.fontSize = 40;
  t.text = "Bingo";
  h.Frames(1);
  EXPECT_EQ(t.renderCount(), 2);
  EXPECT_GT(t.drawnSize().x, 0);
}

// [SECTION] ShortenText

TEST(ShortenText, CutsWholeCharactersAndEndsInAnEllipsis) {
  EXPECT_EQ(eng::Render::ShortenText("Bingo", 5), "Bingo");
  EXPECT_EQ(eng::Render::ShortenText("Bingo", 3), "Bin\u2026");
  EXPECT_EQ(eng::Render::ShortenText("Frère", 3), "Frè\u2026");
  EXPECT_EQ(eng::Render::ShortenText("♪♪♪", 2), "♪♪\u2026");
  EXPECT_EQ(eng::Render::ShortenText("", 2), "");
}

// [SECTION] RenderTest (3)

TEST_F(RenderTest, TextAnchorsPlaceTheBoxAroundTheObject) {
  auto& o = h.scene().CreateObject("Label");
  o.transform().localPosition = {512, 384, 0};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = 60;
  t.bold = true;
  t.text = "MMMM";
  t.color = kGreen;
  t.anchor = eng::TextMesh::Anchor::LowerLeft;  // the text lies up and right of the object
  h.Frames(1);
  eng::Vec2 sz = t.drawnSize();
  auto greenAlong = [&](int y, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) n += Near(Pixel(x, y), kGreen);
    return n;
  };
  EXPECT_GT(greenAlong(384 + static_cast<int>(sz.y * 0.45f), 512, 512 + static_cast<int>(sz.x)), 10);
  EXPECT_EQ(greenAlong(384 - static_cast<int>(sz.y * 0.45f), 512 - static_cast<int>(sz.x), 512), 0);
}

TEST_F(RenderTest, TexturesAreCachedByPathAndMissingOnesSayWhy) {
  std::string path = std::string(SG_ASSET_DIR) + "/art/background.png";
  auto a = eng::Texture::Load(path);
  ASSERT_TRUE(a);
  EXPECT_EQ(eng::Texture::Load(path), a);
  EXPECT_EQ(a->width(), 1024);
  EXPECT_FALSE(a->resident());  // the pixels wait for a frame that draws it
  ASSERT_NE(a->sdl(), nullptr);
  EXPECT_GE(eng::Texture::TotalBytes(), a->bytes());
  EXPECT_EQ(eng::Texture::Load(h.home() + "/none.png"), nullptr);
  EXPECT_EQ(eng::Texture::Load(h.home() + "/none.png"), nullptr);
  int errors = 0;
  for (auto& l : h.log()) errors += l.find("error: Texture: cannot read") == 0;
  EXPECT_EQ(errors, 1);
  h.Restart();  // a new renderer: the picture comes back from its file
  EXPECT_NE(a->sdl(), nullptr);
}

TEST_F(RenderTest, AmbientLightTintsLitMaterialsOnly) {
  auto& lit = Quad("lit", {200, 200, 0}, {1, 1, 1, 1});
  lit.material.lit = true;
  Quad("unlit", {600, 200, 0}, {1, 1, 1, 1});
  eng::Render::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(200, 200), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Near(Pixel(600, 200), {1, 1, 1, 1}));
}

TEST_F(RenderTest, ScreenshotWritesTheLayoutFrameAsPng) {
  Quad("mark", {50, 50, 0}, kRed);
  h.Frames(1);
  std::string file = h.home() + "/shot.png";
  ASSERT_TRUE(eng::Render::Screenshot(file));
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1024);
  EXPECT_EQ(s->h, 768);
  SDL_FreeSurface(s);
  EXPECT_FALSE(eng::Render::Screenshot(h.home() + "/no/such/folder/shot.png"));
  EXPECT_TRUE(h.LoggedContaining("error: Screenshot: cannot write"));
}

// [SECTION] LetterboxTest

TEST(LetterboxTest, TheLayoutKeepsItsShapeInAnyWindow) {
  struct Case {
    int w, h;
    float scale, x, y;
  } cases[] = {{1024, 768, 1, 0, 0},
               {2048, 1536, 2, 0, 0},
               {2048, 768, 1, 512, 0},
               {800, 800, 0.78125f, 0, 100},
               {0, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    auto lb = eng::Render::LetterboxFor(c.w, c.h);
    EXPECT_FLOAT_EQ(lb.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(lb.offsetX, c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(lb.offsetY, c.y) << c.w << "x" << c.h;
  }
}

}  // namespace

namespace {

// [SECTION] RenderTest (4)

// A sheet of four coloured quadrants (red top-left, green top-right, blue bottom-left,
// white bottom-right), written as a PNG.
std::string WriteQuadrants(const std::string& path, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  const int half = size / 2;
  const Uint32 colours[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
  for (int q = 0; q < 4; ++q) {
    SDL_Rect r{(q % 2) * half, (q / 2) * half, half, half};
    SDL_FillRect(s, &r, colours[q]);
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// The frame as it stands, a pixel every 8 in each direction.
std::vector<Uint32> Grid() {
  std::vector<Uint32> out;
  for (int y = 0; y < 768; y += 8)
    for (int x = 0; x < 1024; x += 8) {
      eng::Color c;
      eng::Render::ReadPixel(x, y, c);
      out.push_back((static_cast<Uint32>(c.r * 255) << 16) | (static_cast<Uint32>(c.g * 255) << 8) |
                    static_cast<Uint32>(c.b * 255));
    }
  return out;
}

}  // namespace

TEST_F(RenderTest, AStillFrameIsNotRedrawnAndAnyChangeOrAnExposeIs) {
  auto& q = Quad("q", {200, 200, 0}, kRed);
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  h.Frames(2);
  EXPECT_FALSE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(200, 200), kRed));  // what was shown stays shown
  q.material.color = kBlue;
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(200, 200), kBlue));
  h.Frames(1);
  EXPECT_FALSE(eng::Render::lastFrameDrew());
  q.transform().localPosition = {600, 200, 0};
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(200, 200), {0, 0, 0, 1}));  // the old place is cleared
  EXPECT_TRUE(Near(Pixel(600, 200), kBlue));
  eng::Render::Invalidate();  // the window was exposed
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  q.gameObject().SetActive(false);
  h.Frames(1);
  EXPECT_TRUE(eng::Render::lastFrameDrew());
  EXPECT_TRUE(Near(Pixel(600, 200), {0, 0, 0, 1}));
}

TEST_F(RenderTest, RedrawingOnlyWhatChangedGivesTheFrameAWholeRedrawWould) {
  auto bg = eng::Texture::Load(WriteQuadrants(h.home() + "/bg.png", 64));
  auto& back = h.scene().CreateObject("Back");
  back.transform().localPosition = {512, 384, 50};
  auto& quad = back.AddComponent<eng::MeshRenderer>();
  quad.size = {1024, 768};
  quad.material.mainTexture = bg;
  auto& sheet = h.scene().CreateObject("Sheet").AddComponent<eng::SpriteManager>();
  sheet.material.mainTexture = eng::Texture::Load(WriteQuadrants(h.home() + "/sheet.png", 32));
  auto& walker = h.scene().CreateObject("Walker");
  auto sprite = sheet.AddSprite(&walker, 90, 130, {0.5f, 0.5f}, {0.5f, 0.5f}, false);  // scaled from 16 x 16
  auto& spinner = Quad("Spinner", {700, 500, -1}, {1, 0.5f, 0, 1});
  auto& pulse = Quad("Pulse", {300, 550, -1}, {0.3f, 0.8f, 0.6f, 1});  // a decoration's twinkle
  pulse.material.mainTexture = sheet.material.mainTexture;
  auto& text = h.scene().CreateObject("Text");
  text.transform().localPosition = {512, 700, -2};
  auto& t = text.AddComponent<eng::TextMesh>();
  t.fontSize = 36;
  for (int step = 0; step < 12; ++step) {
    walker.transform().localPosition = {100.0f + 37.0f * step, 300.0f + 11.0f * (step % 3), 0};
    sprite->lowerLeftUV = {step % 2 ? 0.0f : 0.5f, 0.5f};
    spinner.transform().localRotation = eng::Quat::Euler({0, 0, 13.0f * step});
    pulse.material.color.a = 0.3f + 0.06f * static_cast<float>(step);
    pulse.transform().localPosition.y = 550.0f + 3.0f * static_cast<float>(step % 4);
    t.text = "Step " + std::to_string(step);
    h.Frames(1);
    std::vector<Uint32> partial = Grid();
    eng::Render::Invalidate();
    eng::Render::DrawFrame();
    eng::Render::Present();
    std::vector<Uint32> whole = Grid();
    int diffs = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
      if (whole[i] != partial[i] && diffs++ < 5)
        ADD_FAILURE() << "step " << step << " at " << (i % 128) * 8 << "," << (i / 128) * 8 << ": " << std::hex
                      << partial[i] << " vs " << whole[i];
    EXPECT_EQ(diffs, 0) << "step " << step;
  }
}

TEST_F(RenderTest, APartOfAPictureIsAllThatIsKeptAndItsWindowsCountInTheWholePicture) {
  const std::string path = WriteQuadrants(h.home() + "/sheet.png", 64);
  auto whole = eng::Texture::Load(path);
  auto part = eng::Texture::Load(path, {0.5f, 0.5f, 0.5f, 0.5f});  // the top-right quadrant
  ASSERT_TRUE(part);
  EXPECT_NE(part, whole);
  EXPECT_EQ(eng::Texture::Load(path, {0.5f, 0.5f, 0.5f, 0.5f}), part);
  EXPECT_EQ(part->width(), 64);   // windows still count in the whole sheet
  EXPECT_EQ(part->part().x, 31);  // a pixel to spare for filtering
  EXPECT_EQ(part->part().y, 0);
  EXPECT_EQ(part->part().w, 33);
  EXPECT_EQ(part->part().h, 33);
  EXPECT_LT(part->bytes(), whole->bytes() / 3);
  auto& m = h.scene().CreateObject("Sheet").AddComponent<eng::SpriteManager>();
  m.material.mainTexture = part;
  auto& client = h.scene().CreateObject("Client");
  client.transform().localPosition = {300, 300, 0};
  m.AddSprite(&client, 100, 100, {0.5f, 0.5f}, {0.5f, 0.5f}, false);
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(300, 300), kGreen));
  EXPECT_TRUE(Near(Pixel(255, 255), kGreen));
  EXPECT_TRUE(Near(Pixel(345, 345), kGreen));
}

namespace {

// A 64 x 64 PNG of the kind given, as libpng writes it: quadrants red (top-left), green,
// blue and white, the white one half see-through where the kind has alpha.
struct PngKind {
  const char* name;
  int colorType, bitDepth;
  bool interlaced, transparentIndex;
};
std::string WritePngOfKind(const std::string& path, const PngKind& k) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, 64, 64, k.bitDepth, k.colorType, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const png_byte alphas[4] = {255, 255, 255, 128};
  if (k.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  if (k.transparentIndex) png_set_tRNS(png, info, alphas, 4, nullptr);
  png_write_info(png, info);
  if (k.bitDepth == 16) png_set_swap(png);  // our rows below are little-endian
  const int channels = png_get_channels(png, info), bytes = k.bitDepth / 8 * channels;
  std::vector<png_byte> rows(64 * 64 * static_cast<std::size_t>(bytes));
  std::vector<png_bytep> at;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int q = (y / 32) * 2 + x / 32;
      png_byte* p = &rows[static_cast<std::size_t>((y * 64 + x) * bytes)];
      const png_color c = palette[q];
      const int a = alphas[q];
      const bool gray = !(k.colorType & PNG_COLOR_MASK_COLOR) && k.colorType != PNG_COLOR_TYPE_PALETTE;
      int v[4] = {gray ? (c.red + c.green + c.blue) / 3 : c.red, c.green, c.blue, a};
      if (gray) v[1] = a;
      if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        p[0] = static_cast<png_byte>(q);
        continue;
      }
      for (int i = 0; i < channels; ++i) {
        if (k.bitDepth == 16) {
          p[2 * i] = p[2 * i + 1] = static_cast<png_byte>(v[i]);
        } else {
          p[i] = static_cast<png_byte>(v[i]);
        }
      }
    }
    at.push_back(&rows[static_cast<std::size_t>(y * 64 * bytes)]);
  }
  png_write_image(png, at.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

}  // namespace

// Whatever kind of PNG a picture is, the part kept of it shows what the whole would: its
// colours, its see-through pixels, its place.
TEST_F(RenderTest, APartOfAnyKindOfPngShowsWhatTheWholePictureWouldThere) {
  const PngKind kinds[] = {
      {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"RGBA", PNG_COLOR_TYPE_RGBA, 8, false, false},
      {"RGBA 16-bit", PNG_COLOR_TYPE_RGBA, 16, false, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false},
      {"palette, tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"RGBA interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
  };
  Quad("behind", {300, 300, 5}, kBlue).size = {400, 400};
  int n = 0;
  for (const PngKind& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string path = WritePngOfKind(h.home() + "/kind" + std::to_string(++n) + ".png", k);
    const bool alpha = (k.colorType & PNG_COLOR_MASK_ALPHA) || k.transparentIndex;
    const bool gray = k.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    // The two bottom quadrants, each kept as a part of its own and drawn 50 x 50 beside
    // the other around (300, 300).
    const eng::Color blue = gray ? eng::Color{0.33f, 0.33f, 0.33f, 1} : kBlue;
    const eng::Color white =
        alpha ? eng::Color{0.5f, 0.5f, 1, 1} : eng::Color{1, 1, 1, 1};  // half see-through over blue
    std::vector<eng::MeshRenderer*> quads;
    for (float u : {0.0f, 0.5f}) {
      auto& q = Quad(u == 0 ? "left" : "right", {u == 0 ? 275.0f : 325.0f, 300, 0}, {1, 1, 1, 1});
      q.size = {50, 50};
      q.uvLowerLeft = {u, 0};
      q.uvSize = {0.5f, 0.5f};
      q.material.mainTexture = eng::Texture::Load(path, {u, 0, 0.5f, 0.5f});
      ASSERT_TRUE(q.material.mainTexture);
      EXPECT_LT(q.material.mainTexture->bytes(), 64u * 64u * 4u / 3u);
      quads.push_back(&q);
    }
    h.Frames(1);
    EXPECT_TRUE(Near(Pixel(275, 300), blue)) << "the blue quadrant";
    EXPECT_TRUE(Near(Pixel(325, 300), white)) << "the white quadrant";
    for (auto* q : quads) q->gameObject().SetActive(false);
    h.Frames(1);
  }
}

// Every pixel of a kept part is the picture's own pixel at its place: a 32 x 32 picture
// whose red grows with its column and green with its row, its middle kept and drawn 1:1.
TEST_F(RenderTest, AKeptPartHoldsEachPixelOfThePictureAtItsPlace) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGB(s->format, 8 * x, 8 * y, 0x80);
  const std::string path = h.home() + "/ramp.png";
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  auto& q = Quad("ramp", {300, 300, 0}, {1, 1, 1, 1});
  q.size = {16, 16};
  q.uvLowerLeft = {0.25f, 0.25f};
  q.uvSize = {0.5f, 0.5f};
  q.material.mainTexture = eng::Texture::Load(path, {0.25f, 0.25f, 0.5f, 0.5f});
  ASSERT_TRUE(q.material.mainTexture);
  h.Frames(1);
  // The quad spans 292..307 across and up; its top row is the picture's row 8.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const eng::Color c = Pixel(292 + i, 307 - j);
      EXPECT_NEAR(c.r, 8 * (8 + i) / 255.0f, 0.012f) << "column " << i << ", row " << j;
      EXPECT_NEAR(c.g, 8 * (8 + j) / 255.0f, 0.012f) << "column " << i << ", row " << j;
    }
}

TEST_F(RenderTest, APictureNoFrameDrawsLetsItsPixelsGoAndReadsThemAgainWhenShown) {
  auto tex = eng::Texture::Load(WriteQuadrants(h.home() + "/pic.png", 64));
  EXPECT_FALSE(tex->resident());
  auto& q = Quad("pic", {300, 300, 0}, {1, 1, 1, 1});
  q.material.mainTexture = tex;
  h.Frames(1);
  EXPECT_TRUE(tex->resident());
  EXPECT_TRUE(Near(Pixel(280, 320), kRed));             // the top-left quadrant
  EXPECT_GE(eng::Texture::TotalBytes(), tex->bytes());  // and its 100 x 100 cell
  q.gameObject().SetActive(false);
  h.Frames(60);
  EXPECT_TRUE(tex->resident());  // a couple of seconds are allowed
  h.Frames(120);
  EXPECT_FALSE(tex->resident());
  EXPECT_EQ(eng::Texture::TotalBytes(), 0u);  // its scaled cell went too
  q.gameObject().SetActive(true);
  h.Frames(1);
  EXPECT_TRUE(tex->resident());
  EXPECT_TRUE(Near(Pixel(280, 320), kRed));
  EXPECT_TRUE(Near(Pixel(320, 280), {1, 1, 1, 1}));
}

TEST_F(RenderTest, ACellDrawnAtAnotherSizeIsScaledOnceAndKept) {
  auto& m = h.scene().CreateObject("Sheet").AddComponent<eng::SpriteManager>();
  m.material.mainTexture = eng::Texture::Load(WriteQuadrants(h.home() + "/sheet.png", 32));
  auto& client = h.scene().CreateObject("Client");
  client.transform().localPosition = {300, 300, 0};
  auto s = m.AddSprite(&client, 120, 80, {0, 0}, {0.5f, 0.5f}, false);  // blue, 16 x 16 drawn 120 x 80
  h.Frames(1);
  EXPECT_TRUE(Near(Pixel(300, 300), kBlue));
  const std::size_t withCell = eng::Texture::TotalBytes();
  client.transform().localPosition = {500, 300, 0};  // moved, same size: the same cell
  h.Frames(1);
  EXPECT_EQ(eng::Texture::TotalBytes(), withCell);
  EXPECT_TRUE(Near(Pixel(500, 300), kBlue));
  s->SetSize(60, 40);  // another size: another cell
  h.Frames(1);
  EXPECT_EQ(eng::Texture::TotalBytes(), withCell + 60 * 40 * 4);
  EXPECT_TRUE(Near(Pixel(500, 300), kBlue));
}
