#pragma once
// Log: plain lines to stderr, an optional file and an in-memory buffer (read by the control
// protocol with takeLines()). Thread-safe. Every line is redacted before it is written: known
// secret values, and whatever follows "Bearer " or "access_token=", become "***".
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace wordgame {

// Replaces every occurrence of each (non-empty) secret with "***", and the value after
// "Bearer " and after "access_token=" (up to a space, quote, '&', ',' or end) with "***".
std::string redact(std::string text, const std::vector<std::string>& secrets);

// `text` as one safe log line, in one pass: line breaks and tabs as "\n", "\r", "\t", every
// other control byte as "\xHH", C1 controls as "\u00HH", and each malformed UTF-8 sequence as
// U+FFFD.
std::string escapeForLog(std::string_view text);

struct LogOptions {
  bool toStderr = true;
  // Lines kept for takeLines(); the oldest are dropped beyond this.
  std::size_t bufferLimit = 10000;
};

class Log {
 public:
  explicit Log(LogOptions options = {});
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Writes one line, escaped by escapeForLog (a trailing newline is added).
  void line(std::string_view text);
  // Also append lines to `path` (created with mode 0600).
  Result<void> openFile(const std::string& path);
  void setStderr(bool on);
  // A value (a token) that must never appear in the log. Empty values are ignored.
  void addSecret(std::string value);
  void clearSecrets();
  // `text` with the known secrets masked as line() masks them, for text that is cut or
  // otherwise changed before it is logged.
  std::string redacted(std::string text) const;
  // The buffered lines since the last call, oldest first.
  std::vector<std::string> takeLines();

 private:
  mutable std::mutex mutex_;
  LogOptions options_;
  std::FILE* file_ = nullptr;
  std::vector<std::string> secrets_;
  std::deque<std::string> buffer_;
};

}  // namespace wordgame
