// A player's statistics: the streak and distribution rules on small fixtures, and the endpoint's
// answer from the stored rows of matches played across two nodes.
#include <gtest/gtest.h>

#include "game/player_stats.h"
#include "support/match_players.h"
#include "support/test_redis.h"

namespace wordgame::server {
namespace {

using namespace testing;
using json = nlohmann::json;

// "V3" a win in three rows, "L" a loss, "D" a draw; newest first.
std::vector<PlayedMatch> Matches(const std::vector<std::string>& codes) {
  std::vector<PlayedMatch> matches;
  for (const auto& code : codes) {
    const char* outcome = code[0] == 'V' ? "victory" : code[0] == 'D' ? "draw" : "defeat";
    matches.push_back({0, 0, outcome, code.size() > 1 ? std::stoi(code.substr(1)) : 0});
  }
  return matches;
}

TEST(PlayerStats, StreaksDistributionAndRateFromTheDecidedMatches) {
  struct Case {
    const char* what;
    std::vector<std::string> newest_first;
    int played, wins, losses, draws, rate, current, best;
    std::array<int, 10> distribution;
  };
  const Case cases[] = {
      {"nothing played", {}, 0, 0, 0, 0, 0, 0, 0, {}},
      {"one win", {"V4"}, 1, 1, 0, 0, 100, 1, 1, {0, 0, 0, 1}},
      {"a loss ends the current run", {"L", "V2", "V2"}, 3, 2, 1, 0, 66, 0, 2, {0, 2}},
      {"a draw breaks a run", {"V1", "D", "V1", "V1", "V1"}, 5, 4, 0, 1, 80, 1, 3, {4}},
      {"the best run is an older one", {"V2", "V3", "L", "V1", "V1", "V1", "L"}, 7, 5, 2, 0, 71, 2, 3, {3, 1, 1}},
      {"all lost", {"L", "L", "D"}, 3, 0, 2, 1, 0, 0, 0, {}},
      {"a win in ten rows is the last bar", {"V10", "V1"}, 2, 2, 0, 0, 100, 2, 2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"a win with no row (the rival forfeited) is in no bar", {"V0", "V5"}, 2, 2, 0, 0, 100, 2, 2, {0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerStats stats = Summarise(Matches(c.newest_first));
    EXPECT_EQ(stats.played, c.played);
    EXPECT_EQ(stats.wins, c.wins);
    EXPECT_EQ(stats.losses, c.losses);
    EXPECT_EQ(stats.draws, c.draws);
    EXPECT_EQ(stats.win_rate, c.rate);
    EXPECT_EQ(stats.current_streak, c.current);
    EXPECT_EQ(stats.best_streak, c.best);
    EXPECT_EQ(stats.distribution, c.distribution);
    EXPECT_EQ(stats.last.has_value(), !c.newest_first.empty());
  }
}

TEST(PlayerStats, TheAnswerKeepsLeagueAndSoloApartAndNamesTheLastMatch) {
  std::vector<PlayedMatch> matches = {{5, 3, "victory", 3}, {4, 0, "defeat", 6}, {3, 3, "defeat", 10}};
  json body = json::parse(AccountStatsJson(matches).dump());
  EXPECT_EQ(body["solo"]["played"], 2);
  EXPECT_EQ(body["solo"]["last"], (json{{"outcome", "victory"}, {"rows", 3}}));
  EXPECT_EQ(body["league"]["played"], 1);
  EXPECT_EQ(body["league"]["last"], (json{{"outcome", "defeat"}, {"rows", 6}}));
  EXPECT_TRUE(AccountStatsJson({})["league"]["last"].is_null());
}

// Two nodes on one PostgreSQL database and one Redis bus (the postgres run).
class StatsAcrossNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!database_.postgres()) GTEST_SKIP() << "several nodes share a PostgreSQL database (the postgres run)";
    if (!redis_.available()) GTEST_SKIP() << "redis-server is missing; run ./go setup";
  }
  TestServerOptions Node(const std::string& name) {
    TestServerOptions options = MatchServerOptions({{"bot.wait.seconds", "1000"}});
    options.bus = redis_.url();
    options.node = name;
    options.database = database_.address();
    return options;
  }
  // `first` waits on its node and `second` pairs with it from the other.
  static void StartAcross(Player& first, Player& second) {
    first.Start(0);
    first.link->Sync();
    second.Start(0);
    second.link->Event("started");
    first.link->Event("started");
  }
  TestDatabase database_;
  TestRedis redis_;
};

TEST_F(StatsAcrossNodes, WinsLossesADrawAndAForfeitGiveTheSameStatsFromEitherNode) {
  TestServer a(Node("node-a")), b(Node("node-b"));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);

  // 1: q misses once, p finds the word in two rows.
  StartAcross(p, q);
  q.Submit(kWrongWords[0]);
  q.link->Event("submitted");
  p.link->Event("submitted");
  p.Submit(kWrongWords[1]);
  p.link->Event("submitted");
  q.link->Event("submitted");
  p.Submit(kAnswer);
  p.link->Event("victory");
  q.link->Event("defeat");
  // 2: p leaves a league match for a solo one (a forfeit: q wins without a row) and wins that in three.
  StartAcross(q, p);
  p.Start(kSoloLeague);
  q.link->Event("victory");
  p.link->Event("started");
  p.Submit(kWrongWords[2]);
  p.link->Event("submitted");
  p.Submit(kWrongWords[3]);
  p.link->Event("submitted");
  p.Submit(kAnswer);
  p.link->Event("victory");
  // 3: both use up their ten rows: a draw.
  StartAcross(q, p);
  for (const auto& word : kWrongWords) {
    p.Submit(word);
    p.link->Event("submitted");
    q.link->Event("submitted");
    q.Submit(word);
    q.link->Event("submitted");
    p.link->Event("submitted");
  }
  p.link->Event("draw");
  q.link->Event("draw");
  // 4: q finds it at once; p guesses on after the loss, which is no row of the match's outcome.
  StartAcross(p, q);
  q.Submit(kAnswer);
  q.link->Event("victory");
  p.link->Event("defeat");
  p.link->Send("/topic/match/validate", json{{"word", kWrongWords[4]}, {"lang", "fa"}, {"answer", ""}}.dump());
  p.link->Event("validated");

  const json p_expected = {
      {"league",
       {{"played", 4}, {"wins", 1}, {"losses", 2}, {"draws", 1}, {"winRate", 25}, {"currentStreak", 0},
        {"bestStreak", 1}, {"distribution", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"last", {{"outcome", "defeat"}, {"rows", 0}}}}},
      {"solo",
       {{"played", 1}, {"wins", 1}, {"losses", 0}, {"draws", 0}, {"winRate", 100}, {"currentStreak", 1},
        {"bestStreak", 1}, {"distribution", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"last", {{"outcome", "victory"}, {"rows", 3}}}}}};
  const json q_league = {{"played", 4}, {"wins", 2}, {"losses", 1}, {"draws", 1}, {"winRate", 50},
                         {"currentStreak", 1}, {"bestStreak", 1}, {"distribution", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                         {"last", {{"outcome", "victory"}, {"rows", 1}}}};
  for (const HttpsClient* http : {&http_a, &http_b}) {
    auto p_stats = http->Get("/api/account/stats", p.token);
    ASSERT_EQ(p_stats.status, 200);
    EXPECT_EQ(p_stats.Json(), p_expected);
    auto q_stats = http->Get("/api/account/stats", q.token).Json();
    EXPECT_EQ(q_stats["league"], q_league);
    EXPECT_EQ(q_stats["solo"]["played"], 0);
    EXPECT_TRUE(q_stats["solo"]["last"].is_null());
  }
  EXPECT_EQ(http_a.Get("/api/account/stats").status, 401);
}

}  // namespace
}  // namespace wordgame::server
