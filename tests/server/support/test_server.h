// A server in the test's own process: a fresh data directory, a manual clock the test moves,
// and a log the test can read. Nothing ticks by itself; Advance() moves time and ticks once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/server.h"
#include "core/clock.h"
#include "core/log.h"
#include "support/test_database.h"

namespace wordgame::server::testing {

class LogRecorder {
 public:
  Log::Sink Sink();
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

struct TestServerOptions {
  std::vector<std::pair<std::string, std::string>> settings;
  std::string data_dir;  // empty: a new temporary directory
  // Small fixed word list so tests know which words are valid; empty: the system list.
  std::vector<std::string> words;
  // The answers to draw from; one word pins the answer of every match.
  std::vector<std::string> answers;
  // Another node's database (its --database address) instead of a database of this test's own.
  std::string database;
  std::string bus;   // --bus; empty: the node plays alone
  std::string admin_listen;  // --admin-listen; empty: no health and metrics port
  std::string node;  // --node
};

// Checks `done` until it holds or `seconds` of real time pass; for what another thread or the
// kernel finishes (a socket closed, a session detached), never in place of the manual clock.
bool Eventually(const std::function<bool()>& done, double seconds = 10);

class TestServer {
 public:
  explicit TestServer(TestServerOptions options = {});
  ~TestServer();

  unsigned short port() const { return server_->port(); }
  const std::string& data_dir() const { return data_dir_; }
  // The --database address (empty: SQLite in the data directory).
  const std::string& database() const { return options_.database.empty() ? database_.address() : options_.database; }
  TestDatabase& test_database() { return database_; }
  std::string ca_file() const { return data_dir_ + "/ca.pem"; }
  ManualClock& clock() { return clock_; }
  Server& server() { return *server_; }
  LogRecorder& log() { return recorder_; }
  void Advance(double seconds);
  void Restart();

 private:
  void Boot();
  TestServerOptions options_;
  TestDatabase database_;
  std::string data_dir_;
  bool owns_dir_ = false;
  ManualClock clock_;
  LogRecorder recorder_;
  Log log_;
  std::unique_ptr<Server> server_;
};

}  // namespace wordgame::server::testing
