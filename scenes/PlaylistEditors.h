// The three playlist editor screens: "CreatePlaylistPreset" (9), "CreatePlaylist" (15,
// the custom songs) and "CreatePlaylistRecorded" (19).
#pragma once
#include <memory>

#include "engine/gui.h"
#include "engine/scene.h"

namespace sg {

void RegisterPlaylistEditors();

void BuildCreatePlaylistPreset(eng::Scene& s);
void BuildCreatePlaylist(eng::Scene& s);
void BuildCreatePlaylistRecorded(eng::Scene& s);

// The editors' skin: "SongLabel" (a white pill per song) and "PlaylistLabel" (a yellow
// pill per playlist entry), each at its label size.
std::shared_ptr<const eng::GuiSkin> PlaylistEditorSkin();

}  // namespace sg
