// A unit of work whose BEGIN fails writes nothing: not its own statements, not those of a unit
// nested in it, and a match start that cannot begin takes no fee and records no match.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>

#include "store/database.h"
#include "support/test_database.h"
#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;

// An authorizer that refuses BEGIN, the way a full disk or a broken journal refuses it.
int RefuseBegin(void*, int action, const char* what, const char*, const char*, const char*) {
  return action == SQLITE_TRANSACTION && what && std::string_view(what) == "BEGIN" ? SQLITE_DENY : SQLITE_OK;
}

// Refuses the COMMIT of a unit that records an outcome (one that updates match_players.outcome),
// the way a disk that fills during that unit does; the rows' own commits before it go through.
int RefuseOutcomeCommit(void* outcome_written, int action, const char* what, const char* column, const char*,
                        const char*) {
  auto& written = *static_cast<std::atomic<bool>*>(outcome_written);
  if (action == SQLITE_UPDATE && what && column && std::string_view(what) == "match_players" &&
      std::string_view(column) == "outcome")
    written = true;
  return action == SQLITE_TRANSACTION && written && what && std::string_view(what) == "COMMIT" ? SQLITE_DENY
                                                                                                : SQLITE_OK;
}

// SQLite refuses BEGIN through the authorizer; PostgreSQL by going away: the session is ended and
// new ones refused, so the next BEGIN cannot reach the database.
void SetBeginRefused(Database& db, TestDatabase& where, bool refused) {
  if (where.postgres()) {
    where.SetReachable(!refused);
    return;
  }
  db.SetSqliteAuthorizer(refused ? RefuseBegin : nullptr, nullptr);
}

std::int64_t Count(Database& db, const std::string& table) {
  auto lock = db.Lock();
  auto stmt = db.Prepare(lock, "SELECT COUNT(*) FROM " + table);
  return stmt.Step() ? stmt.Int(0) : -1;
}

TEST(Transaction, NothingRunsWhileAUnitThatCouldNotBeginIsOpen) {
  TestDatabase where;
  auto opened = where.Open();
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  Database& db = *opened.value();
  {
    auto lock = db.Lock();
    ASSERT_TRUE(db.Exec(lock, "CREATE TABLE t(x BIGINT)"));
  }
  SetBeginRefused(db, where, true);
  {
    Transaction tx(db);
    EXPECT_FALSE(tx.ok());
    EXPECT_FALSE(db.Prepare(tx.lock(), "INSERT INTO t VALUES (1)").Run()) << "no autocommit write";
    {
      Transaction nested(db);
      EXPECT_FALSE(nested.ok()) << "a nested unit does not begin on its own";
      EXPECT_FALSE(db.Prepare(nested.lock(), "INSERT INTO t VALUES (2)").Run());
    }
    EXPECT_NE(db.LastError().find("cannot begin"), std::string::npos) << db.LastError();
    EXPECT_FALSE(tx.Commit());
  }
  SetBeginRefused(db, where, false);
  EXPECT_EQ(Count(db, "t"), 0);
  {
    Transaction tx(db);
    ASSERT_TRUE(tx.ok());
    EXPECT_TRUE(db.Prepare(tx.lock(), "INSERT INTO t VALUES (3)").Run());
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(Count(db, "t"), 1) << "the database works again once units begin";
}

TEST(Transaction, AMatchThatCannotBeginTakesNoFeeAndRecordsNothing) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  Player b = Join(server, http);
  Database& db = server.server().database();
  SetBeginRefused(db, server.test_database(), true);
  a.Start(0);
  b.Start(0);
  const nlohmann::json notready = {{"entity", "room"}, {"type", "notready"}};
  EXPECT_EQ(a.link->NextError(), notready);
  EXPECT_EQ(b.link->NextError(), notready);
  SetBeginRefused(db, server.test_database(), false);
  for (const Player* p : {&a, &b}) EXPECT_EQ(http.Get("/api/account", p->token).Json()["gold"], 500);
  EXPECT_EQ(Count(db, "matches"), 0);
  EXPECT_EQ(Count(db, "match_players"), 0);

  a.Start(0);
  b.Start(0);
  EXPECT_EQ(a.link->Event("started")["league"], 0) << "the same players start once the database begins again";
  EXPECT_EQ(http.Get("/api/account", a.token).Json()["gold"], 450);
}

// Two players in a league match that has just started.
struct StartedMatch {
  TestServer server{MatchServerOptions()};
  HttpsClient http{server.port(), server.ca_file()};
  Player a = Join(server, http);
  Player b = Join(server, http);
  StartedMatch() {
    a.Start(0);
    b.Start(0);
    a.link->Event("started");
  }
};

TEST(Transaction, ARowWaitsForTheDatabaseBeforeItIsAcknowledged) {
  StartedMatch started;
  auto& [server, http, a, b] = started;
  Database& db = server.server().database();
  SetBeginRefused(db, server.test_database(), true);
  a.Submit(kWrongWords[0]);
  ASSERT_TRUE(Eventually([&] { return server.log().Contains("cannot record 1 rows"); }));
  SetBeginRefused(db, server.test_database(), false);
  EXPECT_EQ(a.link->Event("submitted")["me"], true);
  EXPECT_EQ(Count(db, "match_rows"), 1) << "the acknowledged row is stored";
  EXPECT_TRUE(server.log().Contains("recorded 1 rows after a failed write"));
}

// The winner hears of the prize only once it is committed: a commit that fails leaves the gold
// where it was, and the victory is told without prizes.
TEST(Transaction, AnOutcomeWhoseCommitFailsIsToldWithoutItsPrize) {
  StartedMatch started;
  auto& [server, http, a, b] = started;
  if (server.test_database().postgres()) GTEST_SKIP() << "COMMIT is refused through a SQLite hook";
  Database& db = server.server().database();
  std::atomic<bool> outcome_written{false};  // read and written by the authorizer, on any connection
  db.SetSqliteAuthorizer(RefuseOutcomeCommit, &outcome_written);
  a.Submit(kAnswer);
  ASSERT_TRUE(Eventually([&] { return server.log().Contains("cannot commit an outcome"); }));
  db.SetSqliteAuthorizer(nullptr, nullptr);
  auto victory = a.link->Event("victory");
  EXPECT_FALSE(victory.contains("gold")) << victory.dump();
  EXPECT_EQ(http.Get("/api/account", a.token).Json()["gold"], 450) << "the fee is taken, the prize is not";
}


// Makes every statement that raises an account's gold fail, the way a constraint or a full disk
// fails one statement in the middle of a unit of work.
void RefuseGoldIncreases(Database& db) {
  auto lock = db.Lock();
  if (db.dialect() == SqlDialect::Postgres) {
    ASSERT_TRUE(db.Exec(lock, "CREATE FUNCTION refuse_payout() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.gold > OLD.gold THEN RAISE EXCEPTION 'payout refused'; END IF; "
                              "RETURN NEW; END $$ LANGUAGE plpgsql"))
        << db.LastError();
    ASSERT_TRUE(db.Exec(lock, "CREATE TRIGGER refuse_payout BEFORE UPDATE ON accounts FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_payout()"))
        << db.LastError();
  } else {
    ASSERT_TRUE(db.Exec(lock, "CREATE TRIGGER refuse_payout BEFORE UPDATE OF gold ON accounts "
                              "WHEN NEW.gold > OLD.gold BEGIN SELECT RAISE(ABORT, 'payout refused'); END"))
        << db.LastError();
  }
}

// A payout that fails fails the whole outcome: no outcome, score or progress is stored, the
// match stays open for the next start to close, and the winner is told of no prize.
TEST(Transaction, AnOutcomeWhosePayoutFailsWritesNothingAndTellsNoPrize) {
  StartedMatch started;
  auto& [server, http, a, b] = started;
  Database& db = server.server().database();
  RefuseGoldIncreases(db);
  a.Submit(kAnswer);
  auto victory = a.link->Event("victory");
  for (const char* prize : {"gold", "score", "xp2"}) EXPECT_FALSE(victory.contains(prize)) << victory.dump();
  EXPECT_EQ(b.link->Event("defeat")["answer"], kAnswer);
  EXPECT_TRUE(server.log().Contains("cannot pay the prize")) << "the failure is logged";
  EXPECT_EQ(http.Get("/api/account", a.token).Json()["gold"], 450) << "the fee is taken, the prize is not";
  EXPECT_EQ(Count(db, "scores"), 0);
  auto lock = db.Lock();
  auto outcomes = db.Prepare(lock, "SELECT COUNT(*) FROM match_players WHERE outcome IS NOT NULL");
  ASSERT_TRUE(outcomes.Step());
  EXPECT_EQ(outcomes.Int(0), 0) << "neither outcome is stored";
  auto open = db.Prepare(lock, "SELECT COUNT(*) FROM matches WHERE ended IS NULL");
  ASSERT_TRUE(open.Step());
  EXPECT_EQ(open.Int(0), 1) << "the match stays open, to be closed as aborted on the next start";
}

}  // namespace
}  // namespace wordgame::server
