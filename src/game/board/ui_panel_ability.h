#pragma once
// UI_Panel_ability: the hint confirmation panel and the not-enough-gold panel of the match
// screen. It shows the section of the chosen hint, its price and the gold held; confirming asks
// the board to send the request, and both buttons close the panel through the match screen.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class UI_Panel_ability : public Component {
 public:
  ObjectRef WrongWords;
  ObjectRef IncludedWords;
  ObjectRef CorrectWords;
  Handle<Text> RtlTextPriceNumber_Need;
  Handle<Text> RtlTextPriceNumber_Have;
  int ActiveType = 0;  // the hint type, 0-2
  std::string sceneName;

  void SetInfo(int Type);
  void OKBtn();
  void Close();

  void fields(Fields& f) override;
  void actions(Actions& a) override;
};

}  // namespace wordgame
