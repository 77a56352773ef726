// Matches go on side by side: a command that waits on the database holds up its own match only.
#include <gtest/gtest.h>

#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;

// A hint's price is taken while another session holds the buyer's account row, so the payment
// waits on the database. A row of another player's match is answered meanwhile, and the hint
// is sold, its price paid once, when the row is let go.
TEST(MatchIsolation, AHintWaitingOnTheDatabaseHoldsUpNoOtherMatch) {
  TestServer server(MatchServerOptions());
  if (!server.test_database().postgres()) GTEST_SKIP() << "a row lock held from outside is a PostgreSQL case";
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http), b = Join(server, http);
  for (Player* p : {&a, &b}) {
    p->Start(3);
    p->link->Event("started");
  }
  auto gold_before = http.Get("/api/account", a.token).Json()["gold"].get<std::int64_t>();
  auto outside = Database::Open(server.database());
  ASSERT_TRUE(outside.ok()) << outside.error().message;
  {
    Transaction holder(*outside.value());
    ASSERT_TRUE(holder.ok());
    auto row = outside.value()->Prepare(holder.lock(), "SELECT gold FROM accounts WHERE id = ?1 FOR UPDATE");
    ASSERT_TRUE(row.Bind(1, std::stoll(a.id())).Step());
    a.link->Send("/topic/match/hint", R"({"type":0})");
    auto watcher = Database::Open(server.database());
    ASSERT_TRUE(watcher.ok()) << watcher.error().message;
    ASSERT_TRUE(Eventually([&] {
      auto lock = watcher.value()->Lock();
      auto waiting = watcher.value()->Prepare(lock, "SELECT COUNT(*) FROM pg_locks WHERE NOT granted");
      return waiting.Step() && waiting.Int(0) > 0;
    })) << "the hint's payment waits for the account row";
    b.Submit(kWrongWords[0]);
    EXPECT_EQ(b.link->Event("submitted")["me"], true) << "the other match is answered while the hint waits";
  }  // rolled back: the account row is free again
  auto hinted = a.link->Event("hinted");
  EXPECT_EQ(hinted["hint"][0], 0);
  EXPECT_EQ(http.Get("/api/account", a.token).Json()["gold"].get<std::int64_t>(), gold_before - 5)
      << "the solo match's wrong-letters hint is paid once";
}

// Match starts pay their fees on the database. Here more starts than the server has I/O threads
// (the test server has two) wait on fee rows held from outside; a wrong word of a player already
// in a match is answered meanwhile, and once the rows are let go each start goes ahead, its fee
// taken once.
TEST(MatchIsolation, MatchStartsWaitingOnTheDatabaseHoldUpNoIoThread) {
  TestServer server(MatchServerOptions({{"match.entry.gold", "[50,120,300,7]"}}));
  if (!server.test_database().postgres()) GTEST_SKIP() << "a row lock held from outside is a PostgreSQL case";
  HttpsClient http(server.port(), server.ca_file());
  Player b = Join(server, http);
  b.Start(3);
  b.link->Event("started");
  std::vector<Player> starters;
  for (int i = 0; i < 3; ++i) starters.push_back(Join(server, http));
  std::vector<std::int64_t> gold_before;
  for (auto& p : starters) gold_before.push_back(http.Get("/api/account", p.token).Json()["gold"].get<std::int64_t>());
  auto outside = Database::Open(server.database());
  ASSERT_TRUE(outside.ok()) << outside.error().message;
  {
    Transaction holder(*outside.value());
    ASSERT_TRUE(holder.ok());
    for (auto& p : starters) {
      auto row = outside.value()->Prepare(holder.lock(), "SELECT gold FROM accounts WHERE id = ?1 FOR UPDATE");
      ASSERT_TRUE(row.Bind(1, std::stoll(p.id())).Step());
    }
    for (auto& p : starters) p.Start(3);
    auto watcher = Database::Open(server.database());
    ASSERT_TRUE(watcher.ok()) << watcher.error().message;
    ASSERT_TRUE(Eventually([&] {
      auto lock = watcher.value()->Lock();
      auto waiting = watcher.value()->Prepare(lock, "SELECT COUNT(*) FROM pg_locks WHERE NOT granted");
      return waiting.Step() && waiting.Int(0) >= 3;
    })) << "every start's fee waits for its account row";
    b.Submit("ننننن");
    EXPECT_EQ(b.link->NextError()["type"], "wrong_word") << "a command is answered while the starts wait";
  }  // rolled back: the account rows are free again
  for (std::size_t i = 0; i < starters.size(); ++i) {
    EXPECT_EQ(starters[i].link->Event("started")["league"], 3);
    EXPECT_EQ(http.Get("/api/account", starters[i].token).Json()["gold"].get<std::int64_t>(), gold_before[i] - 7)
        << "the solo entry fee is taken once";
  }
}

}  // namespace
}  // namespace wordgame::server
