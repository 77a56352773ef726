// The REST endpoints. Handle() turns one parsed HTTP request into one response and touches no
// socket, so the HTTP session stays a thin transport and every answer has one place.
#pragma once

#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/log.h"
#include "store/accounts.h"
#include "store/auth_codes.h"
#include "store/catalog.h"
#include "store/daily_plays.h"
#include "store/leaderboard.h"
#include "store/match_records.h"
#include "store/news.h"
#include "store/played_matches.h"
#include "store/preferences.h"
#include "store/settings.h"

namespace wordgame::server {

namespace http = boost::beast::http;
using HttpRequest = http::request<http::string_body>;
using HttpResponse = http::response<http::string_body>;

struct RestDeps {
  AccountStore& accounts;
  AuthCodeStore& auth_codes;
  CatalogStore& catalog;
  LeaderboardStore& leaderboard;
  MatchRecords& records;
  NewsStore& news;
  Settings& settings;
  const Clock& clock;
  Log& log;
  Database& db;  // the player's statistics, daily word and preferences
};

struct RequestContext {
  bool from_loopback = false;
};

class RestApi {
 public:
  explicit RestApi(RestDeps deps) : d_(deps) {}
  HttpResponse Handle(const HttpRequest& request, const RequestContext& context);

 private:
  struct Call {
    const HttpRequest& request;
    std::string path;   // without the query
    std::string query;  // without the "?"
    std::optional<Account> account;
    RequestContext context;
    std::string path_part;  // what the "*" of the route's path stood for
  };

  // Who may call a route.
  enum class Access {
    Open,           // no token is read
    OptionalToken,  // a token, when one is sent, names the caller
    Token,          // a known bearer token, or 401
  };
  using Handler = HttpResponse (RestApi::*)(Call&);
  // One REST endpoint. The path is exact, or holds one "*" that stands for a non-empty part.
  struct Route {
    http::verb method;
    std::string_view path;
    Access access;
    Handler handler;
  };
  // Every endpoint, in rest_routes.cpp: the dispatcher and the token check both read it.
  static const Route kRoutes[];

  HttpResponse Dispatch(Call& call);

  // Account and sign-in (rest_account.cpp, consent_page.cpp).
  HttpResponse Launch(Call& call);
  HttpResponse Register(Call& call);
  HttpResponse GetAccount(Call& call);
  HttpResponse UpdateAccount(Call& call);
  HttpResponse SettingsList(Call& call);
  HttpResponse GoogleAuthenticate(Call& call);
  HttpResponse ConsentPage(Call& call);
  HttpResponse ConsentChoice(Call& call);
  HttpResponse StorePage(Call& call);
  HttpResponse RecoveryCode(Call& call);
  HttpResponse RecoverAccount(Call& call);

  // Boards, history, news, avatars, packages and other players (rest_catalog.cpp).
  HttpResponse WeeklyLeaderboard(Call& call);
  HttpResponse AllTimeLeaderboard(Call& call);
  HttpResponse Leaderboard(Call& call, long long week);
  HttpResponse History(Call& call);
  HttpResponse UnseenCount(Call& call);
  HttpResponse ClearUnseen(Call& call);
  HttpResponse CurrentNews(Call& call);
  HttpResponse AvatarList(Call& call);
  HttpResponse UnlockAvatar(Call& call);
  HttpResponse Products(Call& call);
  HttpResponse ClaimProduct(Call& call);
  HttpResponse OtherUser(Call& call);

  // Statistics, the daily word and preferences (rest_player.cpp).
  HttpResponse AccountStats(Call& call);
  HttpResponse Daily(Call& call);
  HttpResponse DailyLeaderboard(Call& call);
  HttpResponse GetPreferences(Call& call);
  HttpResponse SetPreferences(Call& call);

  nlohmann::ordered_json AccountJson(const Account& account);

  RestDeps d_;
  PlayedMatches played_{d_.db};
  DailyPlays daily_{d_.db};
  Preferences preferences_{d_.db};
};

// Response helpers shared by the endpoint files.
HttpResponse JsonResponse(const HttpRequest& request, http::status status, const std::string& body);
HttpResponse ErrorResponse(const HttpRequest& request, http::status status, const std::string& message);
// A page for a browser: HTML in UTF-8, never cached.
HttpResponse HtmlResponse(const HttpRequest& request, http::status status, const std::string& body);
// The request body as JSON; nullopt when it is not JSON.
std::optional<nlohmann::json> JsonBody(const HttpRequest& request);
std::optional<long long> IntegerField(const nlohmann::json& value);
std::string QueryValue(const std::string& query, const std::string& key);
// The token of an "Authorization: Bearer TOKEN" header (scheme in any case); empty without one.
std::string BearerToken(const HttpRequest& request);
std::string PercentDecode(const std::string& text);
// A request target split at its first "?": the path, and the query without the "?".
struct Target {
  std::string path;
  std::string query;
};
Target SplitTarget(std::string_view target);
// The answer for a caller the token lookup turns away: 503 when the database could not say, 401
// for a missing or unknown token; nullopt lets the caller in.
std::optional<HttpResponse> RefuseCaller(const HttpRequest& request, const Result<std::optional<Account>>& found);
// The origin form ("/path?query") of a request target; an absolute one ("https://host:port/path")
// loses its scheme and authority ("/" when nothing follows them). Other targets come back as they are.
std::string OriginForm(std::string_view target);
// An HTTP date (IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(std::chrono::system_clock::time_point when);
// What "*" in PATTERN stands for in PATH ("" for an exact match); nullopt when PATH does not fit.
std::optional<std::string> MatchRoutePath(std::string_view pattern, std::string_view path);

}  // namespace wordgame::server
