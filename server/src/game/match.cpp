/*
 * Scans a match's seats in order to answer questions about them, and gives an outcome the text
 * that is matched again on loading.
 */
#include "game/match.h"

namespace wordgame::server {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Victory: return "victory";
    case Outcome::Defeat: return "defeat";
    case Outcome::Draw: return "draw";
    case Outcome::None: break;
  }
  return "";
}

bool Match::Decided() const {
  for (const auto& seat : seats)
    if (seat.outcome == Outcome::None) return false;
  return true;
}

Seat* Match::SeatOf(AccountId account) {
  for (auto& seat : seats)
    if (seat.account == account) return &seat;
  return nullptr;
}

Seat* Match::OpponentOf(AccountId account) {
  // An account without a seat here gets the first seat, not null.
  for (auto& seat : seats)
    if (seat.account != account) return &seat;
  return nullptr;
}

}  // namespace wordgame::server
