/*
 * Reads and writes one preference row per account, holding the database lock for the length of
 * each call.
 */
#include "store/preferences.h"

namespace wordgame::server {

Result<bool> Preferences::HardMode(AccountId account) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT hard_mode FROM account_preferences WHERE account_id = ?1");
  stmt.Bind(1, account);
  if (stmt.Step()) return stmt.Int(0) != 0;
  // Step is false both without a row and on failure; only a missing row may fall through to the
  // default.
  if (stmt.failed()) return Error{db_.LastError()};
  return false;
}

Result<void> Preferences::SetHardMode(AccountId account, bool hard) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "INSERT INTO account_preferences(account_id, hard_mode) VALUES (?1, ?2) "
      "ON CONFLICT (account_id) DO UPDATE SET hard_mode = excluded.hard_mode");
  if (!stmt.Bind(1, account).Bind(2, std::int64_t{hard ? 1 : 0}).Run()) return Error{db_.LastError()};
  return {};
}

}  // namespace wordgame::server
