#include "game/daily_word.h"

#include <date/date.h>

#include <numeric>

namespace wordgame::server {

namespace {
constexpr auto kTehranOffset = std::chrono::hours(3) + std::chrono::minutes(30);
constexpr long long kSecondsPerDay = 86'400;

long long TehranSeconds(TimePoint when) {
  return std::chrono::floor<std::chrono::seconds>(when + kTehranOffset).time_since_epoch().count();
}

long long FloorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// A small generator of our own (splitmix64): its sequence is fixed by its definition, unlike the
// standard distributions, whose results differ between library versions.
std::uint64_t NextMixed(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

long long TehranDay(TimePoint when) {
  const long long first = date::sys_days(date::year(2026) / 3 / 21).time_since_epoch().count();
  return FloorDiv(TehranSeconds(when), kSecondsPerDay) - first + 1;
}

long long SecondsToNextTehranDay(TimePoint when) {
  long long into = TehranSeconds(when) - FloorDiv(TehranSeconds(when), kSecondsPerDay) * kSecondsPerDay;
  return kSecondsPerDay - into;
}

const std::string& DailyAnswer(const std::vector<std::string>& answers, long long day, std::uint64_t seed) {
  const auto count = static_cast<long long>(answers.size());
  const long long round = FloorDiv(day - 1, count);
  const long long place = day - 1 - round * count;
  // Fisher-Yates over the list's positions with a generator seeded by the seed and the round.
  std::vector<std::size_t> order(answers.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::uint64_t state = seed ^ (static_cast<std::uint64_t>(round) * 0xd1b54a32d192ed03ULL);
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[NextMixed(state) % i]);
  return answers[order[static_cast<std::size_t>(place)]];
}

}  // namespace wordgame::server
