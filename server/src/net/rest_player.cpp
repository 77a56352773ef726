// A player's statistics, the daily word and the player's preferences.
#include "game/player_stats.h"
#include "net/rest_api.h"

namespace wordgame::server {

HttpResponse RestApi::AccountStats(Call& call) {
  auto played = played_.Of(call.account->id);
  if (!played) return ErrorResponse(call.request, http::status::service_unavailable, "cannot read the matches");
  return JsonResponse(call.request, http::status::ok, AccountStatsJson(played.value()).dump());
}

}  // namespace wordgame::server
