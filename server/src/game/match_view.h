// The JSON of the "provideMatch" record and of a player's public profile.
#pragma once

#include <nlohmann/json.hpp>

#include "game/match.h"
#include "store/accounts.h"

namespace wordgame::server {

nlohmann::ordered_json PublicUser(const Account& account);
nlohmann::ordered_json MatchRecordEvent(const Match& match, AccountStore& accounts);

}  // namespace wordgame::server
