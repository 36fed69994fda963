// Buttons that start play only when there is a playlist, the panel that warns when there
// is none, and the buttons that clear the playlist on the editor screens.
#pragma once
#include <array>

#include "controls/ButtonPress.h"
#include "engine/input.h"

namespace sg {

class GameManager;

// [SECTION] Guarded start buttons

// "FingerEnd" shows the normal look, then the playlist guard: with a playlist ("PlaylistTotal"
// stored and not 0, negative counts too) the ButtonAction routine starts; without one
// the warning panel shows.
class GuardedStartButton : public PressButton {
 public:
  int playlistTotal = 0;                      // the last value read
  eng::Ref<eng::GameObject> playlistWarning;  // scene: the warning panel
  bool showWarning = false;                   // read by nothing

  void GuardedFingerEnd(const eng::Touch&);
  std::span<const eng::MessageEntry> Messages() const override;
  // Forgets the layers the warnings took away (none in a new run).
  static void ResetStatics();

 protected:
  using PressButton::PressButton;
  virtual void ShowWarning();
};

// Starts the playground; while its warning shows, the first two `stuffToHide` objects
// take no touches (they are on the layer ray casts ignore).
class ButtonLetsDoItSwitch : public GuardedStartButton {
 public:
  std::array<eng::Ref<eng::GameObject>, 2> stuffToHide{};  // scene
  GameManager* gameManager = nullptr;                      // taken at scene start; not used further

  ButtonLetsDoItSwitch();
  void Start() override;

 protected:
  void ShowWarning() override;
  void StepsAfterWait() override;
};

// Opens the user-chooses-song screen; its warning leaves every object touchable.
class ButtonSwitchUserChooseSong : public GuardedStartButton {
 public:
  ButtonSwitchUserChooseSong();

 protected:
  void StepsAfterWait() override;
};

// On the warning panel: a release closes it after the whole seconds of its delay, and
// the objects a guard made untouchable take touches again on the layer each had.
class CloseWarning : public eng::Component {
 public:
  float buttonActionDelay = 0.1f;                          // scene
  std::array<eng::Ref<eng::GameObject>, 2> stuffToHide{};  // scene

  void FingerEnd(const eng::Touch&);
  eng::Routine ButtonAction(int wholeSeconds);
  std::span<const eng::MessageEntry> Messages() const override;
};

// [SECTION] Clear buttons: the whole playlist, before their half-second wait

class ButtonClearPlaylist : public PressButton {  // on the custom editor
 public:
  ButtonClearPlaylist();

 protected:
  void StepsBeforeWait() override;
};

class ButtonClearPlaylistPreset : public PressButton {  // on the preset editor
 public:
  ButtonClearPlaylistPreset();

 protected:
  void StepsBeforeWait() override;
};

class ButtonClearPlaylistPresetSimple : public PressButton {  // skin look; any editor
 public:
  int whichState = 0;  // scene: the editor the store refreshes (0 preset, 1 custom, 2 recorded)
  ButtonClearPlaylistPresetSimple();

 protected:
  void StepsBeforeWait() override;
};

}  // namespace sg
