// The screens of the song library that the teacher uses for imported songs: the import
// scene with the music picker, the custom-song list, the song screen, and the
// confirmation screen that files a song named by two keys (no screen leads there).
#pragma once
#include <memory>

#include "engine/gui.h"
#include "engine/scene.h"

namespace sg {

// Registers "ManageCustomAudio" (8), "MediaPickerPlaySong" (11), "ManageCustomAudio2"
// (20) and "SongPicker" (21).
void RegisterLibraryScreens();

void BuildSongPicker(eng::Scene& s);
void BuildManageCustomAudio(eng::Scene& s);
void BuildManageCustomAudio2(eng::Scene& s);
void BuildMediaPickerPlaySong(eng::Scene& s);

// "SongLabel" and "SongTitleBlue": the labels of the song screens.
std::shared_ptr<const eng::GuiSkin> LibrarySkin();

}  // namespace sg
