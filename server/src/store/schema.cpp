#include "store/schema.h"

namespace wordgame::server {

namespace {
constexpr const char* kTables[] = {
    R"(CREATE TABLE IF NOT EXISTS accounts (
         id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT UNIQUE, gold INTEGER NOT NULL,
         tag INTEGER NOT NULL UNIQUE, level INTEGER NOT NULL, xp INTEGER NOT NULL,
         mwin INTEGER NOT NULL, mloss INTEGER NOT NULL, avatar INTEGER NOT NULL,
         is_bot INTEGER NOT NULL, created INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS tokens (
         hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
         created INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_codes (
         hash TEXT PRIMARY KEY, email TEXT NOT NULL, name TEXT NOT NULL, expires INTEGER NOT NULL,
         used INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS recovery_codes (
         hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
         expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS news (
         id INTEGER PRIMARY KEY, body TEXT NOT NULL, link TEXT NOT NULL, created INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS avatars (id INTEGER PRIMARY KEY, price INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS products (id TEXT PRIMARY KEY, price INTEGER NOT NULL, gold INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS avatar_owned (
         account_id INTEGER NOT NULL REFERENCES accounts(id), avatar_id INTEGER NOT NULL,
         PRIMARY KEY (account_id, avatar_id)))",
    R"(CREATE TABLE IF NOT EXISTS product_claims (
         id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL REFERENCES accounts(id),
         product_id TEXT NOT NULL, at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS matches (
         id INTEGER PRIMARY KEY, league INTEGER NOT NULL, answer TEXT NOT NULL,
         created INTEGER NOT NULL, ended INTEGER, status TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS match_players (
         match_id INTEGER NOT NULL REFERENCES matches(id), account_id INTEGER NOT NULL,
         seat INTEGER NOT NULL, fee INTEGER NOT NULL, outcome TEXT, seen INTEGER NOT NULL DEFAULT 0,
         PRIMARY KEY (match_id, account_id)))",
    R"(CREATE TABLE IF NOT EXISTS match_rows (
         match_id INTEGER NOT NULL REFERENCES matches(id), account_id INTEGER NOT NULL,
         idx INTEGER NOT NULL, word TEXT NOT NULL, marks TEXT NOT NULL, after_loss INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS scores (
         account_id INTEGER NOT NULL REFERENCES accounts(id), week INTEGER NOT NULL,
         points INTEGER NOT NULL, PRIMARY KEY (account_id, week)))",
    R"(CREATE TABLE IF NOT EXISTS weekly_awards (week INTEGER PRIMARY KEY, paid INTEGER NOT NULL))",
    // The hints bought in a match, so a node that takes the match up (after a restart too)
    // never sells one twice.
    R"(CREATE TABLE IF NOT EXISTS match_hints (
         match_id INTEGER NOT NULL REFERENCES matches(id), account_id INTEGER NOT NULL,
         kind INTEGER NOT NULL, PRIMARY KEY (match_id, account_id, kind)))",
    // Match events kept for a player who was not connected when they happened (a match ended
    // while its node was down), handed over on the player's next match subscription.
    R"(CREATE TABLE IF NOT EXISTS held_notices (
         id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL, match_id INTEGER NOT NULL,
         body TEXT NOT NULL))",
    // One daily word per player and Tehran day: the key lets only one start through, whichever
    // node it reaches.
    R"(CREATE TABLE IF NOT EXISTS daily_plays (
         day INTEGER NOT NULL, account_id INTEGER NOT NULL REFERENCES accounts(id),
         match_id INTEGER NOT NULL REFERENCES matches(id), hard INTEGER NOT NULL,
         PRIMARY KEY (day, account_id)))",
    // Choices a player makes for the game (hard mode), kept with the account on the server.
    R"(CREATE TABLE IF NOT EXISTS account_preferences (
         account_id INTEGER NOT NULL PRIMARY KEY REFERENCES accounts(id), hard_mode INTEGER NOT NULL))",
    "CREATE INDEX IF NOT EXISTS scores_by_week ON scores(week, points DESC)",
    "CREATE INDEX IF NOT EXISTS held_notices_by_account ON held_notices(account_id)",
    "CREATE INDEX IF NOT EXISTS players_by_account ON match_players(account_id)",
    // A match's rows, read by the statistics, the daily word and a match taken up; without it
    // each of those reads the whole table.
    "CREATE INDEX IF NOT EXISTS rows_by_match ON match_rows(match_id, account_id)",
    "CREATE INDEX IF NOT EXISTS claims_by_account ON product_claims(account_id, product_id, at)",
};

// PostgreSQL reads the same tables with 64-bit integers throughout (tags and times need them; SQLite's
// INTEGER is 64-bit already) and numbers the rows of an id column itself, as SQLite's INTEGER
// PRIMARY KEY does.
std::string ForDialect(std::string sql, SqlDialect dialect) {
  if (dialect == SqlDialect::Sqlite) return sql;
  auto replace_all = [&sql](std::string_view from, std::string_view to) {
    for (auto at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
      sql.replace(at, from.size(), to);
  };
  replace_all("id INTEGER PRIMARY KEY", "id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
  replace_all("INTEGER", "BIGINT");
  return sql;
}

// Names the lock that nodes starting together take before they look at the schema.
constexpr std::int64_t kSchemaLockKey = 0x776f7264'67616d65;  // "wordgame"

// Columns added after the first release, to tables that may already hold rows.
struct AddedColumn {
  const char* table;
  const char* column;
  const char* type;
};
constexpr AddedColumn kAddedColumns[] = {
    {"matches", "node", "TEXT"},         // the node that holds the match
    {"matches", "deadline", "INTEGER"},  // when its clock ends, so another node can take it up
    {"match_players", "hard", "INTEGER"},  // the seat plays in hard mode (fixed at the start)
    {"match_hints", "shown", "TEXT"},      // what the hint showed, which hard mode holds guesses to
};

bool HasColumn(Database& db, const DbLock& lock, const AddedColumn& added) {
  // Asked of the catalogue, not by selecting the column: inside the schema's unit of work a
  // failed statement would end PostgreSQL's transaction.
  auto probe = db.Prepare(lock, db.dialect() == SqlDialect::Postgres
                                    ? "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                      "AND table_name = ?1 AND column_name = ?2"
                                    : "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
  return probe.Bind(1, added.table).Bind(2, added.column).Step();
}

Result<void> AddColumns(Database& db, const DbLock& lock) {
  for (const auto& added : kAddedColumns) {
    if (HasColumn(db, lock, added)) continue;
    std::string sql = std::string("ALTER TABLE ") + added.table + " ADD COLUMN " + added.column + " " + added.type;
    if (!db.Exec(lock, ForDialect(sql, db.dialect())))
      return Error{"cannot add " + std::string(added.table) + "." + added.column + ": " + db.LastError()};
  }
  return {};
}

}  // namespace

Result<void> CreateSchema(Database& db) {
  // One unit of work: on PostgreSQL, whose DDL is transactional, nodes starting at once against
  // an empty database would otherwise race to make the same tables (and one would fail on the
  // catalogue's unique names); the advisory lock lets one make them while the others wait, and
  // those then find them in place. SQLite's BEGIN IMMEDIATE takes its file's write lock.
  Transaction tx(db);
  if (!tx.ok()) return Error{"cannot create schema: " + db.LastError()};
  if (db.dialect() == SqlDialect::Postgres &&
      !db.Prepare(tx.lock(), "SELECT pg_advisory_xact_lock(?1)").Bind(1, kSchemaLockKey).Run())
    return Error{"cannot lock the schema: " + db.LastError()};
  for (const char* sql : kTables)
    if (!db.Exec(tx.lock(), ForDialect(sql, db.dialect())))
      return Error{"cannot create schema: " + db.LastError()};
  if (auto added = AddColumns(db, tx.lock()); !added) return added;
  if (!tx.Commit()) return Error{"cannot create schema: " + db.LastError()};
  return {};
}

}  // namespace wordgame::server
