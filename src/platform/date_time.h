#pragma once
// ISO 8601 date-times as the server writes them, parsed in the culture-neutral form.
// Accepted: "YYYY-MM-DDTHH:MM:SS" with an optional fraction of any length down to nanoseconds,
// then an optional zone: "Z", "+HH:MM" or "+HHMM" (also "-"). A space or lower-case "t" may stand
// for the "T", and "z" for "Z". A text with a zone names an instant; a text without one is read
// as the device's local time.
#include <chrono>
#include <string>
#include <string_view>

#include "common/result.h"

namespace wordgame {

using SysTime = std::chrono::system_clock::time_point;

Result<SysTime> parseIsoDateTime(std::string_view text);

// The instant in UTC to the millisecond, "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string formatIsoDateTimeUtc(SysTime time);

// Seconds from `from` to `to`, with fraction.
double secondsBetween(SysTime from, SysTime to);

}  // namespace wordgame
