// A player's statistics, the daily word and the player's preferences.
#include "core/time_text.h"
#include "game/daily_word.h"
#include "game/player_stats.h"
#include "net/rest_api.h"

namespace wordgame::server {

namespace {
// The shared 503 for a store that failed, kept apart from the case where it answered and simply
// had nothing for the player.
HttpResponse StoreSilent(const HttpRequest& request) {
  return ErrorResponse(request, http::status::service_unavailable, "the database does not answer");
}

// Cells are known by position: id, avatar, name, level, rows, seconds. DailyLeaderboard() adds the
// rank as a seventh for the caller.
nlohmann::ordered_json WinnerEntry(const DailyWinner& winner) {
  return nlohmann::ordered_json::array(
      {std::to_string(winner.id), winner.avatar, winner.name, winner.level, winner.rows, winner.seconds});
}
}  // namespace

HttpResponse RestApi::AccountStats(Call& call) {
  auto played = played_.Of(call.account->id);
  if (!played) return StoreSilent(call.request);
  return JsonResponse(call.request, http::status::ok, AccountStatsJson(played.value()).dump());
}

HttpResponse RestApi::Daily(Call& call) {
  // The clock is read once, so the day and the countdown agree even when the request falls on
  // midnight in Tehran.
  const TimePoint now = d_.clock.Now();
  const long long day = TehranDay(now);
  // Two layers: an empty result means the store failed, an empty optional inside it means the
  // player has not started today's word.
  auto play = daily_.Of(day, call.account->id);
  if (!play) return StoreSilent(call.request);
  nlohmann::ordered_json rows = nlohmann::ordered_json::array(), words = nlohmann::ordered_json::array();
  // "played" turns true as soon as a play exists, while "outcome" stays null until it has ended.
  nlohmann::ordered_json reply = {{"day", day}, {"nextInSeconds", SecondsToNextTehranDay(now)},
                                  {"played", play.value().has_value()}, {"outcome", nullptr}};
  // Before a start, the mode a start now would play in.
  auto preferred = preferences_.HardMode(call.account->id);
  if (!preferred) return StoreSilent(call.request);
  bool hard = preferred.value();
  if (const auto& today = play.value()) {
    for (const auto& row : today->rows) {
      rows.push_back(nlohmann::ordered_json::parse(row.marks, nullptr, false));
      words.push_back(row.word);
    }
    // The play's own mode replaces the preference, so a preference changed after the start does
    // not alter what is shown for today.
    hard = today->hard;
    // The answer is sent only once there is an outcome; sent earlier, it would give the word away
    // to a player still guessing.
    if (!today->outcome.empty()) {
      reply["outcome"] = today->outcome;
      reply["answer"] = today->answer;
      // Whole seconds from start to end, rounded down: 83.9 gives 83. A play with no end time
      // reports 0.
      auto used = today->ended ? std::chrono::floor<std::chrono::seconds>(*today->ended - today->created).count() : 0;
      reply["seconds"] = used;
    }
  }
  reply["rows"] = std::move(rows);
  reply["words"] = std::move(words);
  reply["hard"] = hard;
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

HttpResponse RestApi::DailyLeaderboard(Call& call) {
  const long long day = TehranDay(d_.clock.Now());
  constexpr int kDailyBoardRows = 50;
  auto winners = daily_.Winners(day, kDailyBoardRows);
  auto me = daily_.Standing(day, call.account->id);
  // Both lookups must have worked. A caller without a standing is no failure: that shows in the
  // inner optional, and the reply then has no "me".
  if (!winners || !me) return StoreSilent(call.request);
  nlohmann::ordered_json board = nlohmann::ordered_json::array();
  for (const auto& winner : winners.value()) board.push_back(WinnerEntry(winner));
  nlohmann::ordered_json reply = {{"day", day}, {"board", std::move(board)}};
  if (me.value()) {
    auto entry = WinnerEntry(*me.value());
    entry.push_back(me.value()->rank);
    reply["me"] = std::move(entry);
  }
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

HttpResponse RestApi::GetPreferences(Call& call) {
  auto hard = preferences_.HardMode(call.account->id);
  if (!hard) return StoreSilent(call.request);
  return JsonResponse(call.request, http::status::ok, nlohmann::json{{"hardMode", hard.value()}}.dump());
}

HttpResponse RestApi::SetPreferences(Call& call) {
  auto body = JsonBody(call.request);
  // The object test precedes the key lookups, and the size test refuses a body with further keys
  // instead of ignoring them. Text such as "true" is refused too, since the value must be a JSON
  // boolean.
  if (!body || !body->is_object() || body->size() != 1 || !body->contains("hardMode") || !(*body)["hardMode"].is_boolean())
    return ErrorResponse(call.request, http::status::bad_request, "the body must be {\"hardMode\": true or false}");
  const bool hard = (*body)["hardMode"].get<bool>();
  // The new mode is echoed only after the store has accepted it, so a 200 means it was saved.
  if (!preferences_.SetHardMode(call.account->id, hard)) return StoreSilent(call.request);
  return JsonResponse(call.request, http::status::ok, nlohmann::json{{"hardMode", hard}}.dump());
}

}  // namespace wordgame::server
