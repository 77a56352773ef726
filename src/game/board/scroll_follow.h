#pragma once
// Where the board's scroll view heads after a number of evaluated rows, and one frame's step.
#include <optional>

#include "engine/geometry.h"

namespace wordgame {

// The vertical normalised position (1 = top of the list) that keeps the next row in view after
// `rowscount` evaluated rows; nullopt from ten rows on (the view no longer moves).
std::optional<float> scrollTargetForRows(int rowscount);

// One frame of the follow: a fraction t = clamp(deltaTime * speed, 0, 1) of the way from
// `position` to (0, target).
Vec2 scrollFollowStep(Vec2 position, float target, float deltaTime, int speed);

}  // namespace wordgame
