/*
 * Switches panels on and off and keeps their two animator flags opposite.
 */
#include "game/common/panel.h"

#include "engine/object.h"
#include "engine/ui.h"

namespace wordgame {

// Passing false does not deactivate the panel; hiding it is left to the caller.
void setPanelFlags(Object& panel, bool open) {
  if (auto* animator = panel.get<Animator>()) {
    animator->set("Open", open);
    animator->set("Exit", !open);
  }
}

void showPanelOpening(Object& panel) {
  panel.setActive(true);
  setPanelFlags(panel, true);
}

void setShown(const ObjectRef& object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace wordgame
