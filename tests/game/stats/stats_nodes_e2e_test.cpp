// End to end across two server nodes on one PostgreSQL database and one Redis bus: the same
// account wins a solo match on one node and loses one on the other; both nodes answer the same
// statistics, and the screen shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "played_match.h"
#include "store/database.h"
#include "support/test_database.h"
#include "support/test_redis.h"

namespace wordgame::testing {
namespace {

class StatsNodesEndToEnd : public PlayedMatchTest {
 public:
  void SetUp() override {
    // The server suite's fixtures start the PostgreSQL cluster and the Redis used here.
    setenv("WORDGAME_TEST_POSTGRES_FILE", WORDGAME_TEST_POSTGRES_ADDRESS_FILE, 0);
    database = std::make_unique<server::testing::TestDatabase>();
    if (!database->postgres()) GTEST_SKIP() << "PostgreSQL programs are missing";
    if (!redis.available()) GTEST_SKIP() << "redis-server is missing";
    prefs = std::filesystem::temp_directory_path() / ("wordgame-stats-nodes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(prefs);
  }
  void TearDown() override {
    client.reset();
    std::filesystem::remove_all(prefs);
  }
  std::unique_ptr<LocalServer> node(const std::string& name, const LocalServer* certificateOf) {
    std::string error;
    auto started = LocalServer::startNode({}, {"--database", database->address(), "--bus", redis.url(), "--node", name},
                                          certificateOf, &error);
    EXPECT_NE(started, nullptr) << error;
    return started;
  }
  // The client on `on`, keeping its preferences (and so its account) between runs.
  void clientOn(const LocalServer& on) {
    client.reset();
    startClient({"--server", on.baseUrl(), "--ca-file", server->caFile().string(), "--prefs-dir", prefs.string()});
  }
  std::pair<long long, std::string> newestMatchRow() override {
    auto db = database->Open();
    if (!db) return {0, {}};
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT id, answer FROM matches ORDER BY id DESC LIMIT 1");
    if (!stmt.Step()) return {0, {}};
    return {stmt.Int(0), stmt.Text(1)};
  }

  std::unique_ptr<server::testing::TestDatabase> database;
  server::testing::TestRedis redis;
  std::filesystem::path prefs;
};

TEST_F(StatsNodesEndToEnd, AWinOnOneNodeAndALossOnTheOtherAreCountedAlikeOnBoth) {
  server = node("a", nullptr);
  ASSERT_NE(server, nullptr);
  auto other = node("b", server.get());
  ASSERT_NE(other, nullptr);

  clientOn(*server);
  std::string answer = startSolo();
  ASSERT_FALSE(answer.empty());
  guess(answer, 1);
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  leaveFrom("UI_ResultWin");

  clientOn(*other);
  answer = startSolo();
  ASSERT_FALSE(answer.empty());
  const auto misses = missingWords(answer, 10);
  for (int i = 0; i < 10; ++i) guess(misses[static_cast<std::size_t>(i)], i + 1);
  ok("wait live " + canvas + "/UI_ResultLose 20 0.002");
  ok("wait reachable " + canvas + "/UI_ResultLose/Card/StatsButton 10 0.02");
  ok("tap " + canvas + "/UI_ResultLose/Card/StatsButton");
  const std::string body = canvas + "/UI_Statistics/Body/";
  ok("wait live " + body + "PlayedBox/Played 10 0.02");

  const Json onA = serverGet("/api/account/stats", server->port());
  const Json onB = serverGet("/api/account/stats", other->port());
  EXPECT_EQ(onA, onB) << "both nodes count the same stored matches";
  ASSERT_EQ(onB["solo"]["played"], 2) << onB.dump();
  EXPECT_EQ(onB["solo"]["wins"], 1);
  EXPECT_EQ(onB["solo"]["distribution"][0], 1);
  EXPECT_EQ(text(body + "PlayedBox/Played"), "2");
  EXPECT_EQ(text(body + "WinsBox/Wins"), "1");
  EXPECT_EQ(text(body + "WinRateBox/WinRate"), std::to_string(onB["solo"]["winRate"].get<int>()));
  EXPECT_EQ(text(body + "Row1/Count"), "1");
  ok("expect " + body + "Row1/LastBar live false");  // the last match was the loss
}

}  // namespace
}  // namespace wordgame::testing
