/*
 * Turns the server's JSON into PlayerStats and works out what the bar chart needs from it.
 * parsePlayerStats reads the two kinds through readKind, which uses count for the plain figures
 * and readLast for the last match. Errors travel up as values, each level putting its own field
 * name in front. lastMatchBar and barShare then work on the parsed figures alone.
 */
#include "game/stats/stats_answer.h"

#include <algorithm>

#include "platform/json_read.h"

namespace wordgame::stats {
namespace {

// Checks only the lower bound; a caller with an upper limit, such as rows or winRate, tests it
// afterwards.
Result<int> count(const Json& body, std::string_view key) {
  auto value = readInt32(body, key);
  if (!value.ok()) return value.error();
  if (value.value() < 0) return fail("field \"" + std::string(key) + "\": negative");
  return value.value();
}

Result<std::optional<LastMatch>> readLast(const Json& body) {
  // A missing "last" is an error, while an explicit null is a valid answer meaning that there is
  // no last match.
  if (!hasField(body, "last")) return fail("field \"last\": missing");
  const Json& last = body["last"];
  if (last.is_null()) return std::optional<LastMatch>{};
  if (!last.is_object()) return fail("field \"last\": neither null nor an object");
  auto outcome = readText(last, "outcome");
  if (!outcome.ok()) return fail("field \"last\": " + outcome.error().message);
  LastMatch out;
  if (outcome.value() == "victory") out.outcome = Outcome::Victory;
  else if (outcome.value() == "defeat") out.outcome = Outcome::Defeat;
  else if (outcome.value() == "draw") out.outcome = Outcome::Draw;
  else return fail("field \"last\": unknown outcome \"" + outcome.value() + "\"");
  auto rows = count(last, "rows");
  if (!rows.ok()) return fail("field \"last\": " + rows.error().message);
  if (rows.value() > kRowsInAMatch) return fail("field \"last\": more than ten rows");
  out.rows = rows.value();
  return std::optional<LastMatch>{out};
}

Result<KindStats> readKind(const Json& body, std::string_view kind) {
  // Prefixes the kind to an inner error: a wins of -1 under solo is reported as "solo": field
  // "wins": negative.
  auto in = [&](const Error& e) { return fail("\"" + std::string(kind) + "\": " + e.message); };
  if (!hasField(body, kind) || !body[std::string(kind)].is_object()) return fail("\"" + std::string(kind) + "\": not an object");
  const Json& part = body[std::string(kind)];
  KindStats out;
  // Pairs each JSON name with the member it fills, so one loop reads and checks them all; a new
  // plain count needs only a new entry here.
  const std::pair<std::string_view, int KindStats::*> counts[] = {
      {"played", &KindStats::played}, {"wins", &KindStats::wins}, {"losses", &KindStats::losses},
      {"draws", &KindStats::draws}, {"winRate", &KindStats::winRate}, {"currentStreak", &KindStats::currentStreak},
      {"bestStreak", &KindStats::bestStreak}};
  for (const auto& entry : counts) {
    auto value = count(part, entry.first);
    if (!value.ok()) return in(value.error());
    out.*(entry.second) = value.value();
  }
  if (out.winRate > 100) return fail("\"" + std::string(kind) + "\": field \"winRate\": above 100");
  if (!hasField(part, "distribution")) return fail("\"" + std::string(kind) + "\": field \"distribution\": missing");
  const Json& distribution = part["distribution"];
  // The exact size is checked before the loop because out.distribution is a fixed array of
  // kRowsInAMatch entries and is written by index.
  if (!distribution.is_array() || distribution.size() != kRowsInAMatch)
    return fail("\"" + std::string(kind) + "\": field \"distribution\": not a list of ten counts");
  for (std::size_t i = 0; i < distribution.size(); ++i) {
    auto value = int32FromValue(distribution[i]);
    if (!value.ok() || value.value() < 0)
      return fail("\"" + std::string(kind) + "\": field \"distribution\": entry " + std::to_string(i + 1) +
                  " is not a count");
    out.distribution[i] = value.value();
  }
  auto last = readLast(part);
  if (!last.ok()) return in(last.error());
  out.last = last.value();
  return out;
}

}  // namespace

Result<PlayerStats> parsePlayerStats(const Json& body) {
  if (!body.is_object()) return fail("the statistics are not an object");
  WORDGAME_TRY_VALUE(league, readKind(body, "league"));
  WORDGAME_TRY_VALUE(solo, readKind(body, "solo"));
  return PlayerStats{league, solo};
}

int lastMatchBar(const KindStats& stats) {
  if (!stats.last || stats.last->outcome != Outcome::Victory) return -1;
  // Parsing lets a victory with 0 rows through, and that has no bar. A win in 4 rows gives bar 3.
  if (stats.last->rows < 1 || stats.last->rows > kRowsInAMatch) return -1;
  return stats.last->rows - 1;
}

float barShare(const KindStats& stats, int bar) {
  if (bar < 0 || bar >= kRowsInAMatch) return 0;
  const int longest = *std::max_element(stats.distribution.begin(), stats.distribution.end());
  // With all counts at zero the division below would be by zero. Otherwise, with a longest bar of
  // 4, a count of 2 gives 0.5.
  if (longest <= 0) return 0;
  return static_cast<float>(stats.distribution[static_cast<std::size_t>(bar)]) / static_cast<float>(longest);
}

}  // namespace wordgame::stats
