// What every play screen shows: camera, background, the dancer sheets and groups, the
// decorations, the song title, the please-wait button and the touch dispatcher.
#pragma once
#include "engine/scene.h"

namespace sg {

// The middle of the screen stays clear for the big switch button: nothing of these
// visuals lies inside this layout rectangle.
inline constexpr float kSwitchZoneLeft = 312, kSwitchZoneBottom = 234, kSwitchZoneWidth = 400, kSwitchZoneHeight = 300;

// Adds the visuals to a play screen. Objects it makes that others look for by name:
// "Main Camera" (camera and touch dispatchers), "Dancers", "SongTitle",
// "LoadingPleaseWait" (inactive), "SpriteManager01".."SpriteManagerMain".
// The please-wait sign is a touch button (it opens the recording screen), so it stands
// right of the switch, clear of the switch's touch area: a learner's press never ends on it.
inline constexpr float kPleaseWaitX = 870, kPleaseWaitY = 470, kPleaseWaitWidth = 200;
void BuildPlayVisuals(eng::Scene& s);

// The big round switch in the middle of a play screen: its picture, the look it takes
// while pressed, and a touch area larger still (440 x 360), so a touch near the middle
// always counts. The caller adds what a press does.
eng::GameObject& AddBigSwitch(eng::Scene& s, const char* name);

}  // namespace sg
