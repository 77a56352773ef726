// The choices a player makes for the game, kept on the server with the account so they follow
// the player to every device and node. An account that never chose has the defaults.
#pragma once

#include "store/accounts.h"
#include "store/database.h"

namespace wordgame::server {

class Preferences {
 public:
  explicit Preferences(Database& db) : db_(db) {}
  Result<bool> HardMode(AccountId account);
  Result<void> SetHardMode(AccountId account, bool hard);

 private:
  Database& db_;
};

}  // namespace wordgame::server
