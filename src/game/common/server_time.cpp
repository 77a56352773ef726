/*
 * Derives the server's time from the local clock and a stored offset, and measures the time left
 * until a moment.
 */
#include "game/common/server_time.h"

#include <cmath>

#include "engine/engine.h"
#include "game/common/preference_keys.h"

namespace wordgame {

ServerTime serverNow(Engine& engine) {
  double offset = engine.prefs().getFloat(prefkeys::kServerTimeOffset, 0.0f);
  if (!std::isfinite(offset)) offset = 0;  // a damaged store must not poison every clock
  // Fractional seconds do not convert implicitly to the clock's integer ticks, hence the explicit
  // cast.
  const auto shift = std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(offset));
  return engine.wallClock().now() + shift;
}

double secondsUntil(ServerTime end, ServerTime now) {
  // The fraction is kept: an end 1.5 seconds ahead gives 1.5.
  return std::chrono::duration<double>(end - now).count();
}

}  // namespace wordgame
