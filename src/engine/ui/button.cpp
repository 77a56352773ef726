/*
 * Runs a click in two rounds, scene bindings and then code listeners, and offers the same path as
 * the Click action.
 */
#include "engine/fields.h"
#include "engine/ui/button.h"

#include "engine/engine.h"
#include "engine/guard.h"

namespace wordgame {

bool Button::click() {
  // Tested once, before any handler: a binding that disables or hides the button does not cut this
  // click short.
  if (!interactable || !isLive()) return false;
  // Copies: a handler may change the bindings or listeners (or hide this button).
  const std::vector<ActionBinding> bindings = onClick;
  const auto listeners = listeners_;
  for (const ActionBinding& binding : bindings) {
    if (Result<void> r = invokeAction(binding); !r.ok()) {
      engine().log().line("button \"" + object().path() + "\": " + r.error().message);
    }
  }
  for (const auto& listener : listeners) {
    guarded(engine().log(), listener,
            [this] { return "a click listener of \"" + object().path() + "\""; });
  }
  // True means the click was accepted, even if some bindings failed and were logged.
  return true;
}

void Button::fields(Fields& f) { f("interactable", interactable)("onClick", onClick); }

void Button::actions(Actions& a) {
  a("Click", [this] { click(); });
  a("SetInteractable", [this](const ActionArg& x) { interactable = x.asBool(true); });
}

}  // namespace wordgame
