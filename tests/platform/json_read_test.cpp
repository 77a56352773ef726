/*
 * Checks the typed readers over parsed JSON, then parsing and writing themselves. Results hold
 * either a value or an error, so refused input shows as ok() being false. The tables wrap one raw
 * JSON value as member f of a small object and use an empty optional to say that the read must
 * fail.
 */
#include "platform/json_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace wordgame {
namespace {

// The argument is pasted in as raw JSON, so a string brings its own quotes: "\"-7\"" gives
// {"f":"-7"} and "-7" gives {"f":-7}. The result is unwrapped unchecked, so the text must be valid
// JSON.
Json member(const char* valueJson) {
  return parseJson(std::string("{\"f\":") + valueJson + "}").value();
}

// Numbers and strings follow one rule: an optional single sign, then digits to the end, within
// int64. 9223372036854775807 passes and one more is refused.
TEST(JsonRead, IntegersAreReadThroughTheirText) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {"\"123\"", 123},
      {"\"-36\"", -36},
      {"\"+5\"", 5},
      {"\"9223372036854775807\"", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"\"9223372036854775808\"", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"\"12a\"", std::nullopt},
      {"\" 12\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"+-1\"", std::nullopt},
      {"1.5", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& c : cases) {
    auto read = readInt64(member(c.json), "f");
    EXPECT_EQ(read.ok(), c.expected.has_value()) << c.json;
    // The EXPECT above does not stop the test on a mismatch, so both sides are checked before they
    // are unwrapped.
    if (read.ok() && c.expected) {
      EXPECT_EQ(read.value(), *c.expected) << c.json;
    }
  }
}

TEST(JsonRead, Int32RejectsValuesOutsideItsRange) {
  EXPECT_EQ(readInt32(member("2147483647"), "f").value(), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the plain negative
  // literal would have a wider type.
  EXPECT_EQ(readInt32(member("\"-2147483648\""), "f").value(), -2147483647 - 1);
  EXPECT_FALSE(readInt32(member("2147483648"), "f").ok());
  EXPECT_FALSE(readInt32(member("\"-2147483649\""), "f").ok());
}

TEST(JsonRead, BooleansAcceptTrueAndFalseInAnyCase) {
  struct Case {
    const char* json;
    std::optional<bool> expected;
  };
  const Case cases[] = {{"true", true},         {"false", false},     {"\"TRUE\"", true},
                        {"\"False\"", false},   {"\"tRuE\"", true},   {"\"yes\"", std::nullopt},
                        {"1", std::nullopt},    {"\"\"", std::nullopt}, {"null", std::nullopt}};
  for (const auto& c : cases) {
    auto read = readBool(member(c.json), "f");
    EXPECT_EQ(read.ok(), c.expected.has_value()) << c.json;
    if (read.ok() && c.expected) {
      EXPECT_EQ(read.value(), *c.expected) << c.json;
    }
  }
}

// A string yields its contents without quotes, a number or boolean its JSON spelling; null and
// containers fail.
TEST(JsonRead, TextTakesScalarsAsTheirJsonText) {
  EXPECT_EQ(readText(member("\"سلام\""), "f").value(), "سلام");
  EXPECT_EQ(readText(member("17"), "f").value(), "17");
  EXPECT_EQ(readText(member("true"), "f").value(), "true");
  EXPECT_FALSE(readText(member("null"), "f").ok());
  EXPECT_FALSE(readText(member("[\"a\"]"), "f").ok());
  EXPECT_FALSE(readText(member("{}"), "f").ok());
}

TEST(JsonRead, ErrorsNameTheField) {
  Json object = parseJson(R"({"gold":"lots"})").value();
  auto missing = readInt32(object, "level");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "field \"level\": missing");
  auto bad = readInt32(object, "gold");
  ASSERT_FALSE(bad.ok());
  // Pins just the field prefix, which leaves the rest of the message free to change.
  EXPECT_NE(bad.error().message.find("field \"gold\""), std::string::npos);
  EXPECT_FALSE(readInt32(parseJson("[1,2]").value(), "gold").ok());
}

// An optional member falls back only when it is absent: one that is there but unreadable (or a
// JSON null, which is a value) fails like a required one.
TEST(JsonRead, OptionalMembersFallBackOnlyWhenAbsent) {
  const Json object = parseJson(R"({"unlock":"yes","avatar":"7","link":null})").value();
  EXPECT_EQ(readOr(object, "missing", &readBool, true).value(), true);
  // The string "7" is present, so it is read as 7 and the fallback 0 is ignored.
  EXPECT_EQ(readOr(object, "avatar", &readInt32, 0).value(), 7);
  EXPECT_FALSE(readOr(object, "unlock", &readBool, false).ok());
  EXPECT_FALSE(readOr(object, "link", &readText, std::string("kept")).ok());
}

TEST(JsonRead, DateTimeFieldsMustBeStrings) {
  EXPECT_TRUE(readDateTime(member("\"2024-05-01T10:20:30Z\""), "f").ok());
  EXPECT_FALSE(readDateTime(member("1714558830"), "f").ok());
}

TEST(JsonRead, ParseRejectsMalformedAndTooDeepDocuments) {
  EXPECT_FALSE(parseJson("{\"a\":").ok());
  EXPECT_FALSE(parseJson("").ok());
  EXPECT_FALSE(parseJson("{} trailing").ok());
  // Extreme nesting must end in an error result, not in a crash from deep recursion.
  EXPECT_FALSE(parseJson(std::string(100000, '[')).ok());
  EXPECT_TRUE(parseJson("[[[[1]]]]").ok());
  // Brackets inside strings do not count towards the depth.
  EXPECT_TRUE(parseJson("\"" + std::string(1000, '[') + "\"").ok());
}

TEST(JsonWrite, IsCompactOrderedAndKeepsNonAscii) {
  Json body;
  body["version"] = 3;
  body["name"] = "علی";
  body["a"] = true;
  // Members keep insertion order; sorted keys would put "a" first.
  EXPECT_EQ(writeJson(body), "{\"version\":3,\"name\":\"علی\",\"a\":true}");
  Json broken = std::string("\xff\xfe");
  // The bytes ff fe are not valid UTF-8; the test requires that writing them does not throw and
  // leaves the output open.
  EXPECT_NO_THROW(writeJson(broken));
}

}  // namespace
}  // namespace wordgame
