// The whole server assembled: data directory, database, settings, word lists, the game, the
// broker and the TLS listener on one port, run by a pool of I/O threads.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/metrics.h"
#include "core/random.h"
#include "bus/bus.h"
#include "game/command_router.h"
#include "game/commit_ordered_outbox.h"
#include "game/game_service.h"
#include "net/admin_listener.h"
#include "net/broker.h"
#include "net/connection_limiter.h"
#include "net/rest_api.h"
#include "store/auth_codes.h"
#include "store/background_writer.h"
#include "store/catalog.h"
#include "store/database.h"
#include "store/news.h"
#include "store/settings.h"
#include "words/dictionary.h"

namespace wordgame::server {

constexpr const char* kSystemDictionary = "/usr/share/hunspell/fa_IR.dic";

struct ServerOptions {
  std::string data_dir;
  // Empty: SQLite in DATA_DIR/wordgame.db; else a "postgresql://" address shared by every node.
  std::string database;
  int database_pool = 8;    // PostgreSQL connections at most (opened as concurrent work needs them)
  // Empty: this node plays alone; else a "redis://HOST:PORT[/DB]" bus shared by every node.
  std::string bus;
  // The node's name, kept across its restarts; empty: DATA_DIR/node-name (made on first start).
  std::string node;
  std::string listen = "127.0.0.1";
  unsigned short port = 8443;
  std::string port_file;
  std::vector<std::pair<std::string, std::string>> overrides;  // --set KEY=VALUE
  std::string dictionary_path = kSystemDictionary;
  std::vector<std::string> answers;  // empty: the curated list
  int threads = 0;          // 0: one per core, at least 2
  bool auto_tick = true;    // false in tests, which call Tick() after moving the manual clock
  // "HOST:PORT" of the plain-HTTP health and metrics port; empty: not served.
  std::string admin_listen;
  std::string admin_port_file;  // the admin port and a newline, written once it listens
  LogFormat log_format = LogFormat::Plain;
};

// Where the database is: DATABASE when set, else the SQLite file in DATA_DIR.
std::string DatabaseTarget(const std::string& data_dir, const std::string& database);

class Server {
 public:
  static Result<std::unique_ptr<Server>> Create(const ServerOptions& options, const Clock& clock, Log& log);
  ~Server();

  Result<void> Start();
  void Stop();
  void Tick();
  unsigned short port() const { return port_; }
  GameService& game() { return *game_; }
  Settings& settings() { return *settings_; }
  Broker& broker() { return broker_; }
  Bus& bus() { return *bus_; }
  CommandRouter& router() { return *router_; }
  Database& database() { return *db_; }
  const ConnectionLimiter& connections() const { return limiter_; }
  const Dictionary& dictionary() const { return dictionary_; }
  Metrics& metrics() { return metrics_; }
  // The admin listener's port (0 when it is not served).
  unsigned short admin_port() const { return admin_ ? admin_->port() : 0; }

 private:
  Server(const ServerOptions& options, const Clock& clock, Log& log);
  // The steps of Create, in order.
  Result<void> OpenStores();
  Result<void> LoadDictionary();
  Result<void> JoinBus();
  void WireServices();
  Result<void> LoadTls();
  void Accept();
  void Admit(boost::asio::ip::tcp::socket socket);
  ConnectionLimits Limits() const;
  // Ticks every 100 ms on a thread of its own: a tick reads the settings, starts bot matches and
  // lets finished matches go on the bus, so it waits on the database and Redis, never on an I/O
  // thread.
  void RunTicks();
  void GiveMemoryBack();
  // The open matches left by earlier runs: this node's own are taken up again, the rest ended.
  Result<void> TakeUpOpenMatches();
  Result<void> StartAdmin();
  AdminAnswer Readiness();
  std::vector<Gauge> Gauges();

  ServerOptions options_;
  const Clock& clock_;
  Log& log_;
  Random random_;
  Metrics metrics_;  // outlives everything that counts into it
  std::unique_ptr<Database> db_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<AuthCodeStore> auth_codes_;
  std::unique_ptr<CatalogStore> catalog_;
  std::unique_ptr<LeaderboardStore> leaderboard_;
  std::unique_ptr<MatchRecords> records_;
  std::unique_ptr<HeldNotices> held_;
  std::unique_ptr<BackgroundWriter> writer_;
  std::unique_ptr<NewsStore> news_;
  Dictionary dictionary_;
  Broker broker_;
  std::unique_ptr<Bus> bus_;  // outlives the game and the router, which it calls
  std::unique_ptr<CommitOrderedOutbox> outbox_;
  std::unique_ptr<GameService> game_;
  std::unique_ptr<CommandRouter> router_;
  std::unique_ptr<RestApi> rest_;

  ConnectionLimiter limiter_;  // outlives the sessions, which end with io_
  std::size_t descriptor_limit_ = 0;
  std::size_t connections_peak_ = 0;  // since memory was last handed back; ticks only
  std::chrono::steady_clock::time_point next_refusal_report_;
  boost::asio::io_context io_;
  boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_server};
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  std::mutex tick_mutex_;
  std::condition_variable tick_wake_;
  bool ticks_stopping_ = false;  // guarded by tick_mutex_
  std::thread tick_thread_;
  std::unique_ptr<AdminListener> admin_;
  std::atomic<std::uint64_t> next_connection_id_{0};
  std::vector<std::thread> threads_;
  unsigned short port_ = 0;
  std::atomic<bool> stopped_{false};
};

}  // namespace wordgame::server
