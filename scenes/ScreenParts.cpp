#include "scenes/ScreenParts.h"

#include "controls/ButtonArt.h"
#include "engine/physics.h"

namespace sg {

eng::GameObject& AddPicture(eng::Scene& s, std::string name, std::shared_ptr<eng::Texture> picture, eng::Vec2 size,
                            eng::Vec3 at, eng::GameObject* parent) {
  eng::GameObject& o = s.CreateObject(std::move(name), parent);
  o.layer = eng::Layers::IgnoreRaycast;
  o.transform().localPosition = at;
  auto& look = o.AddComponent<eng::MeshRenderer>();
  look.size = size;
  look.material.mainTexture = std::move(picture);
  return o;
}

eng::GameObject& AddPanelPicture(eng::Scene& s, std::string name, panels::Panel p, eng::Vec3 at,
                                 eng::GameObject* parent) {
  const panels::PanelArt& a = panels::PanelOf(p);
  return AddPicture(s, std::move(name), LoadPanel(p), {static_cast<float>(a.w), static_cast<float>(a.h)}, at, parent);
}

eng::TextMesh& AddText(eng::Scene& s, std::string name, const std::string& text, eng::Vec3 at, int size,
                       eng::Color colour, eng::GameObject* parent) {
  eng::GameObject& o = s.CreateObject(std::move(name), parent);
  o.layer = eng::Layers::IgnoreRaycast;
  o.transform().localPosition = at;
  auto& t = o.AddComponent<eng::TextMesh>();
  t.text = text;
  t.fontSize = size;
  t.bold = true;
  t.color = colour;
  return t;
}

eng::GuiStyle SongRowStyle() {
  eng::GuiStyle row;
  row.name = "SongLabel";
  row.fontSize = 20;
  row.bold = true;
  row.textColor = kInk;
  row.image = LoadPanel(panels::Panel::SongRow);
  row.alignment = eng::TextAnchor::MiddleLeft;
  row.overflow = {4, 4, 4, 4};  // the pill is 248 x 36 around the 240 x 28 label
  row.padding = {12, 10, 1, 1};
  row.wordWrap = true;
  row.shrinkToFit = true;
  return row;
}

}  // namespace sg
