#pragma once
// Server time: the phone's wall clock plus the offset "Teloranc" stored at launch, in seconds.
// The match clock and the loss decision compare it with the match's creation time as the
// server sent it, so both sides of the subtraction are on the server's clock.
#include <chrono>

namespace wordgame {

class Engine;

using ServerTime = std::chrono::system_clock::time_point;

ServerTime serverNow(Engine& engine);

// Seconds from `now` to `end`, negative once `end` has passed.
double secondsUntil(ServerTime end, ServerTime now);

}  // namespace wordgame
