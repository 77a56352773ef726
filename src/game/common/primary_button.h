#pragma once
// PrimaryButton: marks the button that Enter presses while its panel is open (a panel with
// several buttons: "continue" rather than "leave"). A panel with one button needs no mark.
#include "engine/component.h"

namespace wordgame {

class PrimaryButton : public Component {};

}  // namespace wordgame
