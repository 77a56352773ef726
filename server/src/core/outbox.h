// Where messages to a player go: the player's match queue or error queue. The game writes to one;
// the bus hands them on to the player's sessions, on this node (the realtime broker) and on the
// others. Nothing behind it is seen by the one who sends.
#pragma once

#include <string>

#include "core/ids.h"

namespace wordgame::server {

enum class Queue { Match, Error };

class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Send(AccountId to, Queue queue, const std::string& json_body) = 0;
};

}  // namespace wordgame::server
