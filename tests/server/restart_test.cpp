// What the server stores outlives it: accounts and tokens, gold, names, news, scores; a match
// left open by a stop is closed on the next start with the fees given back.
#include <gtest/gtest.h>

#include "app/admin.h"
#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;

TEST(Restart, DataSurvivesAndOpenMatchesAreRefunded) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  Player b = Join(server, http);
  ASSERT_EQ(http.Post("/api/account", R"({"name":"مریم"})", a.token).status, 200);
  ASSERT_EQ(http.Post("/api/assets/unlock?assetId=5", "{}", a.token).status, 200);
  std::string out;
  ASSERT_EQ(RunAdmin(server.data_dir(), server.database(), {"post-news", "سلام"}, out), 0);
  // League 3 starts for this player alone. The victory is awaited before joining another match, so
  // the prize and the win are settled by then.
  a.Start(3);
  a.link->Event("started");
  a.Submit(kAnswer);
  a.link->Event("victory");
  a.Start(0);
  b.Start(0);
  a.link->Event("started");
  b.link->Event("started");
  // The fee of 50 has been taken from 500, which shows that the shared match is open and paid for
  // when the server stops.
  EXPECT_EQ(http.Get("/api/account", b.token).Json()["gold"], 450);

  // Both links belong to the server about to stop, so they are dropped first. A new HTTP client is
  // then built from the port and CA file read after the restart.
  a.link.reset();
  b.link.reset();
  server.Restart();
  HttpsClient after(server.port(), server.ca_file());
  auto account = after.Get("/api/account", a.token);
  ASSERT_EQ(account.status, 200) << "tokens survive";
  EXPECT_EQ(account.Json()["name"], "مریم");
  // That makes 370. The fee of 50 taken for the open match must be back, or the sum would be 320.
  EXPECT_EQ(account.Json()["gold"], 500 - 150 + 20) << "unlock and solo prize kept, league fee refunded";
  EXPECT_EQ(account.Json()["mwin"], 1);
  EXPECT_EQ(after.Get("/api/account", b.token).Json()["gold"], 500);
  EXPECT_EQ(after.Post("/api/assets/list", "[1]", a.token).Json()[5]["unlock"], true);
  EXPECT_EQ(after.Get("/api/news/current", a.token).Json()["body"], "سلام");
  EXPECT_EQ(after.Get("/api/leaderboard/user-total/compound", a.token).Json()["me"][4], 5);
  EXPECT_TRUE(server.log().Contains("closed 1 matches left open"));

  // The token from before the restart opens the new link, and fetching finds no match to resume.
  a.Reconnect(server);
  a.link->Send("/topic/match/fetch");
  EXPECT_EQ(a.link->NextError()["type"], "notready") << "the aborted match is gone";
}

}  // namespace
}  // namespace wordgame::server
