/*
 * Turns JSON text into typed values, reporting bad input as a failed Result instead of an
 * exception. The value readers each convert one Json value. The member readers look a key up
 * through readMember and pass the matching value reader to readFound, which puts the key in front
 * of any failure. The 32-bit reader builds on the 64-bit one, so both accept the same spellings.
 */
#include "platform/json_read.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace wordgame {
namespace {

Error fieldError(std::string_view key, const std::string& problem) {
  return fail("field \"" + std::string(key) + "\": " + problem);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Depth check before handing the text to the parser, which recurses once per level.
bool nestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  // Brackets inside a string are text, so they must not count; tracking the backslash keeps an
  // escaped quote from ending the string early.
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // With a limit of 2, "[[1]]" passes and the third "[" of "[[[1]]]" fails.
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      // Mismatched or surplus closers are not judged here; the parser rejects them.
      --depth;
    }
  }
  return true;
}

template <class Reader>
auto readMember(const Json& object, std::string_view key, Reader reader)
    -> decltype(reader(object)) {
  if (!object.is_object()) return fieldError(key, "the enclosing value is not an object");
  auto it = object.find(std::string(key));
  // The null pointer stands for an absent key, which readFound reports as missing without calling
  // the reader.
  return readFound(it == object.end() ? nullptr : &*it, key, reader);
}

}  // namespace

Result<Json> parseJson(std::string_view text, int maxDepth) {
  if (!nestingWithin(text, maxDepth)) return fail("JSON nested deeper than " + std::to_string(maxDepth));
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return fail("not valid JSON");
  return parsed;
}

std::string writeJson(const Json& value) {
  return value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

Result<std::int64_t> int64FromValue(const Json& value) {
  if (value.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, so 9223372036854775808 would turn
    // negative in the conversion below without this check. Numbers with a fraction or exponent,
    // such as 5.0, are not integers here and fail further down.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return fail("integer out of range");
    return value.get<std::int64_t>();
  }
  if (!value.is_string()) return fail("not an integer");
  const auto& text = value.get_ref<const std::string&>();
  std::string_view digits(text);
  // std::from_chars takes a leading "-" but not a "+", so one plus is dropped first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // A shorter view means a plus was removed; without this test "+-5" would read as -5.
  if (digits.empty() || (digits.size() < text.size() && digits.front() == '-')) return fail("\"" + text + "\" is not an integer");
  std::int64_t result = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  if (ec == std::errc::result_out_of_range) return fail("\"" + text + "\" is out of range");
  // Parsing stops at the first non-digit, so "12a" yields 12 with no error code; only the end
  // position shows the leftover.
  if (ec != std::errc() || end != digits.data() + digits.size())
    return fail("\"" + text + "\" is not an integer");
  return result;
}

Result<std::int32_t> int32FromValue(const Json& value) {
  auto wide = int64FromValue(value);
  if (!wide.ok()) return wide.error();
  // Must precede the cast, which would turn 2147483648 into -2147483648.
  if (wide.value() < std::numeric_limits<std::int32_t>::min() ||
      wide.value() > std::numeric_limits<std::int32_t>::max())
    return fail(std::to_string(wide.value()) + " is out of the 32-bit range");
  return static_cast<std::int32_t>(wide.value());
}

Result<bool> boolFromValue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (equalsIgnoreCase(text, "true")) return true;
    if (equalsIgnoreCase(text, "false")) return false;
    return fail("\"" + text + "\" is not true or false");
  }
  return fail("not a boolean");
}

Result<std::string> textFromValue(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Numbers are written anew from the parsed value, so 1.50 gives "1.5".
  if (value.is_number() || value.is_boolean()) return value.dump();
  return fail("not a text");
}

Result<SysTime> dateTimeFromValue(const Json& value) {
  if (!value.is_string()) return fail("not a date-time text");
  return parseIsoDateTime(value.get_ref<const std::string&>());
}

// A member holding null counts as present, so readOr passes it to its reader instead of using the
// fallback.
bool hasField(const Json& object, std::string_view key) {
  return object.is_object() && object.contains(std::string(key));
}

Result<std::int64_t> readInt64(const Json& object, std::string_view key) {
  return readMember(object, key, int64FromValue);
}
// For a member "n" of 3000000000 the failure reads: field "n": 3000000000 is out of the 32-bit
// range.
Result<std::int32_t> readInt32(const Json& object, std::string_view key) {
  return readMember(object, key, int32FromValue);
}
Result<bool> readBool(const Json& object, std::string_view key) {
  return readMember(object, key, boolFromValue);
}
Result<std::string> readText(const Json& object, std::string_view key) {
  return readMember(object, key, textFromValue);
}
Result<SysTime> readDateTime(const Json& object, std::string_view key) {
  return readMember(object, key, dateTimeFromValue);
}

}  // namespace wordgame
