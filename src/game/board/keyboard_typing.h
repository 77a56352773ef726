#pragma once
// KeyboardTyping: lets a physical keyboard play the board. Each typed letter presses the
// on-screen key that carries it (so marks go to that key), Backspace presses delete and Enter
// presses the submit button while it is shown. Text meant for a focused input field is left
// alone.
//
// While a panel is over the board the keyboard follows the taps: a tap there would hit the
// panel, so letters and Backspace do nothing and Enter presses the panel's primary button (its
// close or continue). "Over the board" is decided the way a tap is: the topmost raycast target
// at the centre of the on-screen keyboard. A panel that is closing (its Animator's "Exit" set)
// no longer holds the keyboard.
#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class GameHandler;
class UI_Keyboard;

class KeyboardTyping : public Component {
 public:
  Handle<wordgame::GameHandler> gameBoard;
  Handle<wordgame::UI_Keyboard> keyboardPanel;

  void update() override;
  void fields(Fields& f) override;

 private:
  void typeLetters(wordgame::GameHandler& handler);
  // The open panel over the on-screen keyboard, or null when a tap on it would reach it; `hit`
  // is the object such a tap reaches.
  Object* panelOverKeyboard(Object*& hit);
  void pressPrimaryButton(Object& panel);
};

}  // namespace wordgame
