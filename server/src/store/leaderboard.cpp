/*
 * Adds up points per account and week, ranks the accounts and pays the weekly prizes. AddPoints()
 * feeds the rows that Top() and Standing() read, and both rank by the same rule: more points
 * first, then the lower account id, with bots left out of the count. PayWeeklyPrizes() takes its
 * winners from Top() inside its own unit of work.
 */
#include "store/leaderboard.h"

namespace wordgame::server {

Result<void> LeaderboardStore::AddPoints(AccountId account, long long week, long long points) {
  auto lock = db_.Lock();
  // `week` must not be kAllTime, or the total would gain the points twice. A stored 30 plus 12
  // becomes 42; a first score inserts the row.
  for (long long key : {week, kAllTime}) {
    auto stmt = db_.Prepare(lock,
        "INSERT INTO scores(account_id, week, points) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(account_id, week) DO UPDATE SET points = scores.points + excluded.points");
    if (!stmt.Bind(1, account).Bind(2, key).Bind(3, points).Run()) return Error{db_.LastError()};
  }
  return {};
}

std::vector<BoardRow> LeaderboardStore::Top(long long week, int limit) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "SELECT a.id, a.avatar, a.name, a.level, s.points FROM scores s JOIN accounts a ON a.id = s.account_id "
      "WHERE s.week = ?1 AND a.is_bot = 0 ORDER BY s.points DESC, a.id ASC LIMIT ?2");
  stmt.Bind(1, week).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<BoardRow> rows;
  while (stmt.Step()) {
    BoardRow row{stmt.Int(0), static_cast<int>(stmt.Int(1)), stmt.Text(2), static_cast<int>(stmt.Int(3)),
                 stmt.Int(4), static_cast<long long>(rows.size() + 1)};
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<BoardRow> LeaderboardStore::Standing(AccountId account, long long week) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "SELECT a.id, a.avatar, a.name, a.level, s.points, "
      "(SELECT COUNT(*) FROM scores o JOIN accounts oa ON oa.id = o.account_id WHERE o.week = ?2 "
      "   AND oa.is_bot = 0 AND (o.points > s.points OR (o.points = s.points AND o.account_id < s.account_id))) "
      "FROM scores s JOIN accounts a ON a.id = s.account_id WHERE s.week = ?2 AND s.account_id = ?1");
  stmt.Bind(1, account).Bind(2, week);
  if (!stmt.Step()) return std::nullopt;
  // The subquery counts those ahead: two with more points and one tied with a lower id make rank
  // 4.
  return BoardRow{stmt.Int(0), static_cast<int>(stmt.Int(1)), stmt.Text(2), static_cast<int>(stmt.Int(3)),
                  stmt.Int(4), stmt.Int(5) + 1};
}

Result<void> LeaderboardStore::PayWeeklyPrizes(long long week, const std::vector<long long>& prizes) {
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  auto mark = db_.Prepare(lock, "INSERT INTO weekly_awards(week, paid) VALUES (?1, 1) ON CONFLICT DO NOTHING");
  if (!mark.Bind(1, week).Run()) return Error{db_.LastError()};
  // No change means the week's mark was already there, so the prizes are paid. The mark commits
  // together with the gold, so a failed payment can be tried again.
  if (db_.Changes() == 0) return {};
  auto top = Top(week, static_cast<int>(prizes.size()));
  // Top() returns at most one row per prize, which keeps prizes[i] in range. With prizes {500,
  // 300, 100} and two scorers, only 500 and 300 are paid.
  for (std::size_t i = 0; i < top.size(); ++i) {
    auto credit = db_.Prepare(lock, "UPDATE accounts SET gold = gold + ?1 WHERE id = ?2");
    if (!credit.Bind(1, prizes[i]).Bind(2, top[i].id).Run()) return Error{db_.LastError()};
  }
  if (!tx.Commit()) return Error{db_.LastError()};
  return {};
}

}  // namespace wordgame::server
