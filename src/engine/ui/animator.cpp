/*
 * Stores flags and the current state by name, and opens them to fields and actions.
 */
#include "engine/ui/animator.h"

#include "engine/fields.h"

namespace wordgame {

bool Animator::get(const std::string& name) const {
  auto it = flags_.find(name);
  // find() is used because operator[] would add the flag asked about to the map.
  return it != flags_.end() && it->second;
}

void Animator::play(const std::string& stateName) {
  state_ = stateName;
  // Replaying the current state leaves state_ as it was, so only this count shows the restart.
  ++restarts_;
}

void Animator::fields(Fields& f) { f("flags", flags_)("state", state_)("restarts", restarts_); }

void Animator::actions(Actions& a) {
  a("Play", [this](const ActionArg& x) { play(x.asString()); });
  a("SetTrue", [this](const ActionArg& x) { set(x.asString(), true); });
  a("SetFalse", [this](const ActionArg& x) { set(x.asString(), false); });
}

}  // namespace wordgame
