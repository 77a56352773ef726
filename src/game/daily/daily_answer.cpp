/*
 * Turns the server's JSON about the day's word into checked structs, and counts of seconds into
 * clock texts. Both parsers go member by member and stop at the first bad one with an error, so a
 * panel receives either a fully checked struct or none and can rely on five marks per row. The
 * helpers above them bound numbers and texts and say in the error what was wrong. Nothing here
 * keeps state between calls.
 */
#include "game/daily/daily_answer.h"

#include "common/utf8.h"
#include "game/matchscreens/share_text.h"
#include "platform/json_read.h"

namespace wordgame::daily {
namespace {

constexpr long long kSecondsInADay = 24 * 60 * 60;
// Bytes, not letters: a Persian letter takes two in UTF-8, so about 128 of them fit.
constexpr std::size_t kMaxTextBytes = 256;
constexpr std::size_t kMaxBoardRows = 50;

Result<int> nonNegative(const Json& body, std::string_view key) {
  auto value = readInt32(body, key);
  if (!value.ok()) return value.error();
  if (value.value() < 0) return fail("field \"" + std::string(key) + "\": negative");
  return value.value();
}

// The size is tested before decoding, so an overlong text is refused without the work of decoding
// it. Malformed UTF-8 fails as well.
Result<std::string> boundedText(const Json& value, std::string_view what) {
  auto text = textFromValue(value);
  if (!text.ok()) return fail(std::string(what) + ": " + text.error().message);
  if (text.value().size() > kMaxTextBytes || !utf8::decode(text.value()))
    return fail(std::string(what) + ": not a short text");
  return text.value();
}

// A missing member and a null one both mean "not there yet", and the struct's default then stays.
// hasField comes first so that only a present key is indexed.
bool absentOrNull(const Json& body, std::string_view key) {
  return !hasField(body, key) || body[std::string(key)].is_null();
}

// A row is positional: id, avatar, name, level, rows, seconds, then the rank at index 6 when
// withRank is set. A longer row passes with its extra members unread.
Result<DailyWinner> readWinner(const Json& row, bool withRank) {
  if (!row.is_array() || row.size() < (withRank ? 7u : 6u)) return fail("a board row is not a list of its six members");
  DailyWinner out;
  WORDGAME_TRY_VALUE(id, boundedText(row[0], "board row id"));
  out.id = id;
  WORDGAME_TRY_VALUE(name, boundedText(row[2], "board row name"));
  out.name = name;
  // Pairs each index with the member it fills, so one loop applies the same check to all four; 0
  // passes, a negative fails.
  const std::pair<std::size_t, int DailyWinner::*> numbers[] = {
      {1, &DailyWinner::avatar}, {3, &DailyWinner::level}, {4, &DailyWinner::rows}, {5, &DailyWinner::seconds}};
  for (const auto& entry : numbers) {
    auto value = int32FromValue(row[entry.first]);
    if (!value.ok() || value.value() < 0) return fail("board row: member " + std::to_string(entry.first) + " is not a count");
    out.*(entry.second) = value.value();
  }
  // The loop above lets 0 through, but a win takes at least one guess, so rows is narrowed
  // further.
  if (out.rows < 1 || out.rows > kRowsInAMatch) return fail("board row: rows outside 1..10");
  if (withRank) {
    auto rank = int32FromValue(row[6]);
    if (!rank.ok() || rank.value() < 1) return fail("board row: rank is not a place");
    out.rank = rank.value();
  }
  return out;
}

// Pads with a Persian zero: 7 gives ۰۷. Both callers clamp negatives to 0 first, so no sign
// reaches the padding.
std::string twoDigits(long long n) {
  return (n < 10 ? matchscreens::persianDigits(0) : std::string()) + matchscreens::persianDigits(n);
}

}  // namespace

Result<DailyDay> parseDailyDay(const Json& body) {
  if (!body.is_object()) return fail("the daily answer is not an object");
  DailyDay out;
  WORDGAME_TRY_VALUE(day, readInt32(body, "day"));
  if (day < 1) return fail("field \"day\": below 1");
  out.day = day;
  WORDGAME_TRY_VALUE(next, readInt64(body, "nextInSeconds"));
  // Both ends pass: 0 and the full 86400.
  if (next < 0 || next > kSecondsInADay) return fail("field \"nextInSeconds\": outside one day");
  out.nextInSeconds = next;
  WORDGAME_TRY_VALUE(played, readBool(body, "played"));
  out.played = played;
  if (!absentOrNull(body, "outcome")) {
    WORDGAME_TRY_VALUE(outcome, readText(body, "outcome"));
    if (outcome != "victory" && outcome != "defeat" && outcome != "draw")
      return fail("field \"outcome\": unknown \"" + outcome + "\"");
    out.outcome = outcome;
  }
  if (!hasField(body, "rows") || !body["rows"].is_array()) return fail("field \"rows\": not a list");
  const Json& rows = body["rows"];
  if (rows.size() > kRowsInAMatch) return fail("field \"rows\": more than ten rows");
  for (const Json& row : rows) {
    if (!row.is_array() || row.size() != 5) return fail("field \"rows\": a row is not five marks");
    std::array<int, 5> marks{};
    for (std::size_t i = 0; i < 5; ++i) {
      auto mark = int32FromValue(row[i]);
      if (!mark.ok() || mark.value() < 0 || mark.value() > 2) return fail("field \"rows\": a mark outside 0..2");
      marks[i] = mark.value();
    }
    out.rows.push_back(marks);
  }
  // Optional: when absent or not a list, words stays empty. Its length isn't compared with rows,
  // so a reader must check the index before taking a word.
  if (hasField(body, "words") && body["words"].is_array()) {
    if (body["words"].size() > kRowsInAMatch) return fail("field \"words\": more than ten words");
    for (const Json& word : body["words"]) {
      auto text = boundedText(word, "field \"words\"");
      if (!text.ok()) return text.error();
      out.words.push_back(text.value());
    }
  }
  if (!absentOrNull(body, "answer")) {
    WORDGAME_TRY_VALUE(answer, boundedText(body["answer"], "field \"answer\""));
    out.answer = answer;
  }
  if (!absentOrNull(body, "seconds")) {
    WORDGAME_TRY_VALUE(seconds, nonNegative(body, "seconds"));
    out.seconds = seconds;
  }
  if (!absentOrNull(body, "hard")) {
    WORDGAME_TRY_VALUE(hard, readBool(body, "hard"));
    out.hard = hard;
  }
  return out;
}

Result<DailyBoard> parseDailyBoard(const Json& body) {
  if (!body.is_object()) return fail("the daily board is not an object");
  DailyBoard out;
  WORDGAME_TRY_VALUE(day, readInt32(body, "day"));
  out.day = day;
  if (!hasField(body, "board") || !body["board"].is_array()) return fail("field \"board\": not a list");
  const Json& board = body["board"];
  if (board.size() > kMaxBoardRows) return fail("field \"board\": more than fifty rows");
  for (std::size_t i = 0; i < board.size(); ++i) {
    WORDGAME_TRY_VALUE(winner, readWinner(board[i], false));
    // The place comes from the list order, index 0 being rank 1, so winners with equal results
    // still get different places.
    winner.rank = static_cast<int>(i) + 1;
    out.board.push_back(winner);
  }
  if (!absentOrNull(body, "me")) {
    // This row stands outside the list, so its place can't be counted and must come with it.
    auto me = readWinner(body["me"], true);
    if (!me.ok()) return fail("field \"me\": " + me.error().message);
    out.me = me.value();
  }
  return out;
}

// 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as ۰۱:۰۲:۰۵.
std::string countdownText(long long seconds) {
  if (seconds < 0) seconds = 0;
  return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// Minutes aren't wrapped into hours: 3725 seconds give ۶۲:۰۵.
std::string durationText(long long seconds) {
  if (seconds < 0) seconds = 0;
  return matchscreens::persianDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

}  // namespace wordgame::daily
