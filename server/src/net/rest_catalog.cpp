// Leaderboards, history, news, avatars, advert-reward packages and other players' profiles.
#include "core/time_text.h"
#include "net/rest_api.h"

namespace wordgame::server {

namespace {
// A row is an array whose cells are known by position: id, avatar, name, level, points. Readers
// depend on that order, so a new cell belongs at the end, as the rank does in Leaderboard().
nlohmann::ordered_json BoardEntry(const BoardRow& row) {
  return nlohmann::ordered_json::array({std::to_string(row.id), row.avatar, row.name, row.level, row.points});
}
}  // namespace

// Turns the current time into the key of its week; the shared Leaderboard() does the rest, as it
// does for the all-time board under its own key.
HttpResponse RestApi::WeeklyLeaderboard(Call& call) { return Leaderboard(call, WeekKey(d_.clock.Now())); }

HttpResponse RestApi::AllTimeLeaderboard(Call& call) { return Leaderboard(call, kAllTime); }

// Builds the reply for either board and reads call.account unchecked, so both routes need a known
// caller.
HttpResponse RestApi::Leaderboard(Call& call, long long week) {
  int size = static_cast<int>(d_.settings.Number("leaderboard.size"));
  nlohmann::ordered_json board = nlohmann::ordered_json::array();
  // A size of zero or below falls back to 50 rows.
  for (const auto& row : d_.leaderboard.Top(week, size > 0 ? size : 50)) board.push_back(BoardEntry(row));
  nlohmann::ordered_json reply = {{"board", std::move(board)}};
  // The caller's own row is looked up apart from the board, so it can be present even when the
  // caller is not among the top rows. Without a standing the reply has no "me" key.
  if (auto me = d_.leaderboard.Standing(call.account->id, week)) {
    auto entry = BoardEntry(*me);
    // The rank becomes a sixth cell that the rows of the board do not have.
    entry.push_back(me->rank);
    reply["me"] = std::move(entry);
  }
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

HttpResponse RestApi::History(Call& call) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  const Account& me = *call.account;
  // Asks for at most 50 matches and keeps the order in which the store returns them.
  for (const auto& row : d_.records.History(call.account->id, 50)) {
    if (!row.solo) {
      // These braces make a nested array, not an object, because the cells are not name and value
      // pairs. The cells are the opponent's id, name, avatar and level, then the answer and the
      // outcome.
      rows.push_back({std::to_string(row.opponent), row.opponent_name, row.opponent_avatar, row.opponent_level,
                      row.answer, row.outcome});
      continue;
    }
    // A solo match has no opponent: the row names the kind of game, shows the player's own
    // avatar and level, and carries a seventh cell "solo" (readers of six cells ignore it).
    rows.push_back({"", "بازی تک‌نفره", me.avatar, me.level, row.answer, row.outcome, "solo"});
  }
  return JsonResponse(call.request, http::status::ok, rows.dump());
}

// The whole body is a bare JSON number, such as 3, with no object around it.
HttpResponse RestApi::UnseenCount(Call& call) {
  return JsonResponse(call.request, http::status::ok, std::to_string(d_.records.UnseenCount(call.account->id)));
}

// Success is answered with an empty object, so that a client which parses each answer as JSON
// still can.
HttpResponse RestApi::ClearUnseen(Call& call) {
  if (!d_.records.ClearUnseen(call.account->id))
    return ErrorResponse(call.request, http::status::internal_server_error, "cannot clear");
  return JsonResponse(call.request, http::status::ok, "{}");
}

HttpResponse RestApi::CurrentNews(Call& call) {
  // Having no current item is an ordinary state, told to the client as a 404.
  auto item = d_.news.Current();
  if (!item) return ErrorResponse(call.request, http::status::not_found, "no news");
  nlohmann::ordered_json reply = {{"id", std::to_string(item->id)}, {"body", item->body}};
  // The key is left out when there is no link, so clients test for its presence.
  if (!item->link.empty()) reply["link"] = item->link;
  // Text put into the database by hand may not be UTF-8; replace such bytes rather than fail.
  return JsonResponse(call.request, http::status::ok,
                      reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

HttpResponse RestApi::AvatarList(Call& call) {
  auto body = JsonBody(call.request);
  // The body has to be an array, but its elements do not filter the answer: the whole catalogue is
  // returned.
  if (!body || !body->is_array()) return ErrorResponse(call.request, http::status::bad_request, "body must be an array");
  nlohmann::ordered_json reply = nlohmann::ordered_json::array();
  // Ownership is asked once per avatar, for the caller. The price is text with its currency in
  // front: 250 becomes "gold.250".
  for (const auto& avatar : d_.catalog.Avatars())
    reply.push_back({{"id", avatar.id},
                     {"unlock", d_.catalog.Owns(call.account->id, avatar.id)},
                     {"price", "gold." + std::to_string(avatar.price)}});
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

HttpResponse RestApi::UnlockAvatar(Call& call) {
  auto raw = QueryValue(call.query, "assetId");
  // Wrapping the text as a JSON string lets IntegerField parse it by its strict rules. A missing
  // assetId arrives as an empty string and is refused with the same 400 as "12a".
  auto id = IntegerField(nlohmann::json(raw));
  // Bounds the number before the cast to int below, so that a large one cannot wrap round to
  // another avatar's id.
  if (!id || *id < 0 || *id > 1'000'000) return ErrorResponse(call.request, http::status::bad_request, "assetId must be a number");
  // An empty body is fine; one that is sent must parse as JSON, though nothing in it is used.
  if (!call.request.body().empty() && !JsonBody(call.request))
    return ErrorResponse(call.request, http::status::bad_request, "body must be JSON");
  // Each outcome has its own status, so the client can tell them apart without reading the
  // message. Failed leaves the switch for the 500 at the end, as would an outcome added later
  // without a case.
  switch (d_.catalog.Unlock(call.account->id, static_cast<int>(*id))) {
    case UnlockOutcome::Unlocked: {
      // The gold is read after the unlock, because call.account holds the balance from before it.
      // If the account cannot be read back, the reply still reports the unlock, with gold 0.
      auto account = d_.accounts.Get(call.account->id);
      return JsonResponse(call.request, http::status::ok,
                          nlohmann::ordered_json{{"id", *id}, {"gold", account ? account->gold : 0}}.dump());
    }
    case UnlockOutcome::AlreadyOwned: return ErrorResponse(call.request, http::status::conflict, "already owned");
    case UnlockOutcome::UnknownAvatar: return ErrorResponse(call.request, http::status::not_found, "no such avatar");
    case UnlockOutcome::NotEnoughGold: return ErrorResponse(call.request, http::status::payment_required, "not enough gold");
    case UnlockOutcome::Failed: break;
  }
  return ErrorResponse(call.request, http::status::internal_server_error, "cannot unlock");
}

// Lists the packages with the gold each one gives, written like an avatar's price: 100 becomes
// "gold.100". It does not use the caller's account.
HttpResponse RestApi::Products(Call& call) {
  nlohmann::ordered_json reply = nlohmann::ordered_json::array();
  for (const auto& product : d_.catalog.Products())
    reply.push_back({{"id", product.id}, {"price", product.price}, {"value", "gold." + std::to_string(product.gold)}});
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

HttpResponse RestApi::ClaimProduct(Call& call) {
  // The package id is the part of the path that the route's "*" matched.
  const std::string& product = call.path_part;
  // Read for each claim, then both handed to the store and reported back when the limit is
  // reached, so the client sees the number that was applied.
  int limit = static_cast<int>(d_.settings.Number("products.claim.daily.limit"));
  switch (d_.catalog.Claim(call.account->id, product, limit, d_.clock.Now())) {
    case ClaimOutcome::Claimed: {
      // Read again after the claim for the new balance; 0 stands in when the account cannot be
      // read.
      auto account = d_.accounts.Get(call.account->id);
      return JsonResponse(call.request, http::status::ok,
                          nlohmann::ordered_json{{"id", product}, {"gold", account ? account->gold : 0}}.dump());
    }
    case ClaimOutcome::UnknownProduct: return ErrorResponse(call.request, http::status::not_found, "no such package");
    case ClaimOutcome::LimitReached:
      // Told apart from other refusals by its "error", so the client keeps the watched adverts.
      return JsonResponse(call.request, http::status::too_many_requests,
                          nlohmann::ordered_json{{"error", "daily-limit"}, {"limit", limit}}.dump());
    case ClaimOutcome::Failed: break;
  }
  return ErrorResponse(call.request, http::status::internal_server_error, "cannot claim");
}

HttpResponse RestApi::OtherUser(Call& call) {
  // Path text that is not a whole number gives no id and ends in the same 404 as an unknown one,
  // without a lookup.
  auto id = IntegerField(nlohmann::json(call.path_part));
  auto account = id ? d_.accounts.Get(*id) : std::nullopt;
  if (!account) return ErrorResponse(call.request, http::status::not_found, "no such user");
  // A public subset of the profile: gold, xp and email are left out on purpose of privacy, so
  // AccountJson() must not be used here.
  nlohmann::ordered_json reply = {{"id", std::to_string(account->id)}, {"name", account->name},
                                  {"avatar", account->avatar},         {"mwin", account->mwin},
                                  {"mloss", account->mloss},           {"level", account->level},
                                  {"tag", account->tag}};
  return JsonResponse(call.request, http::status::ok, reply.dump());
}

}  // namespace wordgame::server
