// By-name messages: each component class lists the messages it answers in one table.
//
//   std::span<const eng::MessageEntry> Messages() const override {
//     static constexpr eng::MessageEntry table[] = {
//         eng::On<&MyButton::FingerBegin>("FingerBegin"),
//         eng::On<&MyButton::FingerEnd>("FingerEnd")};
//     return table;
//   }
//
// A handler takes no argument or one `const T&`; a message whose argument is not a T
// reaches a `const T&` handler as a default T.
#pragma once
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace eng {

class Component;

// A borrowed, typed view of a message's argument (no copy, no allocation).
struct MessageArg {
  const std::type_info* type = nullptr;
  const void* ptr = nullptr;

  MessageArg() = default;
  template <class T>
  static MessageArg Of(const T& v) {
    MessageArg a;
    a.type = &typeid(T);
    a.ptr = &v;
    return a;
  }
  template <class T>
  const T* As() const {
    return (type && *type == typeid(T)) ? static_cast<const T*>(ptr) : nullptr;
  }
};

struct MessageEntry {
  std::string_view name;
  void (*fn)(Component&, const MessageArg&);
};

namespace detail {
template <class>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
  using Class = C;
  template <auto M>
  static void Call(Component& c, const MessageArg&) {
    (static_cast<C&>(c).*M)();
  }
};
template <class C, class A>
struct MemberTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
  template <auto M>
  static void Call(Component& c, const MessageArg& a) {
    if (const Arg* v = a.As<Arg>()) {
      (static_cast<C&>(c).*M)(*v);
    } else {
      (static_cast<C&>(c).*M)(Arg{});
    }
  }
};
}  // namespace detail

template <auto Method>
constexpr MessageEntry On(std::string_view name) {
  using Traits = detail::MemberTraits<decltype(Method)>;
  return MessageEntry{name, &Traits::template Call<Method>};
}

enum class SendOptions { DontRequireReceiver, RequireReceiver };

}  // namespace eng
