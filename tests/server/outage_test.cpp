// The PostgreSQL server stopped for a while under a real server process with players on it:
// requests fail with clear errors meanwhile, the node recovers by itself once the database is
// back, and every row and gold change that was acknowledged is in the database afterwards. The
// cluster is the test's own, since stopping the shared one would stop every other test too.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include "core/random.h"
#include "store/database.h"
#include "support/match_players.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace wordgame::server {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr std::int64_t kStartGold = 500;
constexpr std::int64_t kPackageGold = 5000;  // "pkg-1"
constexpr std::int64_t kSoloPrize = 20;

// A throwaway cluster of the test's own, through the same script as the shared one.
class OwnCluster {
 public:
  explicit OwnCluster(const fs::path& state) : state_(state.string()) { ok_ = Script("start"); }
  ~OwnCluster() { Script("stop"); }
  bool ok() const { return ok_; }
  std::string Address() const {
    std::string line;
    std::ifstream(state_ + "/address") >> line;
    return line;
  }
  bool Halt() { return Script("halt"); }
  bool Resume() { return Script("resume"); }

 private:
  bool Script(const char* action) {
    std::string command = std::string("sh ") + WORDGAME_TEST_CLUSTER_SCRIPT + " " + action + " " + state_ + " >/dev/null";
    return std::system(command.c_str()) == 0;
  }
  std::string state_;
  bool ok_ = false;
};

// What the players were told, to be found in the database afterwards.
struct Told {
  std::mutex mutex;
  std::vector<std::tuple<std::int64_t, std::int64_t, int>> rows;  // match, account, index
  std::map<std::int64_t, std::int64_t> gold;       // acknowledged gold changes per account
  std::map<std::int64_t, std::int64_t> uncertain;  // changes whose answer was lost
  std::atomic<int> row_count{0};
  std::atomic<int> refusals{0};
};

// Players wait here while the database is away, instead of hammering the node.
class DatabaseState {
 public:
  void Set(bool up) {
    {
      std::lock_guard lock(mutex_);
      up_ = up;
    }
    changed_.notify_all();
  }
  void WaitUp() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return up_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool up_ = true;
};

// The next message with event NAME, or an error-queue message. Each wait is bounded far above
// the outage and never cut short: a read cancelled halfway would leave the TLS stream unusable.
nlohmann::json Await(StompTestClient& link, const std::string& name) {
  for (int frames = 0; frames < 50; ++frames) {
    auto frame = link.Next(60000);
    if (!frame) break;
    if (frame->command != "MESSAGE") continue;
    auto body = frame->Json();
    if (body.is_object() && (body.value("event", "") == name || !body.contains("event"))) return body;
  }
  throw std::runtime_error("no \"" + name + "\" event arrived");
}

// Solo matches back to back and a gold package claimed after each, until told to stop.
void Play(StompTestClient& link, HttpsClient& http, const std::string& token, Told& told, DatabaseState& database,
          const std::atomic<bool>& stop) {
  std::int64_t account = std::stoll(link.user_name());
  while (!stop) {
    link.Send("/topic/matcher/start", R"({"matchType":3,"lang":"en"})");
    auto started = Await(link, "started");
    if (!started.contains("event")) {
      ++told.refusals;  // the database is away: the start was refused, clearly
      database.WaitUp();
      continue;
    }
    std::int64_t match = started["matchId"].get<std::int64_t>();
    for (int row = 0; row < 10; ++row) {
      link.Send("/topic/match/submit", nlohmann::json{{"word", kWrongWords[static_cast<std::size_t>(row)]}}.dump());
      auto submitted = Await(link, "submitted");
      ASSERT_EQ(submitted.value("event", ""), "submitted") << submitted.dump();
      {
        std::lock_guard lock(told.mutex);
        told.rows.emplace_back(match, account, row);
      }
      ++told.row_count;
      if (!submitted.value("done", false)) continue;
      auto victory = Await(link, "victory");
      std::lock_guard lock(told.mutex);
      if (victory.contains("gold"))
        told.gold[account] += victory["gold"].get<std::int64_t>();
      else
        told.uncertain[account] += kSoloPrize;  // told without its prize: stored or not
      break;
    }
    auto claim = http.Get("/api/products/pkg-1/claim", token);
    std::lock_guard lock(told.mutex);
    (claim.status == 200 ? told.gold : told.uncertain)[account] += kPackageGold;
  }
}

// Every acknowledged row is stored, and each player holds at least the gold it was told of (and
// no more than that plus the changes whose answers were lost).
void ExpectAllStored(Database& db, Told& told, const std::vector<std::int64_t>& accounts) {
  auto lock = db.Lock();
  int lost = 0;
  for (const auto& [match, account, index] : told.rows) {
    auto stmt = db.Prepare(lock, "SELECT COUNT(*) FROM match_rows WHERE match_id = ?1 AND account_id = ?2 AND idx = ?3");
    stmt.Bind(1, match).Bind(2, account).Bind(3, static_cast<std::int64_t>(index));
    if (!stmt.Step() || stmt.Int(0) != 1) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << told.rows.size() << " acknowledged rows";
  for (std::int64_t account : accounts) {
    auto stmt = db.Prepare(lock, "SELECT gold FROM accounts WHERE id = ?1");
    ASSERT_TRUE(stmt.Bind(1, account).Step());
    std::int64_t acknowledged = kStartGold + told.gold[account];
    EXPECT_GE(stmt.Int(0), acknowledged) << "account " << account << " lost acknowledged gold";
    EXPECT_LE(stmt.Int(0), acknowledged + told.uncertain[account]) << "account " << account;
  }
}

TEST(Outage, TheDatabaseStoppedAndStartedAgainLosesNothingAcknowledged) {
  if (!TestDatabase().postgres()) GTEST_SKIP() << "a database server that goes away is a PostgreSQL case";
  auto dir = fs::temp_directory_path() / ("wordgame-outage-" + SecretHex(6));
  fs::create_directories(dir);
  // Removed after the cluster has stopped (which needs its folder), however the test ends.
  struct RemoveDir {
    fs::path dir;
    ~RemoveDir() { fs::remove_all(dir); }
  } remove_dir{dir};
  OwnCluster cluster(dir / "cluster");
  ASSERT_TRUE(cluster.ok());
  std::string words = (dir / "words.dic").string();
  {
    std::ofstream out(words);
    out << kWrongWords.size() << "\n";
    for (const auto& w : kWrongWords) out << w << "\n";
  }
  ServerProcess server((dir / "data").string(),
                       {"--database", cluster.Address() + "/postgres", "--dictionary", words, "--threads", "2",
                        "--set", "products.claim.daily.limit=1000000"});
  ASSERT_TRUE(server.listening()) << server.Output();
  HttpsClient http(server.port(), server.ca_file());

  struct Seat {
    std::string token;
    std::unique_ptr<StompTestClient> link;
  };
  std::vector<Seat> seats;
  for (int i = 0; i < 5; ++i) {
    Seat seat{http.RegisterGuest(), nullptr};
    seat.link = std::make_unique<StompTestClient>(server.port(), server.ca_file(), seat.token);
    seat.link->Handshake();
    seats.push_back(std::move(seat));
  }
  Seat& probe = seats.back();  // asks while the database is away; the others play
  Told told;
  DatabaseState database;
  std::atomic<bool> stop{false};
  std::vector<std::thread> players;
  // However the test ends, the players end first: the server is killed under them, which cuts
  // their waits short, and they are joined.
  struct EndPlayers {
    ServerProcess& server;
    std::atomic<bool>& stop;
    DatabaseState& database;
    std::vector<std::thread>& players;
    ~EndPlayers() {
      stop = true;
      database.Set(true);
      server.Stop(SIGKILL);
      for (auto& player : players)
        if (player.joinable()) player.join();
    }
  } end_players{server, stop, database, players};
  for (std::size_t i = 0; i + 1 < seats.size(); ++i)
    players.emplace_back([&, i] {
      try {
        Play(*seats[i].link, http, seats[i].token, told, database, stop);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "player " << i << ": " << e.what();
      }
    });

  ASSERT_TRUE(Eventually([&] { return told.row_count >= 200; }, 60)) << told.row_count;
  probe.link->Send("/topic/matcher/start", R"({"matchType":3,"lang":"en"})");
  std::int64_t probe_match = Await(*probe.link, "started").value("matchId", std::int64_t{0});
  database.Set(false);
  ASSERT_TRUE(cluster.Halt());
  auto away = http.Get("/api/account", probe.token);
  EXPECT_EQ(away.status, 503) << away.body;
  EXPECT_EQ(away.Json()["error"], "database unavailable") << away.body;
  // A row submitted while the database is away waits for it; a start is refused at once.
  probe.link->Send("/topic/match/submit", nlohmann::json{{"word", kWrongWords[0]}}.dump());
  EXPECT_TRUE(Eventually([&] { return server.OutputContains("rows, trying again"); }, 30)) << server.Output();
  probe.link->Send("/topic/matcher/start", R"({"matchType":3,"lang":"en"})");
  EXPECT_EQ(probe.link->NextError(), (nlohmann::json{{"entity", "room"}, {"type", "notready"}}))
      << "a refusal, at once, not a start and not the row's answer";
  ASSERT_TRUE(cluster.Resume());
  database.Set(true);
  EXPECT_EQ(Await(*probe.link, "submitted").value("event", ""), "submitted") << "the row is answered once stored";
  {
    std::lock_guard lock(told.mutex);
    told.rows.emplace_back(probe_match, std::stoll(probe.link->user_name()), 0);
  }

  int before = told.row_count;
  EXPECT_TRUE(Eventually([&] { return told.row_count >= before + 200; }, 60)) << "the node recovered by itself";
  EXPECT_TRUE(server.OutputContains("rows after a failed write"));
  EXPECT_EQ(http.Get("/api/account", probe.token).status, 200);
  stop = true;
  for (auto& player : players) player.join();
  EXPECT_EQ(server.Stop(SIGKILL), 128 + SIGKILL);

  auto db = Database::Open(cluster.Address() + "/postgres");
  ASSERT_TRUE(db.ok()) << db.error().message;
  std::vector<std::int64_t> accounts;
  for (std::size_t i = 0; i + 1 < seats.size(); ++i) accounts.push_back(std::stoll(seats[i].link->user_name()));
  ExpectAllStored(*db.value(), told, accounts);
  db.value().reset();
}


}  // namespace
}  // namespace wordgame::server
