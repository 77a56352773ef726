#pragma once
// Random: the injected random source. Seedable for tests.
#include <cstdint>
#include <random>

namespace wordgame {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform over [min, max); min >= max returns min.
  virtual int range(int min, int max) = 0;
  // Uniform over [0, 1).
  virtual double unit() = 0;
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  int range(int min, int max) override;
  double unit() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace wordgame
