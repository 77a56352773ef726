#include "engine/random.h"

namespace wordgame {

int SeededRandom::range(int min, int max) {
  if (min >= max) return min;
  // The distribution rejects out-of-range draws, so every value is equally likely.
  std::uniform_int_distribution<int> pick(min, max - 1);
  return pick(engine_);
}

double SeededRandom::unit() {
  // The top 53 bits as a fraction: exactly uniform on a grid over [0, 1), never 1 (a real
  // distribution can round up to 1).
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace wordgame
