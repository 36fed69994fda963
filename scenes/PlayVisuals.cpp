#include "scenes/PlayVisuals.h"

#include <SDL.h>

#include <array>
#include <string>

#include "controls/ButtonArt.h"
#include "core/SongTitle.h"
#include "core/input/FingerManager.h"
#include "core/input/SwitchInputs.h"
#include "core/sprites/AnimDancer.h"
#include "core/sprites/Dancers.h"
#include "core/sprites/Decorations.h"
#include "core/sprites/PleaseWaitAnim.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "scenes/ScreenParts.h"

// Index:
// [SECTION] Sheets
// [SECTION] Decorations
// [SECTION] Dancers
// [SECTION] Title
// [SECTION] The play visuals
// [SECTION] The big switch

namespace sg {
namespace {

constexpr eng::Color kWhite{1, 1, 1, 1};

// Depths: the background farthest, figures by where they stand, decorations and the
// title in front, the wait button in front of all.
constexpr float kBackgroundZ = 100, kDecorZ = -2, kTitleZ = -4, kWaitZ = -8;

// [SECTION] Sheets

// Sheet n (1..12) is drawn by the renderer of this layer; the wait button's sheet by "MAIN".
constexpr std::array<const char*, 12> kSheetLayers = {"SM01",         "SM02a",       "SM02b",       "SM03",
                                                      "SM04",         "SM05",        "SM01_late01", "SM02a_late01",
                                                      "SM02b_late01", "SM03_late01", "SM04_late01", "SM05_late01"};

eng::SpriteManager& AddSheetRenderer(eng::Scene& s, const char* layerName, std::shared_ptr<eng::Texture> sheet) {
  int layer = eng::Layers::NameToLayer(layerName);
  eng::GameObject& o = s.CreateObject(std::string(SpriteGlue::ManagerNameForLayer(layer)));
  o.layer = layer;
  auto& m = o.AddComponent<eng::SpriteManager>();
  m.material.mainTexture = std::move(sheet);
  return m;
}

// The cells a dance uses, as a part of its sheet: only they are kept in memory.
eng::Texture::Window DancerSheetWindow(const DancerSheet& d) {
  const float px = static_cast<float>(d.sheetPx);
  return {static_cast<float>(d.firstCol * d.cellW) / px, static_cast<float>(d.firstRow * d.cellH) / px,
          static_cast<float>(d.columns * d.cellW) / px, static_cast<float>(d.rows * d.cellH) / px};
}

// [SECTION] Decorations: music notes and stars, drawn from DejaVu's own glyphs at scene build.
enum DecorCell { kNote = 0, kNotes = 1, kStar = 2 };
constexpr int kDecorCells = 4;
constexpr int kDecorCellPx = 128;

std::shared_ptr<eng::Texture> DecorSheet() {
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, kDecorCellPx * kDecorCells, kDecorCellPx, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) return nullptr;
  const char* glyphs[] = {"\u266A", "\u266B", "\u2605"};
  for (int i = 0; i < 3; ++i) {
    // White with a dark edge: the glue's colour tints the white, the edge stays dark.
    SDL_Surface* g = eng::Render::TextSurface(glyphs[i], 96, true, kWhite, 4, {0.16f, 0.12f, 0.32f, 1});
    if (!g) continue;
    SDL_Rect at{i * kDecorCellPx + (kDecorCellPx - g->w) / 2, (kDecorCellPx - g->h) / 2, g->w, g->h};
    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(g, nullptr, sheet, &at);
    SDL_FreeSurface(g);
  }
  auto t = eng::Texture::FromSurface(sheet, "decor");
  SDL_FreeSurface(sheet);
  return t;
}

SpriteGlue& AddDecorGlue(eng::GameObject& o, DecorCell cell, float size, eng::Color tint) {
  auto& glue = o.AddComponent<SpriteGlue>();
  glue.width = glue.height = size;
  glue.lowerLeftUV = {static_cast<float>(cell) / static_cast<float>(kDecorCells), 0};
  glue.uvDimensions = {1.0f / static_cast<float>(kDecorCells), 1};
  glue.useCustomColor = true;
  glue.customColor = tint;
  return glue;
}

void AddNote(eng::Scene& s, const char* name, DecorCell cell, eng::Vec3 from, eng::Vec3 to, float duration,
             eng::Color tint) {
  eng::GameObject& o = s.CreateObject(name);
  o.transform().localPosition = from;
  AddDecorGlue(o, cell, 84, tint);
  auto& move = o.AddComponent<AnimatePosition>();
  move.startPosition = from;
  move.endPosition = to;
  move.duration = duration;
  auto& pulse = o.AddComponent<PulseObject>();
  pulse.startAlpha = 0.55f;
  pulse.endAlpha = 1.0f;  // with a length of 1 s the alpha swings 0.55 .. 1
}

void AddStar(eng::Scene& s, const char* name, eng::Vec3 at, float size, bool swings) {
  eng::GameObject& o = s.CreateObject(name);
  o.transform().localPosition = at;
  AddDecorGlue(o, kStar, size, kWhite);
  auto& gold = o.AddComponent<SetSpriteColor>();
  gold.useCustomColor = true;
  gold.customColor = {1.0f, 0.84f, 0.25f, 1};
  auto& spin = o.AddComponent<RotateObject>();
  spin.rotate = {0, 0, 24};
  if (swings) {
    auto& swing = o.AddComponent<AnimateRotate>();
    swing.pingPongAngle = {0, 0, 40};
    swing.duration = 2;
  }
}

// [SECTION] Dancers
struct Figure {
  int sheet;     // 1..12
  float x;       // centre
  float feetY;   // where the feet touch the floor
  float height;  // on screen
};

// Figures stand on the floor (the background's floor band is y 0..233). Side figures may
// be tall; one in the middle stands at the front edge and stays below the switch zone.
constexpr std::array<std::array<Figure, 3>, 6> kGroups = {{
    {{{1, 165, 66, 290}, {7, 862, 60, 330}, {0, 0, 0, 0}}},
    {{{3, 165, 58, 310}, {11, 512, 20, 208}, {8, 865, 58, 330}}},
    {{{4, 163, 66, 285}, {5, 866, 62, 310}, {0, 0, 0, 0}}},
    {{{6, 163, 56, 285}, {2, 512, 20, 208}, {9, 866, 56, 330}}},
    {{{10, 163, 60, 285}, {12, 868, 64, 250}, {0, 0, 0, 0}}},
    {{{7, 150, 58, 330}, {1, 512, 20, 205}, {3, 870, 58, 310}}},
}};

void AddFigure(eng::Scene& s, eng::GameObject& group, const Figure& f, int number) {
  const DancerSheet& sheet = kDancerSheets[f.sheet - 1];
  eng::GameObject& o = s.CreateObject(group.name + "_Dancer" + std::to_string(number), &group);
  o.layer = eng::Layers::NameToLayer(kSheetLayers[static_cast<std::size_t>(f.sheet - 1)]);
  float w = f.height * static_cast<float>(sheet.cellW) / static_cast<float>(sheet.cellH);
  // Nearer the front edge of the floor means nearer the viewer.
  o.transform().localPosition = {f.x, f.feetY + f.height / 2, f.feetY * 0.01f};
  SpriteUVAnimation* dance = AddDancerSheet(o, f.sheet);
  auto& glue = o.AddComponent<SpriteGlue>();
  glue.width = w;
  glue.height = f.height;
  glue.uvDimensions = {static_cast<float>(sheet.cellW) / static_cast<float>(sheet.sheetPx),
                       static_cast<float>(sheet.cellH) / static_cast<float>(sheet.sheetPx)};
  glue.useCustomColor = true;
  glue.customColor = kWhite;
  glue.animations.push_back(dance);
  o.AddComponent<AnimDancer>();
}

void AddDancers(eng::Scene& s) {
  eng::GameObject& root = s.CreateObject("Dancers");
  auto& dancers = root.AddComponent<Dancers>();
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    eng::GameObject& group = s.CreateObject("DancerGroup" + std::to_string(g + 1), &root);
    int n = 0;
    for (const Figure& f : kGroups[g])
      if (f.sheet > 0) AddFigure(s, group, f, ++n);
    dancers.groups.push_back(&group);
  }
}

// [SECTION] Title
eng::TextMesh& AddTitleMesh(eng::Scene& s, const char* name, eng::GameObject& parent, float y, int fontSize) {
  eng::GameObject& o = s.CreateObject(name, &parent);
  o.transform().localPosition = {512, y, kTitleZ};
  auto& t = o.AddComponent<eng::TextMesh>();
  t.fontSize = fontSize;
  t.bold = true;
  t.color = kWhite;
  t.outlineWidth = fontSize / 12;
  t.outlineColor = {0.12f, 0.1f, 0.3f, 1};
  t.anchor = eng::TextMesh::Anchor::MiddleCenter;
  t.maxWidth = 980;
  return t;
}

}  // namespace

// [SECTION] The play visuals

void BuildPlayVisuals(eng::Scene& s) {
  // Camera and touch dispatch (the mouse arrives as finger 0, so its own dispatcher stays off).
  eng::GameObject& cam = s.CreateObject("Main Camera");
  cam.transform().localPosition = {512, 384, -10};
  auto& camera = cam.AddComponent<eng::Camera>();
  camera.backgroundColor = {0.42f, 0.69f, 0.96f, 1};
  auto& fingers = cam.AddComponent<FingerManager>();
  auto& mouse = cam.AddComponent<MouseManager>();
  auto& both = cam.AddComponent<MouseFingerManager>();
  both.myFingermanager = &fingers;
  both.myMousemanager = &mouse;

  AddPicture(s, "Background", eng::Texture::Load(ArtPath("background.png")), {1024, 768}, {512, 384, kBackgroundZ});

  for (int n = 1; n <= 12; ++n) {
    std::string file = "dancer" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png";
    AddSheetRenderer(s, kSheetLayers[static_cast<std::size_t>(n - 1)],
                     // Read when its group first dances, not before.
                     eng::Texture::Load(ArtPath(file.c_str()), DancerSheetWindow(kDancerSheets[n - 1]), false));
  }
  AddSheetRenderer(s, "MAIN", eng::Texture::Load(ArtPath("pleasewait.png"), {0, 0.75f, 0.2f, 0.1666016f}));
  AddSheetRenderer(s, "Default", DecorSheet());

  AddDancers(s);

  // Notes float up and down at the sides, stars turn in the upper corners; the middle and
  // the title's band stay clear.
  AddNote(s, "NoteLeft", kNote, {86, 430, kDecorZ}, {86, 500, kDecorZ}, 1.5f, {1.0f, 0.45f, 0.7f, 1});
  AddNote(s, "NoteRight", kNotes, {940, 500, kDecorZ}, {940, 430, kDecorZ}, 1.8f, {0.55f, 0.45f, 1.0f, 1});
  AddNote(s, "NoteHigh", kNote, {250, 560, kDecorZ}, {250, 610, kDecorZ}, 1.2f, {0.3f, 0.8f, 0.6f, 1});
  AddStar(s, "StarLeft", {70, 592, kDecorZ}, 92, false);
  AddStar(s, "StarRight", {800, 590, kDecorZ}, 70, true);

  eng::GameObject& title = s.CreateObject("SongTitle");
  auto& songTitle = title.AddComponent<SongTitle>();
  songTitle.txtSongTitleSmall = &AddTitleMesh(s, "SongTitleSmall", title, 708, 60);
  songTitle.txtSongTitleLarge = &AddTitleMesh(s, "SongTitleLarge", title, 660, 42);

  // Shown by the game manager while a song file loads; a touch on it opens the recording screen.
  constexpr float waitHeight = kPleaseWaitWidth * 341.0f / 410.0f;  // the badge's own proportions
  eng::GameObject& wait = s.CreateObject("LoadingPleaseWait");
  wait.layer = eng::Layers::NameToLayer("MAIN");
  wait.transform().localPosition = {kPleaseWaitX, kPleaseWaitY, kWaitZ};
  auto& frame = wait.AddComponent<PleaseWaitAnimFrame>();
  auto& waitGlue = wait.AddComponent<SpriteGlue>();
  waitGlue.width = kPleaseWaitWidth;
  waitGlue.height = waitHeight;
  waitGlue.uvDimensions = {0.2f, 0.1666016f};
  waitGlue.useCustomColor = true;
  waitGlue.customColor = kWhite;
  waitGlue.animations = {&frame, &frame};  // one look for normal and pressed
  wait.AddComponent<PleaseWaitAnim>();
  wait.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{kPleaseWaitWidth, waitHeight, 1});
  wait.SetActive(false);
}

// [SECTION] The big switch

eng::GameObject& AddBigSwitch(eng::Scene& s, const char* name) {
  constexpr float kSwitchSize = 400;
  eng::GameObject& o = s.CreateObject(name);
  o.transform().localPosition = {512, 384, -1};
  auto& look = o.AddComponent<eng::MeshRenderer>();
  look.size = {kSwitchSize, kSwitchSize};
  look.material.mainTexture = eng::Texture::Load(ArtPath("switch_up.png"));
  auto& pressed = o.AddComponent<SwitchPressedLook>();
  pressed.look = &look;
  pressed.up = look.material.mainTexture;
  pressed.down = eng::Texture::Load(ArtPath("switch_down.png"));
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{440, 360, 1});
  return o;
}

}  // namespace sg
