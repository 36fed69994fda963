// The named-playlist screens the playlist editors lead to: "SavePlaylist" (51), where
// the playlist is saved under a typed name, and "LoadPlaylist" (52), which lists the
// saved playlists (or, opened for a save, takes a name as the other does).
#pragma once
#include <memory>

#include "engine/gui.h"
#include "engine/scene.h"

namespace sg {

void RegisterPlaylistNameScreens();

void BuildSavePlaylist(eng::Scene& s);
void BuildLoadPlaylist(eng::Scene& s);

// The name field (a white pill) and "PlaylistFile" (a saved playlist's row).
std::shared_ptr<const eng::GuiSkin> PlaylistNameSkin();

}  // namespace sg
