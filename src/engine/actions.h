#pragma once
// Actions: the operations of a component that a Button (through a scene binding) or the control
// protocol can call by name. A component lists them in `actions(Actions&)`:
//
//   void actions(Actions& a) override {
//     a("Submit", [this] { Submit(); });
//     a("SetLeague", [this](const ActionArg& x) { SetLeague(x.asInt()); });
//   }
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/result.h"
#include "engine/handle.h"

namespace wordgame {

class Object;

// The argument of an action call: nothing, an int, float, string, bool or an object.
class ActionArg {
 public:
  using Value = std::variant<std::monostate, int, float, std::string, bool, ObjectRef>;

  ActionArg() = default;
  ActionArg(int v) : value_(v) {}
  ActionArg(float v) : value_(v) {}
  ActionArg(std::string v) : value_(std::move(v)) {}
  ActionArg(const char* v) : value_(std::string(v)) {}
  ActionArg(bool v) : value_(v) {}
  ActionArg(ObjectRef v) : value_(std::move(v)) {}

  // A value read from a written word (the control protocol's "1"): an action that takes text
  // gets the word as written, one that takes a number gets the number.
  static ActionArg fromWord(ActionArg value, std::string word) {
    value.word_ = std::move(word);
    return value;
  }

  bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
  // Each reads its own kind; an int and a float convert to each other; text also reads the word
  // a value was written as; anything else gives the fallback.
  int asInt(int fallback = 0) const;
  float asFloat(float fallback = 0) const;
  std::string asString(std::string fallback = {}) const;
  bool asBool(bool fallback = false) const;
  ObjectRef asObject() const;
  const Value& value() const { return value_; }

 private:
  Value value_;
  std::optional<std::string> word_;
};

// A call bound in a scene: `{ "target": "Canvas/Panel", "component": "Panel", "method": "Open",
// "arg": 3 }`. An empty `component` means the first component of the target that has `method`.
struct ActionBinding {
  ObjectRef target;
  std::string component;
  std::string method;
  ActionArg arg;
};

class Actions {
 public:
  using Handler = std::function<void(const ActionArg&)>;

  // Registers an action; `fn` takes no argument or `const ActionArg&`.
  template <class F>
  Actions& operator()(std::string_view name, F&& fn) {
    if constexpr (std::is_invocable_v<F&, const ActionArg&>) {
      entries_.push_back({std::string(name), Handler(std::forward<F>(fn))});
    } else {
      static_assert(std::is_invocable_v<F&>, "an action takes no argument or const ActionArg&");
      entries_.push_back(
          {std::string(name), [f = std::forward<F>(fn)](const ActionArg&) mutable { f(); }});
    }
    return *this;
  }

  // The handler registered under `name`, or nullptr.
  const Handler* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::string name;
    Handler handler;
  };
  std::vector<Entry> entries_;
};

// Calls the bound action; fails with a message naming the target, component and method when the
// target is gone or has no such component or method.
Result<void> invokeAction(const ActionBinding& binding);
// The same by parts: `component` empty means any component of `target` that has `method`.
Result<void> invokeAction(Object& target, std::string_view component, std::string_view method,
                          const ActionArg& arg = {});

}  // namespace wordgame
