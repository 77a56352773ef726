// End to end across two server nodes: two wordgame-server processes share one PostgreSQL
// database and one Redis bus, and two real clients, driven through the control protocol, play
// one league match with a player on each node. Then a node is killed mid-match behind HAProxy:
// the load balancer's health check on the node's /readyz sees it go, its client comes back
// through HAProxy to the other node and plays on with its rows intact.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bus/redis_link.h"
#include "core/log.h"
#include "game/board/keyboard_layout.h"
#include "game/common/utf8_letters.h"
#include "local_server.h"
#include "store/database.h"
#include "support/control_client.h"
#include "support/haproxy_front.h"
#include "support/test_database.h"
#include "support/test_redis.h"
#include "words/curated_answers.h"

namespace wordgame::testing {
namespace {

using Json = nlohmann::json;

// One real client, up to the main menu as a registered guest with its link subscribed.
class Client {
 public:
  Client(const std::string& baseUrl, const std::string& caFile) {
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo",
                                     "--server", baseUrl, "--ca-file", caFile};
    ControlClientOptions options;
    options.replyTimeout = std::chrono::milliseconds(60000);
    std::string error;
    control_ = ControlClient::start(args, options, &error);
    if (!control_) throw std::runtime_error(error);
    ok("prefs set-int TotPas 1");
    ok("load Loading");
    ok("wait scene MainMenu 30 0.05");
    id_ = fields("Gamemanager", "userInfo")["Id"].get<std::string>();
    ok("wait value socket SocketHandler.username " + id_ + " 20 0.05");
  }
  Json ok(const std::string& command) {
    Json reply = control_->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n" << control_->stderrText();
    return reply;
  }
  Json fields(const std::string& path, const std::string& type) {
    Json shot = ok("snapshot " + path + " all")["snapshot"];
    for (const auto& component : shot["components"])
      if (component["type"] == type) return component["fields"];
    ADD_FAILURE() << "no " << type << " on " << path;
    return {};
  }
  const std::string& id() const { return id_; }
  void startLeague() { ok("call Canvas_MainMenu MainMenuHandler StartMatchReq 0"); }
  void waitForBoard() {
    ok("wait scene Multiplayer 40 0.002");
    // As a player sees it: a tap on the keyboard reaches a key, not the entry cover over it.
    ok("wait reachable " + kCanvas + "/Keyboard 10 0.002");
  }
  void guess(const std::string& word, int rowsAfter) {
    ok("type " + word);
    ok("wait live " + kCanvas + "/Keyboard/Controls/Submit 5 0.002");
    ok("tap " + kCanvas + "/Keyboard/Controls/Submit");
    ok("wait value GameHandler GameHandler.rowscount " + std::to_string(rowsAfter) + " 30 0.002");
  }
  bool sawLog(const std::string& part) {
    for (auto& line : ok("log").value("lines", std::vector<std::string>{})) lines_.push_back(std::move(line));
    return std::any_of(lines_.begin() + static_cast<long>(from_), lines_.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  // Later sawLog() calls look only at lines from now on.
  void markLog() {
    sawLog("");
    from_ = lines_.size();
  }
  // Runs frames (0.05 s of game time each) until a log line holds `part`, within 30 s.
  bool runUntilLog(const std::string& part) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      if (sawLog(part)) return true;
      control_->send("wait scene __never__ 0.01 0.05");
    }
    return false;
  }

  static inline const std::string kCanvas = "Canvas_Multiplayer";

 private:
  std::unique_ptr<ControlClient> control_;
  std::string id_;
  std::vector<std::string> lines_;
  std::size_t from_ = 0;
};

bool typeable(const std::string& word) {
  const auto keys = persianKeyboardLetters();
  auto letters = splitLetters(word);
  if (!letters.ok()) return false;
  return std::all_of(letters.value().begin(), letters.value().end(),
                     [&](const std::string& letter) { return std::find(keys.begin(), keys.end(), letter) != keys.end(); });
}

class NodesEndToEnd : public ::testing::Test {
 public:
  void SetUp() override {
    // The server suite's fixtures start the PostgreSQL cluster and the Redis these tests use.
    setenv("WORDGAME_TEST_POSTGRES_FILE", WORDGAME_TEST_POSTGRES_ADDRESS_FILE, 0);
    database = std::make_unique<server::testing::TestDatabase>();
    if (!database->postgres()) GTEST_SKIP() << "PostgreSQL programs are missing";
    if (!redis.available()) GTEST_SKIP() << "redis-server is missing";
  }
  std::unique_ptr<LocalServer> node(const std::string& name, const LocalServer* certificateOf) {
    std::string error;
    const auto adminPortFile = std::filesystem::temp_directory_path() /
                               ("wordgame-e2e-admin-" + name + "-" + std::to_string(::getpid()));
    auto started = LocalServer::startNode({"bot.wait.seconds=1000"},
                                          {"--database", database->address(), "--bus", redis.url(), "--node", name,
                                           "--admin-listen", "127.0.0.1:0", "--admin-port-file", adminPortFile.string()},
                                          certificateOf, &error);
    EXPECT_NE(started, nullptr) << error;
    // The admin port file is in place before the port file the start waited for.
    int adminPort = 0;
    std::ifstream(adminPortFile) >> adminPort;
    std::filesystem::remove(adminPortFile);
    EXPECT_GT(adminPort, 0);
    adminPorts[name] = adminPort;
    return started;
  }
  std::map<std::string, int> adminPorts;
  std::string base(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }
  // The newest match in the shared store: its id and answer.
  std::pair<long long, std::string> newestMatch() {
    auto db = database->Open();
    if (!db) return {0, {}};
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT id, answer FROM matches ORDER BY id DESC LIMIT 1");
    if (!stmt.Step()) return {0, {}};
    return {stmt.Int(0), stmt.Text(1)};
  }
  long long count(const std::string& sql, long long match) {
    auto db = database->Open();
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, sql);
    stmt.Bind(1, static_cast<std::int64_t>(match));
    return stmt.Step() ? stmt.Int(0) : -1;
  }
  long long waiting() {
    auto address = server::ParseRedisAddress(redis.url());
    server::Log quiet([](std::string_view) {});
    server::RedisLink link(address.value(), "test", quiet);
    auto reply = link.Command({"HLEN", "wordgame:waiting"});
    return reply ? reply->integer : -1;
  }
  // Starts a league match: the first player queues, the second pairs with it and the second
  // one's node holds the match. Returns the match's answer (the server draws only answers the
  // keyboard can type).
  std::string startMatch(Client& first, Client& second) {
    first.startLeague();
    EXPECT_TRUE(eventually([&] { return waiting() == 1; }));
    second.startLeague();
    first.waitForBoard();
    second.waitForBoard();
    auto [id, answer] = newestMatch();
    lastMatch = id;
    EXPECT_TRUE(typeable(answer)) << answer;
    return answer;
  }
  static bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  std::vector<std::string> misses(const std::string& answer) {
    std::vector<std::string> out;
    for (const auto& word : server::CuratedAnswers())
      if (word != answer && typeable(word)) out.push_back(word);
    return out;
  }

  std::unique_ptr<server::testing::TestDatabase> database;
  server::testing::TestRedis redis;
  long long lastMatch = 0;
};

TEST_F(NodesEndToEnd, AClientOnEachNodePlayOneLeagueMatchToAResult) {
  if (server::testing::HaproxyFront::Program().empty()) GTEST_SKIP() << "haproxy is missing (./go setup installs it)";
  auto a = node("e2e-a", nullptr);
  auto b = node("e2e-b", a.get());
  ASSERT_TRUE(a && b);
  // Both players through HAProxy, p's port preferring node a and q's node b, so each plays on
  // a node of its own.
  const server::testing::HaproxyBackend na{"a", a->port(), adminPorts["e2e-a"]};
  const server::testing::HaproxyBackend nb{"b", b->port(), adminPorts["e2e-b"]};
  std::string error;
  auto front = server::testing::HaproxyFront::Start({{na, nb}, {nb, na}}, "first", &error);
  ASSERT_NE(front, nullptr) << error;
  Client p(base(front->port(0)), a->caFile().string());
  Client q(base(front->port(1)), a->caFile().string());
  const std::string answer = startMatch(p, q);
  ASSERT_FALSE(answer.empty());
  const auto wrong = misses(answer);
  p.guess(wrong[0], 1);  // p's row travels to node b, which holds the match, and back
  q.guess(wrong[1], 1);
  q.ok("wait value " + Client::kCanvas + "/UI_Header_Multiplayer/RivalPlayerTrys Text.text 1 20 0.002");
  q.guess(answer, 2);
  q.ok("wait live " + Client::kCanvas + "/UI_ResultWin 30 0.002");
  p.ok("wait live " + Client::kCanvas + "/UI_ResultLose2 30 0.002");
  EXPECT_EQ(count("SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", lastMatch), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM match_players WHERE match_id = ?1 AND outcome = 'victory'", lastMatch), 1);
  // q's node paired them, so it held the match and p's rows crossed the bus.
  EXPECT_EQ(count("SELECT COUNT(*) FROM matches WHERE id = ?1 AND node = 'e2e-b'", lastMatch), 1);
}

TEST_F(NodesEndToEnd, AKilledNodesClientComesBackThroughTheOtherNodeWithItsRows) {
  if (server::testing::HaproxyFront::Program().empty()) GTEST_SKIP() << "haproxy is missing (./go setup installs it)";
  auto a = node("e2e-a", nullptr);
  auto b = node("e2e-b", a.get());
  ASSERT_TRUE(a && b);
  // "first": every connection goes to node a while it is up, so the test knows that a holds
  // the match; otherwise the configuration docs/server.md gives.
  std::string error;
  auto front = server::testing::HaproxyFront::Start(
      {{"a", a->port(), adminPorts["e2e-a"]}, {"b", b->port(), adminPorts["e2e-b"]}}, "first", &error);
  ASSERT_NE(front, nullptr) << error;
  Client p(base(front->port()), a->caFile().string());  // through HAProxy, to node a
  Client q(base(b->port()), a->caFile().string());
  // q queues first, so p's node (a) pairs them and holds the match.
  const std::string answer = startMatch(q, p);
  ASSERT_FALSE(answer.empty());
  const auto wrong = misses(answer);
  p.guess(wrong[0], 1);
  q.guess(wrong[1], 1);

  p.markLog();
  a->kill();
  ASSERT_TRUE(p.runUntilLog("Connection closed!"));
  ASSERT_TRUE(p.runUntilLog("Connection open!"));
  // The next row goes to node b, which takes the match up from the store once node a's
  // heartbeat has lapsed: the row lands as p's second.
  p.guess(wrong[2], 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", lastMatch), 3);
  p.guess(answer, 3);
  p.ok("wait live " + Client::kCanvas + "/UI_ResultWin 30 0.002");
  q.ok("wait live " + Client::kCanvas + "/UI_ResultLose2 30 0.002");
  EXPECT_EQ(count("SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", lastMatch), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM matches WHERE id = ?1 AND status = 'finished'", lastMatch), 1);
  EXPECT_NE(front->Log().find("is DOWN"), std::string::npos) << "HAProxy's check saw node a go:\n" << front->Log();
}

}  // namespace
}  // namespace wordgame::testing
