// Date-time texts on the wire: ISO 8601 in UTC with milliseconds and "Z".
#pragma once

#include <string>

#include "core/clock.h"

namespace wordgame::server {

std::string IsoUtc(TimePoint when);
// Monday 00:00 UTC of the week that holds `when`, as days since the epoch; weekly boards key on it.
long long WeekKey(TimePoint when);
long long UnixMillis(TimePoint when);
TimePoint FromUnixMillis(long long millis);

}  // namespace wordgame::server
