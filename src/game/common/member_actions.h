#pragma once
// MemberActions: a component's actions registered by member function, `a("Submit", &T::Submit)`,
// in place of a lambda per action that only forwards its argument. A method takes no argument or
// one of int, float, bool, text or an object, read from the call's ActionArg as Actions reads it;
// anything else (a fallback value, a conversion, a result to look at) stays a lambda, which
// MemberActions passes on unchanged.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/actions.h"

namespace wordgame {

template <class T>
class MemberActions {
 public:
  MemberActions(Actions& actions, T* self) : actions_(actions), self_(self) {}

  MemberActions& operator()(std::string_view name, void (T::*method)()) {
    actions_(name, [self = self_, method] { (self->*method)(); });
    return *this;
  }

  template <class Arg>
  MemberActions& operator()(std::string_view name, void (T::*method)(Arg)) {
    actions_(name, [self = self_, method](const ActionArg& x) { (self->*method)(read<std::decay_t<Arg>>(x)); });
    return *this;
  }

  template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
  MemberActions& operator()(std::string_view name, F&& fn) {
    actions_(name, std::forward<F>(fn));
    return *this;
  }

 private:
  template <class V>
  static V read(const ActionArg& x) {
    if constexpr (std::is_same_v<V, int>) {
      return x.asInt();
    } else if constexpr (std::is_same_v<V, float>) {
      return x.asFloat();
    } else if constexpr (std::is_same_v<V, bool>) {
      return x.asBool();
    } else if constexpr (std::is_same_v<V, std::string>) {
      return x.asString();
    } else {
      static_assert(std::is_same_v<V, ObjectRef>, "an action takes int, float, bool, text or an object");
      return x.asObject();
    }
  }

  Actions& actions_;
  T* self_;
};

template <class T>
MemberActions(Actions&, T*) -> MemberActions<T>;

}  // namespace wordgame
