// The menu screens: the main menu, the screens before each play mode, and the screens
// the menus lead to. Each builder says which objects a screen holds; the buttons between
// them make the map that docs/SCREENS.md draws.
#pragma once
#include "engine/scene.h"

namespace sg {

// Registers every menu screen by name and build index (1 to 5 are the main menu and the
// screens before the play modes; the others from 7 up), replacing any placeholder of
// the same name. The start-up screen, the playground and the scan list are not here.
void RegisterMenuScreens();

void BuildMainMenu(eng::Scene& s);
void BuildChooseSongSwitchPlay(eng::Scene& s);
void BuildSwitchUserChoosesSong(eng::Scene& s);
void BuildMomentarySwitchPlay(eng::Scene& s);
void BuildTimedSwitchPlay(eng::Scene& s);
void BuildRecordSongForSwitchPlay(eng::Scene& s);
void BuildManageCustomAudio(eng::Scene& s);
void BuildCreatePlaylistPreset(eng::Scene& s);
void BuildMediaPicker(eng::Scene& s);
void BuildMediaPickerPlaySong(eng::Scene& s);
void BuildChooseSongSwitchPlayPreset(eng::Scene& s);
void BuildChooseSongSwitchPlayCustom(eng::Scene& s);
void BuildCreatePlaylist(eng::Scene& s);
void BuildManageRecorded(eng::Scene& s);
void BuildChooseLearner(eng::Scene& s);
void BuildSwitchOptions(eng::Scene& s);

// The camera with the touch dispatcher, the menu background and the screen's title:
// what every menu screen starts with.
void BuildMenuFrame(eng::Scene& s, const char* title);

}  // namespace sg
