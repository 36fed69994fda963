#include "controls/ButtonArt.h"

#include <algorithm>
#include <array>

#include "controls/ButtonCellAnimations.h"
#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"

namespace sg {
namespace {

// Buttons stand in front of the background and behind nothing else.
constexpr float kButtonZ = -1;

// A menu screen has no dancers, so the sheets may use every renderer layer there is.
constexpr std::array<const char*, cells::kMaxSheets> kSheetLayers = {
    "SM01",         "SM02a",        "SM02b",       "SM03",        "SM04",        "SM05", "SM01_late01",
    "SM02a_late01", "SM02b_late01", "SM03_late01", "SM04_late01", "SM05_late01", "MAIN"};
static_assert(cells::kSheetPlan.sheetCount <= static_cast<int>(kSheetLayers.size()));

}  // namespace

std::string ArtPath(const std::string& file) { return eng::Platform::assetPath() + "/art/" + file; }
std::shared_ptr<eng::Texture> LoadArt(const std::string& stem) { return eng::Texture::Load(ArtPath(stem + ".png")); }
std::shared_ptr<eng::Texture> LoadPanel(panels::Panel p) { return LoadArt(panels::PanelOf(p).file); }

int ButtonSheetLayer(int sheet) { return eng::Layers::NameToLayer(kSheetLayers[static_cast<std::size_t>(sheet)]); }

eng::SpriteManager& ButtonSheetRenderer(eng::Scene& s, int sheet) {
  const int layer = ButtonSheetLayer(sheet);
  const std::string name(SpriteGlue::ManagerNameForLayer(layer));
  if (eng::GameObject* o = s.FindAny(name))
    if (auto* m = o->GetComponent<eng::SpriteManager>()) return *m;
  eng::GameObject& o = s.CreateObject(name);
  o.layer = layer;
  auto& m = o.AddComponent<eng::SpriteManager>();
  m.material.mainTexture = eng::Texture::Load(ArtPath(cells::SheetFileName(sheet).data()));
  return m;
}

namespace {
eng::GameObject& BuildSpriteButton(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width,
                                   bool ownRenderer) {
  if (face < 0 || face >= cells::kFaceCount) {
    eng::LogError("Button " + name + ": no button face " + eng::Str(face) + "; it has no picture");
    eng::GameObject& o = s.CreateObject(std::move(name));
    o.transform().localPosition = {centre.x, centre.y, kButtonZ};
    return o;
  }
  const int sheet = cells::SheetOf(face);
  eng::SpriteManager* own = nullptr;
  if (ownRenderer) {
    // One per face: it keeps only that face's cells of the sheet.
    std::string rname = "ButtonSheet" + std::to_string(sheet + 1) + "Face" + std::to_string(face);
    eng::GameObject* ro = s.FindAny(rname);
    if (!ro) {
      // Its own renderer draws this button only: only its two cells are kept.
      const cells::Pair pr = cells::FaceAt(face).pair;
      const cells::Window a = cells::WindowOf(cells::NormalCell(pr)), b = cells::WindowOf(cells::PressedCell(pr));
      const float u0 = std::min(a.u, b.u), v0 = std::min(a.v, b.v);
      const float u1 = std::max(a.u + a.w, b.u + b.w), v1 = std::max(a.v + a.h, b.v + b.h);
      ro = &s.CreateObject(rname);
      ro->AddComponent<eng::SpriteManager>().material.mainTexture =
          eng::Texture::Load(ArtPath(cells::SheetFileName(sheet).data()), {u0, v0, u1 - u0, v1 - v0});
    }
    own = ro->GetComponent<eng::SpriteManager>();
  } else {
    ButtonSheetRenderer(s, sheet);
  }
  const cells::Pair pair = cells::FaceAt(face).pair;
  const cells::CellPair& p = cells::PairOf(pair);
  const float height = width * static_cast<float>(p.h) / static_cast<float>(p.w);

  eng::GameObject& o = s.CreateObject(std::move(name));
  if (!own) o.layer = ButtonSheetLayer(sheet);
  o.transform().localPosition = {centre.x, centre.y, kButtonZ};
  CellComponents c = AddCellPair(o, pair);
  auto& glue = o.AddComponent<SpriteGlue>();
  glue.spriteManager = own;
  glue.width = width;
  glue.height = height;
  glue.useCustomColor = true;  // untinted: the glue's own default colour is yellow
  glue.customColor = {1, 1, 1, 1};
  const cells::Window w = cells::WindowOf(cells::NormalCell(pair));
  glue.lowerLeftUV = {w.u, w.v};
  glue.uvDimensions = {w.w, w.h};
  glue.animations = {c.normal, c.pressed};
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{width, height, 1});
  return o;
}
}  // namespace

eng::GameObject& AddSpriteButtonObject(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width) {
  return BuildSpriteButton(s, std::move(name), face, centre, width, false);
}

eng::GameObject& AddSpriteButtonObjectOwnRenderer(eng::Scene& s, std::string name, int face, eng::Vec2 centre,
                                                  float width) {
  return BuildSpriteButton(s, std::move(name), face, centre, width, true);
}

eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, skins::Skin skin, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut) {
  return AddSkinButtonObject(s, std::move(name), skins::SkinOf(skin), centre, skinsOut);
}

eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, const skins::ButtonSkin& k, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut) {
  const std::string file(k.file);
  skinsOut = {LoadArt(file), LoadArt(file + "_down")};
  eng::GameObject& o = s.CreateObject(std::move(name));
  o.transform().localPosition = {centre.x, centre.y, kButtonZ};
  auto& look = o.AddComponent<eng::MeshRenderer>();
  look.size = {static_cast<float>(k.w), static_cast<float>(k.h)};
  look.material.mainTexture = skinsOut[0];
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{static_cast<float>(k.w), static_cast<float>(k.h), 1});
  return o;
}

}  // namespace sg
