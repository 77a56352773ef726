// Every REST endpoint over real TLS on loopback: its success body and its failure statuses.
#include <gtest/gtest.h>

#include "support/https_client.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using testing::HttpsClient;
using testing::TestServer;
using testing::TestServerOptions;
using json = nlohmann::json;

// Each test runs against its own server, with one guest registered before the body starts. Tests
// call endpoints with that guest's token, then read the account again to see what was really
// stored. Time moves only when a test advances the server's clock, so daily limits and expiry can
// be checked without waiting.
class RestTest : public ::testing::Test {
 protected:
  // The launch test relies on the minimum version 3 and the package test on the limit of 2 claims.
  // The initializers depend on each other in member order: the client needs the server's port, and
  // registering the guest needs the client.
  RestTest()
      : server_(TestServerOptions{{{"app.version.minimum", "3"}, {"products.claim.daily.limit", "2"}}}),
        http_(server_.port(), server_.ca_file()),
        token_(http_.RegisterGuest()) {}

  // Asks the server on every call, so a comparison after a change sees the stored state and not an
  // earlier answer.
  nlohmann::json Account() { return http_.Get("/api/account", token_).Json(); }

  TestServer server_;
  HttpsClient http_;
  std::string token_;
};

TEST_F(RestTest, LaunchChecksTheVersion) {
  struct Case {
    const char* body;
    int status;
  };
  // A version may be a number or a string of digits. With the minimum at 3, version 2 gets 400,
  // the same status as a missing or unreadable one.
  const Case cases[] = {{R"({"version":3})", 200}, {R"({"version":"7"})", 200}, {R"({"version":2})", 400},
                        {R"({})", 400},            {"not json", 400},          {R"({"version":"x"})", 400}};
  for (const auto& c : cases) EXPECT_EQ(http_.Post("/api/launch", c.body).status, c.status) << c.body;
  auto body = http_.Post("/api/launch", R"({"version":3})").Json();
  EXPECT_EQ(body["maintenance"], false);
  EXPECT_EQ(body["outdated"], false);
  EXPECT_EQ(body["clearData"], false);
  EXPECT_EQ(body["httpTimeout"], 5000);
  EXPECT_EQ(body["httpRetryLimit"], 2);
  // The manual clock stands at 2026-03-04 12:00 UTC.
  EXPECT_EQ(body["time"], "2026-03-04T12:00:00.000Z");
}

TEST_F(RestTest, RegistrationAndProfile) {
  auto account = Account();
  EXPECT_TRUE(account["id"].is_string());
  EXPECT_TRUE(account["tag"].is_number_integer());
  EXPECT_GT(account["tag"].get<std::int64_t>(), 0);
  EXPECT_EQ(account["gold"], 500);
  EXPECT_EQ(account["level"], 1);
  EXPECT_EQ(account["mwin"], 0);
  EXPECT_EQ(account["mloss"], 0);
  EXPECT_FALSE(account.contains("email"));
  // A second registration must not hand out the first guest's token.
  EXPECT_NE(http_.RegisterGuest(), token_);

  // The blanks around the name are trimmed before it is stored, as the next check shows.
  EXPECT_EQ(http_.Post("/api/account", R"({"name":"  سارا  "})", token_).status, 200);
  EXPECT_EQ(Account()["name"], "سارا");
  for (const char* bad : {R"({"name":""})", R"({"name":"   "})", R"({"name":5})", "[1]", "{",
                          R"({"name":"aaaaaaaaaaaaaaaaaaaaaaaaa"})", R"({"name":"a\u0001b"})", R"({})"})
    EXPECT_EQ(http_.Post("/api/account", bad, token_).status, 400) << bad;
  // None of the refused bodies may have touched the name set above.
  EXPECT_EQ(Account()["name"], "سارا");
}

TEST_F(RestTest, EveryProtectedEndpointWantsAKnownToken) {
  const std::pair<const char*, const char*> endpoints[] = {
      {"GET", "/api/account"},
      {"POST", "/api/account"},
      {"POST", "/api/settings/list"},
      {"GET", "/api/leaderboard/user-weekly/compound"},
      {"GET", "/api/leaderboard/user-total/compound"},
      {"GET", "/api/match/history"},
      {"GET", "/api/match/history/notification"},
      {"GET", "/api/match/history/notification/clear"},
      {"GET", "/api/news/current"},
      {"POST", "/api/assets/list"},
      {"POST", "/api/assets/unlock?assetId=4"},
      {"GET", "/api/products"},
      {"GET", "/api/products/pkg-1/claim"},
      {"GET", "/api/users/1"},
  };
  const std::string secret = "f00dfeedbadc0ffee0123456789abcdef0123456789abcdef0123456789abcd";
  for (const auto& [method, path] : endpoints) {
    // Every endpoint is tried without a token and with an unknown one; both must give the same
    // 401.
    for (const std::string& token : {std::string(), secret}) {
      auto result = std::string(method) == "GET" ? http_.Get(path, token) : http_.Post(path, "{}", token);
      EXPECT_EQ(result.status, 401) << method << " " << path;
    }
  }
  EXPECT_TRUE(server_.log().Contains("401 GET /api/account"));
  for (const auto& line : server_.log().Lines()) {
    // Eight characters are enough to find a shortened token. The guest's valid token is searched
    // for too, not only the refused one.
    EXPECT_EQ(line.find(secret.substr(0, 8)), std::string::npos) << line;
    EXPECT_EQ(line.find(token_.substr(0, 8)), std::string::npos) << line;
  }
}

TEST_F(RestTest, TheBearerSchemeIsReadInAnyCase) {
  // The scheme's case does not matter and several blanks may follow it, but at least one must.
  // Another scheme, or a scheme with no token, counts as not signed in.
  const std::pair<std::string, const char*> cases[] = {
      {"Bearer " + token_, "200"}, {"bearer " + token_, "200"}, {"BEARER  " + token_, "200"},
      {"Basic " + token_, "401"},  {"Bearer" + token_, "401"},  {"bearer", "401"},
  };
  for (const auto& [authorization, status] : cases) {
    // The request is written out by hand so that the header reaches the server exactly as spelled
    // here.
    std::string answer = http_.Raw("GET /api/account HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + authorization +
                                   "\r\nConnection: close\r\n\r\n");
    // "HTTP/1.1 " has 9 characters and the status 3, so the first 12 hold both.
    EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + status) << authorization.substr(0, 8);
  }
}

TEST_F(RestTest, SettingsAreJsonTextInStrings) {
  // The adjacent raw strings join into one JSON body with ten ids. "bot.wait.seconds" and
  // "nonsense" are the two that must not come back, which leaves eight entries.
  auto result = http_.Post("/api/settings/list",
                           R"({"ids":["match.prize.winner.grail","match.prize.winner.gold","match.entry.gold",)"
                           R"("match.duration.seconds","xp.formula.x","xp.formula.y","match.hint.cost.gold",)"
                           R"("leaderboard.user.weekly.prize.gold","bot.wait.seconds","nonsense"]})",
                           token_);
  ASSERT_EQ(result.status, 200);
  auto list = result.Json();
  ASSERT_EQ(list.size(), 8u) << "server-only and unknown keys are left out";
  EXPECT_EQ(list[0]["id"], "match.prize.winner.grail");
  for (const auto& entry : list) {
    ASSERT_TRUE(entry["value"].is_string()) << entry.dump();
    // With exceptions turned off, parse returns a discarded value for bad text, so a faulty
    // setting fails this check instead of throwing out of the test.
    EXPECT_FALSE(nlohmann::json::parse(entry["value"].get<std::string>(), nullptr, false).is_discarded());
  }
  // The entries follow the order of the request, so index 6 is "match.hint.cost.gold". Its value
  // is JSON inside a string and needs a parse of its own.
  auto hints = nlohmann::json::parse(list[6]["value"].get<std::string>());
  ASSERT_EQ(hints.size(), 4u);
  EXPECT_EQ(hints[0].size(), 3u);
  for (const char* bad : {"{}", R"({"ids":"x"})", "nope"})
    EXPECT_EQ(http_.Post("/api/settings/list", bad, token_).status, 400) << bad;
}

TEST_F(RestTest, AvatarsUnlockAndSelect) {
  auto catalogue = http_.Post("/api/assets/list", "[1]", token_).Json();
  // The checks below use the position in this list as the asset id: entry 4 is the one unlocked
  // with assetId=4.
  ASSERT_EQ(catalogue.size(), 16u);
  EXPECT_EQ(catalogue[0]["price"], "gold.0");
  EXPECT_EQ(catalogue[0]["unlock"], true);
  EXPECT_EQ(catalogue[4]["price"], "gold.100");
  EXPECT_EQ(catalogue[4]["unlock"], false);
  EXPECT_EQ(http_.Post("/api/assets/list", "{}", token_).status, 400);

  // Avatar 2 can be chosen without unlocking it first. Avatar 4 exists but is locked (403), 99
  // does not exist (404), and a value that is not a number is a bad request (400).
  EXPECT_EQ(http_.Post("/api/account", R"({"avatar":2})", token_).status, 200);
  EXPECT_EQ(Account()["avatar"], 2);
  EXPECT_EQ(http_.Post("/api/account", R"({"avatar":4})", token_).status, 403);
  EXPECT_EQ(http_.Post("/api/account", R"({"avatar":99})", token_).status, 404);
  EXPECT_EQ(http_.Post("/api/account", R"({"avatar":"x"})", token_).status, 400);

  auto unlocked = http_.Post("/api/assets/unlock?assetId=4", "{}", token_);
  ASSERT_EQ(unlocked.status, 200);
  // The guest starts with 500 gold and avatar 4 costs 100, which leaves 400.
  EXPECT_EQ(unlocked.Json()["gold"], 400);
  EXPECT_EQ(Account()["gold"], 400);
  EXPECT_EQ(http_.Post("/api/assets/list", "[1]", token_).Json()[4]["unlock"], true);
  EXPECT_EQ(http_.Post("/api/account", R"({"avatar":4})", token_).status, 200);
  // Each failure has its own status: already unlocked 409, too little gold for number 11 with 400
  // left 402, unknown asset 404, unreadable or missing id 400.
  EXPECT_EQ(http_.Post("/api/assets/unlock?assetId=4", "{}", token_).status, 409);
  EXPECT_EQ(http_.Post("/api/assets/unlock?assetId=11", "{}", token_).status, 402);
  EXPECT_EQ(http_.Post("/api/assets/unlock?assetId=99", "{}", token_).status, 404);
  EXPECT_EQ(http_.Post("/api/assets/unlock?assetId=abc", "{}", token_).status, 400);
  EXPECT_EQ(http_.Post("/api/assets/unlock", "{}", token_).status, 400);
  EXPECT_EQ(Account()["gold"], 400) << "failed unlocks take no gold";
}

TEST_F(RestTest, PackagesAndClaims) {
  // The packages the client's shop sells, in its order: adverts to watch and the gold they bring.
  EXPECT_EQ(http_.Get("/api/products", token_).Json(), json::parse(R"([
      {"id": "pkg-1", "price": 5, "value": "gold.5000"}, {"id": "pkg-2", "price": 10, "value": "gold.25000"},
      {"id": "pkg-3", "price": 20, "value": "gold.120000"}, {"id": "pkg-4", "price": 25, "value": "gold.200000"}])"));
  // The answer carries the new balance, not the amount added: 500 at the start plus 5000 makes
  // 5500.
  EXPECT_EQ(http_.Get("/api/products/pkg-1/claim", token_).Json(), (json{{"id", "pkg-1"}, {"gold", 5500}}));
  EXPECT_EQ(http_.Get("/api/products/pkg-1/claim", token_).status, 200);
  // The third claim of the day, one more than the fixture's limit allows.
  auto over = http_.Get("/api/products/pkg-1/claim", token_);
  EXPECT_EQ(over.status, 429) << "daily limit of 2";
  EXPECT_EQ(over.Json(), (json{{"error", "daily-limit"}, {"limit", 2}}));
  // Only the two accepted claims have paid, which makes 10500; the refused one added nothing.
  EXPECT_EQ(Account()["gold"], 500 + 2 * 5000);
  std::string id = "pkg-1";
  // One second more than a full day, so the earlier claims no longer count against the limit.
  server_.Advance(24 * 3600 + 1);
  EXPECT_EQ(http_.Get("/api/products/" + id + "/claim", token_).status, 200) << "a day later";
  EXPECT_EQ(http_.Get("/api/products/nothing/claim", token_).status, 404);
}

TEST_F(RestTest, OtherPlayersAndEmptyLists) {
  std::string other = http_.RegisterGuest();
  std::string other_id = http_.Get("/api/account", other).Json()["id"];
  auto profile = http_.Get("/api/users/" + other_id, token_);
  ASSERT_EQ(profile.status, 200);
  for (const char* key : {"name", "avatar", "mwin", "mloss", "level"}) EXPECT_TRUE(profile.Json().contains(key)) << key;
  EXPECT_EQ(http_.Get("/api/users/999999", token_).status, 404);
  // An id that is not a number is answered like an unknown player, with 404 and not 400.
  EXPECT_EQ(http_.Get("/api/users/abc", token_).status, 404);

  auto weekly = http_.Get("/api/leaderboard/user-weekly/compound", token_).Json();
  EXPECT_EQ(weekly["board"], nlohmann::json::array());
  EXPECT_FALSE(weekly.contains("me")) << "no score yet";
  EXPECT_EQ(http_.Get("/api/match/history", token_).Json(), nlohmann::json::array());
  // The body is compared as plain text because the answer is a bare number.
  EXPECT_EQ(http_.Get("/api/match/history/notification", token_).body, "0");
  EXPECT_EQ(http_.Get("/api/match/history/notification/clear", token_).status, 200);
  EXPECT_EQ(http_.Get("/api/news/current", token_).status, 404);
}

TEST_F(RestTest, ARecoveryCodeMovesTheAccountToAnotherDeviceOnce) {
  auto made = http_.Post("/api/account/recovery-code", "{}", token_);
  ASSERT_EQ(made.status, 200);
  std::string code = made.Json()["code"];
  ASSERT_EQ(code.size(), 16u);
  EXPECT_EQ(http_.Post("/api/account/recovery-code", "{}").status, 401) << "only for the account itself";

  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
  // Typed on the other device with a blank, the first digit in Persian.
  static const char* const persian[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  // Subtracting '0' turns the first digit into an index into the table. For example,
  // 4071852963074185 is sent as ۴0718529 63074185: one Persian digit, seven plain ones, a blank
  // and the last eight. The server has to bring this back to the code it issued.
  std::string typed = persian[code[0] - '0'] + code.substr(1, 7) + " " + code.substr(8);
  auto recovered = http_.Post("/api/account/recover", nlohmann::json{{"code", typed}}.dump());
  ASSERT_EQ(recovered.status, 200);
  EXPECT_EQ(recovered.Json()["name"], Account()["name"]);
  EXPECT_EQ(recovered.Json()["level"], Account()["level"]);
  std::string moved = recovered.Json()["token"];
  // The other device gets a token of its own, while the id below shows that it reaches the same
  // account.
  EXPECT_NE(moved, token_);
  EXPECT_EQ(http_.Get("/api/account", moved).Json()["id"], Account()["id"]);

  // This time the code is sent as issued. It still counts as used, so the typed form above was
  // taken as the same code.
  EXPECT_EQ(http_.Post("/api/account/recover", nlohmann::json{{"code", code}}.dump()).status, 404) << "used once";
  for (const char* bad : {"{}", R"({"code":7})", "not json"})
    EXPECT_EQ(http_.Post("/api/account/recover", bad).status, 400) << bad;
  EXPECT_EQ(http_.Post("/api/account/recover", R"({"code":"0000000000000000"})").status, 404);

  // This code is never used, so only its age can explain the refusal after the clock has moved.
  std::string later = http_.Post("/api/account/recovery-code", "{}", token_).Json()["code"];
  server_.Advance(24 * 3600 + 1);
  EXPECT_EQ(http_.Post("/api/account/recover", nlohmann::json{{"code", later}}.dump()).status, 404) << "a day at most";
}

TEST_F(RestTest, TheStorePageTheRatingPromptOpensIsServed) {
  auto page = http_.Get("/store/wordgame");
  ASSERT_EQ(page.status, 200);
  // The page must contain this Persian name, so an empty or generic page with status 200 would not
  // pass.
  EXPECT_NE(page.body.find("واژه‌یاب"), std::string::npos);
  EXPECT_EQ(http_.Get("/store/").status, 404) << "a page name is needed";
}

TEST_F(RestTest, SignInPageCodeIsExchangedOnce) {
  auto page = http_.Get("/api/gauth-consent?variant=2");
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<form"), std::string::npos);
  // The form is posted without a token, as a browser would do it. The answer is a redirect into
  // the app, and the test reads its target instead of following it.
  auto chosen = http_.Post("/api/gauth-consent", "identity=1&variant=2", "", "application/x-www-form-urlencoded");
  ASSERT_EQ(chosen.status, 302);
  auto question = chosen.location.find('?');
  ASSERT_NE(question, std::string::npos) << chosen.location;
  EXPECT_EQ(chosen.location.substr(0, question), "wordgame://signin");
  // Everything after the question mark is the code; it has no parameter name in front.
  std::string code = chosen.location.substr(question + 1);
  EXPECT_EQ(http_.Post("/api/gauth-consent", "identity=9", "", "application/x-www-form-urlencoded").status, 400);

  // Read before the sign-in, to compare with the account that the new token opens.
  std::string guest_id = Account()["id"];
  std::string body = nlohmann::json{{"authCode", code}, {"variant", 2}}.dump();
  // The guest's token goes along with the code, so the identity is attached to the guest's account
  // instead of opening another one.
  auto exchanged = http_.Post("/api/google-authenticate", body, token_);
  ASSERT_EQ(exchanged.status, 200);
  std::string signed_in = exchanged.Json()["id_token"];
  auto account = http_.Get("/api/account", signed_in).Json();
  EXPECT_EQ(account["id"], guest_id) << "the guest keeps its progress";
  EXPECT_EQ(account["email"], "player.two@example.test");
  // The same body a second time: the code was spent by the first exchange, even though the token
  // is still sent.
  EXPECT_EQ(http_.Post("/api/google-authenticate", body, token_).status, 401) << "codes work once";
  EXPECT_EQ(http_.Post("/api/google-authenticate", R"({"authCode":"nope","variant":2})").status, 401);
  EXPECT_EQ(http_.Post("/api/google-authenticate", "[]").status, 400);

  // The same identity from another device reaches the same account.
  auto again = http_.Post("/api/gauth-consent", "identity=1", "", "application/x-www-form-urlencoded");
  std::string code2 = again.location.substr(again.location.find('?') + 1);
  // No token this time, as on a new device. Only the identity behind the code can lead to the
  // guest's account.
  auto second = http_.Post("/api/google-authenticate", nlohmann::json{{"authCode", code2}, {"variant", 2}}.dump());
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(http_.Get("/api/account", second.Json()["id_token"]).Json()["id"], guest_id);
  // The sign-in code is held to the same rule as tokens: not even its first eight characters may
  // appear in the log.
  for (const auto& line : server_.log().Lines()) EXPECT_EQ(line.find(code.substr(0, 8)), std::string::npos) << line;
}

TEST_F(RestTest, RoutesTellUnknownPathsFromWrongMethods) {
  struct Case {
    const char* method;
    std::string path;
    bool with_token;
    int status;
  };
  // A path with a real id, so that the 405 and 401 rows below cannot come from an unknown player,
  // and the last row can expect 200.
  const std::string me = "/api/users/" + Account()["id"].get<std::string>();
  const Case cases[] = {
      {"GET", "/api/nothing", true, 404},
      {"GET", "/api/accountx", true, 404},  // a known path's prefix is not a path
      {"GET", "/api/leaderboard/elsewhere", true, 404},
      {"GET", "/api/products//claim", true, 404},  // the product part is empty
      {"GET", "/api/users/", true, 404},
      {"GET", "/api/launch", false, 404},  // open paths answer another method with 404
      {"PUT", "/api/gauth-consent", false, 404},
      {"GET", "/api/google-authenticate", true, 404},
      {"GET", "/api/settings/list", true, 405},
      {"DELETE", "/api/account", true, 405},
      {"POST", me, true, 405},
      {"POST", "/api/products/pkg-1/claim", true, 405},
      {"GET", "/api/settings/list", false, 401},  // the token is checked before the method
      {"DELETE", me, false, 401},
      {"GET", "/api/products/pkg-1/claim", true, 200},
      {"GET", me, true, 200},
  };
  for (const auto& c : cases) {
    // A GET carries no body and the other methods an empty object. An empty token stands for a
    // request without one.
    auto result = http_.Request(c.method, c.path, std::string(c.method) == "GET" ? "" : "{}", c.with_token ? token_ : "");
    EXPECT_EQ(result.status, c.status) << c.method << " " << c.path << (c.with_token ? " with a token" : "");
  }
}

TEST_F(RestTest, EveryTokenCheckAnswers503WhileTheDatabaseIsAway) {
  if (!server_.test_database().postgres()) GTEST_SKIP() << "a database server going away is a PostgreSQL case";
  // The guest was registered in the fixture while the database could still be reached, so its
  // token is a valid one and 503 must not turn into 401.
  server_.test_database().SetReachable(false);
  EXPECT_EQ(http_.Get("/api/account", token_).status, 503);
  // This endpoint also works without a token, but once one is sent it has to be looked up. The
  // made-up code would otherwise have given 401.
  EXPECT_EQ(http_.Post("/api/google-authenticate", R"({"authCode":"x","variant":2})", token_).status, 503)
      << "the optional token is still looked up";
  // The upgrade is written by hand so that the HTTP status can be read from the raw answer. Here
  // the token travels in the query and not in a header.
  auto upgrade = http_.Raw("GET /websocket/app/websocket?access_token=" + token_ +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  EXPECT_EQ(upgrade.substr(0, 12), "HTTP/1.1 503") << upgrade;
  EXPECT_TRUE(server_.log().Contains("503 upgrade /websocket/app/websocket: database unavailable"));
  // The checks above are EXPECTs, which do not leave the test when they fail, so the database is
  // reachable again before the fixture is torn down.
  server_.test_database().SetReachable(true);
}

TEST_F(RestTest, BadRequestsGetAnErrorAndTheServerStaysUp) {
  EXPECT_EQ(http_.Get("/api/nothing", token_).status, 404);
  EXPECT_EQ(http_.Get("/api/launch").status, 404);
  EXPECT_EQ(http_.Get("/api/settings/list", token_).status, 405);
  // A control byte in the path and an unknown HTTP version: this has to be answered while the
  // request is being parsed, before any route is chosen.
  auto garbage = http_.Raw("BLAH /\x01 HTTP/9\r\n\r\n");
  // The blanks on both sides make this match the status field and not digits elsewhere in the
  // answer.
  EXPECT_NE(garbage.find(" 400 "), std::string::npos) << garbage;
  EXPECT_EQ(http_.Post("/api/launch", R"({"version":3})").status, 200);
}

}  // namespace
}  // namespace wordgame::server
