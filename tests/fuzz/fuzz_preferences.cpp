// The preferences file reader. Whatever it accepts must survive its own writer: a store that
// loads, saves and loads again must come back the same, or one save turns a good file into a
// corrupt one and the next start loses every value. Each integer read must also be the number
// the file holds, not a wrapped one.
#include <cstdint>

#include "engine/json.h"

#include "engine/preferences.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wordgame::FilePreferences;
  auto first = FilePreferences::parse(wordgame::fuzz::asText(data, size));
  if (!first.ok()) {
    FUZZ_CHECK(!first.error().message.empty());
    return 0;
  }
  const auto document = wordgame::Json::parse(wordgame::fuzz::asText(data, size));
  for (const auto& [key, value] : first.value().ints) {
    FUZZ_CHECK(document.at("ints").at(key) == wordgame::Json(value));
  }
  const std::string saved = FilePreferences::serialize(first.value());
  auto second = FilePreferences::parse(saved);
  FUZZ_CHECK(second.ok());
  FUZZ_CHECK(second.value().ints == first.value().ints);
  FUZZ_CHECK(second.value().floats == first.value().floats);
  FUZZ_CHECK(second.value().strings == first.value().strings);
  return 0;
}
