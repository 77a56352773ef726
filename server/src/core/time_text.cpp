/*
 * Converts time points to ISO text, week keys and Unix milliseconds, and back from milliseconds.
 */
#include "core/time_text.h"

#include <date/date.h>

namespace wordgame::server {

std::string IsoUtc(TimePoint when) {
  // The precision of the rounded value decides how many decimals %T prints: milliseconds give
  // three.
  auto millis = std::chrono::floor<std::chrono::milliseconds>(when);
  return date::format("%FT%TZ", millis);
}

long long WeekKey(TimePoint when) {
  auto day = std::chrono::floor<date::days>(when);
  auto weekday = date::weekday(date::sys_days(day));
  // Weekday subtraction wraps within 0 to 6, so Sunday is 6 days after Monday. Thursday 8 January
  // 1970 is day 7, minus 3 gives key 4, Monday the 5th.
  auto since_monday = (weekday - date::Monday).count();
  return (day - date::days(since_monday)).time_since_epoch().count();
}

long long UnixMillis(TimePoint when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

TimePoint FromUnixMillis(long long millis) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(millis)));
}

}  // namespace wordgame::server
