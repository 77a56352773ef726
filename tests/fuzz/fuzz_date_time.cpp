// ISO 8601 date-times from server responses. Any text either parses or fails with a message; an
// instant written with a "+HH:MM" offset parses the same written as "+HHMM", and a UTC instant
// written back in the same form parses to itself.
#include <date/date.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = wordgame::fuzz::asText(data, size);
  const auto parsed = wordgame::parseIsoDateTime(text);
  if (!parsed.ok()) {
    FUZZ_CHECK(!parsed.error().message.empty());
    return 0;
  }
  // "+HH:MM" and "+HHMM" name the same offset.
  if (text.size() >= 25 && text[text.size() - 3] == ':' &&
      (text[text.size() - 6] == '+' || text[text.size() - 6] == '-')) {
    std::string compact(text);
    compact.erase(compact.size() - 3, 1);
    const auto other = wordgame::parseIsoDateTime(compact);
    FUZZ_CHECK(other.ok() && other.value() == parsed.value());
  }
  if (text.back() == 'Z' || text.back() == 'z') {
    const std::string written = date::format("%FT%TZ", parsed.value());
    const auto again = wordgame::parseIsoDateTime(written);
    FUZZ_CHECK(again.ok() && again.value() == parsed.value());
  }
  return 0;
}
