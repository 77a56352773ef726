#pragma once
// A panel is a scene object that is shown or hidden and may carry an Animator whose flags "Open"
// and "Exit" drive its open and close tweens.
#include "engine/handle.h"

namespace wordgame {

class Object;

// Sets "Open" = open and "Exit" = !open on the panel's Animator, if it has one.
void setPanelFlags(Object& panel, bool open);

// Shows the panel and sets its flags for opening.
void showPanelOpening(Object& panel);

// Shows or hides the object, when there is one.
void setShown(const ObjectRef& object, bool shown);

}  // namespace wordgame
