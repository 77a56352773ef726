// The decided matches of one account as the store holds them: what the statistics are made of.
// Read from the committed rows on every call, so every node gives the same answer.
#pragma once

#include <string>
#include <vector>

#include "store/database.h"
#include "store/match_records.h"

namespace wordgame::server {

struct PlayedMatch {
  MatchId id = 0;
  int league = 0;
  std::string outcome;  // "victory", "defeat" or "draw"; a forfeit is stored as a defeat
  int rows = 0;         // rows played before the outcome (guesses after a loss left out)
};

class PlayedMatches {
 public:
  explicit PlayedMatches(Database& db) : db_(db) {}
  // Every match in which the account's outcome is recorded, newest first.
  Result<std::vector<PlayedMatch>> Of(AccountId account);

 private:
  Database& db_;
};

}  // namespace wordgame::server
