// The menu screens: the main menu, the screens before each play mode, and the screens
// the menus lead to. Each builder says which objects a screen holds; the buttons between
// them make the map that docs/SCREENS.md draws.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/scene.h"

namespace sg {

// Registers every menu screen by name and build index (1 to 5 are the main menu and the
// screens before the play modes; the others from 7 up), replacing any placeholder of
// the same name. The start-up screen, the playground, the scan list, the playlist
// editors (PlaylistEditors.h) and the settings screens (SettingScreens.h) are not here.
void RegisterMenuScreens();

void BuildMainMenu(eng::Scene& s);
void BuildChooseSongSwitchPlay(eng::Scene& s);
void BuildSwitchUserChoosesSong(eng::Scene& s);
void BuildMomentarySwitchPlay(eng::Scene& s);
void BuildTimedSwitchPlay(eng::Scene& s);
void BuildChooseSongSwitchPlayPreset(eng::Scene& s);
void BuildChooseSongSwitchPlayCustom(eng::Scene& s);
void BuildChooseSongSwitchPlayRecorded(eng::Scene& s);
void BuildChooseLearner(eng::Scene& s);

// The camera with the touch dispatcher, the menu background and the screen's title:
// what every menu screen starts with.
void BuildMenuFrame(eng::Scene& s, const char* title);

// A line of bold white text with a dark edge, centred at `at`, that touches pass through.
eng::TextMesh& AddMenuText(eng::Scene& s, const char* name, const std::string& text, eng::Vec2 at, int size);

// The yellow of captions and of what they name, on the menu sky.
inline constexpr eng::Color kCaptionColour{1.0f, 0.95f, 0.6f, 1};

// "Song:" (or another caption) ending at `at` and the chosen song's title after it, in
// the captions' yellow, as wide as `maxWidth`; returns the title's text mesh.
eng::TextMesh& AddChosenSongLine(eng::Scene& s, const char* caption, eng::Vec2 at, int size, float maxWidth);

// The centres of a row of buttons of these widths, the row centred on the screen.
std::vector<float> ButtonRowX(std::initializer_list<float> widths);

// The empty-playlist warning: a card (hidden until a guard shows it) that a touch closes,
// with a heading and the lines under it.
eng::GameObject& AddPlaylistWarning(eng::Scene& s, const char* name, int card, eng::Vec2 centre,
                                    std::initializer_list<const char*> lines);

}  // namespace sg
