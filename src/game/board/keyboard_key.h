#pragma once
// KeyboardKey: one letter key. It shows one of four looks (neutral and the three marks) and
// keeps the best mark its letter has earned.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class KeyboardKey : public Component {
 public:
  Handle<Text> KeyWord;  // the visible label (scene content)
  ObjectRef Button_General;
  ObjectRef Button_Correct;
  ObjectRef Button_Included;
  ObjectRef Button_Wrong;
  std::string keyWordstr;  // the letter the key types, copied from KeyLetter at start
  int status = 0;          // the mark shown; an unmarked key counts as Wrong
  std::string KeyLetter;     // the key's letter (scene content)

  void start() override;

  // Types this key's letter into the board.
  void KeySelected();
  // Shows look `active` and hides the other three.
  void SetStatus(const Object* active);
  // The neutral look; `status` is kept.
  void GeneralBtn();
  void WrongBtn();
  void IncludedBtn();
  void CorrectBtn();
  // Marks the key with a LetterStatus code unless it already shows a better mark; other codes
  // change nothing.
  void ApplyMark(int mark);

  void fields(Fields& f) override;
  void actions(Actions& a) override;
};

}  // namespace wordgame
