/*
 * Creates the tables and indexes the store works on, by running a fixed list of statements in
 * order under one database lock. Each statement skips an object that already exists, so the list
 * can run at every start.
 */
#include "store/schema.h"

namespace wordgame::server {

namespace {
// Order matters: a table must come after those it REFERENCES, as tokens after accounts, and
// indexes come after their tables. IF NOT EXISTS compares names only, so editing a column here
// does not alter a table that is already in a database. The composite keys carry rules: an account
// sits in a match once, owns an avatar once and has one score row per week. UNIQUE lets NULL
// repeat, so many accounts may have no email.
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
    "CREATE INDEX IF NOT EXISTS scores_by_week ON scores(week, points DESC)",
    "CREATE INDEX IF NOT EXISTS players_by_account ON match_players(account_id)",
    "CREATE INDEX IF NOT EXISTS claims_by_account ON product_claims(account_id, product_id, at)",
};
}  // namespace

// Stops at the first statement that fails and returns the database's message. A later run passes
// over whatever was already created and continues with the rest.
Status CreateSchema(Database& db) {
  auto lock = db.Lock();
  for (const char* sql : kTables)
    if (!db.Exec(lock, sql)) return Error{"cannot create schema: " + db.LastError()};
  return Ok();
}

}  // namespace wordgame::server
