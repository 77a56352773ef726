#pragma once
// ControlList: keeps its scroll view's vertical normalised position within 0..1 every frame
// (a drag or a fling can carry it past either end); the horizontal position is left alone.
#include "engine/component.h"

namespace wordgame {

class ControlList : public Component {
 public:
  void update() override;
};

}  // namespace wordgame
