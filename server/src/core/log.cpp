/*
 * Builds one finished log line from a level, a text and the ids it concerns, and hands it to the
 * sink. Log::Line stamps the time and calls FormatLogLine, which touches no shared state; the
 * mutex covers just the sink call.
 */
#include "core/log.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "core/time_text.h"

namespace wordgame::server {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Info:
      break;
  }
  return "info";
}

namespace {
// A line break inside a text would start a second line: in plain lines it becomes a space.
std::string OneLine(std::string_view text) {
  std::string out(text);
  // Replaced one for one, so "\r\n" becomes two spaces.
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}
}  // namespace

std::string FormatLogLine(LogFormat format, std::string_view time, LogLevel level, const LogIds& ids,
                          std::string_view text) {
  // JSON needs no OneLine, since dump escapes line breaks; ordered_json keeps the fields in the
  // order they are added.
  if (format == LogFormat::Json) {
    nlohmann::ordered_json line = {{"time", time}, {"level", LogLevelName(level)}};
    if (ids.connection) line["conn"] = ids.connection;
    if (ids.match) line["match"] = ids.match;
    if (ids.player) line["player"] = ids.player;
    line["msg"] = text;
    // Invalid UTF-8 from outside is replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  std::string out;
  out.reserve(time.size() + text.size() + 48);
  out.append(time).append(" ").append(LogLevelName(level));
  if (ids.connection) out.append(" conn=").append(std::to_string(ids.connection));
  if (ids.match) out.append(" match=").append(std::to_string(ids.match));
  if (ids.player) out.append(" player=").append(std::to_string(ids.player));
  out.append(" ").append(OneLine(text));
  return out;
}

void Log::Line(LogLevel level, std::string_view text, const LogIds& ids) {
  auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  std::string line = FormatLogLine(format_, IsoUtc(now), level, ids, text);
  // Lines from several threads reach the sink one at a time. The sink must not log through this
  // same Log, as the mutex is not recursive.
  std::lock_guard lock(mutex_);
  if (sink_) sink_(line);
}

}  // namespace wordgame::server
