// Buttons that follow the press protocol with no effect beyond their look or a log line.
// A look-only component can lend its pressed look to an object whose action another
// component of the same object carries out, since touches reach every component.
#pragma once
#include <string_view>

#include "controls/ButtonPress.h"

namespace sg {

namespace lookonly {
using enum ButtonLook;
using enum ButtonAct;
inline constexpr ButtonTraits kLookOnly[] = {
    {"ButtonDeleteMusicAnim", Sprite, LookOnly},
    {"ButtonMediaPicker", Sprite, LookOnly},
    {"ButtonPlayMusicAnim", Sprite, LookOnly},
    {"ButtonSwitchSkinsOnly", Skin, LookOnly},
    {"ButtonTeacherOptions", Skin, Routine, 0.1f},
    // Plain, yet they take their glue and apply pending looks; nothing ever asks for one.
    {"ButtonRecord", Plain, Routine, 1, "ButtonRecord.ButtonAction", false, true},
    {"ButtonVexaSwitchInput", Plain, Routine, 1, "ButtonVexaSwitchInput.ButtonAction", false, true},
};
}  // namespace lookonly

constexpr const ButtonTraits* FindLookOnlyTraits(std::string_view name) {
  for (const ButtonTraits& s : lookonly::kLookOnly)
    if (std::string_view(s.name) == name) return &s;
  return nullptr;
}
// For the compile-time check (see HasNavRow).
constexpr bool HasLookOnlyTraits(std::string_view name) {
  for (const ButtonTraits& s : lookonly::kLookOnly)
    if (std::string_view(s.name) == name) return true;
  return false;
}

#define SG_LOOK_ONLY_BUTTON(Name)                                              \
  class Name : public PressButton {                                            \
    static_assert(HasLookOnlyTraits(#Name), #Name " has no row in kLookOnly"); \
                                                                               \
   public:                                                                     \
    Name() : PressButton(*FindLookOnlyTraits(#Name)) {}                        \
  };

SG_LOOK_ONLY_BUTTON(ButtonDeleteMusicAnim)
SG_LOOK_ONLY_BUTTON(ButtonMediaPicker)
SG_LOOK_ONLY_BUTTON(ButtonPlayMusicAnim)
SG_LOOK_ONLY_BUTTON(ButtonSwitchSkinsOnly)
SG_LOOK_ONLY_BUTTON(ButtonTeacherOptions)
SG_LOOK_ONLY_BUTTON(ButtonRecord)
SG_LOOK_ONLY_BUTTON(ButtonVexaSwitchInput)
#undef SG_LOOK_ONLY_BUTTON

}  // namespace sg
