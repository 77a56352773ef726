#pragma once
// JSON parsing and field readers for server responses. A field is read "through its text": an
// integer may be a JSON number or a string of decimal digits, a boolean is "true" or "false" in
// any letter case (JSON boolean or string), a date-time is an ISO 8601 string. Every reader
// fails with a message naming the field instead of throwing, so a handler can stop at the first
// bad field and log why.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/result.h"
#include "engine/json.h"
#include "platform/date_time.h"

namespace wordgame {

// Parses a whole document; malformed text, or nesting deeper than `maxDepth`, is an error.
Result<Json> parseJson(std::string_view text, int maxDepth = 64);

// Compact text, members in insertion order, non-ASCII characters unescaped; invalid UTF-8 is
// replaced rather than thrown on.
std::string writeJson(const Json& value);

// Readers of a value itself (array elements, re-parsed values).
Result<std::int64_t> int64FromValue(const Json& value);
Result<std::int32_t> int32FromValue(const Json& value);
Result<bool> boolFromValue(const Json& value);
// Strings as they are; numbers and booleans as their JSON text; null, arrays and objects fail.
Result<std::string> textFromValue(const Json& value);
Result<SysTime> dateTimeFromValue(const Json& value);

// Reads a member already looked up (null: absent) with one of the value readers above; the
// failure names `key` as the member readers below do.
template <class Reader>
auto readFound(const Json* value, std::string_view key, Reader reader) -> decltype(reader(*value)) {
  if (value == nullptr) return fail("field \"" + std::string(key) + "\": missing");
  auto read = reader(*value);
  if (!read.ok()) return fail("field \"" + std::string(key) + "\": " + read.error().message);
  return read;
}

// Readers of a member of an object; a missing member or a non-object fails naming `key`.
bool hasField(const Json& object, std::string_view key);
Result<std::int64_t> readInt64(const Json& object, std::string_view key);
Result<std::int32_t> readInt32(const Json& object, std::string_view key);
Result<bool> readBool(const Json& object, std::string_view key);
Result<std::string> readText(const Json& object, std::string_view key);
Result<SysTime> readDateTime(const Json& object, std::string_view key);

// An optional member: `fallback` when `object` has no `key`, else the member as `read` (one of
// the readers above) reads it, so a member that is there but unreadable still fails.
template <class T>
Result<T> readOr(const Json& object, std::string_view key, Result<T> (*read)(const Json&, std::string_view),
                 std::type_identity_t<T> fallback) {
  if (!hasField(object, key)) return fallback;
  return read(object, key);
}

}  // namespace wordgame
