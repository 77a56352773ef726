/*
 * Sends each log line to stderr, a file and a bounded in-memory buffer, after escaping control
 * characters and masking secrets. line() finishes both steps before any output sees the text. The
 * methods that use the options, secrets, file or buffer after construction hold mutex_, so lines
 * logged from two threads do not interleave.
 */
#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/utf8.h"

namespace wordgame {
namespace {

bool endsValue(char c) {
  return c == ' ' || c == '"' || c == '\'' || c == '&' || c == ',' || c == ';' || c == '\n' ||
         c == '\r' || c == '\t' || c == '}' || c == ')' || c == ']';
}

// Replaces the value that follows each `marker` (up to a delimiter) with "***".
void redactAfter(std::string& text, std::string_view marker) {
  // With marker "access_token=", the text "access_token=abc&x=1" becomes "access_token=***&x=1".
  std::size_t at = 0;
  while ((at = text.find(marker, at)) != std::string::npos) {
    const std::size_t start = at + marker.size();
    std::size_t end = start;
    while (end < text.size() && !endsValue(text[end])) ++end;
    // An empty value gets no mask, and one that is already masked is left as it is.
    if (end > start && text.compare(start, end - start, "***") != 0) {
      text.replace(start, end - start, "***");
    }
    at = start + 3;
  }
}

}  // namespace

std::string redact(std::string text, const std::vector<std::string>& secrets) {
  // With "abc" and "abcdef" both listed, masking the shorter first would turn "abcdef" into
  // "***def".
  std::vector<std::string> ordered = secrets;
  // Longer values first, so a secret that contains another is removed whole.
  std::sort(ordered.begin(), ordered.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : ordered) {
    // An empty string matches at every position, so the loop below would never end.
    if (secret.empty()) continue;
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
      text.replace(at, secret.size(), "***");
      // Stepping over the mask keeps a secret such as "*" from matching its own replacement
      // forever.
      at += 3;
    }
  }
  // The markers catch tokens that were never added as secrets. Matching is case-sensitive, hence
  // the two spellings of Bearer.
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

std::string escapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const utf8::CodePoint read = utf8::next(text, at);
    // At least one byte is consumed each time, so the loop ends even when the decoder reports
    // length 0.
    const std::size_t length = read.length == 0 ? 1 : read.length;
    const char32_t c = read.valid ? read.value : utf8::kReplacement;
    if (c == U'\n') {
      out += "\\n";
    } else if (c == U'\r') {
      out += "\\r";
    } else if (c == U'\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      // Values here fit in two hex digits: 0x1B is written as \x1B.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c >= 0x80 && c <= 0x9F) {  // C1 controls: a terminal reads U+009B as CSI
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (!read.valid) {
      out += utf8::encode(utf8::kReplacement);
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

void Log::line(std::string_view text) {
  // One call is one line, and a line never carries a byte that drives a terminal.
  std::string out = escapeForLog(text);
  // Escaping touches only the argument and needs no lock; redact reads secrets_ and does.
  std::lock_guard lock(mutex_);
  out = redact(std::move(out), secrets_);
  if (options_.toStderr) {
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    std::fwrite(out.data(), 1, out.size(), file_);
    std::fputc('\n', file_);
    // Flushing each line hands it to the system at once, so it survives a crash of the process.
    std::fflush(file_);
  }
  buffer_.push_back(std::move(out));
  while (buffer_.size() > options_.bufferLimit) buffer_.pop_front();
}

Result<void> Log::openFile(const std::string& path) {
  // O_APPEND keeps what the file already holds. Mode 0600 applies only when the file is created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail("log file \"" + path + "\": " + std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) {
    ::close(fd);
    return fail("log file \"" + path + "\": " + std::strerror(errno));
  }
  std::lock_guard lock(mutex_);
  // The old file is closed only after the new one has opened, so a failed call leaves logging
  // where it was.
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
  // Duplicates are skipped, which keeps the list that redact copies and sorts for each line short.
  if (std::find(secrets_.begin(), secrets_.end(), value) == secrets_.end()) {
    secrets_.push_back(std::move(value));
  }
}

void Log::clearSecrets() {
  std::lock_guard lock(mutex_);
  // Lines already in the buffer stay masked; only later ones are affected.
  secrets_.clear();
}

std::string Log::redacted(std::string text) const {
  std::lock_guard lock(mutex_);
  return redact(std::move(text), secrets_);
}

std::vector<std::string> Log::takeLines() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out(buffer_.begin(), buffer_.end());
  // Each buffered line is handed out once, so callers that share a log split its lines between
  // them.
  buffer_.clear();
  return out;
}

}  // namespace wordgame
