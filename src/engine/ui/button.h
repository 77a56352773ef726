#pragma once
// Button: runs its scene bindings (onClick) and code listeners when clicked — by a pointer
// release over it, a tap from the control protocol, or click() — if interactable and live.
#include <functional>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"

namespace wordgame {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ActionBinding> onClick;

  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Runs the bindings (a failing binding logs a line) then the listeners; false when not
  // interactable or not live.
  bool click();

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace wordgame
