// Plain log lines through a sink the owner chooses (stderr in the executable, a recorder in
// tests). Secrets never reach it: callers pass Redact(token) instead of a token.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace wordgame::server {

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit Log(Sink sink) : sink_(std::move(sink)) {}
  void Line(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (sink_) sink_(text);
  }

 private:
  std::mutex mutex_;
  Sink sink_;
};

// A token shortened to its first four characters, enough to tell two apart in a log.
inline std::string Redact(std::string_view secret) {
  if (secret.size() <= 4) return "[redacted]";
  return std::string(secret.substr(0, 4)) + "…[redacted]";
}

// Outside text for a log line: control characters become "?", so a request cannot forge lines;
// long texts are cut.
inline std::string Printable(std::string_view text, std::size_t max = 200) {
  std::string out;
  for (char c : text.substr(0, max)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  return out;
}

}  // namespace wordgame::server
