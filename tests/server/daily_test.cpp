// The daily word: the Tehran day and the seeded draw as rules, the one attempt a day as the
// store's key, and two players on the day's word end to end against the real server.
#include <gtest/gtest.h>

#include <date/date.h>

#include <set>

#include "app/server.h"
#include "game/daily_word.h"
#include "store/accounts.h"
#include "store/daily_plays.h"
#include "store/match_records.h"
#include "store/schema.h"
#include "support/match_players.h"
#include "support/test_redis.h"

namespace wordgame::server {
namespace {

using namespace testing;
using json = nlohmann::json;

// sys_days gives midnight UTC of the date, and the time of day is added to it, so the result does
// not depend on the machine's time zone.
TimePoint Utc(int year, unsigned month, unsigned day, int hours, int minutes, int seconds) {
  return date::sys_days(date::year(year) / month / day) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
         std::chrono::seconds(seconds);
}

// Tehran is three and a half hours ahead of UTC, so its midnight falls at 20:30 UTC. At 00:00 UTC
// on 21 March it is 03:30 there, which leaves 20.5 hours, or 73800 seconds.
TEST(DailyWord, TheDayTurnsAtTehranMidnightNotAtUtcMidnight) {
  struct Case {
    const char* what;
    TimePoint at;
    // Days are counted without a gap through zero into negative numbers: 4 March is 17 days before
    // day 1, hence -16.
    long long day;
    // This runs from 86400 down to 1 and is not 0 at the turn: the first second of a day has the
    // whole day ahead of it.
    long long next_in;
  };
  const Case cases[] = {
      {"the first second of day 1 in Tehran is 20:30 UTC the evening before", Utc(2026, 3, 20, 20, 30, 0), 1, 86400},
      {"a second earlier it is still the day before the first", Utc(2026, 3, 20, 20, 29, 59), 0, 1},
      {"UTC midnight changes nothing", Utc(2026, 3, 21, 0, 0, 0), 1, 73800},
      {"the last second of day 1", Utc(2026, 3, 21, 20, 29, 59), 1, 1},
      {"day 2", Utc(2026, 3, 21, 20, 30, 0), 2, 86400},
      {"a year on (2027 has no leap day before March)", Utc(2027, 3, 21, 12, 0, 0), 366, 30600},
      {"weeks before the first day", Utc(2026, 3, 4, 12, 0, 0), -16, 30600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TehranDay(c.at), c.day);
    EXPECT_EQ(SecondsToNextTehranDay(c.at), c.next_in);
  }
}

TEST(DailyWord, EachRoundIsAShuffleOfTheWholeListFixedByTheSeed) {
  const std::vector<std::string> list = {"a", "b", "c", "d", "e", "f", "g"};
  // With seven words the rounds start on days 1, 8 and 15, and the one before them covers days -6
  // to 0. That last start checks that rounds stay whole for days before the first.
  for (long long first : {1LL, 8LL, 15LL, -6LL}) {
    std::set<std::string> round;
    for (long long day = first; day < first + 7; ++day) round.insert(DailyAnswer(list, day, 1405));
    // The set drops duplicates, so it reaches seven entries only if each of the seven days drew a
    // different word.
    EXPECT_EQ(round.size(), list.size()) << "no word twice before the list is used up, from day " << first;
  }
  std::string first_round, second_round, other_seed;
  for (long long day = 1; day <= 7; ++day) {
    first_round += DailyAnswer(list, day, 1405);
    // Day + 7 is the same position in the following round, so the two strings compare two orders
    // of the same letters.
    second_round += DailyAnswer(list, day + 7, 1405);
    other_seed += DailyAnswer(list, day, 1406);
  }
  // Pinned: nodes of two releases must draw the same word, so the rule may never change.
  EXPECT_EQ(first_round, "cbdaegf");
  EXPECT_NE(second_round, first_round) << "a new round is shuffled afresh";
  EXPECT_NE(other_seed, first_round);
  // With one word each round is a single day long, so any day and seed must give that word.
  EXPECT_EQ(DailyAnswer({"only"}, 40, 7), "only");
}

TEST(DailyWord, TheStoreTakesOneAttemptPerPlayerAndDay) {
  TestDatabase database;
  auto db = database.Open();
  ASSERT_TRUE(db.ok()) << db.error().message;
  ASSERT_TRUE(CreateSchema(*db.value()).ok());
  AccountStore accounts(*db.value());
  MatchRecords records(*db.value());
  auto player = accounts.Create(AccountKind::Guest, "", 500, TimePoint{});
  ASSERT_TRUE(player.ok());
  // Gives each claim a match of its own to point to. If the match can't be created, the
  // expectation records the failure and the id is 0.
  auto match = [&] {
    Transaction tx(*db.value());  // as a match start records it
    auto made = records.Create(3, "پرنده", TimePoint{}, {{player->id, 0}}, "", TimePoint{});
    EXPECT_TRUE(made.ok() && tx.Commit());
    return made.ok() ? made.value() : MatchId{0};
  };
  DailyPlays daily(*db.value());
  // The result has two layers: ok() says whether the store could answer, and the value says
  // whether the attempt was granted. A second attempt is thus an ordinary false, not an error.
  auto first = daily.Claim(5, player->id, match(), false);
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_EQ(first.value(), true);
  // This claim passes true for the last argument where the first passed false, so the final check
  // can tell whose row was kept.
  EXPECT_EQ(daily.Claim(5, player->id, match(), true).value(), false) << "a second start of the same day";
  EXPECT_EQ(daily.Claim(6, player->id, match(), false).value(), true) << "the next day is a new attempt";
  {
    // Inside a unit of work (as a match start is) a refused claim leaves the unit usable.
    Transaction tx(*db.value());
    // Day 6 was claimed just above, so this is refused. match() opens a Transaction while tx is
    // still open, so the two nest here.
    EXPECT_EQ(daily.Claim(6, player->id, match(), false).value(), false);
    // PostgreSQL rejects further work in a transaction once a statement in it has failed, so the
    // refusal must not come from a failed statement left unhandled.
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(daily.Played(5, player->id).value(), true);
  EXPECT_EQ(daily.Played(7, player->id).value(), false);
  EXPECT_FALSE(daily.Of(5, player->id).value()->hard) << "the first claim's row stands";
}

// A server whose answer list has several words, with the clock on a day of the daily word.
class DailyMatch : public ::testing::Test {
 public:
  // Static, so that the test with two nodes can start its servers with the same answer list
  // without using this fixture.
  static TestServerOptions Options() {
    TestServerOptions options = MatchServerOptions();
    options.answers = {kWrongWords[0], kWrongWords[1], kWrongWords[2], kWrongWords[3], kAnswer};
    return options;
  }

 protected:
  DailyMatch() : server_(Options()), http_(server_.port(), server_.ca_file()) {
    // From 2026-03-04 12:00 UTC to 2026-04-01 20:00 UTC: day 12, half an hour before it turns.
    server_.Advance(std::chrono::duration_cast<Seconds>(Utc(2026, 4, 1, 20, 0, 0) - server_.clock().Now()).count());
  }
  // Works out the expected word with the server's own rule, so the list and the seed 1405 must
  // match what the server uses. The order of the draw itself is pinned in the test of the rounds.
  std::string Answer(long long day) { return DailyAnswer(Options().answers, day, 1405); }
  // A valid guess that is no day's answer.
  const std::string miss_ = kWrongWords[5];
  // Reads the word from the match's row. A failure to open comes back as text, which then shows up
  // in the failed comparison, and a missing row gives an empty string.
  std::string StoredAnswer(std::int64_t match) {
    auto db = Database::Open(DatabaseTarget(server_.data_dir(), server_.database()));
    if (!db) return "cannot open: " + db.error().message;
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT answer FROM matches WHERE id = ?1");
    stmt.Bind(1, match);
    return stmt.Step() ? stmt.Text(0) : std::string();
  }
  // Waits for the "started" event before it returns, so the match exists by the time a caller
  // looks up its answer.
  std::int64_t StartDaily(Player& player) {
    player.link->Send("/topic/matcher/daily");
    auto started = player.link->Event("started");
    EXPECT_EQ(started["league"], kSoloLeague);
    return started["matchId"].get<std::int64_t>();
  }

  // Must stay declared before http_: members are built in this order, and http_ takes its port and
  // certificate file from the running server.
  TestServer server_;
  HttpsClient http_;
};

TEST_F(DailyMatch, TwoPlayersGetTheDaysWordOnceEachAndTheBoardRanksTheirWins) {
  // r joins but does not play, and serves below as the player with no result for the day.
  Player p = Join(server_, http_), q = Join(server_, http_), r = Join(server_, http_);
  ASSERT_EQ(TehranDay(server_.clock().Now()), 12);
  const auto p_match = StartDaily(p), q_match = StartDaily(q);
  EXPECT_NE(p_match, q_match);
  EXPECT_EQ(StoredAnswer(p_match), Answer(12));
  EXPECT_EQ(StoredAnswer(q_match), Answer(12));

  // q finds it at once; p after a miss, 40 seconds in.
  q.Submit(Answer(12));
  q.link->Event("submitted");
  q.link->Event("victory");
  p.Submit(miss_);
  // The marks of the miss are kept to compare with the first row that the day's summary returns.
  auto miss = p.link->Event("submitted")["entity"];
  server_.Advance(40);
  p.Submit(Answer(12));
  p.link->Event("submitted");
  p.link->Event("victory");

  // A second start the same day: refused, and no match is started or forfeited.
  const auto live = server_.server().game().LiveMatches();
  p.link->Send("/topic/matcher/daily", "{}");
  EXPECT_EQ(p.link->NextError(), (json{{"entity", "daily"}, {"type", "played"}}));
  // An equal count rules out both a new match and the loss of a running one.
  EXPECT_EQ(server_.server().game().LiveMatches(), live);
  EXPECT_EQ(http_.Get("/api/account/stats", p.token).Json()["solo"]["played"], 1) << "a daily match is a solo match";

  auto today = http_.Get("/api/daily", p.token).Json();
  // 40 of the 1800 seconds before the turn have passed, so 1760 remain. Rows and words are in the
  // order of the guesses, and the winning row is five 2s.
  EXPECT_EQ(today, (json{{"day", 12}, {"nextInSeconds", 1800 - 40}, {"played", true}, {"outcome", "victory"},
                         {"answer", Answer(12)}, {"seconds", 40}, {"rows", {miss, {2, 2, 2, 2, 2}}},
                         {"words", {miss_, Answer(12)}}, {"hard", false}}));
  auto fresh = http_.Get("/api/daily", r.token).Json();
  EXPECT_EQ(fresh["played"], false);
  EXPECT_TRUE(fresh["outcome"].is_null());
  EXPECT_EQ(fresh["rows"], json::array());
  // The key is left out, not set to null like the outcome, so a player who has not yet played
  // isn't shown the word.
  EXPECT_FALSE(fresh.contains("answer"));

  auto board = http_.Get("/api/leaderboard/daily", p.token).Json();
  EXPECT_EQ(board["day"], 12);
  ASSERT_EQ(board["board"].size(), 2u);
  // q needed one row and p two, so q comes first.
  EXPECT_EQ(board["board"][0][0], q.id());
  EXPECT_EQ(board["board"][0][4], 1);
  auto second = board["board"][1];
  EXPECT_EQ(second[0], p.id());
  EXPECT_EQ(second[4], 2) << "rows";
  EXPECT_EQ(second[5], 40) << "seconds";
  // The "me" entry is the player's board row with the place added at its end, so the same is done
  // to the copy before comparing.
  second.push_back(2);
  EXPECT_EQ(board["me"], second) << "p's own place: second";
  EXPECT_FALSE(http_.Get("/api/leaderboard/daily", r.token).Json().contains("me"));

  // Tehran's midnight comes at 20:30 UTC, the same UTC date: a new day, a new word, a new attempt.
  server_.Advance(1800 - 40);
  // The 40 seconds and the 1760 just added bring the clock to exactly 20:30:00 UTC, the first
  // second of day 13.
  EXPECT_EQ(http_.Get("/api/daily", p.token).Json()["day"], 13);
  EXPECT_EQ(http_.Get("/api/daily", p.token).Json()["played"], false);
  EXPECT_EQ(http_.Get("/api/leaderboard/daily", p.token).Json()["board"], json::array());
  EXPECT_EQ(StoredAnswer(StartDaily(p)), Answer(13));
  // Without this the check above could pass on the old word. With five answers, days 11 to 15 are
  // one round, so days 12 and 13 must differ.
  EXPECT_NE(Answer(13), Answer(12));
}

// Two nodes on one PostgreSQL database and one Redis bus (the postgres run).
TEST(DailyAcrossNodes, PlayersOnTwoNodesDrawTheSameWordAndTheOtherNodeRefusesASecondStart) {
  TestDatabase database;
  TestRedis redis;
  if (!database.postgres()) GTEST_SKIP() << "several nodes share a PostgreSQL database (the postgres run)";
  if (!redis.available()) GTEST_SKIP() << "redis-server is missing; run ./go setup";
  // The nodes differ in name only; they share the bus, the database and the answer list, and the
  // list has to be the same for both to draw one word.
  auto node = [&](const char* name) {
    TestServerOptions options = DailyMatch::Options();
    options.bus = redis.url();
    options.node = name;
    options.database = database.address();
    return options;
  };
  TestServer a(node("node-a")), b(node("node-b"));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);
  p.link->Send("/topic/matcher/daily");
  const auto p_match = p.link->Event("started")["matchId"].get<std::int64_t>();
  q.link->Send("/topic/matcher/daily");
  const auto q_match = q.link->Event("started")["matchId"].get<std::int64_t>();
  auto db = database.Open();
  ASSERT_TRUE(db.ok()) << db.error().message;
  auto answer = [&](std::int64_t match) {
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT answer FROM matches WHERE id = ?1");
    stmt.Bind(1, match);
    return stmt.Step() ? stmt.Text(0) : std::string();
  };
  // The clocks are not moved in this test, so the day is worked out from node a's clock instead of
  // being written as a number.
  const long long day = TehranDay(a.clock().Now());
  EXPECT_EQ(answer(p_match), DailyAnswer(DailyMatch::Options().answers, day, 1405));
  EXPECT_EQ(answer(q_match), answer(p_match));
  // p finishes on node a, then tries again through node b.
  p.Submit(answer(p_match));
  p.link->Event("victory");
  // The attempt was claimed through node a, so node b can refuse it only by what the nodes share.
  p.Reconnect(b);
  p.link->Send("/topic/matcher/daily");
  EXPECT_EQ(p.link->NextError(), (json{{"entity", "daily"}, {"type", "played"}}));
  // q has started but not guessed, so p's win on node a is the only one and must lead the board
  // that node b serves.
  EXPECT_EQ(http_b.Get("/api/leaderboard/daily", q.token).Json()["board"][0][0], p.id());
}

}  // namespace
}  // namespace wordgame::server
