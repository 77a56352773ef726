#include "game/progression.h"

namespace wordgame::server {

LevelState AddExperience(LevelState state, std::int64_t gained, std::int64_t formula_x, std::int64_t formula_y) {
  if (gained > 0) state.xp += gained;
  // A misconfigured formula that needs no points would level up forever; cap the loop.
  for (int guard = 0; guard < 1000; ++guard) {
    std::int64_t needed = formula_y + formula_x * state.level;
    if (needed <= 0 || state.xp < needed) break;
    state.xp -= needed;
    ++state.level;
  }
  return state;
}

}  // namespace wordgame::server
