/*
 * Records who started a day's word and answers how it went and who won. Claim writes the
 * daily_plays row; the other methods only read, joining it to the match, the seat and the guesses,
 * so a result shows here as soon as those tables hold it. Winners and Standing wrap the same
 * ranking query, which keeps a player's own place in step with the list. A failed query comes back
 * as an Error, distinct from the false or empty result that means nothing was found.
 */
#include "store/daily_plays.h"

#include "core/time_text.h"

namespace wordgame::server {

namespace {
// The day's winners ranked; ?1 is the day. Time is the match's end less its start: a solo match
// ends with the row that decides it.
constexpr const char* kRankedWinners =
    "SELECT w.account_id, a.avatar, a.name, a.level, w.used, w.ms, "
    "ROW_NUMBER() OVER (ORDER BY w.used, w.ms, w.match_id) AS place FROM ("
    "SELECT d.account_id, d.match_id, m.ended - m.created AS ms, "
    "(SELECT COUNT(*) FROM match_rows r WHERE r.match_id = d.match_id AND r.account_id = d.account_id "
    "AND r.after_loss = 0) AS used "
    "FROM daily_plays d JOIN matches m ON m.id = d.match_id "
    "JOIN match_players p ON p.match_id = d.match_id AND p.account_id = d.account_id "
    "WHERE d.day = ?1 AND p.outcome = 'victory' AND m.ended IS NOT NULL) w "
    "JOIN accounts a ON a.id = w.account_id";

// Reads columns by position, so the SELECT list of kRankedWinners and the field order of
// DailyWinner must change together. Seconds are cut off: 83999 ms gives 83. The ranking has
// already used the full milliseconds, so two winners with equal seconds can still hold different
// places.
DailyWinner WinnerFrom(const Statement& stmt) {
  return {stmt.Int(0), static_cast<int>(stmt.Int(1)), stmt.Text(2), static_cast<int>(stmt.Int(3)),
          static_cast<int>(stmt.Int(4)), stmt.Int(5) / 1000, stmt.Int(6)};
}
}  // namespace

// The insert itself is the check, so two starts at the same moment cannot both get true, as they
// could if a read came first and the write after it.
Result<bool> DailyPlays::Claim(long long day, AccountId account, MatchId match, bool hard) {
  auto lock = db_.Lock();
  // Nothing comes back when the key is taken; on PostgreSQL a conflict left to fail would end
  // the caller's transaction, so it is not raised at all.
  auto stmt = db_.Prepare(lock,
      "INSERT INTO daily_plays(day, account_id, match_id, hard) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT DO NOTHING RETURNING match_id");
  stmt.Bind(1, static_cast<std::int64_t>(day)).Bind(2, account).Bind(3, match).Bind(4, std::int64_t{hard ? 1 : 0});
  if (stmt.Step()) return true;
  if (stmt.failed()) return Error{db_.LastError()};
  return false;
}

Result<bool> DailyPlays::Played(long long day, AccountId account) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT 1 FROM daily_plays WHERE day = ?1 AND account_id = ?2");
  stmt.Bind(1, static_cast<std::int64_t>(day)).Bind(2, account);
  if (stmt.Step()) return true;
  if (stmt.failed()) return Error{db_.LastError()};
  return false;
}

Result<std::optional<DailyPlay>> DailyPlays::Of(long long day, AccountId account) {
  auto lock = db_.Lock();
  auto head = db_.Prepare(lock,
      "SELECT d.match_id, d.hard, COALESCE(p.outcome, ''), m.answer, m.created, m.ended "
      "FROM daily_plays d JOIN matches m ON m.id = d.match_id "
      "JOIN match_players p ON p.match_id = d.match_id AND p.account_id = d.account_id "
      "WHERE d.day = ?1 AND d.account_id = ?2");
  head.Bind(1, static_cast<std::int64_t>(day)).Bind(2, account);
  if (!head.Step()) {
    if (head.failed()) return Error{db_.LastError()};
    return std::optional<DailyPlay>{};
  }
  DailyPlay play;
  play.match = head.Int(0);
  play.hard = head.Int(1) != 0;
  play.outcome = head.Text(2);
  play.answer = head.Text(3);
  play.created = FromUnixMillis(head.Int(4));
  // A match still running has a null end; ended then stays unset instead of becoming time zero.
  if (!head.IsNull(5)) play.ended = FromUnixMillis(head.Int(5));
  auto rows = db_.Prepare(lock,
      "SELECT idx, word, marks FROM match_rows WHERE match_id = ?1 AND account_id = ?2 AND after_loss = 0 "
      "ORDER BY idx");
  rows.Bind(1, play.match).Bind(2, account);
  while (rows.Step()) play.rows.push_back({account, static_cast<int>(rows.Int(0)), rows.Text(1), rows.Text(2), false});
  if (rows.failed()) return Error{db_.LastError()};
  return std::optional<DailyPlay>{std::move(play)};
}

Result<std::vector<DailyWinner>> DailyPlays::Winners(long long day, int limit) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, std::string(kRankedWinners) + " ORDER BY place LIMIT ?2");
  stmt.Bind(1, static_cast<std::int64_t>(day)).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<DailyWinner> winners;
  while (stmt.Step()) winners.push_back(WinnerFrom(stmt));
  if (stmt.failed()) return Error{db_.LastError()};
  return winners;
}

Result<std::optional<DailyWinner>> DailyPlays::Standing(long long day, AccountId account) {
  auto lock = db_.Lock();
  // The account filter sits outside the ranked subquery because ROW_NUMBER must see all of the
  // day's winners. Placed inside, it would leave one row, and a player in place 7 would be told 1.
  auto stmt = db_.Prepare(lock, "SELECT * FROM (" + std::string(kRankedWinners) + ") ranked WHERE account_id = ?2");
  stmt.Bind(1, static_cast<std::int64_t>(day)).Bind(2, account);
  if (stmt.Step()) return std::optional<DailyWinner>{WinnerFrom(stmt)};
  if (stmt.failed()) return Error{db_.LastError()};
  return std::optional<DailyWinner>{};
}

}  // namespace wordgame::server
