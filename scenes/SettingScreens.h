// The screens where the teacher sets up play, and the groups of controls they share
// with the play-mode and song-choice screens: the chosen song with its hear and stop
// buttons, the reward length, the volume with the sound toggle, the "switch attached"
// boxes, the hold counters and the song lists.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/SettingArt.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {
class TextMesh;
class Texture;
}  // namespace eng

namespace sg {

class ButtonSound;

// Registers "SwitchOptions" (18, replacing the menu screens' placeholder), "PlayOptions",
// "RepetitivePlay", "_TestSwitch", "SwitchKeyTest" and "SwitchKeyEvents" (40 to 44).
void RegisterSettingScreens();

void BuildSwitchOptions(eng::Scene& s);
void BuildPlayOptions(eng::Scene& s);
void BuildRepetitivePlay(eng::Scene& s);
void BuildTestSwitch(eng::Scene& s);
void BuildSwitchKeyTest(eng::Scene& s);
void BuildSwitchKeyEvents(eng::Scene& s);

// [SECTION] Groups of controls

// A check box picture (unchecked and checked) with a collider as big as it is.
eng::GameObject& AddCheckBoxObject(eng::Scene& s, std::string name, settingart::CheckBox box, eng::Vec2 centre,
                                   std::vector<std::shared_ptr<eng::Texture>>& skinsOut);
template <class B>
B& AddCheckBox(eng::Scene& s, std::string name, settingart::CheckBox box, eng::Vec2 centre) {
  std::vector<std::shared_ptr<eng::Texture>> textures;
  B& b = AddCheckBoxObject(s, std::move(name), box, centre, textures).template AddComponent<B>();
  b.skins = std::move(textures);
  return b;
}

// The chosen song's title ("ChosenSong"), "Hear Song", "Stop Music" (shown while the song
// plays) and, when asked, "Choose Song", in a row centred at height y.
void AddSongControls(eng::Scene& s, float y, bool chooseButton);
// The reward length on three digits with "Shorter" and "Longer", and its caption.
void AddReinforcementLength(eng::Scene& s, float y);
// The volume on one digit with its two buttons, and the sound toggle at its right.
void AddVolumeControls(eng::Scene& s, float y);
// A speaker button that switches all sound off and on, with its "NoSoundIcon".
ButtonSound& AddSoundToggle(eng::Scene& s, std::string name, eng::Vec2 centre, float size);
// "Switch attached" (skin check box) and the button to the switch test beside it,
// shown while a switch is attached.
void AddSwitchAttached(eng::Scene& s, float y);
// The same as a sprite check box with its label ("ButtonNoSwitch").
void AddSwitchAttachedSprite(eng::Scene& s, float y);
// The playlist order: the card that shows it ("SongPlaybackModeButtonControl") and a
// button for each of the three orders, in a row centred at height y.
void AddPlaylistOrder(eng::Scene& s, float y);
// "Release required" (the skin check box without the switch notice), centred at height y.
void AddReleaseRequiredBox(eng::Scene& s, float y);
// "ScreenOrientation": keeps the landscape screen upright as a device turns.
void AddOrientationFollower(eng::Scene& s);
// The songs of one family as a list of entries to choose from (preset: all 24; custom:
// the filled slots, or a note that there are none), with the chosen song's title, and
// "Hear Song" and "Stop Music" at the height `buttonsY`.
void AddSongList(eng::Scene& s, int family, float buttonsY);

}  // namespace sg
