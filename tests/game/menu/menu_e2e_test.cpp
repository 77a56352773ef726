// End to end: the real client, driven through the control protocol, against the real
// wordgame-server on loopback over TLS: the main menu after the start-up, its header, the
// unseen-results badge, the no-gold notice, and a league match started or cancelled from a card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_server_test.h"
#include "drawn_matches.h"
#include "support/https_client.h"
#include "support/stomp_test_client.h"

namespace wordgame::testing {
namespace {

using MenuEndToEnd = ClientServerTest;

TEST_F(MenuEndToEnd, TheHeaderShowsTheProfileAndTheCardsTheLeagueSettings) {
  startInMenu();
  const int gold = ok("prefs get-int gold")["value"].get<int>();
  ok("wait text " + kSafe + "UI_Header/Gold/RtlText_CoinNumber " + std::to_string(gold) + " 5 0.05");
  const std::string name = ok("prefs get-string Displayname")["value"].get<std::string>();
  ASSERT_FALSE(name.empty());
  ok("wait text " + kSafe + "UI_Header/RtlText_Name \"" + name + "\" 5 0.05");
  // The server's default league fees and prizes are on the cards.
  ok("expect " + kSafe + "MainPanel/Leagues/Content/League0/Entrance/Value Text.text 50");
  ok("expect " + kSafe + "MainPanel/Leagues/Content/League0/Time/Value Text.text 5:00");
  ok("expect " + kSafe + "MainPanel/BottomBar/ImageNotification active false");
  // The start-up's catalogue and package answers fill the holders on the manager; they are asked
  // for as the menu opens and may come in after it.
  ok("wait value Gamemanager AvatarsStatus.value.15 2500 20 0.05");
  ok("wait value Gamemanager AvatarsStatus.Free.0 1 20 0.05");
  ok("wait value Gamemanager products.ids.0 pkg-1 20 0.05");
}

TEST_F(MenuEndToEnd, TooLittleGoldForALeagueOpensTheNoGoldNotice) {
  startInMenu({"match.entry.gold=[50,100,999999,0]"});
  ok("tap " + kSafe + "MainPanel/Leagues/Content/League2/PlayButton");
  ok("wait live " + kSafe + "UI_PanelNoCoin 5 0.05");
  ok("expect " + kSafe + "UI_PanelNoCoin Animator.flags.Open true");
  ok("expect " + kSafe + "UI_Matchmaking active false");
  // Its close button goes back to the league cards.
  ok("tap " + kSafe + "UI_PanelNoCoin/Card/CloseButton");
  ok("advance 0.6");
  ok("expect " + kSafe + "UI_PanelNoCoin active false");
  ok("expect " + kSafe + "MainPanel live true");
}

TEST_F(MenuEndToEnd, TheUnseenBadgeFollowsTheServersCount) {
  // A short league match against a bot that never guesses ends in a draw: one unseen result.
  startInMenu(kDrawnMatchSettings);
  ok("expect " + kSafe + "MainPanel/BottomBar/ImageNotification active false");
  playDrawnMatches(*this, 1);
  ok("load MainMenu");
  ok("wait scene MainMenu 10 0.05");
  ok("wait live " + kSafe + "MainPanel/BottomBar/ImageNotification 10 0.05");
  // Seeing the results clears the count on the server and hides the badge.
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Results");
  ok("wait live " + kSafe + "UI_Results 10 0.05");
  ok("expect " + kSafe + "MainPanel/BottomBar/ImageNotification active false");
  ok("load MainMenu");
  ok("wait scene MainMenu 10 0.05");
  ok("advance 0.5");
  ok("expect " + kSafe + "MainPanel/BottomBar/ImageNotification active false");
}

// The link's subscriptions are sent once CONNECTED named the player.
void waitForLink(ClientServerTest& t) {
  const std::string userId = t.ok("prefs get-string Username")["value"].get<std::string>();
  t.ok("wait value socket SocketHandler.username " + userId + " 20 0.05");
  t.ok("advance 0.5");
}

TEST_F(MenuEndToEnd, ALeagueMatchStartedFromACardReachesTheMatchSceneOnceTheBotJoins) {
  startInMenu({"bot.wait.seconds=1"});
  waitForLink(*this);
  ok("tap " + kSafe + "MainPanel/Leagues/Content/League0/PlayButton");
  ok("wait live " + kSafe + "UI_Matchmaking/Card/MatchMaking0 5 0.05");
  ok("expect " + kSafe + "UI_Matchmaking/Card/MatchMaking1 active false");
  ok("wait scene Multiplayer 20 0.05");
}

TEST_F(MenuEndToEnd, CancelDuringMatchmakingReturnsToTheMenuAndLeavesNoWaitingEntry) {
  startInMenu({"bot.wait.seconds=60"});
  waitForLink(*this);
  ok("tap " + kSafe + "MainPanel/Leagues/Content/League0/PlayButton");
  ok("wait live " + kSafe + "UI_Matchmaking 5 0.05");
  ok("back");  // the back key in matchmaking is a cancel
  ok("wait value " + kSafe + "UI_Matchmaking active false 10 0.05");
  ok("wait live " + kSafe + "MainPanel 5 0.05");
  EXPECT_EQ(ok("scene")["scene"], "MainMenu");
  // Had the client still been waiting, a second player starting the same league would be paired
  // with it at once.
  server::testing::HttpsClient http(static_cast<unsigned short>(server->port()), server->caFile().string());
  server::testing::StompTestClient other(static_cast<unsigned short>(server->port()), server->caFile().string(),
                                         http.RegisterGuest());
  other.Handshake();
  other.Send("/topic/matcher/start", R"({"matchType":0,"lang":"en"})");
  while (auto frame = other.Next(2000)) {
    EXPECT_EQ(frame->body.find("\"started\""), std::string::npos) << "paired with a cancelled entry: " << frame->body;
  }
}

}  // namespace
}  // namespace wordgame::testing
