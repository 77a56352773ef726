// One connection to Redis for plain commands, kept behind our own reply type so nothing outside
// this folder sees hiredis. A failed command marks the link down and is reported as an error
// text; while it is down, commands fail at once and a new connection is tried at most every
// 200 ms, so a missing Redis costs the game no waiting. The first failure and the recovery are
// logged once each.
#pragma once

#include <atomic>
#include "core/metrics.h"
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "common/result.h"

struct redisContext;

namespace wordgame::server {

struct RedisAddress {
  std::string host;
  int port = 6379;
  int db = 0;
  std::string Text() const { return host + ":" + std::to_string(port) + "/" + std::to_string(db); }
};

// "redis://HOST:PORT[/DB]" (HOST may be "[v6 address]").
Result<RedisAddress> ParseRedisAddress(const std::string& url);

struct RedisReply {
  enum class Kind { Nil, Text, Integer, Array, Status };
  Kind kind = Kind::Nil;
  std::string text;
  long long integer = 0;
  std::vector<RedisReply> items;
};

// Opens a connection (with SELECT for a database other than 0) or says why not.
Result<redisContext*> ConnectRedis(const RedisAddress& address, std::chrono::milliseconds timeout);
// The reply in our own type; an error reply becomes an Error.
Result<RedisReply> TakeReply(void* hiredis_reply);

class RedisLink {
 public:
  RedisLink(RedisAddress address, std::string role, Log& log);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  Result<RedisReply> Command(const std::vector<std::string>& args);
  // Sends every command before reading any reply: one round trip for the lot.
  Result<std::vector<RedisReply>> Pipeline(const std::vector<std::vector<std::string>>& commands);
  bool Up();
  // Commands and pipelines are timed into `timing` from now on (null: not timed).
  void TimeRoundTrips(Histogram* timing) { timing_ = timing; }

 private:
  bool EnsureConnected(std::string& why);  // under mutex_
  void MarkDown(const std::string& why);    // under mutex_

  RedisAddress address_;
  std::string role_;
  Log& log_;
  std::mutex mutex_;
  redisContext* context_ = nullptr;
  bool reported_down_ = false;
  std::string last_error_;
  std::chrono::steady_clock::time_point next_attempt_{};
  std::chrono::steady_clock::time_point last_used_{};
  std::atomic<Histogram*> timing_{nullptr};
};

// Several links to one Redis used in turn, so the commands of different threads (matchmaking on
// every I/O thread) do not queue behind one connection's round trip. A pipeline stays on one link.
class RedisLinks {
 public:
  RedisLinks(const RedisAddress& address, const std::string& role, Log& log, int count);
  Result<RedisReply> Command(const std::vector<std::string>& args) { return Next().Command(args); }
  Result<std::vector<RedisReply>> Pipeline(const std::vector<std::vector<std::string>>& commands) {
    return Next().Pipeline(commands);
  }
  void TimeRoundTrips(Histogram* timing) {
    for (auto& link : links_) link->TimeRoundTrips(timing);
  }

 private:
  RedisLink& Next() { return *links_[next_.fetch_add(1, std::memory_order_relaxed) % links_.size()]; }
  std::vector<std::unique_ptr<RedisLink>> links_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace wordgame::server
