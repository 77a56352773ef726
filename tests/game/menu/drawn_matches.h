#pragma once
// League matches played as the client's account from outside the client, through the server's
// own realtime test client, so the menu finds finished matches on the server.
#include <string>
#include <vector>

#include "client_server_test.h"
#include "support/stomp_test_client.h"

namespace wordgame::testing {

// Server settings under which a league match ends in a draw after two seconds: the bot joins at
// once and never guesses.
inline const std::vector<std::string> kDrawnMatchSettings = {"bot.wait.seconds=1", "bot.pace.seconds=1000",
                                                              "match.duration.seconds=[2,2,2,2]"};

// Plays `count` matches to their end, one after the other, with the client's stored token.
inline void playDrawnMatches(ClientServerTest& test, int count) {
  const std::string token = test.ok("prefs get-string Token")["value"].get<std::string>();
  for (int match = 0; match < count; ++match) {
    server::testing::StompTestClient link(static_cast<unsigned short>(test.server->port()),
                                          test.server->caFile().string(), token);
    link.Handshake();
    link.Send("/topic/matcher/start", R"({"matchType":0,"lang":"en"})");
    link.Event("started");
    link.Event("draw");
  }
}

}  // namespace wordgame::testing
