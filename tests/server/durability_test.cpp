// A row the server has answered with "submitted" is in the database, even when the server is
// killed without warning: a real server process under load from several players is killed with
// SIGKILL, and every acknowledged row must be found after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include "core/random.h"
#include "app/server.h"
#include "store/database.h"
#include "support/test_database.h"
#include "support/server_process.h"
#include "support/match_players.h"

namespace wordgame::server {
namespace {

using namespace testing;

struct Acknowledged {
  std::mutex mutex;
  std::vector<std::tuple<std::int64_t, std::int64_t, int>> rows;  // match, account, index
  std::atomic<int> count{0};
  void Add(std::int64_t match, std::int64_t account, int index) {
    std::lock_guard lock(mutex);
    rows.emplace_back(match, account, index);
    ++count;
  }
};

// Plays solo matches back to back, as fast as the answers come, until the connection ends.
void PlayUntilCut(StompTestClient& link, Acknowledged& acked) {
  try {
    std::int64_t account = std::stoll(link.user_name());
    while (true) {
      link.Send("/topic/matcher/start", R"({"matchType":3,"lang":"en"})");
      std::int64_t match = link.Event("started")["matchId"].get<std::int64_t>();
      for (int row = 0; row < 10; ++row) {
        link.Send("/topic/match/submit", nlohmann::json{{"word", kWrongWords[static_cast<std::size_t>(row)]}}.dump());
        auto submitted = link.Event("submitted");
        acked.Add(match, account, row);
        if (submitted.value("done", false)) break;  // a word of the list was this match's answer
      }
    }
  } catch (const std::exception&) {
    // The server is gone: this player stops.
  }
}

TEST(Durability, NoAcknowledgedRowIsLostWhenTheServerIsKilled) {
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-kill-" + SecretHex(6));
  std::filesystem::create_directories(dir);
  std::string words = WriteWordList(dir);
  TestDatabase database;
  std::vector<std::string> args = {"--dictionary", words, "--threads", "2"};
  if (database.postgres()) args.insert(args.end(), {"--database", database.address()});
  ServerProcess server((dir / "data").string(), args);
  ASSERT_TRUE(server.listening()) << server.Output();
  unsigned short port = server.port();
  std::string ca = server.ca_file();

  HttpsClient http(port, ca);
  std::vector<std::unique_ptr<StompTestClient>> links;
  for (int i = 0; i < 8; ++i) {
    links.push_back(std::make_unique<StompTestClient>(port, ca, http.RegisterGuest()));
    links.back()->Handshake();
  }
  Acknowledged acked;
  std::vector<std::thread> players;
  for (auto& link : links) players.emplace_back(PlayUntilCut, std::ref(*link), std::ref(acked));
  // Killed in full flow: rows are being submitted, evaluated and committed on every connection.
  EXPECT_TRUE(Eventually([&] { return acked.count >= 2000; }, 60)) << acked.count;
  EXPECT_EQ(server.Stop(SIGKILL), 128 + SIGKILL);
  for (auto& player : players) player.join();

  auto db = Database::Open(DatabaseTarget((dir / "data").string(), database.address()));
  ASSERT_TRUE(db.ok()) << db.error().message;
  int lost = 0;
  {
    auto lock = db.value()->Lock();
    for (const auto& [match, account, index] : acked.rows) {
      auto stmt = db.value()->Prepare(lock, "SELECT COUNT(*) FROM match_rows WHERE match_id = ?1 AND account_id = ?2 AND idx = ?3");
      stmt.Bind(1, match).Bind(2, account).Bind(3, static_cast<std::int64_t>(index));
      if (!stmt.Step() || stmt.Int(0) != 1) ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "of " << acked.rows.size() << " acknowledged rows";
  db.value().reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::server
