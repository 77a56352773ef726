// The Redis a test runs against. The ctest fixture starts one throwaway Redis and writes its
// address to WORDGAME_TEST_REDIS_FILE ("missing" without redis-server); each TestRedis takes a
// database of its own there (channels carry the database number too), so tests running side by
// side never see each other's queues or messages. A PrivateRedis is a Redis of the test's own,
// which it may stop and start again.
#pragma once

#include <string>

namespace wordgame::server::testing {

// The fixture's Redis, "redis://127.0.0.1:PORT"; empty when there is none.
std::string FixtureRedis();

class TestRedis {
 public:
  TestRedis();
  bool available() const { return !url_.empty(); }
  // "redis://127.0.0.1:PORT/DB", emptied at the start.
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

class PrivateRedis {
 public:
  PrivateRedis();
  ~PrivateRedis();
  PrivateRedis(const PrivateRedis&) = delete;
  PrivateRedis& operator=(const PrivateRedis&) = delete;

  bool available() const { return !url_.empty(); }
  const std::string& url() const { return url_; }
  // Stops it (its data goes, nothing is persisted) and starts it again on the same port.
  void Stop();
  void StartAgain();

 private:
  std::string state_;
  std::string port_;
  std::string url_;
};

}  // namespace wordgame::server::testing
