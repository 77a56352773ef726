#include "store/match_records.h"

#include "core/time_text.h"
#include "store/background_writer.h"

namespace wordgame::server {

Result<MatchId> MatchRecords::Create(int league, const std::string& answer, TimePoint now,
                                     const std::vector<SeatRecord>& seats) {
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  auto match = db_.Prepare(lock, "INSERT INTO matches(league, answer, created, ended, status) VALUES (?1, ?2, ?3, NULL, 'playing')");
  if (!match.Bind(1, static_cast<std::int64_t>(league)).Bind(2, answer).Bind(3, UnixMillis(now)).Run())
    return Error{db_.LastError()};
  MatchId id = db_.LastInsertId();
  for (std::size_t seat = 0; seat < seats.size(); ++seat) {
    auto player = db_.Prepare(lock, "INSERT INTO match_players(match_id, account_id, seat, fee) VALUES (?1, ?2, ?3, ?4)");
    if (!player.Bind(1, id).Bind(2, seats[seat].account).Bind(3, static_cast<std::int64_t>(seat))
             .Bind(4, seats[seat].fee).Run())
      return Error{db_.LastError()};
  }
  if (!tx.Commit()) return Error{db_.LastError()};
  return id;
}

Result<void> MatchRecords::AddRow(MatchId match, AccountId account, int index, const std::string& word,
                            const std::string& marks, bool after_loss) {
  if (writer_) {
    writer_->Append({match, account, index, word, marks, after_loss});
    return {};
  }
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "INSERT INTO match_rows(match_id, account_id, idx, word, marks, after_loss) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!stmt.Bind(1, match).Bind(2, account).Bind(3, static_cast<std::int64_t>(index)).Bind(4, word)
           .Bind(5, marks).Bind(6, after_loss ? 1 : 0).Run())
    return Error{db_.LastError()};
  return {};
}

Result<void> MatchRecords::SetOutcome(MatchId match, AccountId account, const std::string& outcome) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE match_players SET outcome = ?1 WHERE match_id = ?2 AND account_id = ?3");
  if (!stmt.Bind(1, outcome).Bind(2, match).Bind(3, account).Run()) return Error{db_.LastError()};
  return {};
}

Result<void> MatchRecords::End(MatchId match, const std::string& status, TimePoint now) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE matches SET ended = ?1, status = ?2 WHERE id = ?3");
  if (!stmt.Bind(1, UnixMillis(now)).Bind(2, status).Bind(3, match).Run()) return Error{db_.LastError()};
  return {};
}

std::vector<HistoryRow> MatchRecords::History(AccountId account, int limit) {
  auto lock = db_.Lock();
  // Only finished matches with an opponent are history; the solo match has no opponent to show.
  auto stmt = db_.Prepare(lock,
      "SELECT o.account_id, a.name, a.avatar, a.level, m.answer, me.outcome "
      "FROM match_players me JOIN matches m ON m.id = me.match_id "
      "JOIN match_players o ON o.match_id = me.match_id AND o.account_id <> me.account_id "
      "JOIN accounts a ON a.id = o.account_id "
      "WHERE me.account_id = ?1 AND me.outcome IS NOT NULL ORDER BY m.id DESC LIMIT ?2");
  stmt.Bind(1, account).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<HistoryRow> rows;
  while (stmt.Step())
    rows.push_back({stmt.Int(0), stmt.Text(1), static_cast<int>(stmt.Int(2)), static_cast<int>(stmt.Int(3)),
                    stmt.Text(4), stmt.Text(5)});
  return rows;
}

long long MatchRecords::UnseenCount(AccountId account) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "SELECT COUNT(*) FROM match_players me WHERE me.account_id = ?1 AND me.outcome IS NOT NULL "
      "AND me.seen = 0 AND EXISTS (SELECT 1 FROM match_players o WHERE o.match_id = me.match_id "
      "AND o.account_id <> me.account_id)");
  stmt.Bind(1, account);
  return stmt.Step() ? stmt.Int(0) : 0;
}

Result<void> MatchRecords::ClearUnseen(AccountId account) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE match_players SET seen = 1 WHERE account_id = ?1 AND outcome IS NOT NULL");
  if (!stmt.Bind(1, account).Run()) return Error{db_.LastError()};
  return {};
}

Result<int> MatchRecords::AbortUnfinished(TimePoint now) {
  if (writer_) writer_->Flush();
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  auto refund = db_.Prepare(lock,
      "UPDATE accounts SET gold = gold + (SELECT COALESCE(SUM(p.fee), 0) FROM match_players p "
      "JOIN matches m ON m.id = p.match_id WHERE m.ended IS NULL AND p.account_id = accounts.id "
      "AND p.outcome IS NULL)");
  if (!refund.Run()) return Error{db_.LastError()};
  auto close = db_.Prepare(lock, "UPDATE matches SET ended = ?1, status = 'aborted' WHERE ended IS NULL");
  if (!close.Bind(1, UnixMillis(now)).Run()) return Error{db_.LastError()};
  int closed = db_.Changes();
  if (!tx.Commit()) return Error{db_.LastError()};
  return closed;
}

}  // namespace wordgame::server
