// Where the game's messages go: a player's match queue or error queue. The realtime broker
// implements it; the game never sees connections.
#pragma once

#include <string>

#include "store/accounts.h"

namespace wordgame::server {

enum class Queue { Match, Error };

class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Send(AccountId to, Queue queue, const std::string& json_body) = 0;
};

}  // namespace wordgame::server
