/*
 * Turns a match into the JSON event sent to clients: each seat becomes a player entry built on the
 * account's public profile, wrapped with the match's own data. Rows contribute their marks only,
 * so neither the guessed words nor the answer appear in it.
 */
#include "game/match_view.h"

#include "core/time_text.h"

namespace wordgame::server {

nlohmann::ordered_json PublicUser(const Account& a) {
  return {{"id", std::to_string(a.id)}, {"name", a.name}, {"tag", a.tag}, {"level", a.level},
          {"loss", a.mloss},            {"win", a.mwin},  {"avatar", a.avatar}};
}

nlohmann::ordered_json MatchRecordEvent(const Match& match, AccountStore& accounts) {
  nlohmann::ordered_json players = nlohmann::ordered_json::array();
  for (const auto& seat : match.seats) {
    nlohmann::ordered_json entry;
    auto account = accounts.Get(seat.account);
    // An account that cannot be loaded still gets an entry, with an empty name and level 1, so the
    // player list keeps one entry per seat.
    entry["user"] = account ? PublicUser(*account)
                            : nlohmann::ordered_json{{"id", std::to_string(seat.account)}, {"name", ""}, {"tag", 0},
                                                     {"level", 1}, {"loss", 0}, {"win", 0}};
    // A seat without rows has no "matrix" key at all, rather than an empty array.
    if (!seat.rows.empty()) {
      nlohmann::ordered_json matrix = nlohmann::ordered_json::array();
      for (const auto& row : seat.rows) matrix.push_back(row.marks);
      entry["matrix"] = std::move(matrix);
    }
    entry["present"] = seat.present;
    players.push_back(std::move(entry));
  }
  auto duration = std::chrono::duration_cast<std::chrono::seconds>(match.deadline - match.created).count();
  return {{"event", "provideMatch"},
          {"match",
           {{"id", match.id},
            {"league", match.league},
            {"createdDate", IsoUtc(match.created)},
            {"duration", duration},
            {"players", std::move(players)}}}};
}

}  // namespace wordgame::server
