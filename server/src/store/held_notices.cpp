/*
 * Keeps notices for players who were out of reach and closes matches that cannot go on. Hold and
 * EndUntakeable add rows, Take removes and returns them, and known_ follows the row count so that
 * MayHoldAny can spare a query. CountStored sets that count; until it has succeeded, known_ stays
 * at -1, the other methods leave it alone and MayHoldAny answers yes.
 */
#include "store/held_notices.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/time_text.h"

namespace wordgame::server {

Result<void> HeldNotices::CountStored() {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT COUNT(*) FROM held_notices");
  if (!stmt.Step()) return Error{db_.LastError()};
  known_ = stmt.Int(0);
  return {};
}

Result<void> HeldNotices::Hold(AccountId account, MatchId match, const std::string& body) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "INSERT INTO held_notices(account_id, match_id, body) VALUES (?1, ?2, ?3)");
  if (!stmt.Bind(1, account).Bind(2, match).Bind(3, body).Run()) return Error{db_.LastError()};
  if (known_ >= 0) ++known_;
  return {};
}

Result<std::vector<HeldNotice>> HeldNotices::Take(AccountId account) {
  auto lock = db_.Lock();
  // Asked first with a read, so the many subscriptions that find nothing take no write lock.
  {
    auto any = db_.Prepare(lock, "SELECT 1 FROM held_notices WHERE account_id = ?1 LIMIT 1");
    any.Bind(1, account);
    if (!any.Step()) {
      if (any.failed()) return Error{db_.LastError()};
      return std::vector<HeldNotice>{};
    }
  }
  // One statement that deletes and returns: two takers never both get a notice.
  auto stmt = db_.Prepare(lock, "DELETE FROM held_notices WHERE account_id = ?1 RETURNING id, match_id, body");
  stmt.Bind(1, account);
  // The ids are kept because RETURNING promises no order; sorting by them gives the oldest-first
  // order callers rely on.
  std::vector<std::pair<std::int64_t, HeldNotice>> taken;
  while (stmt.Step()) taken.push_back({stmt.Int(0), {stmt.Int(1), stmt.Text(2)}});
  if (stmt.failed()) return Error{db_.LastError()};
  std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HeldNotice> notices;
  for (auto& [id, notice] : taken) notices.push_back(std::move(notice));
  if (known_ >= 0) known_ -= static_cast<std::int64_t>(notices.size());
  return notices;
}

// All steps share one transaction, so an error return before the commit takes refunds and notices
// back together. A second call finds the match ended and returns an empty list, so no fee is given
// back twice. The undecided seats keep a null outcome, which leaves the match out of
// MatchRecords::History for them.
Result<std::vector<EndedSeat>> HeldNotices::EndUntakeable(MatchId match, TimePoint now) {
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  auto head = db_.Prepare(lock, "SELECT answer FROM matches WHERE id = ?1 AND ended IS NULL");
  head.Bind(1, match);
  if (!head.Step()) {
    if (head.failed()) return Error{db_.LastError()};
    return std::vector<EndedSeat>{};
  }
  std::string answer = head.Text(0);
  auto seats = db_.Prepare(lock,
      "SELECT p.account_id, p.fee, a.is_bot FROM match_players p JOIN accounts a ON a.id = p.account_id "
      "WHERE p.match_id = ?1 AND p.outcome IS NULL ORDER BY p.seat");
  seats.Bind(1, match);
  std::vector<std::pair<EndedSeat, bool>> undecided;
  while (seats.Step()) undecided.push_back({{seats.Int(0), seats.Int(1)}, seats.Int(2) != 0});
  if (seats.failed()) return Error{db_.LastError()};

  std::vector<EndedSeat> ended;
  // With a person and a bot who each paid 50, both accounts get 50 back, but one notice is written
  // and one seat returned. A fee of 0 skips the update, yet the person is still told, with gold 0.
  for (const auto& [seat, bot] : undecided) {
    if (seat.refund > 0) {
      auto refund = db_.Prepare(lock, "UPDATE accounts SET gold = gold + ?1 WHERE id = ?2");
      if (!refund.Bind(1, seat.refund).Bind(2, seat.account).Run()) return Error{db_.LastError()};
    }
    if (bot) continue;
    // The answer is told as for any ended match; "current" is worked out again when it is handed over.
    nlohmann::ordered_json event = {{"event", "draw"}, {"current", true}, {"answer", answer}, {"gold", seat.refund}};
    auto held = db_.Prepare(lock, "INSERT INTO held_notices(account_id, match_id, body) VALUES (?1, ?2, ?3)");
    if (!held.Bind(1, seat.account).Bind(2, match).Bind(3, event.dump()).Run()) return Error{db_.LastError()};
    ended.push_back(seat);
  }
  auto close = db_.Prepare(lock, "UPDATE matches SET ended = ?1, status = 'aborted' WHERE id = ?2 AND ended IS NULL");
  if (!close.Bind(1, UnixMillis(now)).Bind(2, match).Run()) return Error{db_.LastError()};
  if (!tx.Commit()) return Error{db_.LastError()};
  // Counted only once Commit has succeeded, so a unit that fails leaves known_ as it was.
  if (known_ >= 0) known_ += static_cast<std::int64_t>(ended.size());
  return ended;
}

}  // namespace wordgame::server
