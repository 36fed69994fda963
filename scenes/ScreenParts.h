// The pieces every screen builder puts up: still pictures and words that touches pass
// through, and the row style of the song lists.
#pragma once
#include <memory>
#include <string>

#include "controls/PanelArt.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace sg {

// A still picture `size` big at `at` (in its parent's space), on the layer rays pass.
eng::GameObject& AddPicture(eng::Scene& s, std::string name, std::shared_ptr<eng::Texture> picture, eng::Vec2 size,
                            eng::Vec3 at, eng::GameObject* parent = nullptr);
// A picture of the panel table at the size it was drawn for.
eng::GameObject& AddPanelPicture(eng::Scene& s, std::string name, panels::Panel p, eng::Vec3 at,
                                 eng::GameObject* parent = nullptr);

// Bold words in `colour` at `at` (in its parent's space), on the layer rays pass.
eng::TextMesh& AddText(eng::Scene& s, std::string name, const std::string& text, eng::Vec3 at, int size,
                       eng::Color colour, eng::GameObject* parent = nullptr);

// "SongLabel": a song's title in dark words on its white pill, the pill 4 pixels beyond
// the label all round, the title wrapped and shrunk to fit.
eng::GuiStyle SongRowStyle();

}  // namespace sg
