/*
 * Exercises parseIsoDateTime, formatIsoDateTimeUtc and secondsBetween around one fixed instant,
 * kBase, so that expected values are that instant plus a small offset. Tables cover texts that
 * carry a zone and texts that must be refused. The local-time test changes TZ for the whole
 * process and puts it back before it asserts, so it must not run beside threads that read the
 * environment or local time.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace wordgame {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// 2024-05-01T10:20:30Z
const SysTime kBase = SysTime(seconds(1714558830));

// Written in UTC to the millisecond: a finer fraction is cut, not rounded, and the text parses
// back to the instant it names.
TEST(IsoDateTime, FormatsInUtcToTheMillisecond) {
  EXPECT_EQ(formatIsoDateTimeUtc(kBase), "2024-05-01T10:20:30.000Z");
  // 123999 microseconds is 123.999 ms, so rounding would print .124 here.
  EXPECT_EQ(formatIsoDateTimeUtc(kBase + std::chrono::microseconds(123999)), "2024-05-01T10:20:30.123Z");
  auto back = parseIsoDateTime(formatIsoDateTimeUtc(kBase + milliseconds(7)));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), kBase + milliseconds(7));
}

// The offset is subtracted to reach UTC: 13:50:30+03:30 and 05:20:30-05:00 both give 10:20:30Z.
// The one-nanosecond case goes through duration_cast, so on a clock with coarser ticks it expects
// kBase itself.
TEST(IsoDateTime, ZonedTextsNameInstants) {
  struct Case {
    const char* text;
    SysTime expected;
  };
  const Case cases[] = {
      {"2024-05-01T10:20:30Z", kBase},
      {"2024-05-01T10:20:30z", kBase},
      {"2024-05-01 10:20:30Z", kBase},
      {"2024-05-01T10:20:30.25Z", kBase + milliseconds(250)},
      {"2024-05-01T10:20:30.123456Z", kBase + std::chrono::microseconds(123456)},
      {"2024-05-01T13:50:30+03:30", kBase},
      {"2024-05-01T13:50:30.5+0330", kBase + milliseconds(500)},
      {"2024-05-01T05:20:30-05:00", kBase},
      {"2024-05-01T10:20:30.000000001+00:00",
       kBase + std::chrono::duration_cast<SysTime::duration>(nanoseconds(1))},
  };
  for (const auto& c : cases) {
    auto parsed = parseIsoDateTime(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message;
    EXPECT_EQ(parsed.value(), c.expected) << c.text;
  }
}

TEST(IsoDateTime, TextWithoutZoneIsDeviceLocalTime) {
  const char* saved = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer from getenv.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("TZ", "UTC-03:30", 1);  // POSIX form: local = UTC + 3:30
  tzset();
  auto plain = parseIsoDateTime("2024-05-01T13:50:30");
  auto fraction = parseIsoDateTime("2024-05-01T13:50:30.75");
  // Restored before the assertions: a failing ASSERT returns from the test and would leave the
  // changed zone to later tests.
  if (saved != nullptr) setenv("TZ", previous.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.value(), kBase);
  ASSERT_TRUE(fraction.ok());
  EXPECT_EQ(fraction.value(), kBase + milliseconds(750));
}

TEST(IsoDateTime, RejectsWhatIsNotADateTime) {
  for (const char* text : {"", "2024-05-01", "2024-13-01T10:20:30Z", "2024-02-30T10:20:30Z",
                           "2024-05-01T25:20:30Z", "2024-05-01T10:20:30Zjunk",
                           "2024-05-01T10:20:30+3", "yesterday at noon", "2024-05-01X10:20:30Z",
                           "1714558830"}) {
    EXPECT_FALSE(parseIsoDateTime(text).ok()) << text;
  }
  EXPECT_FALSE(parseIsoDateTime(std::string(10000, '9')).ok());
}

TEST(IsoDateTime, SecondsBetweenKeepsTheFraction) {
  EXPECT_DOUBLE_EQ(secondsBetween(kBase, kBase + milliseconds(9600)), 9.6);
  EXPECT_DOUBLE_EQ(secondsBetween(kBase + milliseconds(400), kBase), -0.4);
}

}  // namespace
}  // namespace wordgame
