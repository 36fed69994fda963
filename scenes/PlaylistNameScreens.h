// The named-playlist screen the playlist editors lead to: "SavePlaylist" (51), where the
// playlist is saved under a typed name.
#pragma once
#include <memory>

#include "engine/gui.h"
#include "engine/scene.h"

namespace sg {

void RegisterPlaylistNameScreens();

void BuildSavePlaylist(eng::Scene& s);

// The name field (a white pill).
std::shared_ptr<const eng::GuiSkin> PlaylistNameSkin();

}  // namespace sg
