#pragma once
// KeyboardFocus: keyboard play of a screen's controls, on the screen's canvas. Tab and Down move
// the focus to the next control of the layer in view (the panel on top, else the screen's own
// controls), Shift+Tab and Up to the one before, in reading order (rows from the top, right to
// left in a row, as Persian reads); Enter presses the focused control; Escape stays the back
// key. The focus lives in Input::focusedButton, where the window draws its ring. Typing letters
// or a change of the layer in view drops it, so Enter on the board sends the row again.
#include <vector>

#include "engine/component.h"

namespace wordgame {

class Button;
class Object;

class KeyboardFocus : public Component {
 public:
  void update() override;

  // The layer in view: the branch under the screen's root (or its safe area) that the centre of
  // the screen shows; the whole screen (this object) when nothing is there. A layer without
  // controls of its own (the board) lets the whole screen's controls be walked.
  Object* layerInView();
  // The layer's live, interactable controls in reading order.
  std::vector<Button*> controlsOf(Object& layer);
};

}  // namespace wordgame
