#pragma once
// The stack of open panels of a screen, last entry on top. Opening a panel over another hides
// the panels below it; closing the top panel shows the one under it again.
#include <vector>

#include "engine/handle.h"

namespace wordgame {

class PanelStack {
 public:
  // Does nothing when `panel` is already on top. Over another panel, hides every stacked panel
  // first. Then appends `panel` (showing it is the opener's job).
  void push(ObjectRef panel);
  // Hides and removes the entry at `index`; then shows the new top, if any. An index outside
  // the stack does nothing.
  void pop(std::size_t index);
  // pop() of the top entry; nothing on an empty stack.
  void popTop();
  // pop() of `panel` where it stands; nothing when it is no longer stacked.
  void popPanel(const ObjectRef& panel);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  ObjectRef top() const { return entries_.empty() ? ObjectRef() : entries_.back(); }
  bool contains(const ObjectRef& panel) const;
  // The entries, bottom first; also declared as a field so snapshots show the stack.
  std::vector<ObjectRef>& entries() { return entries_; }

 private:
  std::vector<ObjectRef> entries_;
};

}  // namespace wordgame
