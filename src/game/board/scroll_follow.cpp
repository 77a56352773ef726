/*
 * Turns a count of evaluated rows into a scroll target and eases a position towards it, keeping no
 * state between calls.
 */
#include "game/board/scroll_follow.h"

#include <algorithm>
#include <array>

namespace wordgame {

std::optional<float> scrollTargetForRows(int rowscount) {
  // Targets for 3 to 9 rows; the first three rows fit without scrolling.
  static constexpr std::array<float, 7> kTargets = {0.86f, 0.72f, 0.58f, 0.44f, 0.30f, 0.16f, 0.02f};
  if (rowscount <= 2) return 1.0f;
  if (rowscount >= 10) return std::nullopt;
  // The two guards above keep the index within 0 to 6: 3 rows read 0.86 and 9 rows read 0.02.
  return kTargets[static_cast<std::size_t>(rowscount - 3)];
}

Vec2 scrollFollowStep(Vec2 position, float target, float deltaTime, int speed) {
  // The upper clamp prevents overshoot: 0.2 s at speed 10 gives 2, held to 1, which lands exactly
  // on the target.
  const float t = std::clamp(deltaTime * static_cast<float>(speed), 0.0f, 1.0f);
  return {position.x + (0.0f - position.x) * t, position.y + (target - position.y) * t};
}

}  // namespace wordgame
