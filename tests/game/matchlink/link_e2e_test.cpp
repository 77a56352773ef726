// End to end: the real client, driven through the control protocol, against the real
// wordgame-server on loopback over TLS: the handshake and subscriptions, a solo match started
// from the menu, a row coloured by the server's verdict, pause and resume, a server restart in
// the middle of a match, the network going and coming back, and a certificate for another host.
#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "local_server.h"
#include "support/control_client.h"

namespace wordgame::testing {
namespace {

using Json = nlohmann::json;

class LinkEndToEnd : public ::testing::Test {
 public:
  std::unique_ptr<LocalServer> server;
  std::unique_ptr<ControlClient> client;
  std::vector<std::string> lines;  // every client log line read so far
  std::string userId;

  void startServer() {
    std::string error;
    server = LocalServer::start({}, &error);
    ASSERT_NE(server, nullptr) << error;
  }
  void startClient(std::vector<std::string> args) {
    std::string error;
    ControlClientOptions options;
    options.replyTimeout = std::chrono::milliseconds(40000);
    client = ControlClient::start(std::move(args), options, &error);
    ASSERT_NE(client, nullptr) << error;
  }
  Json ok(const std::string& command) {
    Json reply = client->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n" << client->stderrText();
    return reply;
  }
  void readLog() {
    for (auto& line : ok("log").value("lines", std::vector<std::string>{})) lines.push_back(std::move(line));
  }
  // Index of the first line from `from` on that holds `part`, or -1.
  long find(const std::string& part, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return static_cast<long>(i);
    return -1;
  }
  // Runs frames of 0.05 s (manual clock) until a log line from `from` on holds `part`; gives up
  // after `manualSeconds` of game time or 20 s of real time.
  long waitLog(const std::string& part, std::size_t from = 0, double manualSeconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (double t = 0; t <= manualSeconds && std::chrono::steady_clock::now() < deadline; t += 0.05) {
      readLog();
      if (long at = find(part, from); at >= 0) return at;
      client->send("wait scene __never__ 0.01 0.05");  // frames for about 10 ms, 0.05 s each
    }
    ADD_FAILURE() << "no log line with \"" << part << "\"";
    return -1;
  }
  Json socketFields() {
    Json shot = ok("snapshot socket")["snapshot"];
    for (const auto& component : shot["components"])
      if (component["type"] == "SocketHandler") return component["fields"];
    ADD_FAILURE() << "no SocketHandler: " << shot.dump();
    return {};
  }
  // The start-up to the main menu as a registered guest, then the link's three subscriptions.
  void toSubscribedMenu() {
    startServer();
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo"};
    for (const auto& flag : server->clientFlags()) args.push_back(flag);
    startClient(args);
    ok("prefs set-int TotPas 1");
    ok("load Loading");
    ok("wait scene MainMenu 30 0.05");
    Json manager = ok("snapshot Gamemanager")["snapshot"];
    for (const auto& component : manager["components"])
      if (component["type"] == "userInfo") userId = component["fields"]["Id"].get<std::string>();
    ASSERT_FALSE(userId.empty());
    ok("wait value socket SocketHandler.username " + userId + " 20 0.05");
    waitLog("destination:/user/" + userId + "/queue/error");
  }
  // A solo match from the menu, up to its match record.
  void startSolo() {
    ok("call Canvas_MainMenu MainMenuHandler StartSingle");
    ok("wait scene Singleplayer 20 0.05");
    waitLog("\"event\":\"provideMatch\"");
  }
};

TEST_F(LinkEndToEnd, TheLinkSubscribesASoloStartLoadsItsSceneAndAVerdictColoursTheBoard) {
  toSubscribedMenu();
  const long connect = find("CONNECT\\naccept-version:1.2\\nhost:\\n");
  const long first = find("SUBSCRIBE\\nid:");
  ASSERT_GE(connect, 0);
  ASSERT_GT(first, connect);
  EXPECT_NE(lines[first].find("destination:/user/" + userId + "/queue/match"), std::string::npos);
  EXPECT_NE(lines[find("SUBSCRIBE\\nid:", first + 1)].find("destination:/queue/match"), std::string::npos);
  for (const auto& line : lines) EXPECT_EQ(line.find(ok("prefs get-string Token")["value"].get<std::string>()), std::string::npos);

  startSolo();
  EXPECT_EQ(socketFields()["ActiveLeagueIndex"], 3);
  EXPECT_GE(find("Started"), 0);
  ok("call socket SocketHandler submit ستاره");
  ok("wait value GameHandler GameHandler.rowscount 1 20 0.05");
  EXPECT_EQ(socketFields()["OwnPlayerRows"].size(), 1u);

  const std::size_t before = lines.size();
  ok("pause");
  ok("resume");
  readLog();
  const long absent = find("destination:/topic/matcher/absent", before);
  ASSERT_GE(absent, 0);
  EXPECT_GT(find("destination:/topic/rooms/present", before), absent);
}

TEST_F(LinkEndToEnd, AServerRestartMidMatchReconnectsSubscribesAnewAndKeepsTheMatchState) {
  toSubscribedMenu();
  startSolo();
  ok("call socket SocketHandler submit ستاره");
  ok("wait value GameHandler GameHandler.rowscount 1 20 0.05");
  Json before = socketFields();
  std::string error;
  ASSERT_TRUE(server->restart(&error)) << error;
  const std::size_t from = lines.size();
  waitLog("Connection closed!", from);
  const long reopened = waitLog("Connection open!", from);
  waitLog("destination:/user/" + userId + "/queue/error", static_cast<std::size_t>(reopened));
  Json after = socketFields();
  EXPECT_NE(after["RECEIPT1"], before["RECEIPT1"]);
  EXPECT_NE(after["ErrorRecipte"], before["ErrorRecipte"]);
  for (const char* link : {"RECEIPT1", "ErrorRecipte", "ConnectionLive", "pingCheck", "connectionLostNumber"}) {
    before.erase(link);
    after.erase(link);
  }
  EXPECT_EQ(after, before);
  ok("expect GameHandler GameHandler.rowscount 1");
}

TEST_F(LinkEndToEnd, NetworkOffClosesTheLinkAndNetworkOnBringsItBack) {
  toSubscribedMenu();
  const std::string receipt = socketFields()["RECEIPT1"];
  std::size_t from = lines.size();
  ok("network off");
  waitLog("Connection closed!", from, 3.0);  // under the 5 s after which the panel opens
  from = lines.size();
  ok("network on");
  const long reopened = waitLog("Connection open!", from);
  waitLog("destination:/user/" + userId + "/queue/error", static_cast<std::size_t>(reopened));
  EXPECT_NE(socketFields()["RECEIPT1"], receipt);
}

// This machine's name, when it resolves to 127.0.0.1: a host the server's certificate does not
// name (it names localhost, 127.0.0.1 and ::1) that still reaches the server.
std::string otherLoopbackName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  const std::string host(name);
  if (host.empty() || host == "localhost") return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
  bool loopback = false;
  for (addrinfo* at = found; at != nullptr; at = at->ai_next) {
    const auto* address = reinterpret_cast<const sockaddr_in*>(at->ai_addr);
    loopback = loopback || ntohl(address->sin_addr.s_addr) == 0x7F000001;
  }
  freeaddrinfo(found);
  return loopback ? host : std::string();
}

TEST_F(LinkEndToEnd, ACertificateForAnotherHostNameIsRefused) {
  const std::string host = otherLoopbackName();
  if (host.empty()) GTEST_SKIP() << "this machine's name does not resolve to 127.0.0.1";
  startServer();
  startClient({"--headless", "--control", "stdio", "--clock", "manual", "--scene", "MainMenu", "--server",
               "https://" + host + ":" + std::to_string(server->port()) + "/", "--ca-file",
               server->caFile().string()});
  // The client's notification reaches the link, which logs it as an error.
  ASSERT_GE(waitLog("Error! TLS handshake: certificate verify failed"), 0);
  readLog();
  EXPECT_LT(find("Connection open!"), 0);
}

}  // namespace
}  // namespace wordgame::testing
