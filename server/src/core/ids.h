// The numbers that name an account and a match everywhere in the server: in the store, on the
// bus and in the messages to players.
#pragma once

#include <cstdint>

namespace wordgame::server {

using AccountId = std::int64_t;
using MatchId = std::int64_t;

}  // namespace wordgame::server
