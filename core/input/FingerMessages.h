// The message table of a component that answers a finger's three messages, "FingerBegin",
// "FingerEnd" and "FingerCancel" (FingerManager.h), with handlers of those names:
//
//   std::span<const eng::MessageEntry> MyButton::Messages() const { return FingerMessages<MyButton>(); }
#pragma once
#include <span>

#include "engine/message.h"

namespace sg {

template <class C>
std::span<const eng::MessageEntry> FingerMessages() {
  static constexpr eng::MessageEntry t[] = {eng::On<&C::FingerBegin>("FingerBegin"),
                                            eng::On<&C::FingerEnd>("FingerEnd"),
                                            eng::On<&C::FingerCancel>("FingerCancel")};
  return t;
}

}  // namespace sg
