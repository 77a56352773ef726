#include "game/board/keyboard_typing.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/geometry.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/board/ui_keyboard.h"
#include "game/common/primary_button.h"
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

bool isWithin(const Object* object, const Object& ancestor) {
  for (; object; object = object->parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

bool isClosing(const Object* object) {
  for (; object; object = object->parent()) {
    if (const Animator* animator = object->get<Animator>(); animator && animator->get("Exit")) return true;
  }
  return false;
}

// Live, interactable buttons under `root`, in draw order; the marked one is put first.
void collectButtons(Object& root, std::vector<Button*>& buttons, Button*& marked) {
  if (!root.activeInHierarchy()) return;
  if (Button* button = root.get<Button>(); button && button->isLive() && button->interactable) {
    buttons.push_back(button);
    if (!marked && root.get<PrimaryButton>()) marked = button;
  }
  for (const auto& child : root.children()) collectButtons(*child, buttons, marked);
}

}  // namespace

void KeyboardTyping::update() {
  Input& input = engine().input();
  if (input.focused()) return;
  wordgame::GameHandler* handler = gameBoard.get();
  if (!handler) return;
  if (input.textEntered().empty() && input.keysPressed().empty()) return;

  // A control the keyboard has focused takes Enter (KeyboardFocus presses it).
  const bool enterForFocus = input.focusedButton() && input.focusedButton()->isLive() && input.textEntered().empty();
  Object* hit = nullptr;
  if (Object* panel = panelOverKeyboard(hit)) {
    if (enterForFocus) return;
    if (input.keyPressed(Key::Enter)) {
      pressPrimaryButton(*panel);
    } else {
      // A refused key is otherwise invisible; the line names what stood over the keyboard.
      engine().log().line("KeyboardTyping: keys refused, a tap on the keyboard reaches \"" + hit->path() + "\"");
    }
    return;
  }
  typeLetters(*handler);
  for (const KeyPress& press : input.keysPressed()) {
    if (press.key == Key::Backspace) {
      if (wordgame::UI_Keyboard* keyboard = keyboardPanel.get()) keyboard->Remove();
    } else if (press.key == Key::Enter && !enterForFocus) {
      wordgame::UI_Keyboard* keyboard = keyboardPanel.get();
      if (keyboard && keyboard->Button_Submit && keyboard->Button_Submit->activeInHierarchy()) {
        if (auto* button = keyboard->Button_Submit->get<Button>()) button->click();
      }
    }
  }
}

void KeyboardTyping::typeLetters(wordgame::GameHandler& handler) {
  if (engine().input().textEntered().empty()) return;
  auto letters = splitLetters(engine().input().textEntered());
  if (!letters.ok()) return;
  const auto keys = handler.keys();
  for (const std::string& typed : letters.value()) {
    const std::string letter = asKeyLetter(typed);
    const auto key = std::find_if(keys.begin(), keys.end(),
                                  [&](KeyboardKey* k) { return k->KeyLetter == letter && k->isLive(); });
    if (key == keys.end()) {
      engine().log().line("KeyboardTyping: no live key carries \"" + letter + "\"");
      continue;
    }
    (*key)->KeySelected();
  }
}

Object* KeyboardTyping::panelOverKeyboard(Object*& hit) {
  wordgame::UI_Keyboard* keyboard = keyboardPanel.get();
  if (!keyboard || !keyboard->isLive()) return nullptr;
  Object& keys = keyboard->object();
  const Rect area = worldRect(keys);
  hit = Input::hitTest(engine(), Vec2{area.x + area.w / 2, area.y + area.h / 2});
  if (!hit || isWithin(hit, keys) || isClosing(hit)) return nullptr;
  // The panel is the hit object's branch below the nearest object the keyboard shares with it.
  Object* panel = hit;
  while (panel->parent() && !isWithin(&keys, *panel->parent())) panel = panel->parent();
  return panel;
}

void KeyboardTyping::pressPrimaryButton(Object& panel) {
  std::vector<Button*> buttons;
  Button* marked = nullptr;
  collectButtons(panel, buttons, marked);
  if (marked) {
    marked->click();
  } else if (buttons.size() == 1) {
    buttons.front()->click();
  }
}

void KeyboardTyping::fields(Fields& f) {
  f("GameHandler", gameBoard);
  f("UI_Keyboard", keyboardPanel);
}

}  // namespace wordgame
