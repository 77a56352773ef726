// The store over either engine: placeholders as PostgreSQL reads them, a commit after a failed
// statement, and a server whose database goes away and comes back.
#include <gtest/gtest.h>

#include "store/database.h"
#include "store/postgres_connection.h"
#include "support/https_client.h"
#include "support/test_database.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using namespace testing;

TEST(Store, PlaceholdersAreNumberedOutsideQuotedText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"SELECT ?1, ?2", "SELECT $1, $2"},
      {"a = ?12 AND b = ?3", "a = $12 AND b = $3"},
      {"VALUES (?, ?)", "VALUES ($1, $2)"},
      {"x = '?1' AND y = ?1", "x = '?1' AND y = $1"},
      {"x = 'it''s ?' OR y = ?2", "x = 'it''s ?' OR y = $2"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedPlaceholders(c.in), c.out) << c.in;
}

// PostgreSQL answers COMMIT after a failed statement with a rollback; SQLite keeps the rows that
// did run. Either way a unit whose statement failed and that commits anyway may not lose a row
// while reporting success.
TEST(Store, ACommitReportsOnlyWhatWasWritten) {
  TestDatabase where;
  auto opened = where.Open();
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  Database& db = *opened.value();
  auto count = [&db] {
    auto lock = db.Lock();
    auto stmt = db.Prepare(lock, "SELECT COUNT(*) FROM t");
    return stmt.Step() ? stmt.Int(0) : -1;
  };
  {
    auto lock = db.Lock();
    ASSERT_TRUE(db.Exec(lock, "CREATE TABLE t(x BIGINT PRIMARY KEY)"));
  }
  {
    Transaction tx(db);
    ASSERT_TRUE(tx.ok());
    EXPECT_TRUE(db.Prepare(tx.lock(), "INSERT INTO t(x) VALUES (?1)").Bind(1, 1).Run());
    EXPECT_FALSE(db.Prepare(tx.lock(), "INSERT INTO t(x) VALUES (?1)").Bind(1, 1).Run()) << "a duplicate key";
    bool committed = tx.Commit();
    EXPECT_EQ(committed, count() == 1) << "commit said " << committed << " with " << count() << " rows";
  }
  {
    Transaction tx(db);
    ASSERT_TRUE(tx.ok()) << "the next unit begins";
    EXPECT_TRUE(db.Prepare(tx.lock(), "INSERT INTO t(x) VALUES (?1)").Bind(1, 2).Run());
    EXPECT_TRUE(tx.Commit());
  }
  {
    auto lock = db.Lock();
    EXPECT_TRUE(db.Prepare(lock, "SELECT x FROM t WHERE x = ?1").Bind(1, 2).Step());
  }
}

TEST(Store, RequestsFailClearlyWhileTheDatabaseIsAwayAndRecoverAfter) {
  TestServer server;
  if (!server.test_database().postgres()) GTEST_SKIP() << "a database server going away is a PostgreSQL case";
  HttpsClient http(server.port(), server.ca_file());
  std::string token = http.RegisterGuest();
  server.test_database().SetReachable(false);
  auto away = http.Get("/api/account", token);
  EXPECT_EQ(away.status, 503) << "not 401: the token is good, the database is away";
  EXPECT_EQ(away.Json()["error"], "database unavailable") << away.body;
  server.test_database().SetReachable(true);
  auto back = http.Get("/api/account", token);
  EXPECT_EQ(back.status, 200) << back.body;
  EXPECT_EQ(back.Json()["gold"], 500);
}

}  // namespace
}  // namespace wordgame::server
