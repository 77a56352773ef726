// The daily word: every player's solo answer of one Tehran calendar day. The day is counted in
// the game's zone (UTC+03:30, no daylight saving) from 2026-03-21, day 1. Each day's answer is
// drawn by a fixed rule from the answer list and a seed, so every node draws the same word
// without asking another: the list is shuffled by the seed, day 1 takes the first word of the
// shuffle, day 2 the second, and so on; once the list is used up the next round is shuffled
// afresh, so no word comes twice before every word has come once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"

namespace wordgame::server {

// The Tehran day that holds WHEN: 1 for 2026-03-21, less than 1 before it.
long long TehranDay(TimePoint when);
// Whole seconds from WHEN to the next Tehran midnight (1 to 86,400).
long long SecondsToNextTehranDay(TimePoint when);
// The answer of DAY drawn from ANSWERS (not empty) with SEED.
const std::string& DailyAnswer(const std::vector<std::string>& answers, long long day, std::uint64_t seed);

}  // namespace wordgame::server
