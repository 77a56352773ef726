// Several nodes of one game: one PostgreSQL database and one Redis bus. Players connected to
// different nodes play one match; a node killed mid-match hands its match over to another node
// with every row; Redis going away for a while costs no acknowledged row or gold.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <hiredis/hiredis.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "bus/redis_bus.h"
#include "bus/redis_link.h"
#include "core/random.h"
#include "support/child_process.h"
#include "support/match_players.h"
#include "support/test_redis.h"

namespace wordgame::server {
namespace {

using namespace testing;
using json = nlohmann::json;

TestServerOptions NodeOptions(const std::string& name, const std::string& bus, const std::string& database) {
  TestServerOptions options = MatchServerOptions({{"bot.wait.seconds", "1000"}});
  options.bus = bus;
  options.node = name;
  options.database = database;
  return options;
}

// Rows of a match in the shared store, and one query for anything else a test needs to read.
std::int64_t Count(Database& db, const std::string& sql, std::int64_t match) {
  auto lock = db.Lock();
  auto stmt = db.Prepare(lock, sql);
  stmt.Bind(1, match);
  return stmt.Step() ? stmt.Int(0) : -1;
}

// A new folder under the temporary directory, removed however the test ends.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& prefix)
      : path(std::filesystem::temp_directory_path() / (prefix + SecretHex(6))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// A node as a process of its own, so it can be killed without warning. Its output is kept (and
// drained, so it never waits on a full pipe); it is killed at the end if it still runs.
class NodeProcess {
 public:
  explicit NodeProcess(const std::vector<std::string>& args) : child_(Spawn(args)) {
    std::string first = ReadUntil(child_.output, "listening on");
    {
      std::lock_guard lock(mutex_);
      output_ = first;
    }
    drain_ = std::thread([this] {
      char chunk[4096];
      for (ssize_t n; (n = read(child_.output, chunk, sizeof chunk)) > 0;) {
        std::lock_guard lock(mutex_);
        output_.append(chunk, static_cast<std::size_t>(n));
      }
    });
  }
  ~NodeProcess() { Kill(); }
  bool listening() {
    std::lock_guard lock(mutex_);
    return output_.find("listening on") != std::string::npos;
  }
  std::string output() {
    std::lock_guard lock(mutex_);
    return output_;
  }
  int Kill() {
    if (child_.pid < 0) return status_;
    kill(child_.pid, SIGKILL);
    status_ = Wait(child_.pid);
    child_.pid = -1;
    drain_.join();
    close(child_.output);
    return status_;
  }

 private:
  Child child_;
  std::thread drain_;
  std::mutex mutex_;
  std::string output_;
  int status_ = -1;
};

class Nodes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!database_.postgres()) GTEST_SKIP() << "several nodes share a PostgreSQL database (the postgres run)";
    if (!redis_.available()) GTEST_SKIP() << "redis-server is missing; run ./go setup";
  }
  // Player `first` queues on its node, then `second` joins on its own and pairs with it; the
  // second one's node holds the match.
  static std::int64_t StartAcross(Player& first, Player& second) {
    first.Start(0);
    first.link->Sync();  // frames are handled in order: the start is queued once this returns
    second.Start(0);
    auto started = second.link->Event("started");
    EXPECT_EQ(first.link->Event("started")["matchId"], started["matchId"]);
    return started["matchId"].get<std::int64_t>();
  }

  TestDatabase database_;
  TestRedis redis_;
};

TEST_F(Nodes, PlayersOnTwoNodesPlayOneLeagueMatchToItsResult) {
  TestServer a(NodeOptions("node-a", redis_.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis_.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);
  auto match = StartAcross(p, q);
  EXPECT_EQ(a.server().game().LiveMatches(), 0u);
  EXPECT_EQ(b.server().game().LiveMatches(), 1u) << "the node that paired them holds the match";

  // p's commands go to node b through the bus; both players hear of every row.
  p.Submit(kWrongWords[0]);
  auto own = p.link->Event("submitted");
  EXPECT_EQ(own["me"], true);
  EXPECT_EQ(own["entity"], json::array({0, 0, 0, 1, 2}));
  EXPECT_EQ(q.link->Event("submitted")["entity"], own["entity"]);
  p.link->Send("/topic/match/fetch");
  auto record = p.link->Event("provideMatch")["match"];
  EXPECT_EQ(record["id"], match);
  EXPECT_EQ(record["players"][0]["matrix"], json::array({own["entity"]}));

  p.Submit(kAnswer);
  EXPECT_EQ(p.link->Event("submitted")["done"], true);
  EXPECT_EQ(p.link->Event("victory")["gold"], 100);
  EXPECT_EQ(q.link->Event("submitted")["me"], false);
  EXPECT_EQ(q.link->Event("defeat")["answer"], kAnswer);
  EXPECT_EQ(http_b.Get("/api/account", p.token).Json()["gold"], 500 - 50 + 100);
  EXPECT_EQ(http_a.Get("/api/account", q.token).Json()["gold"], 500 - 50);
  auto history = http_a.Get("/api/match/history", p.token).Json();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0][5], "victory");
}

TEST_F(Nodes, ANodeStartedAgainUnderItsNameTakesItsMatchUpAndBothPlayersPlayOn) {
  TestServer a(NodeOptions("node-a", redis_.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis_.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_a);
  StartAcross(p, q);  // node b holds the match
  q.Submit(kWrongWords[0]);
  q.link->Event("submitted");
  p.link->Event("submitted");

  q.link.reset();
  b.Restart();  // p stays connected to node a all along
  EXPECT_TRUE(b.log().Contains("took up 1 matches held before the restart"));
  EXPECT_EQ(b.server().game().LiveMatches(), 1u);
  q.Reconnect(b);
  p.Submit(kWrongWords[1]);
  EXPECT_EQ(p.link->Event("submitted")["me"], true) << "forwarded to the restarted node, which plays on";
  q.link->Event("submitted");
  q.Submit(kAnswer);
  EXPECT_EQ(q.link->Event("victory")["current"], true);
  EXPECT_EQ(p.link->Event("defeat")["current"], true);
  EXPECT_EQ(http_a.Get("/api/account", q.token).Json()["gold"], 500 - 50 + 100);
  p.Reconnect(a);
  q.Reconnect(b);
  EXPECT_TRUE(p.link->Sync().empty()) << "nothing kept: both were back before the outcome";
  EXPECT_TRUE(q.link->Sync().empty());
}

TEST_F(Nodes, TheQueuesAreSharedAWaitCancelledOnOneNodeIsNotPairedOnAnother) {
  TestServer a(NodeOptions("node-a", redis_.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis_.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);
  p.Start(1);
  p.link->Sync();
  p.link->Send("/topic/matcher/cancel");
  EXPECT_EQ(p.link->Event("canceled")["event"], "canceled");
  q.Start(1);
  q.link->Sync();
  EXPECT_EQ(a.server().game().Waiting(), 1u) << "q waits alone, seen from node a too";
  q.Start(1);
  EXPECT_EQ(q.link->NextError()["type"], "full");
  p.Start(1);
  EXPECT_EQ(p.link->Event("started")["league"], 1);
  EXPECT_EQ(q.link->Event("started")["league"], 1);
  EXPECT_EQ(a.server().game().Waiting(), 0u);
}

TEST_F(Nodes, AKilledNodesMatchIsResumedOnAnotherNodeWithItsRows) {
  // Declared first, so node a is gone before its folder.
  ScratchFolder folder("wordgame-nodes-");
  const auto& dir = folder.path;
  std::string words = WriteWordList(dir);
  std::string port_file = (dir / "port").string();
  NodeProcess node_a({WORDGAME_SERVER_BINARY, "--data-dir", (dir / "data").string(), "--port", "0", "--port-file",
                       port_file, "--dictionary", words, "--threads", "2", "--database", database_.address(), "--bus",
                       redis_.url(), "--node", "node-a", "--set", "bot.wait.seconds=1000"});
  ASSERT_TRUE(node_a.listening()) << node_a.output();
  unsigned short port = 0;
  std::ifstream(port_file) >> port;
  std::string ca = (dir / "data" / "ca.pem").string();
  TestServerOptions b_options = NodeOptions("node-b", redis_.url(), database_.address());
  b_options.answers.clear();  // node a drew the answer; node b reads it from the store
  TestServer b(b_options);
  HttpsClient http_a(port, ca), http_b(b.port(), b.ca_file());

  Player p{http_a.RegisterGuest(), nullptr};
  Player q{http_a.RegisterGuest(), nullptr};
  p.link = std::make_unique<StompTestClient>(port, ca, p.token);
  p.link->Handshake();
  q.link = std::make_unique<StompTestClient>(port, ca, q.token);
  q.link->Handshake();
  std::int64_t match = 0;
  try {
    match = StartAcross(p, q);
  } catch (const std::exception& e) {
    FAIL() << e.what() << "\n" << node_a.output();
  }
  auto db = database_.Open();
  ASSERT_TRUE(db) << db.error().message;
  std::string answer;
  {
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT answer FROM matches WHERE id = ?1");
    stmt.Bind(1, match);
    ASSERT_TRUE(stmt.Step());
    answer = stmt.Text(0);
  }
  std::vector<std::string> misses;
  for (const auto& word : kWrongWords)
    if (word != answer) misses.push_back(word);
  p.Submit(misses[0]);
  auto p_row = p.link->Event("submitted")["entity"];
  EXPECT_EQ(q.link->Event("submitted")["me"], false);
  q.Submit(misses[1]);
  auto q_row = q.link->Event("submitted")["entity"];
  q.Submit(misses[2]);
  EXPECT_EQ(q.link->Event("submitted")["me"], true);
  p.link->Send("/topic/match/hint", R"({"type":0})");
  EXPECT_TRUE(p.link->Event("hinted")["hint"].is_array());

  EXPECT_EQ(node_a.Kill(), 128 + SIGKILL);

  // Both come back through node b. Until node a's heartbeat lapses (3 s) the fetch waits on
  // node b; its ticks try again and take the match over.
  p.Reconnect(b);
  q.Reconnect(b);
  p.link->Send("/topic/match/fetch");
  ASSERT_TRUE(Eventually([&] {
    b.Advance(0.1);
    return b.server().game().LiveMatches() == 1;
  }, 15)) << [&] {
    std::string lines;
    for (const auto& line : b.log().Lines()) lines += line + "\n";
    return lines;
  }();
  auto record = p.link->Event("provideMatch")["match"];
  EXPECT_EQ(record["id"], match);
  EXPECT_EQ(record["players"][0]["matrix"], json::array({p_row}));
  ASSERT_EQ(record["players"][1]["matrix"].size(), 2u) << "every acknowledged row is back";
  EXPECT_EQ(record["players"][1]["matrix"][0], q_row);
  EXPECT_EQ(b.server().game().LiveMatches(), 1u);

  // The match goes on where it stood: the hint p bought stays bought, q's third row, then p
  // finds the word.
  p.link->Send("/topic/match/hint", R"({"type":0})");
  EXPECT_EQ(p.link->NextError()["type"], "used");
  q.Submit(misses[3]);
  EXPECT_EQ(q.link->Event("submitted")["me"], true);
  EXPECT_EQ(p.link->Event("submitted")["me"], false);
  p.Submit(answer);
  EXPECT_EQ(p.link->Event("submitted")["done"], true);
  EXPECT_EQ(p.link->Event("victory")["current"], true);
  EXPECT_EQ(q.link->Event("defeat")["answer"], answer);
  EXPECT_EQ(Count(*db.value(), "SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", match), 5);
  EXPECT_EQ(Count(*db.value(), "SELECT COUNT(*) FROM matches WHERE id = ?1 AND status = 'finished'", match), 1);
  EXPECT_EQ(http_b.Get("/api/account", p.token).Json()["gold"], 500 - 50 - 10 + 100) << "fee, one hint, prize";
  EXPECT_EQ(http_b.Get("/api/account", q.token).Json()["gold"], 500 - 50);
}

// A holder that took a forwarded command and died before running it is stood in for by a
// subscriber of its command channel that runs nothing. The player still gets an answer, an
// error on its queue once the bound has passed, and the command is not run by anyone else.
TEST_F(Nodes, AForwardedCommandIsAnsweredByItsHolderOrElseByAnError) {
  TestServer a(NodeOptions("node-a", redis_.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis_.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);
  auto match = StartAcross(p, q);
  auto errors_so_far = [&p] {
    int errors = 0;
    for (const auto& frame : p.link->Sync()) errors += frame.headers.at("subscription") == p.link->error_subscription();
    return errors;
  };

  // The holder runs it and says so: nothing is left waiting for an answer.
  p.Submit(kWrongWords[0]);
  EXPECT_EQ(p.link->Event("submitted")["me"], true);
  EXPECT_TRUE(Eventually([&] { return a.server().router().UnansweredCommands() == 0; }));
  a.Advance(5);
  EXPECT_EQ(errors_so_far(), 0) << "no error for a command its holder ran";

  b.server().bus().StopListening();
  auto address = ParseRedisAddress(redis_.url());
  ASSERT_TRUE(address.ok());
  auto taker = ConnectRedis(address.value(), std::chrono::seconds(5));
  ASSERT_TRUE(taker.ok()) << taker.error().message;
  std::string channel = "wordgame:" + std::to_string(address->db) + ":commands:node-b";
  auto* subscribed = static_cast<redisReply*>(redisCommand(taker.value(), "SUBSCRIBE %s", channel.c_str()));
  ASSERT_TRUE(subscribed);
  freeReplyObject(subscribed);

  p.Submit(kWrongWords[1]);
  void* raw = nullptr;
  ASSERT_EQ(redisGetReply(taker.value(), &raw), REDIS_OK);
  auto* taken = static_cast<redisReply*>(raw);
  ASSERT_TRUE(taken && taken->type == REDIS_REPLY_ARRAY && taken->elements == 3);
  EXPECT_NE(std::string(taken->element[2]->str).find("submit"), std::string::npos) << "the command was taken";
  freeReplyObject(taken);
  redisFree(taker.value());
  EXPECT_EQ(a.server().router().UnansweredCommands(), 1u);
  a.Advance(1);
  EXPECT_EQ(errors_so_far(), 0) << "the holder is given time";
  a.Advance(3);
  EXPECT_EQ(p.link->NextError(), (json{{"entity", "room"}, {"type", "notready"}}));
  EXPECT_EQ(a.server().router().UnansweredCommands(), 0u);
  EXPECT_EQ(Count(a.server().database(), "SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", match), 1)
      << "the command that was not run is not run elsewhere";
}

// A holder that dies after its answer has left but before its word that it ran the command: the
// answer, reaching the player's node, answers the command, so the player hears no refusal after it.
TEST_F(Nodes, AForwardedCommandsAnswerWithoutItsHoldersWordIsTheOnlyAnswer) {
  TestServer a(NodeOptions("node-a", redis_.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis_.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b);
  StartAcross(p, q);

  b.server().bus().StopListening();
  auto address = ParseRedisAddress(redis_.url());
  ASSERT_TRUE(address.ok());
  auto taker = ConnectRedis(address.value(), std::chrono::seconds(5));
  auto teller = ConnectRedis(address.value(), std::chrono::seconds(5));
  ASSERT_TRUE(taker.ok() && teller.ok());
  const std::string prefix = "wordgame:" + std::to_string(address->db);
  auto* subscribed = static_cast<redisReply*>(redisCommand(taker.value(), "SUBSCRIBE %s", (prefix + ":commands:node-b").c_str()));
  ASSERT_TRUE(subscribed);
  freeReplyObject(subscribed);

  // Two commands in flight: the first one's answer comes as node b would send it, with no word
  // after it; the second gets nothing at all.
  p.Submit(kWrongWords[0]);
  p.Submit(kWrongWords[1]);
  for (int taken = 0; taken < 2; ++taken) {
    void* raw = nullptr;
    ASSERT_EQ(redisGetReply(taker.value(), &raw), REDIS_OK);
    freeReplyObject(raw);
  }
  EXPECT_EQ(a.server().router().UnansweredCommands(), 2u);
  const std::string answer = json{{"event", "submitted"}, {"me", true}, {"entity", {0, 0, 0, 0, 0}}, {"done", false}}.dump();
  auto* told = static_cast<redisReply*>(
      redisCommand(teller.value(), "PUBLISH %s %s", (prefix + ":to:" + p.id()).c_str(), ("node-b\nm\n" + answer).c_str()));
  ASSERT_TRUE(told);
  freeReplyObject(told);
  EXPECT_EQ(p.link->Event("submitted")["me"], true);
  EXPECT_TRUE(Eventually([&] { return a.server().router().UnansweredCommands() == 1; })) << "the answer settles the first";
  redisFree(taker.value());
  redisFree(teller.value());

  a.Advance(4);
  EXPECT_EQ(p.link->NextError(), (json{{"entity", "room"}, {"type", "notready"}})) << "the second is refused";
  EXPECT_EQ(a.server().router().UnansweredCommands(), 0u);
  int more_errors = 0;
  for (const auto& frame : p.link->Sync()) more_errors += frame.headers.at("subscription") == p.link->error_subscription();
  EXPECT_EQ(more_errors, 0) << "one refusal, for the command nobody answered";
}

// The holder killed with commands on their way to it: players connected to node a whose matches
// node b (a process of its own) holds submit rows as fast as they are answered, and node b is
// killed with SIGKILL part way. Every command sent is answered on its player's connection, once:
// "submitted" (by node b before it died, or by node a once it has taken the match over) or an
// error; and in the store no row is there twice and every row answered "submitted" is there.
TEST_F(Nodes, AHolderKilledUnderLoadLeavesNoForwardedCommandUnanswered) {
  constexpr int kPairs = 24;
  constexpr int kRowsEach = 5;                   // fewer than a seat's rows, so no match ends
  constexpr int kKillAfter = kPairs * 2;         // answers before the kill
  constexpr int kAnswerWaitMs = 30000;           // for one command, in real time
  ScratchFolder folder("wordgame-kill-");
  const auto& dir = folder.path;
  std::string port_file = (dir / "port").string();
  NodeProcess node_b({WORDGAME_SERVER_BINARY, "--data-dir", (dir / "data").string(), "--port", "0", "--port-file",
                      port_file, "--dictionary", WriteWordList(dir), "--threads", "2", "--database",
                      database_.address(), "--bus", redis_.url(), "--node", "node-b", "--set",
                      // Node a's clock stands months before node b's: node b must see no waiter of
                      // node a's as waiting long enough for a bot.
                      "bot.wait.seconds=1000000000"});
  ASSERT_TRUE(node_b.listening()) << node_b.output();
  unsigned short b_port = 0;
  std::ifstream(port_file) >> b_port;
  std::string b_ca = (dir / "data" / "ca.pem").string();
  TestServerOptions a_options = NodeOptions("node-a", redis_.url(), database_.address());
  a_options.answers.clear();  // node b draws the answers; node a reads them from the store
  TestServer a(a_options);
  HttpsClient http_a(a.port(), a.ca_file());

  struct Seat {
    Player p;  // on node a, its commands forwarded to node b
    Player q;  // on node b, silent
    std::int64_t match = 0;
    std::int64_t id = 0;
    std::vector<std::string> words;  // distinct, none of them the answer
    std::vector<std::string> accepted;
    int errors = 0;
    std::string fault;
  };
  std::vector<Seat> seats(kPairs);
  auto db = database_.Open();
  ASSERT_TRUE(db) << db.error().message;
  for (auto& seat : seats) {
    seat.p = Join(a, http_a);
    seat.q = Player{http_a.RegisterGuest(), nullptr};
    seat.q.link = std::make_unique<StompTestClient>(b_port, b_ca, seat.q.token);
    seat.q.link->Handshake();
    try {
      seat.match = StartAcross(seat.p, seat.q);
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << node_b.output();
    }
    seat.id = std::stoll(seat.p.id());
    auto lock = db.value()->Lock();
    auto stmt = db.value()->Prepare(lock, "SELECT answer FROM matches WHERE id = ?1");
    stmt.Bind(1, seat.match);
    ASSERT_TRUE(stmt.Step());
    std::string answer = stmt.Text(0);
    for (const auto& word : kWrongWords)
      if (word != answer && seat.words.size() < static_cast<std::size_t>(kRowsEach)) seat.words.push_back(word);
  }
  ASSERT_EQ(a.server().game().LiveMatches(), 0u) << "node b holds every match";

  std::mutex mutex;
  std::condition_variable changed;
  int answered = 0, finished = 0;
  auto note = [&](bool done) {
    std::lock_guard lock(mutex);
    ++answered;
    finished += done;
    changed.notify_all();
  };
  // One command's answer: "submitted" for this player, or a message on the error queue.
  auto await_answer = [](Seat& seat) -> std::optional<bool> {
    for (;;) {
      auto frame = seat.p.link->Next(kAnswerWaitMs);
      if (!frame) return std::nullopt;
      if (frame->command != "MESSAGE") continue;
      if (frame->headers["subscription"] == seat.p.link->error_subscription()) return false;
      auto body = frame->Json();
      if (body.is_object() && body.value("event", "") == "submitted" && body.value("me", false)) return true;
    }
  };
  std::vector<std::thread> players;
  for (auto& seat : seats)
    players.emplace_back([&, &seat = seat] {
      bool done = false;
      try {
        for (std::size_t i = 0; i < seat.words.size(); ++i) {
          seat.p.Submit(seat.words[i]);
          auto answer = await_answer(seat);
          if (!answer) {
            seat.fault = "no answer to \"" + seat.words[i] + "\" within " + std::to_string(kAnswerWaitMs) + " ms";
            break;
          }
          if (*answer) seat.accepted.push_back(seat.words[i]);
          seat.errors += !*answer;
          done = i + 1 == seat.words.size();
          note(done);
        }
        // Anything caused earlier has come by the receipt: a second answer to a command shows here.
        if (seat.fault.empty())
          for (auto& frame : seat.p.link->Sync()) {
            if (frame.command != "MESSAGE") continue;
            if (frame.headers["subscription"] == seat.p.link->error_subscription())
              seat.fault = "a second answer: " + frame.body;
            else if (frame.Json().value("event", "") == "submitted" && frame.Json().value("me", false))
              seat.fault = "a second \"submitted\": " + frame.body;
          }
      } catch (const std::exception& e) {
        seat.fault = e.what();
      }
      if (!done) note(true);
    });
  {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return answered >= kKillAfter; }))
        << answered << " answers before the kill";
  }
  EXPECT_EQ(node_b.Kill(), 128 + SIGKILL);
  // Node a's clock moves, a twentieth of a second a step, so its bound on a holder's word can
  // pass; its ticks take the matches over once node b's heartbeat has lapsed. Each step waits
  // for the next answer, or a moment when none comes.
  bool all_done = false;
  for (auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
       !all_done && std::chrono::steady_clock::now() < give_up;) {
    a.Advance(0.05);
    std::unique_lock lock(mutex);
    int before = answered;
    all_done = changed.wait_for(lock, std::chrono::milliseconds(20),
                                [&] { return finished == kPairs || answered != before; }) &&
               finished == kPairs;
  }
  for (auto& thread : players) thread.join();
  ASSERT_TRUE(all_done);

  int sent = 0, errors = 0, unanswered = 0;
  for (auto& seat : seats) {
    SCOPED_TRACE("player " + std::to_string(seat.id) + " in match " + std::to_string(seat.match));
    EXPECT_EQ(seat.fault, "");
    unanswered += !seat.fault.empty();
    sent += static_cast<int>(seat.words.size());
    errors += seat.errors;
    std::vector<std::string> stored;
    {
      auto lock = db.value()->Lock();
      auto stmt = db.value()->Prepare(lock, "SELECT word FROM match_rows WHERE match_id = ?1 AND account_id = ?2");
      stmt.Bind(1, seat.match);
      stmt.Bind(2, seat.id);
      while (stmt.Step()) stored.push_back(stmt.Text(0));
    }
    std::set<std::string> once(stored.begin(), stored.end());
    EXPECT_EQ(once.size(), stored.size()) << "a row applied twice";
    for (const auto& word : seat.accepted) EXPECT_TRUE(once.contains(word)) << "answered \"submitted\", not stored: " << word;
    for (const auto& word : stored)
      EXPECT_NE(std::find(seat.words.begin(), seat.words.end(), word), seat.words.end()) << "a row nobody sent";
  }
  EXPECT_EQ(unanswered, 0) << "of " << sent << " commands (" << errors << " answered by an error)";
  std::cout << sent << " commands, " << errors << " answered by an error, " << unanswered << " unanswered\n";
  EXPECT_EQ(a.server().router().UnansweredCommands(), 0u);
}

TEST_F(Nodes, RedisAwayForAWhileCostsNoAcknowledgedRowOrGold) {
  PrivateRedis redis;
  ASSERT_TRUE(redis.available());
  TestServer a(NodeOptions("node-a", redis.url(), database_.address()));
  TestServer b(NodeOptions("node-b", redis.url(), database_.address()));
  HttpsClient http_a(a.port(), a.ca_file()), http_b(b.port(), b.ca_file());
  Player p = Join(a, http_a), q = Join(b, http_b), r = Join(a, http_a);
  auto match = StartAcross(p, q);
  int acknowledged = 0;
  p.Submit(kWrongWords[0]);
  p.link->Event("submitted");
  q.link->Event("submitted");
  ++acknowledged;

  redis.Stop();
  // Commands that need the bus fail with an answer, at once.
  p.Submit(kWrongWords[1]);
  EXPECT_EQ(p.link->NextError()["type"], "notready") << "p's match is held by node b, out of reach";
  r.Start(0);
  EXPECT_EQ(r.link->NextError()["type"], "notready") << "the queues are out of reach";
  // The node that holds the match goes on with its own players.
  q.Submit(kWrongWords[2]);
  EXPECT_EQ(q.link->Event("submitted")["me"], true);
  ++acknowledged;
  EXPECT_TRUE(Eventually([&] { return a.log().Contains("bus: lost redis") && b.log().Contains("bus: lost redis"); }));

  redis.StartAgain();
  // The nodes find Redis again by themselves; node b records its match again.
  auto* bus_a = dynamic_cast<RedisBus*>(&a.server().bus());
  ASSERT_NE(bus_a, nullptr);
  ASSERT_TRUE(Eventually([&] {
    auto route = a.server().bus().Locate(std::stoll(p.id()));
    return bus_a->Listening(std::stoll(p.id())) && route && route.value();
  }, 15)) << [&] {
    std::string lines;
    for (auto* node : {&a, &b})
      for (const auto& line : node->log().Lines()) lines += line + "\n";
    return lines;
  }();
  p.Submit(kWrongWords[1]);
  EXPECT_EQ(p.link->Event("submitted")["me"], true);
  ++acknowledged;
  p.Submit(kAnswer);
  EXPECT_EQ(p.link->Event("submitted")["done"], true);
  ++acknowledged;
  EXPECT_EQ(p.link->Event("victory")["gold"], 100);
  r.Start(0);
  r.link->Sync();
  EXPECT_EQ(a.server().game().Waiting(), 1u) << "matchmaking works again";

  auto db = database_.Open();
  ASSERT_TRUE(db) << db.error().message;
  EXPECT_EQ(Count(*db.value(), "SELECT COUNT(*) FROM match_rows WHERE match_id = ?1", match), acknowledged);
  EXPECT_EQ(http_a.Get("/api/account", p.token).Json()["gold"], 500 - 50 + 100);
  EXPECT_EQ(http_a.Get("/api/account", q.token).Json()["gold"], 500 - 50);
  EXPECT_EQ(http_a.Get("/api/account", r.token).Json()["gold"], 500) << "no fee for a start that failed";
}

}  // namespace
}  // namespace wordgame::server
