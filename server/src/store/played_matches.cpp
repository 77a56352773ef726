#include "store/played_matches.h"

namespace wordgame::server {

Result<std::vector<PlayedMatch>> PlayedMatches::Of(AccountId account) {
  auto lock = db_.Lock();
  // A player is in one match at a time (starting another forfeits the open one), so the order of
  // the match ids is the order in which the player's outcomes came.
  auto stmt = db_.Prepare(lock,
      "SELECT m.id, m.league, me.outcome, "
      "(SELECT COUNT(*) FROM match_rows r WHERE r.match_id = me.match_id AND r.account_id = me.account_id "
      "AND r.after_loss = 0) "
      "FROM match_players me JOIN matches m ON m.id = me.match_id "
      "WHERE me.account_id = ?1 AND me.outcome IS NOT NULL ORDER BY m.id DESC");
  stmt.Bind(1, account);
  std::vector<PlayedMatch> played;
  while (stmt.Step())
    played.push_back({stmt.Int(0), static_cast<int>(stmt.Int(1)), stmt.Text(2), static_cast<int>(stmt.Int(3))});
  if (stmt.failed()) return Error{db_.LastError()};
  return played;
}

}  // namespace wordgame::server
