// The play and stop buttons of the custom song screen: play the slot chosen on the
// manage list ("CustomSongSelectedManage") and stop it again. Each swaps which of its
// two objects shows. Plain buttons: a release starts the ButtonAction routine, whose
// steps all run before its 0.1-second wait.
#pragma once
#include "controls/ButtonPress.h"

namespace sg {

class GameManager;

class ButtonPlayCustomSongManage : public PressButton {
 public:
  int theTrack = 0;                      // "CustomSongSelectedManage" at scene start
  eng::Ref<eng::GameObject> theStopButton, hideStop;  // scene

  ButtonPlayCustomSongManage();
  void Start() override;

 protected:
  void StepsBeforeWait() override;

 private:
  GameManager* gameManager = nullptr;
};

class ButtonStopMusic : public PressButton {
 public:
  eng::Ref<eng::GameObject> theStopButton, thePlayButton;  // scene

  ButtonStopMusic();
  void Start() override;

 protected:
  void StepsBeforeWait() override;

 private:
  GameManager* gameManager = nullptr;
};

}  // namespace sg
