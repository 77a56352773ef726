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
  nlohmann::json ok(const std::string& command) {
    nlohmann::json reply = client->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n"
                                          << client->stderrText();
    return reply;
  }
};

}  // namespace wordgame::testing
