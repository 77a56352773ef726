#include "game/matchscreens/match_clock.h"

#include <algorithm>
#include <cmath>

namespace wordgame::matchscreens {

std::optional<ClockFace> clockFace(double remaining, int durationSeconds) {
  if (!(remaining >= 0)) return std::nullopt;  // negative or not a number
  ClockFace face;
  // Whole seconds, as a time span's parts count them: 149.9 s left is 2 minutes 29 seconds.
  const double whole = std::floor(remaining);
  const long long total = whole > 1e15 ? 1000000000000000LL : static_cast<long long>(whole);
  face.minutes = static_cast<int>((total / 60) % 60);
  face.seconds = static_cast<int>(total % 60);
  face.fill = durationSeconds > 0
                  ? static_cast<float>(std::clamp(remaining / durationSeconds, 0.0, 1.0))
                  : 0.0f;
  face.hintsEnd = remaining <= kHintCutoffSeconds;
  face.submitEnd = remaining < kSubmitCutoffSeconds;
  return face;
}

std::optional<double> secondsUntilFaceChanges(double remaining, int durationSeconds, int barPixels) {
  if (!(remaining >= 0) || remaining > 1e15) return std::nullopt;
  double next = remaining - std::floor(remaining);
  if (remaining > kSubmitCutoffSeconds) next = std::min(next, remaining - kSubmitCutoffSeconds);
  if (barPixels > 0 && durationSeconds > 0 && remaining < durationSeconds) {
    // The drawn width is round(width * fill): it steps where width * fill passes k + 0.5.
    const double columns = barPixels * remaining / durationSeconds;
    double step = columns - (std::floor(columns - 0.5) + 0.5);
    if (step <= 0) step = 1;
    next = std::min(next, step * durationSeconds / barPixels);
  }
  return next;
}

}  // namespace wordgame::matchscreens
