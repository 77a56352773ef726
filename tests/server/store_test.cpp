// The store over either engine: placeholders as PostgreSQL reads them, a commit after a failed
// statement, and a server whose database goes away and comes back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <latch>
#include <thread>

#include "core/random.h"
#include "store/database.h"
#include "store/postgres_connection.h"
#include "store/sqlite_connection.h"
#include "support/https_client.h"
#include "support/match_players.h"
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

std::int64_t CountRows(Database& db) {
  auto lock = db.Lock();
  auto stmt = db.Prepare(lock, "SELECT COUNT(*) FROM t");
  return stmt.Step() ? stmt.Int(0) : -1;
}

// A pool of POOL_SIZE connections to the test's database, which holds an empty table t.
std::unique_ptr<Database> PoolWithTable(TestDatabase& where, int pool_size) {
  auto opened = where.Open(pool_size);
  if (!opened.ok()) {
    ADD_FAILURE() << opened.error().message;
    return nullptr;
  }
  auto lock = opened.value()->Lock();
  if (!opened.value()->Exec(lock, "CREATE TABLE t(x BIGINT)")) {
    ADD_FAILURE() << opened.value()->LastError();
    return nullptr;
  }
  return std::move(opened.value());
}

// Another thread gets a connection of its own while one is held, and a lock nested in a unit of
// work runs inside that unit.
// A database that hangs (its session stopped by a signal, the socket still open) answers no
// statement: the statement fails once the time-out has passed, as "database unavailable", and
// the connection is opened again for the next unit of work once the database is back.
TEST(Store, AStatementOfADatabaseThatHangsFailsPastTheTimeOut) {
  TestDatabase where;
  if (!where.postgres()) GTEST_SKIP() << "a database server that hangs is a PostgreSQL case";
  auto opened = PostgresConnection::Open(where.address(), std::chrono::milliseconds(1000));
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  auto& conn = *opened.value();
  auto pid_query = conn.Prepare("SELECT pg_backend_pid()");
  ASSERT_TRUE(pid_query && pid_query->Step() == StepResult::Row);
  const auto backend = static_cast<pid_t>(pid_query->Int(0));
  ASSERT_EQ(kill(backend, SIGSTOP), 0);
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{backend};
  auto stuck = conn.Prepare("SELECT 1 + 1");
  EXPECT_FALSE(stuck && stuck->Step() == StepResult::Row) << "no answer from a stopped session";
  EXPECT_NE(conn.LastError().find("database unavailable"), std::string::npos) << conn.LastError();
  kill(backend, SIGCONT);
  auto again = conn.Prepare("SELECT 1 + 1");
  ASSERT_TRUE(again && again->Step() == StepResult::Row) << conn.LastError();
  EXPECT_EQ(again->Int(0), 2);
}

TEST(Store, APooledConnectionIsHeldByOneThreadAndSharedByItsNestedLocks) {
  TestDatabase where;
  auto pool = PoolWithTable(where, 2);
  ASSERT_TRUE(pool);
  Database& db = *pool;
  auto from_another_thread = [&db] {
    // A pool that handed out the held connection again would see the uncommitted row; one that
    // never grew would block here.
    auto counted = std::async(std::launch::async, [&db] { return CountRows(db); });
    return counted.wait_for(std::chrono::seconds(60)) == std::future_status::ready ? counted.get() : -2;
  };
  {
    Transaction tx(db);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(db.Prepare(tx.lock(), "INSERT INTO t VALUES (1)").Run());
    EXPECT_EQ(CountRows(db), 1) << "a nested lock runs inside the open unit";
    EXPECT_EQ(from_another_thread(), 0) << "another thread does not see the uncommitted row";
    ASSERT_TRUE(tx.Commit());
  }
  EXPECT_EQ(from_another_thread(), 1);
  EXPECT_EQ(db.connections_open(), 2);
}

TEST(Store, ThePoolNeverOpensMoreConnectionsThanItsSize) {
  TestDatabase where;
  auto pool = PoolWithTable(where, 3);
  ASSERT_TRUE(pool);
  Database& db = *pool;
  constexpr int kThreads = 8;
  constexpr int kRowsEach = 25;
  std::latch ready(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      ready.arrive_and_wait();
      for (int row = 0; row < kRowsEach; ++row) {
        Transaction tx(db);
        db.Prepare(tx.lock(), "INSERT INTO t VALUES (?1)").Bind(1, row).Run();
        tx.Commit();
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(CountRows(db), kThreads * kRowsEach) << "every unit ran on a connection of its own";
  EXPECT_LE(db.connections_open(), 3);
}

// SQLite connections of one pool take turns to write. A turn ends with its unit of work, also one
// whose BEGIN was refused, and with the last step of a statement that writes outside a unit or
// with its end when it is left unfinished: a writer on another connection then goes ahead.
TEST(Store, SqliteWritersOfOnePoolTakeTurnsAndEveryTurnEnds) {
  TestDatabase where;
  if (where.postgres()) GTEST_SKIP() << "the write gate is SQLite's";
  auto pool = PoolWithTable(where, 2);
  ASSERT_TRUE(pool);
  Database& db = *pool;
  auto write_elsewhere = [&db] {
    auto written = std::async(std::launch::async, [&db] {
      Transaction tx(db);
      return db.Prepare(tx.lock(), "INSERT INTO t VALUES (7)").Run() && tx.Commit();
    });
    return written.wait_for(std::chrono::seconds(60)) == std::future_status::ready && written.get();
  };
  auto lock = db.Lock();  // this thread keeps one connection throughout; the writes go to the other
  db.SetSqliteAuthorizer(
      [](void*, int action, const char* what, const char*, const char*, const char*) {
        return action == SQLITE_TRANSACTION && what && std::string_view(what) == "BEGIN" ? SQLITE_DENY : SQLITE_OK;
      },
      nullptr);
  {
    Transaction refused(db);
    EXPECT_FALSE(refused.ok());
  }
  db.SetSqliteAuthorizer(nullptr, nullptr);
  EXPECT_TRUE(write_elsewhere()) << "a refused BEGIN ends its turn";
  EXPECT_TRUE(db.Prepare(lock, "INSERT INTO t VALUES (1)").Run());
  EXPECT_TRUE(write_elsewhere()) << "a write outside a unit ends its turn with its last step";
  {
    auto returning = db.Prepare(lock, "INSERT INTO t VALUES (2), (3) RETURNING x");
    EXPECT_TRUE(returning.Step());
  }
  EXPECT_TRUE(write_elsewhere()) << "a write left unfinished ends its turn when it ends";
  EXPECT_EQ(CountRows(db), 6);
  {
    const int kThreads = 4, kUnitsEach = 30;
    std::vector<std::thread> threads;
    std::atomic<int> committed{0};
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&] {
        for (int unit = 0; unit < kUnitsEach; ++unit) {
          Transaction tx(db);
          if (db.Prepare(tx.lock(), "INSERT INTO t VALUES (?1)").Bind(1, unit).Run() && tx.Commit()) ++committed;
        }
      });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(committed, kThreads * kUnitsEach) << "no writer met a busy database";
  }
}

// A thread whose try to open one more connection failed takes the one given back meanwhile,
// instead of waiting for a later release that may never come.
TEST(Store, AConnectionGivenBackWhileThePoolFailsToGrowIsTaken) {
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-pool-" + SecretHex(6));
  std::filesystem::create_directories(dir);
  auto first = SqliteConnection::Open((dir / "t.db").string());
  ASSERT_TRUE(first.ok()) << first.error().message;
  std::promise<void> opening, refuse;
  auto refused = refuse.get_future().share();
  ConnectionFactory away = [&opening, refused]() -> Result<std::unique_ptr<SqlConnection>> {
    opening.set_value();
    refused.wait();
    return Error{"the database is away"};
  };
  {
    Database db(std::move(first.value()), 2, away);
    std::optional<DbLock> held(db.Lock());
    auto second = std::async(std::launch::async, [&db] {
      auto lock = db.Lock();
      return db.Prepare(lock, "SELECT 1").Step();
    });
    opening.get_future().wait();  // the pool is trying to grow for the second thread
    held.reset();                 // the first connection comes back meanwhile
    refuse.set_value();
    bool taken = second.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(taken) << "the second thread still waits beside a free connection";
    if (!taken) {
      auto wake = db.Lock();  // a release of its own, so the second thread ends
    }
    EXPECT_TRUE(second.get());
    EXPECT_EQ(db.connections_open(), 1);
  }
  std::filesystem::remove_all(dir);
}

TEST(Store, RequestsFailClearlyWhileTheDatabaseIsAwayAndRecoverAfter) {
  TestServer server(MatchServerOptions());
  if (!server.test_database().postgres()) GTEST_SKIP() << "a database server going away is a PostgreSQL case";
  HttpsClient http(server.port(), server.ca_file());
  Player player = Join(server, http);
  const std::string& token = player.token;
  player.Start(3);
  player.link->Event("started");
  server.test_database().SetReachable(false);
  auto away = http.Get("/api/account", token);
  EXPECT_EQ(away.status, 503) << "not 401: the token is good, the database is away";
  EXPECT_EQ(away.Json()["error"], "database unavailable") << away.body;
  const nlohmann::json notready = {{"entity", "room"}, {"type", "notready"}};
  player.link->Send("/topic/match/hint", R"({"type":2})");
  EXPECT_EQ(player.link->NextError(), notready) << "a hint that cannot be paid for is not a lack of gold";
  player.Start(3);
  EXPECT_EQ(player.link->NextError(), notready);
  server.test_database().SetReachable(true);
  auto back = http.Get("/api/account", token);
  EXPECT_EQ(back.status, 200) << back.body;
  EXPECT_EQ(back.Json()["gold"], 500);
}

}  // namespace
}  // namespace wordgame::server
