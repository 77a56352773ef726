/*
 * Each request looks the link up afresh and passes the call on, so no handle is kept between
 * calls, and a missing link comes back as a failed Result for the caller to report. The state
 * query folds the platform's reachability and the link's own state into the one value that drives
 * the menu's banner and its held start.
 */
#include "game/menu/match_link.h"

#include "engine/engine.h"
#include "game/common/match_link.h"
#include "platform/reachability.h"

namespace wordgame {

Result<void> startMatchOnLink(Engine& engine, int league) {
  Handle<MatchLink> link = findMatchLink(engine);
  if (!link) return fail("no \"socket\" to start a match");
  return link->startMatch(league);
}

Result<void> startDailyOnLink(Engine& engine) {
  Handle<MatchLink> link = findMatchLink(engine);
  if (!link) return fail("no \"socket\" to start the daily word");
  return link->startDailyMatch();
}

Result<void> cancelMatchOnLink(Engine& engine) {
  Handle<MatchLink> link = findMatchLink(engine);
  if (!link) return fail("no \"socket\" to cancel matchmaking");
  return link->cancelMatch();
}

MenuLinkState menuLinkState(Engine& engine) {
  auto* reachability = engine.service<Reachability>();
  // Asked before the link, so a device without network gives NoNetwork whatever state the link
  // still reports; without a Reachability service the link alone decides.
  if (reachability != nullptr && !reachability->reachable()) return MenuLinkState::NoNetwork;
  const Handle<MatchLink> link = findMatchLink(engine);
  if (!link) return MenuLinkState::Connecting;  // made by the menu as it starts
  switch (link->linkState()) {
    case LinkState::SessionOpen: return MenuLinkState::Open;
    case LinkState::Connecting: return MenuLinkState::Connecting;
    // An attempt failed, and the connectivity watch retries after the link's back-off.
    case LinkState::Closed: return MenuLinkState::NoServer;
  }
  return MenuLinkState::NoServer;
}

}  // namespace wordgame
