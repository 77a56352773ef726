// Experience and levels: finishing level L takes y + x*L points; surplus points carry over.
#pragma once

#include <cstdint>

namespace wordgame::server {

struct LevelState {
  int level = 1;
  std::int64_t xp = 0;
};

LevelState AddExperience(LevelState start, std::int64_t gained, std::int64_t formula_x, std::int64_t formula_y);

}  // namespace wordgame::server
