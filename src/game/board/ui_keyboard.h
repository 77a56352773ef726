#pragma once
// UI_Keyboard: the keyboard's submit and delete buttons and its three hint buttons. The submit
// button shows only with five letters typed. Outside the tutorial the hint buttons carry the
// prices of the current league; a used hint's button gives way to its used-up image.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class GameHandler;

class UI_Keyboard : public Component {
 public:
  ObjectRef Button_Submit;
  ObjectRef Button_Submit_NotActive;
  ObjectRef Image_Notactive_WrongWords;
  ObjectRef Image_Notactive_IncludedWords;
  ObjectRef Image_Notactive_CorrectWords;
  ObjectRef Button_Ability_WrongWords;
  ObjectRef Button_Ability_CorrectWords;
  ObjectRef Button_Ability_IncludedWords;
  Handle<Text> CorrectHintPrice;
  Handle<Text> IncludedHintPrice;
  Handle<Text> WrongHintPrice;
  Handle<GameHandler> GH;
  std::string sceneName;

  void start() override;
  void update() override;

  // The delete button.
  void Remove();
  // Writes the current league's hint prices on the buttons.
  void SetHintsPrice();
  void DisableWrongWordAbility();
  void DisableIncludedAbility();
  void DisableCorrectAbility();

  void fields(Fields& f) override;
  void actions(Actions& a) override;
};

}  // namespace wordgame
