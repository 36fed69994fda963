// The app's own content that screens share: the 24 preset songs and the switch click.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace sg {

class GameManager;

// Loaded once per run from the asset folder; clip names are the tune names. A missing
// or short song list logs an error and yields what could be read.
const std::vector<std::shared_ptr<eng::AudioClip>>& PresetSongs();
std::shared_ptr<eng::AudioClip> ClickSound();
// Drops the loaded songs and clicks: the next use loads them again, as a new run does.
void ForgetContent();
// The main menu's own tune.
std::shared_ptr<eng::AudioClip> MenuMusic();
// The preset songs' titles, track 0 first: the one list every screen names them by
// (empty where a song is missing).
std::array<std::string, 24> PresetTitles();

// The object "GameManager" of a play screen: the game manager with its audio source
// and the preset songs, set to the screen's mode.
GameManager& AddGameManager(eng::Scene& s, int gameMode);

// "Main Camera" (the orthographic camera over the layout, with the touch dispatcher) and
// "Background", a full-screen picture from the art folder that touches pass through.
void AddCameraAndBackground(eng::Scene& s, const char* artFile);

// "Notices": the runtime's notices for the teacher, up to three lines from `firstLine`
// (layout pixels) upward, left-aligned there or centred on it; touches pass through.
void AddNoticeBoard(eng::Scene& s, eng::Vec2 firstLine, bool leftAligned, int fontSize);
// The same in a free box of a crowded screen where songs are heard (layout pixels, origin
// bottom-left): each notice wrapped to the box, the one of a song that cannot be played
// first, from the box's bottom up (or its top down), as many as it holds.
void AddNoticeBox(eng::Scene& s, eng::Rect box, bool fromTop = false);

}  // namespace sg
