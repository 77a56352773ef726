#include "game/board/keyboard_typing.h"

#include "engine/engine.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/board/ui_keyboard.h"
#include "game/common/utf8_letters.h"

namespace wordgame {
namespace {

// Arabic keyboard layouts type Arabic yeh, alef maksura and kaf where the Persian keys carry
// Persian yeh and kaf; they are the same letters to a player (the server reads them so too).
std::string asKeyLetter(const std::string& typed) {
  switch (codePointOf(typed)) {
    case 0x064A:  // Arabic yeh
    case 0x0649:  // Arabic alef maksura
      return "\u06CC";
    case 0x0643:  // Arabic kaf
      return "\u06A9";
    default:
      return typed;
  }
}

}  // namespace

void KeyboardTyping::update() {
  Input& input = engine().input();
  if (input.focused()) return;
  wordgame::GameHandler* handler = GameHandler.get();
  if (!handler) return;

  if (!input.textEntered().empty()) {
    auto letters = splitLetters(input.textEntered());
    if (letters.ok()) {
      const auto keys = handler->keys();
      for (const std::string& typed : letters.value()) {
        const std::string letter = asKeyLetter(typed);
        for (KeyboardKey* key : keys) {
          if (key->KeyWOrd == letter && key->isLive()) {
            key->KeySelected();
            break;
          }
        }
      }
    }
  }
  for (const KeyPress& press : input.keysPressed()) {
    if (press.key == Key::Backspace) {
      if (wordgame::UI_Keyboard* keyboard = UI_Keyboard.get()) keyboard->Remove();
    } else if (press.key == Key::Enter) {
      wordgame::UI_Keyboard* keyboard = UI_Keyboard.get();
      if (keyboard && keyboard->Button_Submitte && keyboard->Button_Submitte->activeInHierarchy()) {
        if (auto* button = keyboard->Button_Submitte->get<Button>()) button->click();
      }
    }
  }
}

void KeyboardTyping::fields(Fields& f) {
  f("GameHandler", GameHandler);
  f("UI_Keyboard", UI_Keyboard);
}

}  // namespace wordgame
