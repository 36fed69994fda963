// Putting buttons on a screen: the renderer of each button sheet, a sprite button's glue
// with its two cells, a skin button's two textures, and the touch area; where the
// generated pictures are, and the ink of words on them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/ButtonCells.h"
#include "controls/ButtonSkins.h"
#include "controls/PanelArt.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace sg {

// The layer of button sheet k's buttons on a menu screen.
int ButtonSheetLayer(int sheet);

// An object at `centre` (layout pixels, z in front of the background) showing a face of
// the cell table: a SpriteGlue `width` wide at the cell's proportions, its normal cell at
// index 0 and its pressed cell at index 1, and a collider as big as the picture, on its
// sheet's layer. The face is drawn by a renderer object of its own
// ("ButtonSheet<k>Face<f>"), which keeps only the face's two cells of sheet k.
eng::GameObject& AddSpriteButtonObject(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width);
// The same on the default layer, for screens whose renderer layers are all taken (the
// playground's dancers).
eng::GameObject& AddSpriteButtonObjectOwnRenderer(eng::Scene& s, std::string name, int face, eng::Vec2 centre,
                                                  float width);
// An object showing a skin's normal texture, with a collider as big as the picture;
// `skins` gets the normal and the pressed texture.
eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, skins::Skin skin, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut);

// The same for a two-texture look of another table (the settings screens' own).
eng::GameObject& AddSkinButtonObject(eng::Scene& s, std::string name, const skins::ButtonSkin& skin, eng::Vec2 centre,
                                     std::vector<std::shared_ptr<eng::Texture>>& skinsOut);

template <class B>
B& AddSpriteButton(eng::Scene& s, std::string name, int face, eng::Vec2 centre, float width) {
  return AddSpriteButtonObject(s, std::move(name), face, centre, width).AddComponent<B>();
}
template <class B>
B& AddSpriteButton(eng::Scene& s, std::string name, cells::Pair pair, eng::Vec2 centre, float width) {
  return AddSpriteButton<B>(s, std::move(name), cells::FaceOf(pair), centre, width);
}
template <class B, class SkinT>
B& AddSkinButton(eng::Scene& s, std::string name, const SkinT& skin, eng::Vec2 centre) {
  std::vector<std::shared_ptr<eng::Texture>> textures;
  eng::GameObject& o = AddSkinButtonObject(s, std::move(name), skin, centre, textures);
  B& b = o.AddComponent<B>();
  if constexpr (requires { b.skins = std::move(textures); }) b.skins = std::move(textures);  // a look of its own
  return b;
}

// Where the generated pictures are: "<assets>/art/<file>".
std::string ArtPath(const std::string& file);
// The generated picture "<stem>.png".
std::shared_ptr<eng::Texture> LoadArt(const std::string& stem);
// A picture of the panel table.
std::shared_ptr<eng::Texture> LoadPanel(panels::Panel p);

// The dark ink of words on the light pills, fields and cards.
inline constexpr eng::Color kInk{0.17f, 0.13f, 0.25f, 1};

}  // namespace sg
