#pragma once
// How long a frame loop may sleep after a frame: the engine's own work (delayed calls, routine
// waits, frames asked for with requestFrameAt, posted tasks, a scene load, routines that look
// every frame) says when the next frame is needed. The window sleeps in its event queue until
// then, so a screen at rest costs no frames at all.
#include <optional>

namespace wordgame {

class Engine;

// Real seconds from the start of the last frame until the engine next has work: 0 when the next
// frame has some anyway, nullopt when nothing is due at all. Game-time waits are converted at
// the current time scale (none fall due while it is 0).
std::optional<double> secondsUntilDue(Engine& engine);

}  // namespace wordgame
