/*
 * Keeps accounts and their sign-in tokens in the database. Single-account reads go through One and
 * plain updates through RunUpdate, which pair fixed SQL with a callback that binds the values.
 * Every method holds the database lock from preparing a statement until its outcome, row or error
 * text has been read, because the last error, last id and change count belong to the shared
 * connection. Create and FindByToken call Get while holding that lock, so it must be one the same
 * thread can take again.
 */
#include "store/accounts.h"

#include "core/random.h"
#include "core/time_text.h"

namespace wordgame::server {

namespace {
// ReadAccount reads these columns by position, so the order here and the indexes there must change
// together. COALESCE turns the NULL email of a guest into an empty string.
constexpr const char* kColumns =
    "id, name, COALESCE(email, ''), gold, tag, level, xp, mwin, mloss, avatar, is_bot";

Account ReadAccount(const Statement& stmt) {
  Account a;
  a.id = stmt.Int(0);
  a.name = stmt.Text(1);
  a.email = stmt.Text(2);
  a.gold = stmt.Int(3);
  a.tag = stmt.Int(4);
  a.level = static_cast<int>(stmt.Int(5));
  a.xp = stmt.Int(6);
  a.mwin = static_cast<int>(stmt.Int(7));
  a.mloss = static_cast<int>(stmt.Int(8));
  a.avatar = static_cast<int>(stmt.Int(9));
  a.is_bot = stmt.Int(10) != 0;
  return a;
}

// The condition becomes part of the SQL text, so callers pass fixed text with placeholders and
// supply values through bind. A missing row and a failed read both give nullopt.
std::optional<Account> One(Database& db, const std::string& where, auto bind) {
  auto lock = db.Lock();
  auto stmt = db.Prepare(lock, std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where);
  bind(stmt);
  if (!stmt.Step()) return std::nullopt;
  return ReadAccount(stmt);
}
}  // namespace

Result<Account> AccountStore::Create(AccountKind kind, const std::string& name, std::int64_t gold,
                                     TimePoint now) {
  auto lock = db_.Lock();
  // A clash of random 63-bit tags is practically impossible; retry a few times all the same.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Each attempt draws a new tag, so a clash on one does not repeat on the next.
    auto stmt = db_.Prepare(lock,
        "INSERT INTO accounts(name, email, gold, tag, level, xp, mwin, mloss, avatar, is_bot, created) "
        "VALUES (?1, NULL, ?2, ?3, 1, 0, 0, 0, 0, ?4, ?5)");
    stmt.Bind(1, name).Bind(2, gold).Bind(3, SecretPositive64())
        .Bind(4, kind == AccountKind::Bot ? 1 : 0).Bind(5, UnixMillis(now));
    if (stmt.Run()) {
      AccountId id = db_.LastInsertId();
      // A default name contains the account's id, which exists only after the insert, hence the
      // second statement: id 42 gets a name ending in 42.
      if (name.empty()) {
        auto rename = db_.Prepare(lock, "UPDATE accounts SET name = ?1 WHERE id = ?2");
        rename.Bind(1, "مهمان " + std::to_string(id)).Bind(2, id).Run();
      }
      auto account = Get(id);
      if (account) return *account;
    }
  }
  return Error{"cannot create account: " + db_.LastError()};
}

Result<std::string> AccountStore::IssueToken(AccountId id, TimePoint now) {
  std::string token = SecretHex(32);
  if (token.empty()) return Error{"random generator failed"};
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "INSERT INTO tokens(hash, account_id, created) VALUES (?1, ?2, ?3)");
  if (!stmt.Bind(1, Sha256Hex(token)).Bind(2, id).Bind(3, UnixMillis(now)).Run())
    return Error{"cannot store token: " + db_.LastError()};
  return token;
}

Result<std::optional<Account>> AccountStore::FindByToken(const std::string& token) {
  // An empty or overlong text counts as an unknown token, not an error, and costs neither a hash
  // nor a query.
  if (token.empty() || token.size() > 256) return std::optional<Account>();
  std::string hash = Sha256Hex(token);
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT account_id FROM tokens WHERE hash = ?1");
  stmt.Bind(1, hash);
  if (!stmt.Step()) {
    // No row can mean an unknown token or a failed query; failed() separates the two so that an
    // outage is reported as an error.
    if (stmt.failed()) return Error{"database unavailable: " + db_.LastError()};
    return std::optional<Account>();
  }
  // Every token names an account (a foreign key), so a missing one is a failed read.
  auto account = Get(stmt.Int(0));
  if (!account) return Error{"database unavailable: " + db_.LastError()};
  return account;
}

std::optional<Account> AccountStore::Get(AccountId id) {
  return One(db_, "id = ?1", [&](Statement& s) { s.Bind(1, id); });
}

std::optional<Account> AccountStore::FindByEmail(const std::string& email) {
  return One(db_, "email = ?1", [&](Statement& s) { s.Bind(1, email); });
}

std::vector<Account> AccountStore::Bots() {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, std::string("SELECT ") + kColumns + " FROM accounts WHERE is_bot = 1 ORDER BY id");
  std::vector<Account> bots;
  while (stmt.Step()) bots.push_back(ReadAccount(stmt));
  return bots;
}

namespace {
// Success means the statement ran, not that a row changed: an unknown id also returns success.
Result<void> RunUpdate(Database& db, const char* sql, auto bind) {
  auto lock = db.Lock();
  auto stmt = db.Prepare(lock, sql);
  bind(stmt);
  if (!stmt.Run()) return Error{db.LastError()};
  return {};
}
}  // namespace

Result<void> AccountStore::SetName(AccountId id, const std::string& name) {
  return RunUpdate(db_, "UPDATE accounts SET name = ?1 WHERE id = ?2",
                   [&](Statement& s) { s.Bind(1, name).Bind(2, id); });
}

Result<void> AccountStore::SetEmail(AccountId id, const std::string& email) {
  return RunUpdate(db_, "UPDATE accounts SET email = ?1 WHERE id = ?2",
                   [&](Statement& s) { s.Bind(1, email).Bind(2, id); });
}

Result<void> AccountStore::SetAvatar(AccountId id, int avatar) {
  return RunUpdate(db_, "UPDATE accounts SET avatar = ?1 WHERE id = ?2",
                   [&](Statement& s) { s.Bind(1, static_cast<std::int64_t>(avatar)).Bind(2, id); });
}

AccountStore::Spend AccountStore::SpendGold(AccountId id, std::int64_t amount) {
  auto lock = db_.Lock();
  // The balance test and the subtraction are one statement, so two spends cannot both use the same
  // gold. With 50 gold, a first spend of 30 leaves 20 and a second of 30 matches no row.
  auto stmt = db_.Prepare(lock, "UPDATE accounts SET gold = gold - ?1 WHERE id = ?2 AND gold >= ?1");
  if (!stmt.Bind(1, amount).Bind(2, id).Run()) return Spend::Failed;
  // The count is read under the same lock, before another statement can replace it. An id without
  // an account also ends as NotEnough.
  return db_.Changes() == 1 ? Spend::Spent : Spend::NotEnough;
}

// The addition happens inside the database, so it builds on the current balance and not on a copy
// the caller read earlier.
Result<void> AccountStore::AddGold(AccountId id, std::int64_t amount) {
  return RunUpdate(db_, "UPDATE accounts SET gold = gold + ?1 WHERE id = ?2",
                   [&](Statement& s) { s.Bind(1, amount).Bind(2, id); });
}

// Writes absolute values for these four columns, so the last save wins. Gold is left out on
// purpose of correctness: an older Account copy cannot undo a spend or a reward made since.
Result<void> AccountStore::SaveProgress(const Account& a) {
  return RunUpdate(db_, "UPDATE accounts SET level = ?1, xp = ?2, mwin = ?3, mloss = ?4 WHERE id = ?5",
                   [&](Statement& s) {
                     s.Bind(1, static_cast<std::int64_t>(a.level)).Bind(2, a.xp)
                         .Bind(3, static_cast<std::int64_t>(a.mwin))
                         .Bind(4, static_cast<std::int64_t>(a.mloss)).Bind(5, a.id);
                   });
}

}  // namespace wordgame::server
