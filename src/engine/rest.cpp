/*
 * Folds the engine's pending work into one wait: immediate work answers 0 at once, otherwise the
 * earliest due time wins. Deadlines on the real and game clocks can't be compared directly, so
 * each becomes a wait in real seconds first.
 */
#include "engine/rest.h"

#include <algorithm>

#include "engine/engine.h"

namespace wordgame {

std::optional<double> secondsUntilDue(Engine& engine) {
  if (engine.tasksPending() || engine.sceneLoadPending() || engine.routines().anyPolled()) return 0.0;
  FrameTime& time = engine.time();
  std::optional<double> soonest;
  auto consider = [&soonest](std::optional<double> seconds) {
    if (!seconds) return;
    // An overdue deadline gives a negative wait, which counts as 0.
    const double wait = std::max(0.0, *seconds);
    if (!soonest || wait < *soonest) soonest = wait;
  };
  auto realWait = [&time](std::optional<double> due) -> std::optional<double> {
    if (!due) return std::nullopt;
    return *due - time.realtime();
  };
  consider(realWait(engine.invokes().nextDue(Clock::Real)));
  consider(realWait(engine.routines().nextDeadline(Clock::Real)));
  consider(realWait(engine.requestedFrame()));
  if (const double scale = time.timeScale(); scale > 0) {
    // Dividing by scale needs the check above. At game time 10, a deadline of 12 and scale 0.5
    // give (12 - 10) / 0.5 = 4 real seconds.
    auto gameWait = [&time, scale](std::optional<double> due) -> std::optional<double> {
      if (!due) return std::nullopt;
      return (*due - time.time()) / scale;
    };
    consider(gameWait(engine.invokes().nextDue(Clock::Game)));
    consider(gameWait(engine.routines().nextDeadline(Clock::Game)));
  }
  return soonest;
}

}  // namespace wordgame
