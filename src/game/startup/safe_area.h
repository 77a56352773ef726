#pragma once
// SafeArea: fits the panel it sits on to the screen's safe area, and works out the rendering
// resolution: 720 pixels wide, the height following the screen's aspect ratio.
#include "engine/component.h"

namespace wordgame {

class SafeArea : public Component {
 public:
  int RenderWidth = 720;
  int RenderHeight = 0;  // set when it starts

  void fields(Fields& f) override;
  void start() override;
};

}  // namespace wordgame
