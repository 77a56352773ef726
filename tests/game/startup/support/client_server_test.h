#pragma once
// Fixture of the end-to-end tests: the real wordgame-server on loopback and the real client
// driven through the control protocol on the manual clock, pointed at that server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local_server.h"
#include "support/control_client.h"

namespace wordgame::testing {

class ClientServerTest : public ::testing::Test {
 public:
  std::unique_ptr<LocalServer> server;
  std::unique_ptr<ControlClient> client;

  void startServer(const std::vector<std::string>& settings = {}) {
    std::string error;
    server = LocalServer::start(settings, &error);
    ASSERT_NE(server, nullptr) << error;
  }
  // The client on the manual clock, pointed at the server, starting in "Demo".
  void startClient(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo"};
    for (const auto& flag : server->clientFlags()) args.push_back(flag);
    for (const auto& flag : extra) args.push_back(flag);
    std::string error;
    client = ControlClient::start(args, {}, &error);
    ASSERT_NE(client, nullptr) << error;
  }
  // The main menu's safe area, which holds its panels.
  static inline const std::string kSafe = "Canvas_MainMenu/SafeArea/";
  // Preferences set before the start-up ("set-int TotPas 1": the tutorial is passed); a fixture
  // may add its own.
  std::vector<std::string> startPrefs = {"set-int TotPas 1"};

  // Start-up as a new guest into the main menu, the enter cover gone and the first glide settled.
  void enterMenu() {
    for (const auto& pref : startPrefs) ok("prefs " + pref);
    ok("load Loading");
    ok("wait scene MainMenu 20 0.05");
    ok("advance 1.2");
  }
  // The server with `settings`, the client, and the start-up into the main menu.
  void startInMenu(const std::vector<std::string>& settings = {}) {
    startServer(settings);
    if (HasFatalFailure()) return;
    startClient();
    if (HasFatalFailure()) return;
    enterMenu();
  }

  nlohmann::json ok(const std::string& command) {
    nlohmann::json reply = client->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n"
                                          << client->stderrText();
    return reply;
  }
};

}  // namespace wordgame::testing
