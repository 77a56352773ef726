/*
 * Confirms a hint in two steps that share ActiveType: SetInfo stores the type and fills in the
 * panel, then OKBtn sends the matching request through the GameHandler and closes. SetInfo
 * therefore has to run before OKBtn, or the request follows whatever type was stored earlier.
 */
#include "game/board/ui_panel_ability.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/board/hint_price.h"
#include "game/common/match_screen.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

void UI_Panel_ability::SetInfo(int Type) {
  sceneName = engine().activeSceneName();
  ActiveType = Type;
  // Any other type leaves the three pictures as they were, yet it is already stored, so OKBtn
  // would send nothing and just close.
  if (Type >= 0 && Type <= 2) {
    if (WrongWords) WrongWords->setActive(Type == 0);
    if (IncludedWords) IncludedWords->setActive(Type == 1);
    if (CorrectWords) CorrectWords->setActive(Type == 2);
  }
  // A missing price leaves the previous amount on show.
  if (const auto price = hintPrice(engine(), ActiveType); price && RtlTextPriceNumber_Need) {
    RtlTextPriceNumber_Need->text = std::to_string(*price);
  }
  if (const Handle<userInfo> profile = findOnGameManager<userInfo>(engine()); profile && RtlTextPriceNumber_Have) {
    RtlTextPriceNumber_Have->text = std::to_string(profile->Gold);
  }
}

void UI_Panel_ability::OKBtn() {
  ObjectRef handler = engine().find("GameHandler");
  if (auto* board = handler ? handler->get<GameHandler>() : nullptr) {
    engine().log().line("UI_Panel_ability: hint " + std::to_string(ActiveType) + " confirmed");
    switch (ActiveType) {
      case 2: board->Ability_CorrectWordsReq(); break;
      case 1: board->IncludedWordsReq(); break;
      case 0: board->wrongReq(); break;
      default: break;
    }
  }
  // Reached even when no handler was found or the type matched no request, so OK does not leave
  // the player stuck on that account.
  Close();
}

void UI_Panel_ability::Close() {
  // Read again because Close can be run as an action of its own, without SetInfo, and the screen
  // is looked up by this name. If none is found, the panel stays open.
  sceneName = engine().activeSceneName();
  if (Handle<MatchScreen> screen = findMatchScreen(engine(), sceneName)) screen->BackBtn();
}

void UI_Panel_ability::fields(Fields& f) {
  f("WrongWords", WrongWords);
  f("IncludedWords", IncludedWords);
  f("CorrectWords", CorrectWords);
  f("RtlTextPriceNumber_Need", RtlTextPriceNumber_Need);
  f("RtlTextPriceNumber_Have", RtlTextPriceNumber_Have);
  f("ActiveType", ActiveType);
  f("sceneName", sceneName);
}

void UI_Panel_ability::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetInfo", &UI_Panel_ability::SetInfo);
  a("OKBtn", &UI_Panel_ability::OKBtn);
  a("Close", &UI_Panel_ability::Close);
}

}  // namespace wordgame
