#pragma once
// KeyboardTyping: lets a physical keyboard play the board. Each typed letter presses the
// on-screen key that carries it (so marks go to that key), Backspace presses delete and Enter
// presses the submit button while it is shown. Text meant for a focused input field is left
// alone.
#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class GameHandler;
class UI_Keyboard;

class KeyboardTyping : public Component {
 public:
  Handle<wordgame::GameHandler> GameHandler;
  Handle<wordgame::UI_Keyboard> UI_Keyboard;

  void update() override;
  void fields(Fields& f) override;
};

}  // namespace wordgame
