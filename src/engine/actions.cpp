/*
 * Reads an action's argument as the type a handler wants, and runs a handler looked up by name on
 * an object. A binding first resolves its target handle, then goes through the same search as a
 * call by parts. The handler table is refilled from the component on each call, so nothing is
 * cached between calls. A missing target, component or action comes back as a failed Result, as
 * does an exception from the handler.
 */
#include "engine/actions.h"

#include <cmath>
#include <exception>

#include "engine/object.h"

namespace wordgame {

int ActionArg::asInt(int fallback) const {
  if (const int* v = std::get_if<int>(&value_)) return *v;
  if (const float* v = std::get_if<float>(&value_)) {
    // Rounds to nearest with halves away from zero, so 2.5 reads as 3 and -2.5 as -3. NaN and
    // infinity have no integer and take the fallback.
    return std::isfinite(*v) ? static_cast<int>(std::lround(*v)) : fallback;
  }
  return fallback;
}

float ActionArg::asFloat(float fallback) const {
  if (const float* v = std::get_if<float>(&value_)) return *v;
  if (const int* v = std::get_if<int>(&value_)) return static_cast<float>(*v);
  return fallback;
}

std::string ActionArg::asString(std::string fallback) const {
  if (const auto* v = std::get_if<std::string>(&value_)) return *v;
  // A number written as "01" holds the int 1 but reads here as "01".
  if (word_) return *word_;
  return fallback;
}

bool ActionArg::asBool(bool fallback) const {
  if (const bool* v = std::get_if<bool>(&value_)) return *v;
  return fallback;
}

ObjectRef ActionArg::asObject() const {
  if (const auto* v = std::get_if<ObjectRef>(&value_)) return *v;
  return {};
}

const Actions::Handler* Actions::find(std::string_view name) const {
  for (const auto& e : entries_) {
    // On a duplicate name the entry registered first wins. The pointer leads into entries_, so
    // registering more actions may invalidate it.
    if (e.name == name) return &e.handler;
  }
  return nullptr;
}

std::vector<std::string> Actions::names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

Result<void> invokeAction(const ActionBinding& binding) {
  Object* target = binding.target.get();
  if (target == nullptr) {
    return fail("action " + binding.component + "." + binding.method + ": the target is gone");
  }
  return invokeAction(*target, binding.component, binding.method, binding.arg);
}

Result<void> invokeAction(Object& target, std::string_view component, std::string_view method,
                          const ActionArg& arg) {
  bool componentFound = false;
  for (std::size_t i = 0; i < target.components().size(); ++i) {
    Component& c = *target.components()[i];
    if (!component.empty() && c.typeName() != component) continue;
    // Lets the failure below tell a missing component from a missing action. A match without the
    // action does not end the search, since a later component may have it.
    componentFound = true;
    Actions actions;
    c.actions(actions);
    if (const Actions::Handler* handler = actions.find(method)) {
      Actions::Handler call = *handler;  // the call may change the component's actions
      try {
        call(arg);
      } catch (const std::exception& e) {
        return fail("object \"" + target.path() + "\": action \"" + std::string(method) +
                    "\" threw: " + e.what());
      } catch (...) {
        return fail("object \"" + target.path() + "\": action \"" + std::string(method) +
                    "\" threw");
      }
      return {};
    }
  }
  const std::string where = "object \"" + target.path() + "\"";
  if (!component.empty() && !componentFound) {
    return fail(where + " has no component " + std::string(component));
  }
  return fail(where + ": no action \"" + std::string(method) + "\"" +
              (component.empty() ? std::string() : " on " + std::string(component)));
}

}  // namespace wordgame
