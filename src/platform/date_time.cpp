#include "platform/date_time.h"

#include <date/date.h>

#include <algorithm>
#include <ctime>
#include <locale>
#include <sstream>
#include <string>

namespace wordgame {
namespace {

using Nanos = std::chrono::nanoseconds;

// Parses the whole of `text` with `format` into a UTC instant (formats with a zone).
bool parseWhole(const std::string& text, const char* format, date::sys_time<Nanos>& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::chrono::minutes offset{0};
  in >> date::parse(format, out, offset);
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

bool parseWholeLocal(const std::string& text, date::local_time<Nanos>& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> date::parse("%FT%T", out);
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// The instant of a wall-clock reading in the device's time zone (the C library knows it).
std::optional<SysTime> fromLocal(date::local_time<Nanos> local) {
  const auto dayPoint = date::floor<date::days>(local);
  const date::year_month_day ymd(dayPoint);
  const date::hh_mm_ss<Nanos> clock(local - dayPoint);
  std::tm parts{};
  parts.tm_year = static_cast<int>(ymd.year()) - 1900;
  parts.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  parts.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  parts.tm_hour = static_cast<int>(clock.hours().count());
  parts.tm_min = static_cast<int>(clock.minutes().count());
  parts.tm_sec = static_cast<int>(clock.seconds().count());
  parts.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&parts);
  if (seconds == static_cast<std::time_t>(-1) && parts.tm_year != 69) return std::nullopt;
  return std::chrono::time_point_cast<SysTime::duration>(
      std::chrono::system_clock::from_time_t(seconds) + clock.subseconds());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The part after the seconds: an optional fraction, then nothing, "Z", or a full numeric offset
// (the parser alone would also take a one-digit hour).
bool zonePartWellFormed(std::string_view text) {
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == digitsStart) return false;
  }
  std::string_view zone = text.substr(at);
  if (zone.empty() || zone == "Z") return true;
  if (zone.front() != '+' && zone.front() != '-') return false;
  zone.remove_prefix(1);
  if (zone.size() == 5 && zone[2] == ':') return isDigit(zone[0]) && isDigit(zone[1]) && isDigit(zone[3]) && isDigit(zone[4]);
  return zone.size() == 4 && std::all_of(zone.begin(), zone.end(), isDigit);
}

// "YYYY-MM-DDTHH:MM:SS" exactly, before the parser sees it: the date library reads the seconds
// of a clock it could not finish reading from an uninitialised variable (undefined behaviour).
bool dateAndClockLaidOut(std::string_view text) {
  for (std::size_t i = 0; i < 19; ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? !isDigit(text[i]) : text[i] != expected) return false;
  }
  return true;
}

// SysTime counts nanoseconds in 64 bits (about 1677-09 to 2262-04); the parser would overflow
// computing a date outside that, so the year is checked first.
constexpr int kFirstYear = 1678;
constexpr int kLastYear = 2261;

int yearOf(std::string_view laidOut) {
  return (laidOut[0] - '0') * 1000 + (laidOut[1] - '0') * 100 + (laidOut[2] - '0') * 10 +
         (laidOut[3] - '0');
}

}  // namespace

Result<SysTime> parseIsoDateTime(std::string_view text) {
  if (text.size() < 19 || text.size() > 64)
    return fail("date-time \"" + std::string(text.substr(0, 64)) + "\": not an ISO 8601 date-time");
  std::string normalized(text);
  if (normalized[10] == ' ' || normalized[10] == 't') normalized[10] = 'T';
  if (normalized.back() == 'z') normalized.back() = 'Z';

  if (!dateAndClockLaidOut(normalized) || !zonePartWellFormed(normalized))
    return fail("date-time \"" + std::string(text) + "\": not an ISO 8601 date-time");
  if (const int year = yearOf(normalized); year < kFirstYear || year > kLastYear)
    return fail("date-time \"" + std::string(text) + "\": year out of range " +
                std::to_string(kFirstYear) + ".." + std::to_string(kLastYear));
  date::sys_time<Nanos> instant;
  for (const char* format : {"%FT%TZ", "%FT%T%Ez", "%FT%T%z"}) {
    if (parseWhole(normalized, format, instant))
      return std::chrono::time_point_cast<SysTime::duration>(instant);
  }
  date::local_time<Nanos> local;
  if (parseWholeLocal(normalized, local)) {
    if (auto converted = fromLocal(local)) return *converted;
  }
  return fail("date-time \"" + std::string(text) + "\": not an ISO 8601 date-time");
}

std::string formatIsoDateTimeUtc(SysTime time) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::milliseconds>(time));
}

double secondsBetween(SysTime from, SysTime to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace wordgame
