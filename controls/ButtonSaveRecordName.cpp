/*
 * Runs a naming step with a text field, then hands the screen over to recording. Start shows the
 * naming state and gives the field the focus, OnGUI redraws the field and edits recording1Name in
 * place while showGUI is set, and the press steps store the name and reverse what Start showed.
 */
#include "controls/ButtonSaveRecordName.h"

#include "core/sprites/SpriteGlue.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace sg {

namespace {
constexpr ButtonTraits kTraits{"ButtonSaveRecordName", ButtonLook::Sprite, ButtonAct::Routine, 1,
                               "ButtonRecord.ButtonAction"};
constexpr const char* kFieldName = "RecordName";
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
}  // namespace

ButtonSaveRecordName::ButtonSaveRecordName() : PressButton(kTraits) {}

eng::Rect ButtonSaveRecordName::FieldRect(int screenWidth) {
  // The halving is done in whole numbers before the cast: width 1024 gives x 428, and 1023 gives
  // 511 - 84 = 427.
  return {static_cast<float>(screenWidth / 2 - 84), 212, 250, 44};
}

void ButtonSaveRecordName::Start() {
  // The base start fetches the glue that the press steps hide later.
  PressButton::Start();
  useGUILayout = false;
  Show(recordButton, false);
  Show(saveNameButton, true);
  showGUI = true;
  if (instructionsHeader) instructionsHeader->text = "Choose a name for your recording.";
  // On a touch screen the keyboard comes up for the field; here typing goes to it.
  keyboard_ = eng::OnScreenKeyboard::Open(recording1Name);
  // The field's starting text is selected: typing replaces it, Save keeps it.
  eng::Gui::FocusControl(kFieldName, true);
}

void ButtonSaveRecordName::OnGUI() {
  eng::Gui::SetSkin(_theSkin.get());
  if (!showGUI) return;
  if (eng::Gui::GetNameOfFocusedControl().empty()) eng::Gui::FocusControl(kFieldName);
  // The name applies to the next control drawn, so it has to come right before the text field;
  // FocusControl finds the field by it.
  eng::Gui::SetNextControlName(kFieldName);
  eng::Gui::TextField(FieldRect(eng::Gui::screenWidth()), recording1Name);
}

void ButtonSaveRecordName::StepsBeforeWait() {
  // An empty field stores the built-in name, and recording1Name itself stays empty.
  const std::string name = recording1Name.empty() ? std::string("Cutomsong1") : recording1Name;
  eng::Prefs::SetString("RecordingName", name);
  Show(touchAbove, false);
  Show(recordButton, true);
  Show(saveNameButton, false);
  if (sprite) sprite->HideSprite();
  showGUI = false;
  if (keyboard_) keyboard_->SetActive(false);
  if (instructionsHeader) instructionsHeader->text = "Touch \"Record\" to start recording.";
}

}  // namespace sg
