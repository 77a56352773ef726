// End to end: the real client over the control protocol against the real wordgame-server on
// loopback over TLS. The test plays the browser: it fetches the consent page the client opened,
// picks an identity and starts a second wordgame with the deep link the page redirects to, which
// hands it to the running client over its socket.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "https_client.h"
#include "local_server.h"
#include "support/control_client.h"

namespace wordgame::testing {
namespace {

class AccountEndToEnd : public ::testing::Test {
 public:
  std::unique_ptr<LocalServer> server;
  std::unique_ptr<ControlClient> client;
  std::vector<std::string> lines;
  std::string socket;  // where the client takes deep links from a second process

  // A registered guest in the main menu.
  void startInMainMenu() {
    std::string error;
    server = LocalServer::start({}, &error);
    ASSERT_NE(server, nullptr) << error;
    socket = (std::filesystem::temp_directory_path() /
              ("wordgame-account-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sock"))
                 .string();
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo",
                                     "--deeplink-socket", socket};
    for (const auto& flag : server->clientFlags()) args.push_back(flag);
    client = ControlClient::start(args, {}, &error);
    ASSERT_NE(client, nullptr) << error;
    ok("prefs set-int TotPas 1");
    ok("load Loading");
    ok("wait scene MainMenu 20 0.05");
  }
  nlohmann::json ok(const std::string& command) {
    nlohmann::json reply = client->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n" << client->stderrText();
    return reply;
  }
  // Reads the log into `lines`; the first line holding `part`, or "".
  std::string logged(const std::string& part) {
    for (auto& line : ok("log").value("lines", std::vector<std::string>{})) lines.push_back(std::move(line));
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return line;
    return "";
  }
  int count(const std::string& part) {
    logged("");
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  nlohmann::json userInfo() {
    nlohmann::json snapshot = ok("snapshot Gamemanager")["snapshot"];
    for (const auto& component : snapshot["components"])
      if (component["type"] == "userInfo") return component["fields"];
    return {};
  }
};

TEST_F(AccountEndToEnd, SignInThroughTheConsentPageEndsInTheMainMenuUnderTheNewToken) {
  startInMainMenu();
  const std::string guestToken = ok("prefs get-string Token").value("value", "");
  ASSERT_FALSE(guestToken.empty());
  EXPECT_EQ(userInfo().value("Email", "?"), "");

  ok("call LoginDeepLink LoginDeepLink OpenSignInPage");
  const std::string opened = logged("Open URL: ");
  const std::string prefix = "Open URL: " + server->baseUrl();
  ASSERT_TRUE(opened.starts_with(prefix)) << opened;
  const std::string page = "/" + opened.substr(prefix.size());
  EXPECT_EQ(page, "/api/gauth-consent?variant=2");

  // The browser's part.
  server::testing::HttpsClient browser(static_cast<unsigned short>(server->port()), server->caFile().string());
  auto consent = browser.Get(page);
  ASSERT_EQ(consent.status, 200) << consent.body;
  ASSERT_NE(consent.body.find("name=\"identity\""), std::string::npos);
  auto chosen = browser.Post("/api/gauth-consent", "identity=1&variant=2", "", "application/x-www-form-urlencoded");
  ASSERT_EQ(chosen.status, 302) << chosen.body;
  ASSERT_TRUE(chosen.location.starts_with("wordgame://signin?")) << chosen.location;
  const std::string code = chosen.location.substr(chosen.location.find('?') + 1);

  // The desktop starts a second wordgame with the link; it hands the link over and ends.
  ProcessOutput second = runWordgame({"--deeplink-socket", socket, chosen.location}, std::chrono::seconds(20));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  ok("wait scene Loading 20 0.05");
  ok("wait scene MainMenu 20 0.05");
  const std::string newToken = ok("prefs get-string Token").value("value", "");
  EXPECT_FALSE(newToken.empty());
  EXPECT_NE(newToken, guestToken);
  // The profile the new manager fetched is the signed-in account's: its requests carry the new token.
  EXPECT_EQ(userInfo().value("Email", ""), "player.two@example.test");
  EXPECT_EQ(count("HTTP 200 api/launch"), 2);
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(newToken), std::string::npos) << line;
    EXPECT_EQ(line.find(code), std::string::npos) << line;
  }
  // The code is used up: the same link again changes nothing.
  ok("deeplink \"" + chosen.location + "\"");
  ok("advance 1 0.05");
  ok("wait scene MainMenu 5 0.05");
  EXPECT_EQ(ok("prefs get-string Token").value("value", ""), newToken);
}

TEST_F(AccountEndToEnd, ARewardedAdvertIsRetriedWatchedOrClosedOnTheRealOverlay) {
  startInMainMenu();
  ok("wait live AdAdmin 5 0.05");
  ok("frames 2");  // the advert service's initialisation answers
  // Every show failing: one attempt per agency (three in the main menu), then the overlay goes.
  ok("adverts show-error");
  ok("call AdAdmin AdAdmin ShowAdBtn");
  ok("frames 5");
  EXPECT_EQ(count("Error showing Ad Unit Rewarded_Android"), 3);
  EXPECT_FALSE(logged("AdAdmin: no advert after 3 attempts").empty());
  ok("expect Canvas_MainMenu/UI_Loading active false");

  // Closed early: nothing credited, the request ends.
  ok("adverts fill");
  ok("call AdAdmin AdAdmin ShowAdBtn");
  ok("frames 2");
  ok("expect AdvertOverlay live true");
  ok("expect Canvas_MainMenu/UI_Loading active true");
  ok("advance 3.5 0.1");
  ok("expect AdvertOverlay/Panel/Countdown Text.text \"۱۲\"");
  ok("tap AdvertOverlay/Panel/CloseButton");
  ok("frames 2");
  ok("expect Canvas_MainMenu/UI_Loading active false");
  EXPECT_FALSE(logged("AdAdmin: the advert was closed before its end").empty());
  EXPECT_TRUE(logged("Rewarded advert completed").empty());

  // Watched to the end.
  ok("call AdAdmin AdAdmin ShowAdBtn");
  ok("advance 16 0.1");
  ok("frames 2");
  EXPECT_FALSE(logged("Rewarded advert completed").empty());
  ok("expect Canvas_MainMenu/UI_Loading active false");
}

}  // namespace
}  // namespace wordgame::testing
