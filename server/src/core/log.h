// Log lines through a sink the owner chooses (stderr in the executable, a recorder in tests).
// Each line is one line: a time, a level, the ids it concerns (connection, match, player) and
// the text, either as plain words or as one JSON object. Secrets never reach it: callers pass
// Redact(token) instead of a token, and outside text goes through Printable.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace wordgame::server {

enum class LogLevel { Info, Warn, Error };
enum class LogFormat { Plain, Json };

// What a line is about; 0 means "not this kind".
struct LogIds {
  std::uint64_t connection = 0;
  std::int64_t match = 0;
  std::int64_t player = 0;
};

const char* LogLevelName(LogLevel level);
// One finished line without its newline. `time` is an ISO 8601 UTC text.
std::string FormatLogLine(LogFormat format, std::string_view time, LogLevel level, const LogIds& ids,
                          std::string_view text);

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit Log(Sink sink, LogFormat format = LogFormat::Plain) : sink_(std::move(sink)), format_(format) {}
  void Line(std::string_view text) { Line(LogLevel::Info, text, {}); }
  void Line(LogLevel level, std::string_view text, const LogIds& ids = {});
  void Warn(std::string_view text, const LogIds& ids = {}) { Line(LogLevel::Warn, text, ids); }
  void Error(std::string_view text, const LogIds& ids = {}) { Line(LogLevel::Error, text, ids); }

 private:
  std::mutex mutex_;
  Sink sink_;
  LogFormat format_;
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
