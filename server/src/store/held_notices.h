// Match events that could not reach a player when they happened: a match its node could not take
// up again after a restart, or one decided before its players were back. They are kept in the
// database (so they outlive the node that wrote them, and any node can hand them over) until the
// player's next match subscription takes them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/match_records.h"

namespace wordgame::server {

struct HeldNotice {
  MatchId match = 0;
  std::string body;  // the event's JSON text as the game wrote it
};

// What ending a match that cannot be taken up changed for one of its players.
struct EndedSeat {
  AccountId account = 0;
  std::int64_t refund = 0;
};

class HeldNotices {
 public:
  explicit HeldNotices(Database& db) : db_(db) {}
  // Counts what the store holds now. A node alone is the only writer, so from then on it knows
  // whether anything is kept at all and a subscription need not ask the database when nothing is.
  Result<void> CountStored();
  bool MayHoldAny() const { return known_ != 0; }
  Result<void> Hold(AccountId account, MatchId match, const std::string& body);
  // Takes the player's notices out of the store, oldest first; each is handed over once, even
  // when two sessions of the player subscribe at the same moment.
  Result<std::vector<HeldNotice>> Take(AccountId account);
  // Ends an open match no node can play on, in one unit of work: aborted, every undecided seat's
  // fee given back, and each undecided person told (a draw carrying the refund as "gold"), held
  // here. Nothing for a match already ended.
  Result<std::vector<EndedSeat>> EndUntakeable(MatchId match, TimePoint now);

 private:
  Database& db_;
  std::atomic<std::int64_t> known_{-1};  // rows this node knows of; -1 until counted
};

}  // namespace wordgame::server
