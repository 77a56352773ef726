// Client side: the answers about the player's statistics, the day's word, its winners and hard
// mode, and the hard-mode refusal on the error queue. Each input is read by every one of those
// readers. What they accept stays inside what the screens can show: ten bars each in 0..1 with at
// most one highlighted, a win rate of 0..100; at most ten rows of five marks 0..2 and a countdown
// within a day; at most fifty winners placed 1, 2, ...; a refusal of one letter and a place in
// 0..4 or none.
#include <cstdint>
#include <string>

#include "common/utf8.h"
#include "fuzz_check.h"
#include "game/daily/daily_answer.h"
#include "game/hardmode/hard_mode_text.h"
#include "game/matchlink/hard_mode_refusal.h"
#include "game/stats/stats_answer.h"
#include "platform/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wordgame;
  auto json = parseJson(fuzz::asText(data, size));
  if (!json.ok()) return 0;
  const Json& body = json.value();

  if (auto read = stats::parsePlayerStats(body); read.ok()) {
    for (const stats::KindStats* kind : {&read.value().league, &read.value().solo}) {
      FUZZ_CHECK(kind->winRate >= 0 && kind->winRate <= 100);
      const int last = stats::lastMatchBar(*kind);
      FUZZ_CHECK(last >= -1 && last < stats::kRowsInAMatch);
      for (int bar = 0; bar < stats::kRowsInAMatch; ++bar) {
        const float share = stats::barShare(*kind, bar);
        FUZZ_CHECK(share >= 0.0f && share <= 1.0f);
      }
    }
  }
  if (auto day = daily::parseDailyDay(body); day.ok()) {
    FUZZ_CHECK(day.value().day >= 1);
    FUZZ_CHECK(day.value().rows.size() <= 10 && day.value().words.size() <= 10);
    for (const auto& row : day.value().rows)
      for (int mark : row) FUZZ_CHECK(mark >= 0 && mark <= 2);
    FUZZ_CHECK(utf8::decode(daily::countdownText(day.value().nextInSeconds)).has_value());
    FUZZ_CHECK(utf8::count(daily::countdownText(day.value().nextInSeconds)) == 8);  // hh:mm:ss
  }
  if (auto board = daily::parseDailyBoard(body); board.ok()) {
    FUZZ_CHECK(board.value().board.size() <= 50);
    for (std::size_t i = 0; i < board.value().board.size(); ++i) {
      const auto& winner = board.value().board[i];
      FUZZ_CHECK(winner.rank == static_cast<int>(i) + 1);
      FUZZ_CHECK(winner.rows >= 1 && winner.rows <= 10 && winner.seconds >= 0);
      FUZZ_CHECK(utf8::decode(daily::durationText(winner.seconds)).has_value());
    }
    if (board.value().me) FUZZ_CHECK(board.value().me->rank >= 1);
  }
  if (auto refusal = readHardModeRefusal(body); refusal.ok()) {
    FUZZ_CHECK(utf8::count(refusal.value().letter) == 1);
    FUZZ_CHECK(refusal.value().place >= -1 && refusal.value().place <= 4);
    FUZZ_CHECK(utf8::decode(hardmode::refusalNotice(refusal.value())).has_value());
  }
  (void)hardmode::parseHardModePreference(body);
  return 0;
}
