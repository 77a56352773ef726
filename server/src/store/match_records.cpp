/*
 * Stores matches with their seats, guesses and hints, and reads them back to resume play or to
 * list a player's past. Create opens a match, AddRow, AddHint and SetOutcome fill it in, End
 * closes it, and Load puts the parts together again. Guesses may pass through a background writer,
 * so OpenMatches and Load flush it before they query. History, RecentAnswers and UnseenCount
 * return no Result: a failed query shows there as fewer rows or a zero.
 */
#include "store/match_records.h"

#include "core/time_text.h"
#include "store/background_writer.h"

namespace wordgame::server {

// The match and its seats are stored together or not at all, so no reader meets a match whose
// players are still to come. Seats are numbered by their place in the vector, from 0; Load sorts
// by that number and gives back the same order. Inside an open transaction this joins it, and the
// match lasts only if the outer owner commits.
Result<MatchId> MatchRecords::Create(int league, const std::string& answer, TimePoint now,
                                     const std::vector<SeatRecord>& seats, const std::string& node,
                                     TimePoint deadline) {
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  auto match = db_.Prepare(lock,
      "INSERT INTO matches(league, answer, created, ended, status, node, deadline) "
      "VALUES (?1, ?2, ?3, NULL, 'playing', ?4, ?5) RETURNING id");
  // The id comes back with the insert: no second round trip to ask for it.
  match.Bind(1, static_cast<std::int64_t>(league)).Bind(2, answer).Bind(3, UnixMillis(now)).Bind(4, node)
      .Bind(5, UnixMillis(deadline));
  if (!match.Step()) return Error{db_.LastError()};
  MatchId id = match.Int(0);
  for (std::size_t seat = 0; seat < seats.size(); ++seat) {
    auto player = db_.Prepare(lock,
        "INSERT INTO match_players(match_id, account_id, seat, fee, hard) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!player.Bind(1, id).Bind(2, seats[seat].account).Bind(3, static_cast<std::int64_t>(seat))
             .Bind(4, seats[seat].fee).Bind(5, std::int64_t{seats[seat].hard ? 1 : 0}).Run())
      return Error{db_.LastError()};
  }
  if (!tx.Commit()) return Error{db_.LastError()};
  return id;
}

Result<void> MatchRecords::AddRow(MatchId match, AccountId account, int index, const std::string& word,
                            const std::string& marks, bool after_loss) {
  // With a writer, success means only that the row was handed over; an insert that fails later is
  // not reported to this caller. Without one, the row is inserted before this returns.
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

// An update that matches no seat still succeeds, so the result does not tell whether the player
// was in the match.
Result<void> MatchRecords::SetOutcome(MatchId match, AccountId account, const std::string& outcome) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE match_players SET outcome = ?1 WHERE match_id = ?2 AND account_id = ?3");
  if (!stmt.Bind(1, outcome).Bind(2, match).Bind(3, account).Run()) return Error{db_.LastError()};
  return {};
}

// Sets the end whatever it was, so a second call replaces time and status, unlike
// HeldNotices::EndUntakeable, which touches only open matches.
Result<void> MatchRecords::End(MatchId match, const std::string& status, TimePoint now) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE matches SET ended = ?1, status = ?2 WHERE id = ?3");
  if (!stmt.Bind(1, UnixMillis(now)).Bind(2, status).Bind(3, match).Run()) return Error{db_.LastError()};
  return {};
}

// One row comes back per opponent and the limit counts rows, so a match with three seats would use
// up two of them.
std::vector<HistoryRow> MatchRecords::History(AccountId account, int limit) {
  auto lock = db_.Lock();
  // Finished matches; a solo match has no other seat and lists without an opponent.
  auto stmt = db_.Prepare(lock,
      "SELECT o.account_id, a.name, a.avatar, a.level, m.answer, me.outcome "
      "FROM match_players me JOIN matches m ON m.id = me.match_id "
      "LEFT JOIN match_players o ON o.match_id = me.match_id AND o.account_id <> me.account_id "
      "LEFT JOIN accounts a ON a.id = o.account_id "
      "WHERE me.account_id = ?1 AND me.outcome IS NOT NULL "
      "ORDER BY m.id DESC LIMIT ?2");
  stmt.Bind(1, account).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<HistoryRow> rows;
  while (stmt.Step()) {
    const bool solo = stmt.IsNull(0);
    rows.push_back({solo ? 0 : stmt.Int(0), solo ? "" : stmt.Text(1), solo ? 0 : static_cast<int>(stmt.Int(2)),
                    solo ? 1 : static_cast<int>(stmt.Int(3)), stmt.Text(4), stmt.Text(5), solo});
  }
  return rows;
}

std::vector<std::string> MatchRecords::RecentAnswers(AccountId account, int limit) {
  auto lock = db_.Lock();
  // The outcome is not tested, so the answer of a match still being played is included too.
  auto stmt = db_.Prepare(lock,
      "SELECT m.answer FROM match_players me JOIN matches m ON m.id = me.match_id "
      "WHERE me.account_id = ?1 ORDER BY m.id DESC LIMIT ?2");
  stmt.Bind(1, account).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<std::string> answers;
  while (stmt.Step()) answers.push_back(stmt.Text(0));
  return answers;
}

long long MatchRecords::UnseenCount(AccountId account) {
  auto lock = db_.Lock();
  // The EXISTS test leaves out solo matches: with two decided matches against others and one solo
  // match unseen, the count is 2.
  auto stmt = db_.Prepare(lock,
      "SELECT COUNT(*) FROM match_players me WHERE me.account_id = ?1 AND me.outcome IS NOT NULL "
      "AND me.seen = 0 AND EXISTS (SELECT 1 FROM match_players o WHERE o.match_id = me.match_id "
      "AND o.account_id <> me.account_id)");
  stmt.Bind(1, account);
  return stmt.Step() ? stmt.Int(0) : 0;
}

Result<void> MatchRecords::ClearUnseen(AccountId account) {
  auto lock = db_.Lock();
  // Undecided matches are left unseen, so one that is decided after this call still counts as new.
  auto stmt = db_.Prepare(lock, "UPDATE match_players SET seen = 1 WHERE account_id = ?1 AND outcome IS NOT NULL");
  if (!stmt.Bind(1, account).Run()) return Error{db_.LastError()};
  return {};
}

Result<std::vector<MatchId>> MatchRecords::OpenMatches(const std::optional<std::string>& node) {
  if (writer_) writer_->Flush();
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "SELECT id FROM matches WHERE ended IS NULL AND (?1 = 1 OR COALESCE(node, '') = ?2) ORDER BY id");
  // The first value switches the node filter off: with no node given it is 1, and open matches of
  // every node come back. An empty node name selects matches whose node is null or empty, which is
  // the form OpenMatchHolders returns for them.
  stmt.Bind(1, std::int64_t{node ? 0 : 1}).Bind(2, node.value_or(""));
  std::vector<MatchId> ids;
  while (stmt.Step()) ids.push_back(stmt.Int(0));
  if (stmt.failed()) return Error{db_.LastError()};
  return ids;
}

Result<void> MatchRecords::AddHint(MatchId match, AccountId account, int kind, const std::string& shown) {
  auto lock = db_.Lock();
  // A row that clashes with an existing key is dropped without an error, so the text stored first
  // stays.
  auto stmt = db_.Prepare(lock,
      "INSERT INTO match_hints(match_id, account_id, kind, shown) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING");
  if (!stmt.Bind(1, match).Bind(2, account).Bind(3, static_cast<std::int64_t>(kind)).Bind(4, shown).Run())
    return Error{db_.LastError()};
  return {};
}

Result<std::vector<std::string>> MatchRecords::OpenMatchHolders() {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT DISTINCT COALESCE(node, '') FROM matches WHERE ended IS NULL");
  std::vector<std::string> nodes;
  while (stmt.Step()) nodes.push_back(stmt.Text(0));
  if (stmt.failed()) return Error{db_.LastError()};
  return nodes;
}

Result<std::optional<StoredMatch>> MatchRecords::Load(MatchId id) {
  // Rows that AddRow left with the writer may not be in match_rows yet; without the flush a match
  // could come back lacking its latest guesses.
  if (writer_) writer_->Flush();
  auto lock = db_.Lock();
  // Ended matches load too, while aborted ones count as absent. A null deadline is read as 0
  // milliseconds.
  auto head = db_.Prepare(lock,
      "SELECT league, answer, created, COALESCE(deadline, 0) FROM matches WHERE id = ?1 AND status <> 'aborted'");
  head.Bind(1, id);
  if (!head.Step()) {
    if (head.failed()) return Error{db_.LastError()};
    return std::optional<StoredMatch>{};
  }
  StoredMatch match;
  match.id = id;
  match.league = static_cast<int>(head.Int(0));
  match.answer = head.Text(1);
  match.created = FromUnixMillis(head.Int(2));
  match.deadline = FromUnixMillis(head.Int(3));
  auto seats = db_.Prepare(lock,
      "SELECT account_id, fee, COALESCE(outcome, ''), COALESCE(hard, 0) FROM match_players WHERE match_id = ?1 "
      "ORDER BY seat");
  seats.Bind(1, id);
  while (seats.Step()) match.seats.push_back({seats.Int(0), seats.Int(1), seats.Text(2), seats.Int(3) != 0});
  if (seats.failed()) return Error{db_.LastError()};
  auto rows = db_.Prepare(lock,
      "SELECT account_id, idx, word, marks, after_loss FROM match_rows WHERE match_id = ?1 ORDER BY account_id, idx");
  rows.Bind(1, id);
  while (rows.Step())
    match.rows.push_back({rows.Int(0), static_cast<int>(rows.Int(1)), rows.Text(2), rows.Text(3), rows.Int(4) != 0});
  if (rows.failed()) return Error{db_.LastError()};
  auto hints = db_.Prepare(lock, "SELECT account_id, kind, COALESCE(shown, '') FROM match_hints WHERE match_id = ?1");
  hints.Bind(1, id);
  while (hints.Step()) {
    match.hints.emplace_back(hints.Int(0), static_cast<int>(hints.Int(1)));
    // A hint without text goes into hints only, so the two lists can differ in length and must not
    // be paired by index.
    if (auto shown = hints.Text(2); !shown.empty()) match.hints_shown.emplace_back(hints.Int(0), std::move(shown));
  }
  if (hints.failed()) return Error{db_.LastError()};
  return std::optional<StoredMatch>{std::move(match)};
}

Result<void> MatchRecords::SetHolder(MatchId match, const std::string& node) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "UPDATE matches SET node = ?1 WHERE id = ?2");
  if (!stmt.Bind(1, node).Bind(2, match).Run()) return Error{db_.LastError()};
  return {};
}

}  // namespace wordgame::server
