// The main menu and the state of the match link: the banner that says the game is connecting or
// cannot reach its server, and a start pressed before the link opened, held until it does.
#include "engine/engine.h"
#include "game/common/panel.h"
#include "game/menu/main_menu_handler.h"
#include "game/menu/match_link.h"

namespace wordgame {

void MainMenuHandler::sendOrHoldStart(int league) {
  if (menuLinkState(engine()) != MenuLinkState::Open) {
    engine().log().line("MainMenuHandler: the match link is not open; the start waits for it");
    heldStart_ = league;
    heldSince_ = engine().time().realtime();
    return;
  }
  heldStart_ = -1;
  if (auto started = startMatchOnLink(engine(), league); !started.ok())
    engine().log().line("MainMenuHandler: " + started.error().message);
}

bool MainMenuHandler::dropHeldStart() {
  if (heldStart_ < 0) return false;
  heldStart_ = -1;
  setShown(UI_Loading, false);
  if (!OpenPanelStack.empty() && OpenPanelStack.back() == UI_Matchmaking) Back();
  return true;
}

void MainMenuHandler::watchLink() {
  showLinkState();
  if (heldStart_ < 0) return;
  if (menuLinkState(engine()) == MenuLinkState::Open) {
    sendOrHoldStart(heldStart_);
    return;
  }
  if (engine().time().realtime() - heldSince_ < kStartHoldSeconds) return;
  engine().log().line("MainMenuHandler: the match link did not open; the start is dropped");
  dropHeldStart();
  OpenUI_Panel_NoConnection();
}

void MainMenuHandler::showLinkState() {
  const MenuLinkState state = menuLinkState(engine());
  setShown(LinkState, state != MenuLinkState::Open);
  setShown(LinkConnecting, state == MenuLinkState::Connecting);
  setShown(LinkNoServer, state == MenuLinkState::NoServer);
  setShown(LinkNoNetwork, state == MenuLinkState::NoNetwork);
}

}  // namespace wordgame
