/*
 * Parses a Redis address, opens hiredis connections and runs commands over them, turning each
 * hiredis reply into the server's own type. A command goes through Command to Pipeline, which
 * takes the link's mutex, has EnsureConnected check or reopen the connection, writes all the
 * commands and then reads one reply for each. A connection that breaks under a command ends in
 * MarkDown, which frees it and keeps the error text that calls get until the next attempt is due.
 * EnsureConnected and MarkDown do not lock, so their caller must hold the mutex.
 */
#include "bus/redis_link.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace wordgame::server {

namespace {
// Counted from the start of one connection attempt to the earliest start of the next.
constexpr auto kRetryEvery = std::chrono::milliseconds(200);
constexpr auto kConnectTimeout = std::chrono::milliseconds(500);
// Set on the socket, so a reply slower than this fails the read and counts as a lost link.
constexpr auto kCommandTimeout = std::chrono::milliseconds(1000);
constexpr auto kIdleCheckAfter = std::chrono::milliseconds(1000);

timeval ToTimeval(std::chrono::milliseconds ms) {
  // The two fields add up: 1500 ms becomes 1 s and 500000 µs.
  return timeval{static_cast<time_t>(ms.count() / 1000), static_cast<suseconds_t>((ms.count() % 1000) * 1000)};
}

std::optional<int> Number(std::string_view text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "6379x" stops before the end, an empty text has no digits
  // and a value too large for int sets ec, so all three are refused.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}
}  // namespace

Result<RedisAddress> ParseRedisAddress(const std::string& url) {
  constexpr std::string_view kScheme = "redis://";
  if (url.rfind(kScheme, 0) != 0) return Error{"a bus address looks like redis://HOST:PORT[/DB]"};
  std::string_view rest = std::string_view(url).substr(kScheme.size());
  // Credentials are not supported, and the address then holds a password: refuse it without
  // repeating it, since the message reaches the log.
  if (rest.find('@') != std::string_view::npos)
    return Error{"a bus address with a user or password is not supported (redis://HOST:PORT[/DB])"};
  RedisAddress address;
  if (auto slash = rest.find('/'); slash != std::string_view::npos) {
    auto db = Number(rest.substr(slash + 1), 0, 1000);
    if (!db) return Error{"bad database number in " + url};
    address.db = *db;
    rest = rest.substr(0, slash);
  }
  std::string_view port_text;
  // A v6 address has colons of its own, so the brackets, which are dropped from the host, mark
  // where it ends.
  if (!rest.empty() && rest.front() == '[') {
    auto close = rest.find(']');
    if (close == std::string_view::npos) return Error{"bad host in " + url};
    address.host = std::string(rest.substr(1, close - 1));
    if (close + 1 < rest.size() && rest[close + 1] == ':') port_text = rest.substr(close + 2);
  } else {
    auto colon = rest.rfind(':');
    address.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) port_text = rest.substr(colon + 1);
  }
  if (address.host.empty()) return Error{"no host in " + url};
  if (!port_text.empty()) {
    auto port = Number(port_text, 1, 65535);
    if (!port) return Error{"bad port in " + url};
    address.port = *port;
  }
  return address;
}

// On success the caller owns the context and must redisFree it; on each failure it is freed here.
Result<redisContext*> ConnectRedis(const RedisAddress& address, std::chrono::milliseconds timeout) {
  redisContext* context = redisConnectWithTimeout(address.host.c_str(), address.port, ToTimeval(timeout));
  if (!context) return Error{"cannot allocate a connection"};
  if (context->err) {
    // The text lives inside the context, so it is copied before the free.
    std::string why = context->errstr;
    redisFree(context);
    return Error{why};
  }
  redisSetTimeout(context, ToTimeval(kCommandTimeout));
  if (address.db != 0) {
    std::string db = std::to_string(address.db);
    auto selected = TakeReply(redisCommand(context, "SELECT %s", db.c_str()));
    if (!selected) {
      // A broken connection leaves its reason in the context, while a refused SELECT leaves err at
      // 0 and its reason in the reply.
      std::string why = context->err ? context->errstr : selected.error().message;
      redisFree(context);
      return Error{"SELECT " + db + ": " + why};
    }
  }
  return context;
}

// Takes ownership of the reply and frees it whether or not it converts; null, which hiredis
// returns when the connection failed, becomes an Error.
Result<RedisReply> TakeReply(void* hiredis_reply) {
  if (!hiredis_reply) return Error{"no reply"};
  auto* raw = static_cast<redisReply*>(hiredis_reply);
  struct Converter {
    static Result<RedisReply> Convert(const redisReply* r) {
      RedisReply out;
      switch (r->type) {
        case REDIS_REPLY_ERROR: return Error{std::string(r->str, r->len)};
        case REDIS_REPLY_STRING: out.kind = RedisReply::Kind::Text; out.text.assign(r->str, r->len); break;
        case REDIS_REPLY_STATUS: out.kind = RedisReply::Kind::Status; out.text.assign(r->str, r->len); break;
        case REDIS_REPLY_INTEGER: out.kind = RedisReply::Kind::Integer; out.integer = r->integer; break;
        case REDIS_REPLY_ARRAY:
          out.kind = RedisReply::Kind::Array;
          for (std::size_t i = 0; i < r->elements; ++i) {
            auto item = Convert(r->element[i]);
            // One error inside an array turns the whole reply into that error.
            if (!item) return item;
            out.items.push_back(std::move(item.value()));
          }
          break;
        default: out.kind = RedisReply::Kind::Nil; break;
      }
      return out;
    }
  };
  auto converted = Converter::Convert(raw);
  freeReplyObject(raw);
  return converted;
}

RedisLink::RedisLink(RedisAddress address, std::string role, Log& log)
    : address_(std::move(address)), role_(std::move(role)), log_(log) {}

RedisLink::~RedisLink() {
  if (context_) redisFree(context_);
}

// Not just a look at a flag: it may send a PING or open a connection, and it waits for a pipeline
// in progress on this link.
bool RedisLink::Up() {
  std::lock_guard lock(mutex_);
  std::string why;
  return EnsureConnected(why);
}

bool RedisLink::EnsureConnected(std::string& why) {
  auto now = std::chrono::steady_clock::now();
  if (context_ && now - last_used_ > kIdleCheckAfter) {
    // A connection left idle may have been closed by a Redis that went away and came back: a
    // PING finds out before a command that must not be sent twice is sent once for nothing.
    if (!TakeReply(redisCommand(context_, "PING"))) {
      redisFree(context_);
      context_ = nullptr;
      // Lets the code below reconnect at once instead of waiting out the retry gap. MarkDown is
      // not called, so an idle connection replaced straight away logs neither a loss nor a
      // recovery.
      next_attempt_ = {};
    }
  }
  last_used_ = now;
  if (context_) return true;
  if (now < next_attempt_) {
    why = last_error_;
    return false;
  }
  // Set before connecting, so a failed attempt also holds back the next one.
  next_attempt_ = now + kRetryEvery;
  auto connected = ConnectRedis(address_, kConnectTimeout);
  if (!connected) {
    MarkDown(connected.error().message);
    why = last_error_;
    return false;
  }
  context_ = connected.value();
  if (reported_down_) log_.Line("bus: redis at " + address_.Text() + " is back (" + role_ + ")");
  reported_down_ = false;
  return true;
}

// Freeing the connection also drops replies still on their way; after a timeout, a late one could
// otherwise be read as the answer to the next command.
void RedisLink::MarkDown(const std::string& why) {
  if (context_) {
    redisFree(context_);
    context_ = nullptr;
  }
  last_error_ = "bus unavailable: " + why;
  if (!reported_down_) log_.Line("bus: lost redis at " + address_.Text() + " (" + role_ + "): " + why);
  reported_down_ = true;
}

Result<RedisReply> RedisLink::Command(const std::vector<std::string>& args) {
  auto replies = Pipeline({args});
  if (!replies) return Error{replies.error().message};
  // Pipeline returns one reply per command on success, so front() exists.
  return std::move(replies.value().front());
}

// Replies come back in the order of the commands. An error does not mean nothing ran: if the
// second of three commands is refused, the first and third still took effect, and if the link
// breaks, Redis may have run some of them already.
Result<std::vector<RedisReply>> RedisLink::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  std::lock_guard lock(mutex_);
  std::string why;
  if (!EnsureConnected(why)) return Error{why};
  // Timed from the first command written to the last reply read (or the link lost).
  struct Timer {
    // Created after EnsureConnected, so connecting is not timed; the destructor records the time
    // on each way out.
    Histogram* timing;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ~Timer() {
      if (timing) timing->ObserveSince(started);
    }
  } timer{timing_.load(std::memory_order_relaxed)};
  for (const auto& args : commands) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& arg : args) {
      argv.push_back(arg.data());
      // Explicit lengths let an argument hold spaces or zero bytes.
      lengths.push_back(arg.size());
    }
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
  }
  std::vector<RedisReply> out;
  std::string first_error;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK) {
      // Copied first, because MarkDown frees the context that holds it.
      std::string lost = context_->errstr;
      MarkDown(lost);
      return Error{last_error_};
    }
    auto reply = TakeReply(raw);
    if (!reply) {
      // Redis refused this command (a script error, a wrong type): the link itself is fine.
      if (first_error.empty()) first_error = reply.error().message;
      out.emplace_back();
      // The remaining replies must still be read, or the next call on this link would get them as
      // its own.
      continue;
    }
    out.push_back(std::move(reply.value()));
  }
  if (!first_error.empty()) return Error{"redis: " + first_error};
  return out;
}

// The count must be at least 1, since Next() divides by the number of links. The number added to
// the role tells the links apart in the log.
RedisLinks::RedisLinks(const RedisAddress& address, const std::string& role, Log& log, int count) {
  for (int i = 0; i < count; ++i)
    links_.push_back(std::make_unique<RedisLink>(address, role + " " + std::to_string(i + 1), log));
}

}  // namespace wordgame::server
