/*
 * Keeps the open panels in order and switches their objects so that the top one is visible after a
 * pop. Hiding happens on both push and pop, but showing happens only on pop.
 */
#include "game/common/panel_stack.h"

#include <algorithm>

#include "engine/object.h"

namespace wordgame {

void PanelStack::push(ObjectRef panel) {
  if (!entries_.empty()) {
    // Only the top entry is compared, so a panel further down can be stacked a second time.
    if (entries_.back() == panel) return;
    for (ObjectRef& entry : entries_) {
      if (entry) entry->setActive(false);
    }
  }
  entries_.push_back(std::move(panel));
}

void PanelStack::pop(std::size_t index) {
  if (index >= entries_.size()) return;
  if (ObjectRef panel = entries_[index]) panel->setActive(false);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  // After removing a lower entry this activates the top panel again, which changes nothing if it
  // is already shown.
  if (!entries_.empty() && entries_.back()) entries_.back()->setActive(true);
}

void PanelStack::popTop() {
  if (!entries_.empty()) pop(entries_.size() - 1);
}

bool PanelStack::contains(const ObjectRef& panel) const {
  return std::find(entries_.begin(), entries_.end(), panel) != entries_.end();
}

void PanelStack::popPanel(const ObjectRef& panel) {
  // The search runs from the bottom, so of two equal entries the lower one is removed.
  const auto it = std::find(entries_.begin(), entries_.end(), panel);
  if (it != entries_.end()) pop(static_cast<std::size_t>(it - entries_.begin()));
}

}  // namespace wordgame
