/*
 * Builds the scene objects behind on-screen buttons, in two ways. A sprite button goes from a face
 * number to its sheet and pair, finds or creates the face's renderer, then gets two cell
 * components, a glue that points at them and a collider. A skin button loads two textures, shows
 * the first on a mesh renderer and hands both back to the caller. Renderers are shared by object
 * name, so sprite buttons of one face in a scene use one texture.
 */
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

// `sheet` is zero-based and not checked: 0 gives "SM01" and 12 gives "MAIN".
int ButtonSheetLayer(int sheet) { return eng::Layers::NameToLayer(kSheetLayers[static_cast<std::size_t>(sheet)]); }

namespace {
eng::GameObject& BuildSpriteButton(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width,
                                   bool onSheetLayer) {
  // This test must come before SheetOf and FaceAt, which index their tables unchecked. A bad face
  // still yields an object, so a caller can go on to add its own component to the returned
  // reference.
  if (face < 0 || face >= cells::kFaceCount) {
    eng::LogError("Button " + name + ": no button face " + eng::Str(face) + "; it has no picture");
    eng::GameObject& o = s.CreateObject(std::move(name));
    o.transform().localPosition = {centre.x, centre.y, kButtonZ};
    return o;
  }
  // A renderer of the face's own ("ButtonSheet<k>Face<f>"), shared by the buttons of that
  // face: only its two cells of the sheet are kept, not the whole sheet (9 MB each).
  const int sheet = cells::SheetOf(face);
  std::string rname = "ButtonSheet" + std::to_string(sheet + 1) + "Face" + std::to_string(face);
  eng::GameObject* ro = s.FindAny(rname);
  if (!ro) {
    const cells::Pair pr = cells::FaceAt(face).pair;
    const cells::Window a = cells::WindowOf(cells::NormalCell(pr)), b = cells::WindowOf(cells::PressedCell(pr));
    // The region to load is the smallest rectangle around both cells. For ButtonCancelFrame, 320 x
    // 128 cells at columns 0 and 1 of row 3 on a 2048 sheet give u from 0 to 0.3125 and v from
    // 0.1875 to 0.25.
    const float u0 = std::min(a.u, b.u), v0 = std::min(a.v, b.v);
    const float u1 = std::max(a.u + a.w, b.u + b.w), v1 = std::max(a.v + a.h, b.v + b.h);
    ro = &s.CreateObject(rname);
    ro->AddComponent<eng::SpriteManager>().material.mainTexture =
        eng::Texture::Load(ArtPath(cells::SheetFileName(sheet).data()), {u0, v0, u1 - u0, v1 - v0});
  }
  eng::SpriteManager* own = ro->GetComponent<eng::SpriteManager>();
  // A variant face borrows a pair: face 30 has the rectangles of ButtonManageCustomAudioFrame, but
  // on another sheet.
  const cells::Pair pair = cells::FaceAt(face).pair;
  const cells::CellPair& p = cells::PairOf(pair);
  // A 512 x 192 cell shown 256 wide becomes 96 high.
  const float height = width * static_cast<float>(p.h) / static_cast<float>(p.w);

  eng::GameObject& o = s.CreateObject(std::move(name));
  if (onSheetLayer) o.layer = ButtonSheetLayer(sheet);
  o.transform().localPosition = {centre.x, centre.y, kButtonZ};
  CellComponents c = AddCellPair(o, pair);
  auto& glue = o.AddComponent<SpriteGlue>();
  glue.spriteManager = own;
  glue.width = width;
  glue.height = height;
  glue.useCustomColor = true;  // untinted: the glue's own default colour is yellow
  glue.customColor = {1, 1, 1, 1};
  // The cell components fill in their windows only in Start(), so the glue is given the normal
  // look's window here. It is in fractions of the whole sheet, even though only a region was
  // loaded.
  const cells::Window w = cells::WindowOf(cells::NormalCell(pair));
  glue.lowerLeftUV = {w.u, w.v};
  glue.uvDimensions = {w.w, w.h};
  glue.animations = {c.normal, c.pressed};
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{width, height, 1});
  return o;
}
}  // namespace

eng::GameObject& AddSpriteButtonObject(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width) {
  return BuildSpriteButton(s, std::move(name), face, centre, width, true);
}

eng::GameObject& AddSpriteButtonObjectOwnRenderer(eng::Scene& s, std::string name, int face, eng::Vec2 centre,
                                                  float width) {
  return BuildSpriteButton(s, std::move(name), face, centre, width, false);
}

eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, skins::Skin skin, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut) {
  return AddSkinButtonObject(s, std::move(name), skins::SkinOf(skin), centre, skinsOut);
}

eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, const skins::ButtonSkin& k, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut) {
  const std::string file(k.file);
  // LoadArt appends ".png", so k.file carries no extension. Whatever skinsOut held before is
  // replaced.
  skinsOut = {LoadArt(file), LoadArt(file + "_down")};
  eng::GameObject& o = s.CreateObject(std::move(name));
  o.transform().localPosition = {centre.x, centre.y, kButtonZ};
  auto& look = o.AddComponent<eng::MeshRenderer>();
  // The drawn size and the collider both come from the skin table, not from the texture's own
  // pixels.
  look.size = {static_cast<float>(k.w), static_cast<float>(k.h)};
  look.material.mainTexture = skinsOut[0];
  o.AddComponent<eng::BoxCollider>(eng::Vec3{0, 0, 0}, eng::Vec3{static_cast<float>(k.w), static_cast<float>(k.h), 1});
  return o;
}

}  // namespace sg
