#pragma once
// The menu's reach into the realtime match link, through the MatchLink interface
// (game/common/match_link.h): matchmaking and what the menu shows of the connection.
#include <string>

#include "common/result.h"

namespace wordgame {

class Engine;

// Asks the link to start a match of league `league` (0..2, 3 the solo match).
Result<void> startMatchOnLink(Engine& engine, int league);
// Asks the link to start the day's solo word.
Result<void> startDailyOnLink(Engine& engine);
// Asks the link to leave matchmaking.
Result<void> cancelMatchOnLink(Engine& engine);

// What the menu shows of the link. A start sent before the session is open would be lost.
enum class MenuLinkState {
  Open,        // subscribed: a start goes out at once
  Connecting,  // a connection or its STOMP session is being set up
  NoServer,    // the device has a network but the game server does not answer
  NoNetwork,   // the device reports no network at all
};
MenuLinkState menuLinkState(Engine& engine);

}  // namespace wordgame
