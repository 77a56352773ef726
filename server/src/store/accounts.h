// Accounts and bearer tokens. Tokens are random 256-bit values handed out once; only their
// SHA-256 is stored, so a copy of the database does not let anyone sign in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "core/clock.h"
#include "core/ids.h"
#include "store/database.h"

namespace wordgame::server {

struct Account {
  AccountId id = 0;
  std::string name;
  std::string email;  // empty for a guest
  std::int64_t gold = 0;
  std::int64_t tag = 0;
  int level = 1;
  std::int64_t xp = 0;
  int mwin = 0;
  int mloss = 0;
  int avatar = 0;
  bool is_bot = false;
};

enum class AccountKind { Guest, Bot };

class AccountStore {
 public:
  explicit AccountStore(Database& db) : db_(db) {}

  Result<Account> Create(AccountKind kind, const std::string& name, std::int64_t gold, TimePoint now);
  // A fresh token for the account; the returned text is the only copy outside the client.
  Result<std::string> IssueToken(AccountId id, TimePoint now);
  // No account inside: no such token. An error: the database could not be asked, so the caller
  // must not tell the client its token is unknown (it would throw away a good one).
  Result<std::optional<Account>> FindByToken(const std::string& token);
  std::optional<Account> Get(AccountId id);
  std::optional<Account> FindByEmail(const std::string& email);
  std::vector<Account> Bots();

  Result<void> SetName(AccountId id, const std::string& name);
  Result<void> SetEmail(AccountId id, const std::string& email);
  Result<void> SetAvatar(AccountId id, int avatar);
  // Takes `amount` only when the account holds that much. Failed: the database did not answer,
  // which the caller must not report as a lack of gold.
  enum class Spend { Spent, NotEnough, Failed };
  Spend SpendGold(AccountId id, std::int64_t amount);
  Result<void> AddGold(AccountId id, std::int64_t amount);
  Result<void> SaveProgress(const Account& account);

 private:
  Database& db_;
};

}  // namespace wordgame::server
