/*
 * Writes log lines to stderr, a file and a bounded memory buffer, replacing secrets with "***"
 * first. line() redacts once, before any output, so all three destinations get the same text.
 * redact() removes the registered values, then whatever follows the known token markers, which
 * also covers tokens that were not registered. Secrets, file, buffer and the stderr switch are
 * shared state, and the methods that use them after construction lock mutex_.
 */
#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wordgame {
namespace {

// Characters that end a token value. Without '&', for instance, redacting a query string would
// swallow the parameters after the token.
bool endsValue(char c) {
  return c == ' ' || c == '"' || c == '\'' || c == '&' || c == ',' || c == ';' || c == '\n' ||
         c == '\r' || c == '\t' || c == '}' || c == ')' || c == ']';
}

// Replaces the value that follows each `marker` (up to a delimiter) with "***".
void redactAfter(std::string& text, std::string_view marker) {
  std::size_t at = 0;
  while ((at = text.find(marker, at)) != std::string::npos) {
    const std::size_t start = at + marker.size();
    std::size_t end = start;
    while (end < text.size() && !endsValue(text[end])) ++end;
    // For "access_token=abc&x=1" the value is "abc" and the result is "access_token=***&x=1". An
    // empty value, or one that registered secrets already turned into "***", is left as it is.
    if (end > start && text.compare(start, end - start, "***") != 0) {
      text.replace(start, end - start, "***");
    }
    at = start + 3;
  }
}

}  // namespace

std::string redact(std::string text, const std::vector<std::string>& secrets) {
  std::vector<std::string> ordered = secrets;
  // Longer values first, so a secret that contains another is removed whole.
  std::sort(ordered.begin(), ordered.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : ordered) {
    // An empty string matches at every position, so the loop below would insert stars without end.
    if (secret.empty()) continue;
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
      text.replace(at, secret.size(), "***");
      // Skips the inserted stars, so the search does not look at its own replacement.
      at += 3;
    }
  }
  // The search is case-sensitive and exact, so each spelling and spacing needs its own marker.
  redactAfter(text, "Bearer ");
  redactAfter(text, "bearer ");
  redactAfter(text, "access_token=");
  redactAfter(text, "\"access_token\":\"");
  redactAfter(text, "\"access_token\": \"");
  return text;
}

Log::Log(LogOptions options) : options_(options) {}

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

void Log::line(std::string_view text) {
  std::string out(text);
  // One call is one line: embedded line breaks are written as the two characters "\n".
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n' || out[i] == '\r') {
      out.replace(i, 1, out[i] == '\n' ? "\\n" : "\\r");
      // The replacement is one character longer than the break, so this steps over its second
      // character.
      ++i;
    }
  }
  std::lock_guard lock(mutex_);
  out = redact(std::move(out), secrets_);
  if (options_.toStderr) {
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    std::fwrite(out.data(), 1, out.size(), file_);
    std::fputc('\n', file_);
    // Flushed after each line, so a crash of the process does not lose lines still held in the
    // stdio buffer.
    std::fflush(file_);
  }
  // The oldest lines are dropped beyond bufferLimit; a limit of 0 keeps none.
  buffer_.push_back(std::move(out));
  while (buffer_.size() > options_.bufferLimit) buffer_.pop_front();
}

Result<void> Log::openFile(const std::string& path) {
  // Existing content is kept and appended to. Mode 0600 applies only when the file is created,
  // giving access to its owner alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail("log file \"" + path + "\": " + std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) {
    ::close(fd);
    return fail("log file \"" + path + "\": " + std::strerror(errno));
  }
  // The old file is replaced only after the new one has opened, so a failed call leaves logging to
  // the old file in place.
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  return {};
}

void Log::setStderr(bool on) {
  std::lock_guard lock(mutex_);
  options_.toStderr = on;
}

void Log::addSecret(std::string value) {
  if (value.empty()) return;
  std::lock_guard lock(mutex_);
  if (std::find(secrets_.begin(), secrets_.end(), value) == secrets_.end()) {
    secrets_.push_back(std::move(value));
  }
}

void Log::clearSecrets() {
  std::lock_guard lock(mutex_);
  secrets_.clear();
}

std::string Log::redacted(std::string text) const {
  std::lock_guard lock(mutex_);
  return redact(std::move(text), secrets_);
}

std::vector<std::string> Log::takeLines() {
  std::lock_guard lock(mutex_);
  // Copied out and cleared under one lock, so each buffered line is handed over once.
  std::vector<std::string> out(buffer_.begin(), buffer_.end());
  buffer_.clear();
  return out;
}

}  // namespace wordgame
