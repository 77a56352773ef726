/*
 * Finds the shared Redis address and hands each test either a numbered database on it or a server
 * of its own, started and stopped through a shell script. Without a Redis, both classes keep an
 * empty url, so tests check available() first. A Redis that is named but cannot be used throws
 * instead.
 */
#include "support/test_redis.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bus/redis_link.h"
#include "core/log.h"
#include "core/random.h"
#include "support/child_process.h"

namespace wordgame::server::testing {

namespace {
// Gives an empty string when the file is missing or empty, which FixtureRedis passes on as no
// Redis.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

void RunScript(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"/bin/sh", WORDGAME_REDIS_SCRIPT};
  command.insert(command.end(), args.begin(), args.end());
  Child child = Spawn(command);
  // The script's few lines fit in the pipe; its end, not the pipe's, says it is done.
  int status = Wait(child.pid);
  // Non-blocking, so reading a drained pipe cannot hang on a process that still holds the write
  // end.
  fcntl(child.output, F_SETFL, O_NONBLOCK);
  std::string out = ReadUntil(child.output, "\x04");
  close(child.output);
  if (status != 0) throw std::runtime_error("redis script failed: " + out);
}

// Static, so the reference stays valid for each link that is given it.
Log& QuietLog() {
  static Log log([](std::string_view) {});
  return log;
}
}  // namespace

std::string FixtureRedis() {
  if (const char* address = std::getenv("WORDGAME_TEST_REDIS"); address && *address) return address;
  const char* file = std::getenv("WORDGAME_TEST_REDIS_FILE");
  if (!file || !*file) file = WORDGAME_TEST_REDIS_ADDRESS_FILE;
  std::string line = FirstLine(file);
  return line == "missing" ? std::string() : line;
}

TestRedis::TestRedis() {
  std::string server = FixtureRedis();
  if (server.empty()) return;
  auto address = ParseRedisAddress(server);
  if (!address) throw std::runtime_error(address.error().message);
  // Database 0 counts the databases handed out; tests use 1 to 255, round and round.
  RedisLink counter(address.value(), "test", QuietLog());
  auto next = counter.Command({"INCR", "wordgame-test:databases"});
  if (!next) throw std::runtime_error("test redis: " + next.error().message);
  // The counter wraps past 255 without ever giving 0: 254 gives database 255, 255 gives 1 and 256
  // gives 2.
  url_ = server + "/" + std::to_string(1 + next->integer % 255);
  auto mine = ParseRedisAddress(url_);
  RedisLink own(mine.value(), "test", QuietLog());
  // The number may have been handed out 255 tests ago, so old keys are cleared first.
  if (auto flushed = own.Command({"FLUSHDB"}); !flushed) throw std::runtime_error("test redis: " + flushed.error().message);
}

PrivateRedis::PrivateRedis() {
  if (FixtureRedis().empty()) return;  // no redis-server here: the fixture said so
  state_ = (std::filesystem::temp_directory_path() / ("wordgame-redis-" + SecretHex(6))).string();
  RunScript({"start", state_});
  url_ = FirstLine(state_ + "/address");
  port_ = url_.substr(url_.rfind(':') + 1);
}

void PrivateRedis::Stop() { RunScript({"stop", state_, "keep"}); }

// Passing the saved port keeps url_ valid across the restart.
void PrivateRedis::StartAgain() { RunScript({"start", state_, port_}); }

PrivateRedis::~PrivateRedis() {
  if (state_.empty()) return;
  try {
    RunScript({"stop", state_});
  } catch (const std::exception&) {
    // The watchdog stops it within the hour.
  }
}

}  // namespace wordgame::server::testing
