/*
 * A press travels from the key to the scene's GameHandler, together with the key's own object.
 * Marks come back through ApplyMark, which the three mark buttons share, and SetStatus then swaps
 * the look.
 */
#include "game/board/keyboard_key.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/board/game_handler.h"
#include "game/common/letter_status.h"
#include "game/common/member_actions.h"

namespace wordgame {

// KeySelected types this copy, while KeyboardTyping finds a key by KeyLetter, so the two must stay
// equal.
void KeyboardKey::start() { keyWordstr = KeyLetter; }

void KeyboardKey::KeySelected() {
  ObjectRef handlerObject = engine().find("GameHandler");
  auto* handler = handlerObject ? handlerObject->get<GameHandler>() : nullptr;
  if (!handler) {
    engine().log().line("KeyboardKey: no GameHandler in the scene");
    return;
  }
  handler->AddWord(keyWordstr, object().ref());
}

// Looks are compared by object identity, so a null `active` hides all four.
void KeyboardKey::SetStatus(const Object* active) {
  for (const ObjectRef& look : {Button_General, Button_Correct, Button_Included, Button_Wrong}) {
    if (look) look->setActive(look.get() == active);
  }
}

// Since the mark is kept, a later ApplyMark is still weighed against it.
void KeyboardKey::GeneralBtn() { SetStatus(Button_General.get()); }
void KeyboardKey::WrongBtn() { ApplyMark(0); }
void KeyboardKey::IncludedBtn() { ApplyMark(1); }
void KeyboardKey::CorrectBtn() { ApplyMark(2); }

void KeyboardKey::ApplyMark(int mark) {
  const auto markStatus = letterStatusFromCode(mark);
  // An equal mark must pass: a fresh key has status 0, and mark 0 still has to replace its neutral
  // look. A key at 2 refuses mark 1.
  if (!markStatus || keyMarkAfter(status, mark) != mark) return;
  status = mark;
  switch (*markStatus) {
    case LetterStatus::Wrong: SetStatus(Button_Wrong.get()); break;
    case LetterStatus::Included: SetStatus(Button_Included.get()); break;
    case LetterStatus::Correct: SetStatus(Button_Correct.get()); break;
  }
}

void KeyboardKey::fields(Fields& f) {
  f("KeyWord", KeyWord);
  f("Button_General", Button_General);
  f("Button_Correct", Button_Correct);
  f("Button_Included", Button_Included);
  f("Button_Wrong", Button_Wrong);
  f("keyWordstr", keyWordstr);
  f("status", status);
  // This scene name differs from the label's "KeyWord" above only in the case of one letter, so
  // keep both exactly as spelled.
  f("KeyWOrd", KeyLetter);
}

void KeyboardKey::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("KeySelected", &KeyboardKey::KeySelected);
  a("GeneralBtn", &KeyboardKey::GeneralBtn);
  a("WrongBtn", &KeyboardKey::WrongBtn);
  a("IncludedBtn", &KeyboardKey::IncludedBtn);
  a("CorrectBtn", &KeyboardKey::CorrectBtn);
}

}  // namespace wordgame
