// What the server stores outlives it: accounts and tokens, gold, names, news, scores. A match
// left open by a stop is taken up again on the next start, so its players play on; one that
// cannot be is ended with the fees given back, and its players are told when they return.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "app/admin.h"
#include "app/server.h"
#include "core/random.h"
#include "store/database.h"
#include "support/match_players.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace wordgame::server {
namespace {

using namespace testing;

// Each test plays matches through client links, stops the server, starts it again on the same
// store, and compares what players are told and what gold they hold with what went before. The
// first four use a TestServer, whose clock the test can move; the last runs the server as a
// separate process, so that it can be killed outright. GoldOf and EventNames read results through
// the clients, while ChangeStore and StoredAnswer open the server's database directly. Waiting for
// an event orders the steps: it shows that the server has handled the earlier request before the
// test reads gold or stops it.
TEST(Restart, DataSurvives) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  Player b = Join(server, http);
  ASSERT_EQ(http.Post("/api/account", R"({"name":"مریم"})", a.token).status, 200);
  ASSERT_EQ(http.Post("/api/assets/unlock?assetId=5", "{}", a.token).status, 200);
  std::string out;
  ASSERT_EQ(RunAdmin(server.data_dir(), server.database(), {"post-news", "سلام"}, out), 0);
  a.Start(3);
  a.link->Event("started");
  a.Submit(kAnswer);
  a.link->Event("victory");
  // The solo match is already won here, so the league match that starts next is the only one left
  // open at the restart.
  a.Start(0);
  b.Start(0);
  a.link->Event("started");
  b.link->Event("started");
  EXPECT_EQ(http.Get("/api/account", b.token).Json()["gold"], 450);

  a.link.reset();
  b.link.reset();
  server.Restart();
  // The port and CA file are read again, since the first client was built with the values from
  // before the restart.
  HttpsClient after(server.port(), server.ca_file());
  auto account = after.Get("/api/account", a.token);
  ASSERT_EQ(account.status, 200) << "tokens survive";
  EXPECT_EQ(account.Json()["name"], "مریم");
  // Starts from 500: 150 for the unlock leaves 350, the solo prize of 20 makes 370, and the league
  // fee of 50 leaves 320. A refund of the open match would show as 370.
  EXPECT_EQ(account.Json()["gold"], 500 - 150 + 20 - 50) << "unlock, solo prize and the open match's fee kept";
  EXPECT_EQ(account.Json()["mwin"], 1);
  EXPECT_EQ(after.Get("/api/account", b.token).Json()["gold"], 450);
  EXPECT_EQ(after.Post("/api/assets/list", "[1]", a.token).Json()[5]["unlock"], true);
  EXPECT_EQ(after.Get("/api/news/current", a.token).Json()["body"], "سلام");
  EXPECT_EQ(after.Get("/api/leaderboard/user-total/compound", a.token).Json()["me"][4], 5);
  EXPECT_TRUE(server.log().Contains("took up 1 matches held before the restart"));
}

// The player's gold as the server holds it.
std::int64_t GoldOf(TestServer& server, const Player& player) {
  // A new client on each call picks up the current port, so the helper works both before and after
  // a restart.
  HttpsClient http(server.port(), server.ca_file());
  return http.Get("/api/account", player.token).Json()["gold"].get<std::int64_t>();
}

// Runs one statement on the server's own database, beside the running server.
void ChangeStore(TestServer& server, const std::string& sql) {
  auto db = Database::Open(DatabaseTarget(server.data_dir(), server.database()));
  // A failed ASSERT returns from this helper only; the calling test records the failure and
  // carries on.
  ASSERT_TRUE(db.ok()) << db.error().message;
  auto lock = db.value()->Lock();
  ASSERT_TRUE(db.value()->Exec(lock, sql)) << db.value()->LastError();
}

// Every event message among FRAMES, by name.
std::vector<std::string> EventNames(const std::vector<TestFrame>& frames) {
  std::vector<std::string> names;
  // Frames are kept in order of arrival, and those whose body has no "event", such as error-queue
  // refusals, are left out.
  for (const auto& frame : frames)
    if (auto body = frame.Json(); frame.command == "MESSAGE" && body.is_object() && body.contains("event"))
      names.push_back(body["event"].get<std::string>());
  return names;
}

TEST(Restart, LeagueMatchPlaysOnWithItsSeatsRowsClockAndHints) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  Player b = Join(server, http);
  a.Start(0);
  b.Start(0);
  a.link->Event("started");
  b.link->Event("started");
  a.Submit(kWrongWords[0]);
  a.link->Event("submitted");
  b.link->Event("submitted");
  a.link->Send("/topic/match/hint", R"({"type":0})");
  a.link->Event("hinted");
  // Read only after "hinted", so the hint's price is already taken: 500 less the fee of 50 and the
  // hint's 10 is 440.
  std::int64_t a_gold = GoldOf(server, a);
  EXPECT_EQ(a_gold, 500 - 50 - 10);
  a.link->Send("/topic/match/fetch");
  auto began = a.link->Event("provideMatch")["match"]["createdDate"];
  // Moves time on from the start of the match, so a restart that stamped the match anew would give
  // a createdDate different from the one saved above.
  server.Advance(60);

  a.link.reset();
  b.link.reset();
  server.Restart();
  EXPECT_TRUE(server.log().Contains("took up 1 matches held before the restart"));
  a.Reconnect(server);
  b.Reconnect(server);
  // Asks for the same hint type as before the restart. The gold check at the end of the test also
  // shows that this second request cost nothing.
  a.link->Send("/topic/match/hint", R"({"type":0})");
  EXPECT_EQ(a.link->NextError()["type"], "used") << "a hint bought before the restart is not sold again";
  a.Submit(kWrongWords[1]);
  EXPECT_EQ(a.link->Event("submitted")["me"], true) << "the reconnected player's next guess is accepted";
  EXPECT_EQ(b.link->Event("submitted")["me"], false);
  a.link->Send("/topic/match/fetch");
  auto record = a.link->Event("provideMatch")["match"];
  EXPECT_EQ(record["createdDate"], began) << "the clock runs from when the match began";
  // Stays 0 if the player is not in the record at all, so that case fails the check too.
  std::size_t a_rows = 0;
  for (const auto& player : record["players"])
    if (player["user"]["id"] == a.id()) a_rows = player["matrix"].size();
  EXPECT_EQ(a_rows, 2u) << "the row before the restart and the one after";

  b.Submit(kAnswer);
  auto won = b.link->Event("victory");
  EXPECT_EQ(won["current"], true);
  EXPECT_EQ(a.link->Event("defeat")["current"], true);
  // The prize is taken from the victory message, so this compares what was told with what was
  // stored without fixing the amount.
  EXPECT_EQ(GoldOf(server, b), 450 + won["gold"].get<std::int64_t>());
  EXPECT_EQ(GoldOf(server, a), a_gold);
}

TEST(Restart, SoloMatchDecidedBeforeItsPlayerIsBackIsToldOnReturn) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  a.Start(3);
  a.link->Event("started");
  a.Submit(kWrongWords[0]);
  a.link->Event("submitted");
  a.link.reset();

  // Down for longer than the match's clock: the first tick after the start decides it.
  server.clock().Advance(Seconds(400));
  server.Restart();
  // Must come before the reconnect: the tick decides the match while the player has no link, so
  // the defeat has to be kept until they return.
  server.Advance(0.1);
  a.Reconnect(server);
  auto defeat = a.link->Event("defeat");
  EXPECT_EQ(defeat["current"], true);
  EXPECT_EQ(defeat["answer"], kAnswer);
  // A second new link shows that delivering the defeat used it up, so it is not sent on every
  // connection.
  a.Reconnect(server);
  EXPECT_TRUE(EventNames(a.link->Sync()).empty()) << "told once";
}

TEST(Restart, MatchThatCannotBeTakenUpIsEndedRefundedAndToldOnReturn) {
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player a = Join(server, http);
  Player b = Join(server, http);
  a.Start(1);
  b.Start(1);
  a.link->Event("started");
  b.link->Event("started");
  // This guess puts a row in the store. Without it the UPDATE below would match nothing and the
  // match could still be rebuilt.
  a.Submit(kWrongWords[0]);
  a.link->Event("submitted");
  EXPECT_EQ(GoldOf(server, a), 500 - 120);
  a.link.reset();
  b.link.reset();
  // A row no node can read back: the match cannot be rebuilt.
  ChangeStore(server, "UPDATE match_rows SET marks = 'not marks'");

  server.Restart();
  EXPECT_TRUE(server.log().Contains("cannot be taken up"));
  EXPECT_EQ(GoldOf(server, a), 500);
  EXPECT_EQ(GoldOf(server, b), 500);
  // Both players are owed the refund and the news, though only one of them had guessed.
  for (Player* player : {&a, &b}) {
    player->Reconnect(server);
    auto draw = player->link->Event("draw");
    EXPECT_EQ(draw["current"], true);
    EXPECT_EQ(draw["gold"], 120) << "the refund";
    EXPECT_EQ(draw["answer"], kAnswer);
    player->link->Send("/topic/match/fetch");
    EXPECT_EQ(player->link->NextError()["type"], "notready") << "the match is over";
  }
  a.Reconnect(server);
  EXPECT_TRUE(EventNames(a.link->Sync()).empty()) << "told once";
}

// A real server process killed with SIGKILL mid-match and started again on the same data and
// port, as a crash and a supervisor's restart would do it; the players reconnect to the same
// address the way the game does (no fetch), and play on.
struct KillCase {
  const char* name;
  int league;
  std::size_t players;
  bool break_store;  // a stored row the new process cannot read back
};

// Reads the answer from the store because the separate process picks its own word. Gives an empty
// string if the database does not open or the match has no row, which the caller treats as
// failure. Bound parameters count from 1, result columns from 0.
std::string StoredAnswer(const std::string& data_dir, const std::string& database, std::int64_t match) {
  auto db = Database::Open(DatabaseTarget(data_dir, database));
  if (!db) return {};
  auto lock = db.value()->Lock();
  auto stmt = db.value()->Prepare(lock, "SELECT answer FROM matches WHERE id = ?1");
  stmt.Bind(1, match);
  return stmt.Step() ? stmt.Text(0) : std::string();
}

TEST(Restart, KilledServerStartedAgainPlaysItsMatchesOnOrEndsThem) {
  const KillCase cases[] = {
      {"solo", 3, 1, false},
      {"league", 0, 2, false},
      {"league that cannot be taken up", 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The random suffix keeps runs and cases from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("wordgame-restart-" + SecretHex(6));
    std::filesystem::create_directories(dir);
    std::string data = (dir / "data").string();
    // Declared before the processes, so it is destroyed after them.
    TestDatabase database;
    std::vector<std::string> args = {"--dictionary", WriteWordList(dir), "--threads", "2", "--set",
                                     "bot.wait.seconds=600"};
    if (database.postgres()) args.insert(args.end(), {"--database", database.address()});
    auto first = std::make_unique<ServerProcess>(data, args);
    ASSERT_TRUE(first->listening()) << first->Output();
    unsigned short port = first->port();
    std::string ca = first->ca_file();
    HttpsClient http(port, ca);
    std::vector<Player> players;
    // Captures the first process's port and CA file by reference and is used again for the second
    // process, so reconnecting works only if that one serves the same address. The old link is
    // dropped before the new one is opened.
    auto connect = [&](Player& player) {
      player.link.reset();
      player.link = std::make_unique<StompTestClient>(port, ca, player.token);
      player.link->Handshake();
    };
    for (std::size_t i = 0; i < c.players; ++i) {
      players.push_back({http.RegisterGuest(), nullptr});
      connect(players.back());
    }
    // Everyone starts before anyone waits: in a league case the first player's "started" comes
    // only once the second has joined.
    for (auto& player : players) player.Start(c.league);
    std::int64_t match = 0;
    for (auto& player : players) match = player.link->Event("started")["matchId"].get<std::int64_t>();
    std::string answer = StoredAnswer(data, database.address(), match);
    ASSERT_FALSE(answer.empty());
    // The stored answer may be one of kWrongWords, so it is filtered out; otherwise a guess meant
    // to miss could win the match.
    std::vector<std::string> wrong;
    for (const auto& word : kWrongWords)
      if (word != answer) wrong.push_back(word);
    // The vector no longer grows from here on, so this reference stays valid.
    Player& mover = players[0];
    mover.Submit(wrong[0]);
    ASSERT_EQ(mover.link->Event("submitted")["me"], true);
    std::int64_t gold_before = http.Get("/api/account", mover.token).Json()["gold"].get<std::int64_t>();

    // A process ended by a signal is reported as 128 plus the signal number, so SIGKILL (9) gives
    // 137.
    ASSERT_EQ(first->Stop(SIGKILL), 128 + SIGKILL);
    // Links are dropped only after the kill, so the server dies with its players still connected
    // and gets no chance to handle their leaving.
    for (auto& player : players) player.link.reset();
    if (c.break_store) {
      // This scope closes the connection and its lock before the second process opens the
      // database.
      auto db = Database::Open(DatabaseTarget(data, database.address()));
      ASSERT_TRUE(db.ok()) << db.error().message;
      auto lock = db.value()->Lock();
      ASSERT_TRUE(db.value()->Exec(lock, "UPDATE match_rows SET marks = 'not marks'"));
    }
    std::vector<std::string> again = args;
    // The first run was given no port; this one is told to take the same port, because the players
    // come back to the old address.
    again.insert(again.end(), {"--port", std::to_string(port)});
    ServerProcess second(data, again);
    ASSERT_TRUE(second.listening()) << second.Output();
    ASSERT_EQ(second.port(), port);
    HttpsClient after(port, ca);
    for (auto& player : players) connect(player);

    if (!c.break_store) {
      EXPECT_TRUE(second.OutputContains("took up 1 matches held before the restart")) << second.Output();
      mover.Submit(wrong[1]);
      EXPECT_EQ(mover.link->Event("submitted")["me"], true) << "the next guess is accepted";
      mover.Submit(answer);
      EXPECT_EQ(mover.link->Event("submitted")["done"], true);
      auto won = mover.link->Event("victory");
      EXPECT_EQ(won["current"], true);
      EXPECT_EQ(after.Get("/api/account", mover.token).Json()["gold"], gold_before + won["gold"].get<std::int64_t>())
          << "the stored gold agrees with the prize told";
      // The solo case has one player, so this loop does not run there.
      for (std::size_t i = 1; i < players.size(); ++i) EXPECT_EQ(players[i].link->Event("defeat")["current"], true);
    } else {
      EXPECT_TRUE(second.OutputContains("cannot be taken up")) << second.Output();
      for (auto& player : players) {
        auto draw = player.link->Event("draw");
        // The league fee of 50 brings each player from 450 back to 500.
        EXPECT_EQ(draw["gold"], 50) << "the fee given back";
        EXPECT_EQ(draw["answer"], answer);
        EXPECT_EQ(after.Get("/api/account", player.token).Json()["gold"], 500) << "refunded in the store";
      }
    }
    for (auto& player : players) player.link.reset();
    // Unlike the kill, SIGTERM must lead to an orderly exit with status 0, and the directory is
    // removed only after that.
    EXPECT_EQ(second.Stop(SIGTERM), 0);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace wordgame::server
