// The REST route table and its dispatcher. A new endpoint is one row here and one handler in the
// endpoint file of its kind; the token check reads the same row, so the two cannot disagree.
#include "net/rest_api.h"

namespace wordgame::server {

using http::verb;

const RestApi::Route RestApi::kRoutes[] = {
    {verb::post, "/api/launch", Access::Open, &RestApi::Launch},
    {verb::post, "/api/register", Access::Open, &RestApi::Register},
    {verb::get, "/api/gauth-consent", Access::Open, &RestApi::ConsentPage},
    {verb::post, "/api/gauth-consent", Access::Open, &RestApi::ConsentChoice},
    // A guest's token, when sent, lets the guest keep its progress under the new identity.
    {verb::post, "/api/google-authenticate", Access::OptionalToken, &RestApi::GoogleAuthenticate},
    {verb::get, "/api/account", Access::Token, &RestApi::GetAccount},
    {verb::post, "/api/account", Access::Token, &RestApi::UpdateAccount},
    // Moving an account to another device: the code is made on the old one, spent on the new one.
    {verb::post, "/api/account/recovery-code", Access::Token, &RestApi::RecoveryCode},
    {verb::post, "/api/account/recover", Access::Open, &RestApi::RecoverAccount},
    {verb::get, "/api/account/stats", Access::Token, &RestApi::AccountStats},
    {verb::get, "/api/account/preferences", Access::Token, &RestApi::GetPreferences},
    {verb::post, "/api/account/preferences", Access::Token, &RestApi::SetPreferences},
    {verb::post, "/api/settings/list", Access::Token, &RestApi::SettingsList},
    {verb::get, "/api/leaderboard/user-weekly/compound", Access::Token, &RestApi::WeeklyLeaderboard},
    {verb::get, "/api/leaderboard/user-total/compound", Access::Token, &RestApi::AllTimeLeaderboard},
    {verb::get, "/api/leaderboard/daily", Access::Token, &RestApi::DailyLeaderboard},
    {verb::get, "/api/daily", Access::Token, &RestApi::Daily},
    {verb::get, "/api/match/history", Access::Token, &RestApi::History},
    {verb::get, "/api/match/history/notification", Access::Token, &RestApi::UnseenCount},
    // Clearing and claiming are GETs because the clients send them so, though they change state.
    {verb::get, "/api/match/history/notification/clear", Access::Token, &RestApi::ClearUnseen},
    {verb::get, "/api/news/current", Access::Token, &RestApi::CurrentNews},
    {verb::post, "/api/assets/list", Access::Token, &RestApi::AvatarList},
    {verb::post, "/api/assets/unlock", Access::Token, &RestApi::UnlockAvatar},
    {verb::get, "/api/products", Access::Token, &RestApi::Products},
    {verb::get, "/api/products/*/claim", Access::Token, &RestApi::ClaimProduct},
    {verb::get, "/api/users/*", Access::Token, &RestApi::OtherUser},
    // The page the rating prompt opens in the browser (the client's "storePage").
    {verb::get, "/store/*", Access::Open, &RestApi::StorePage},
};

std::optional<std::string> MatchRoutePath(std::string_view pattern, std::string_view path) {
  auto star = pattern.find('*');
  if (star == std::string_view::npos) {
    if (pattern != path) return std::nullopt;
    return std::string();
  }
  auto before = pattern.substr(0, star), after = pattern.substr(star + 1);
  if (path.size() <= before.size() + after.size() || !path.starts_with(before) || !path.ends_with(after))
    return std::nullopt;
  return std::string(path.substr(before.size(), path.size() - before.size() - after.size()));
}

HttpResponse RestApi::Dispatch(Call& call) {
  const auto& request = call.request;
  // HEAD is answered as the GET of the same path; the session sends its header only.
  const http::verb method = request.method() == verb::head ? verb::get : request.method();
  const Route* on_path = nullptr;  // the first route of this path, whatever its method
  const Route* chosen = nullptr;
  std::string allowed;  // the methods this path answers, for a 405's Allow
  for (const auto& route : kRoutes) {
    auto part = MatchRoutePath(route.path, call.path);
    if (!part) continue;
    if (!on_path) on_path = &route;
    allowed += (allowed.empty() ? "" : ", ") + std::string(http::to_string(route.method));
    if (route.method == verb::get) allowed += ", HEAD";
    if (!chosen && route.method == method) {
      chosen = &route;
      call.path_part = std::move(*part);
    }
  }
  if (!on_path) return ErrorResponse(request, http::status::not_found, "no such endpoint");
  // Kept as the first clients saw it: another method on an open path is answered 404, not 405.
  if (!chosen && on_path->access != Access::Token)
    return ErrorResponse(request, http::status::not_found, "no such endpoint");

  // A route that needs a token checks it before the method, so a caller without one learns nothing more.
  Access access = chosen ? chosen->access : on_path->access;
  if (access != Access::Open) {
    auto found = d_.accounts.FindByToken(BearerToken(request));
    // Without a token an optional-token route goes on with no caller; only a database failure stops it.
    if (auto refusal = RefuseCaller(request, found); refusal && (access == Access::Token || !found))
      return std::move(*refusal);
    call.account = found.value();
  }
  if (!chosen) {
    auto refusal = ErrorResponse(request, http::status::method_not_allowed, "method not allowed here");
    refusal.set(http::field::allow, allowed);
    return refusal;
  }
  return (this->*chosen->handler)(call);
}

}  // namespace wordgame::server
