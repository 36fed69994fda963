// The buttons that play a song, stop it, or choose the track that play starts with.
// They act on the screen's game manager (the object "GameManager") and on the keys the
// song-choice and song-management screens share: "ChoosenTrack", "whichLevel" (the
// family: 0 preset, 1 recorded, 2 custom), "SongTitleForGUI", "CustomSongSelectedManage".
//
// Each play button shows a stop-button object and hides another; each stop button does
// the reverse (the objects are the scene's). Every class follows the press protocol
// (controls/ButtonPress.h): its steps run at the release, before and after its wait.
//
// Index:
// [SECTION] Play buttons
// [SECTION] Song-list entry
// [SECTION] Stop buttons
#pragma once
#include <string>

#include "controls/ButtonPress.h"
#include "engine/math.h"

namespace eng {
class TextMesh;
}

namespace sg {

class GameManager;

// The classes' kinds and the waits their constructors give.
namespace songbuttons {
using enum ButtonLook;
using enum ButtonAct;
// clang-format off
inline constexpr ButtonTraits kTraits[] = {
  {"ButtonHearSong", Sprite, Routine, 0.1f},
  {"ButtonHearSongSkins", Skin, Routine, 0.1f},
  {"ButtonPlayPresetSong", Plain, Routine, 0.1f},
  {"ButtonPlayCustomSong", Plain, Routine, 0.1f},
  {"ButtonPlayCustomSongImport", Plain, Routine, 0.1f},
  {"ButtonPlayCustomSongManage", Plain, Routine, 0.1f},
  {"ButtonPlaySongManage", Plain, Routine, 0.1f},
  {"ButtonSong", Plain, Routine, 0.5f},
  {"ButtonStopMusic", Plain, Routine, 0.1f},
  {"ButtonStopMusicMain", Sprite, Routine, 1},
  {"ButtonStopMusicMainMenu", Plain, Routine, 0.2f},
  {"ButtonStopMusicTemp", Sprite, Routine, 1},
};
// clang-format on
constexpr const ButtonTraits& TraitsOf(std::string_view name) {
  for (const ButtonTraits& t : kTraits)
    if (std::string_view(t.name) == name) return t;
  return kTraits[0];
}
}  // namespace songbuttons

// The track a chosen-track button plays when nothing is chosen yet.
inline constexpr int kUnchosenTrack = 14;

// Shared by the twelve: the screen's game manager, taken at scene start.
class SongButtonBase : public PressButton {
 public:
  GameManager* gameManager = nullptr;
  void Start() override;

 protected:
  explicit SongButtonBase(std::string_view name) : PressButton(songbuttons::TraitsOf(name)) {}
};

// Plays "ChoosenTrack" (14 when none): a track below 24 is a preset song; a slot track
// (24 and up) is a recorded song for family 1 and a custom song otherwise. A negative
// track plays nothing, with an error line. Returns the track read.
int PlayChosenTrack(GameManager* gm, int family, const char* who);

// [SECTION] Play buttons

// Hear the chosen song (sprite look). The family is "whichLevel" as it stands at the
// press (the scene's `whichLevel` while the key is absent).
class ButtonHearSong : public SongButtonBase {
 public:
  int theTrack = 0;
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> hideStop;       // scene
  int whichLevel = 0;                       // scene
  ButtonHearSong() : SongButtonBase("ButtonHearSong") {}

 protected:
  void StepsBeforeWait() override;
};

// The same with a skin look.
class ButtonHearSongSkins : public SongButtonBase {
 public:
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> hideStop;       // scene
  int whichLevel = 0;                       // scene
  int theTrack = 0;
  ButtonHearSongSkins() : SongButtonBase("ButtonHearSongSkins") {}

 protected:
  void StepsBeforeWait() override;
};

// Plays the chosen song by the scene's family.
class ButtonPlayPresetSong : public SongButtonBase {
 public:
  int theTrack = 0;
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> thePlayButton;  // scene
  int whichLevel = 0;                       // scene
  ButtonPlayPresetSong() : SongButtonBase("ButtonPlayPresetSong") {}

 protected:
  void StepsBeforeWait() override;
};

// Selects the chosen track (0 when none) and plays it through the game manager.
class ButtonPlayCustomSong : public SongButtonBase {
 public:
  int theTrack = 0;
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> hideStop;       // scene
  ButtonPlayCustomSong() : SongButtonBase("ButtonPlayCustomSong") {}

 protected:
  void StepsBeforeWait() override;
};

// Only swaps the stop button in; plays nothing.
class ButtonPlayCustomSongImport : public SongButtonBase {
 public:
  int theTrack = 0;                         // not used
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> hideStop;       // scene
  std::string songName, songTitle;          // "MediaPickerName", "MediaPickerTitle" at scene start
  ButtonPlayCustomSongImport() : SongButtonBase("ButtonPlayCustomSongImport") {}
  void Start() override;

 protected:
  void StepsBeforeWait() override;
};

// Selects and plays the custom slot chosen on the manage screen. The slot is a custom
// song, so it plays as one whatever family a choice screen left.
class ButtonPlayCustomSongManage : public SongButtonBase {
 public:
  int theTrack = 0;                         // "CustomSongSelectedManage" at scene start
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> hideStop;       // scene
  ButtonPlayCustomSongManage() : SongButtonBase("ButtonPlayCustomSongManage") {}
  void Start() override;

 protected:
  void StepsBeforeWait() override;
};

// Plays the slot chosen on a manage screen: recorded for family 1, custom otherwise.
class ButtonPlaySongManage : public SongButtonBase {
 public:
  int theTrack = 0;                          // "CustomSongSelectedManage" at scene start
  bool isPlaying = false;                    // not used
  int whichLevel = 0;                        // scene
  eng::Ref<eng::GameObject> theStopButton;   // scene
  eng::Ref<eng::GameObject> theStartButton;  // scene
  ButtonPlaySongManage() : SongButtonBase("ButtonPlaySongManage") {}
  void Start() override;

 protected:
  void StepsBeforeWait() override;
};

// [SECTION] Song-list entry

// Chooses its own track: stores it as "ChoosenTrack" and the selected track, with its
// family and title, and shows the title on `theTextMesh`. Plays nothing.
class ButtonSong : public SongButtonBase {
 public:
  int trackSelected = 0;                    // scene: this entry's track
  eng::Ref<eng::GameObject> highLight;      // not used
  eng::Vec3 highLightPosition{};            // not used
  std::string track;                        // not used
  std::string customSongTitle;              // scene: the title shown when none is found
  eng::TextMesh* theTextMesh = nullptr;     // scene: the chosen-song display
  eng::Ref<eng::GameObject> thePlayButton;  // scene
  eng::Ref<eng::GameObject> theStopButton;  // scene
  int whichLevel = 0;                       // scene: 1 recorded, 2 custom (for slot tracks)
  ButtonSong() : SongButtonBase("ButtonSong") {}
  void Awake() override;
  void Start() override { PressButton::Start(); }

 protected:
  void StepsBeforeWait() override;
};

// [SECTION] Stop buttons

class ButtonStopMusic : public SongButtonBase {
 public:
  eng::Ref<eng::GameObject> theStopButton;  // scene
  eng::Ref<eng::GameObject> thePlayButton;  // scene
  ButtonStopMusic() : SongButtonBase("ButtonStopMusic") {}

 protected:
  void StepsBeforeWait() override;
};

// Shows its two objects at the release; the music stops after the wait.
class ButtonStopMusicMain : public SongButtonBase {
 public:
  eng::Ref<eng::GameObject> hideStop;    // scene
  eng::Ref<eng::GameObject> playButton;  // scene
  ButtonStopMusicMain() : SongButtonBase("ButtonStopMusicMain") {}

 protected:
  void StepsBeforeWait() override;
  void StepsAfterWait() override;
};

class ButtonStopMusicMainMenu : public SongButtonBase {
 public:
  eng::Ref<eng::GameObject> hideStop;  // scene
  ButtonStopMusicMainMenu() : SongButtonBase("ButtonStopMusicMainMenu") {}

 protected:
  void StepsBeforeWait() override;
  void StepsAfterWait() override;
};

// Changes no object; the music stops after the wait.
class ButtonStopMusicTemp : public SongButtonBase {
 public:
  ButtonStopMusicTemp() : SongButtonBase("ButtonStopMusicTemp") {}

 protected:
  void StepsAfterWait() override;
};

}  // namespace sg
