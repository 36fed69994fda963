// The save-name button of the screen where a recording is named before it is made:
// while the screen names, it draws a one-line text field; a press stores the name as
// "RecordingName" and turns the screen to recording (the record button shown; the
// field, the hint and this button gone; a new instruction line).
#pragma once
#include <memory>
#include <string>

#include "controls/ButtonPress.h"
#include "engine/gui.h"
#include "engine/render.h"

namespace sg {

class ButtonSaveRecordName : public PressButton {
 public:
  // [SECTION] Scene-set fields (buttonActionDelay is 1)
  std::string recording1Name;  // the field's text
  eng::Ref<eng::GameObject> recordButton, saveNameButton, touchAbove;
  eng::TextMesh* instructionsHeader = nullptr;
  std::shared_ptr<const eng::GuiSkin> _theSkin;
  bool showGUI = false;

  ButtonSaveRecordName();
  void Start() override;
  void OnGUI() override;
  // The field's rectangle: x = screen width / 2 (whole) - 84, y 212, 250 x 44.
  static eng::Rect FieldRect(int screenWidth);
  void StepsBeforeWaitForTests() { StepsBeforeWait(); }

 protected:
  void StepsBeforeWait() override;

 private:
  std::shared_ptr<eng::OnScreenKeyboard> keyboard_;
};

}  // namespace sg
