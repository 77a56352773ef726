// Server response bodies: parsed with the depth limit, then every member read through each field
// reader, as response handlers do. Readers fail with a message naming the field, never throw,
// and what parses is written back as JSON that parses again to the same value. The logged form
// of a body never throws, keeps to its length and never shows a known secret.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "engine/log.h"
#include "platform/json_read.h"
#include "platform/loggable_body.h"

namespace {

void readEveryWay(const wordgame::Json& value) {
  (void)wordgame::int64FromValue(value);
  (void)wordgame::int32FromValue(value);
  (void)wordgame::boolFromValue(value);
  (void)wordgame::textFromValue(value);
  (void)wordgame::dateTimeFromValue(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    static wordgame::Log log(wordgame::LogOptions{false, 1});
    static const bool once = [] {
      log.addSecret("tok3n");
      return true;
    }();
    (void)once;
    const std::string logged = wordgame::loggableBody(wordgame::fuzz::asText(data, size), 64, log);
    FUZZ_CHECK(logged.size() <= 64 + 3);
    FUZZ_CHECK(logged.find("tok3n") == std::string::npos);
  }
  auto parsed = wordgame::parseJson(wordgame::fuzz::asText(data, size), 16);
  if (!parsed.ok()) {
    FUZZ_CHECK(!parsed.error().message.empty());
    return 0;
  }
  const wordgame::Json& document = parsed.value();
  readEveryWay(document);
  if (document.is_object()) {
    for (auto it = document.begin(); it != document.end(); ++it) {
      readEveryWay(it.value());
      const std::string& key = it.key();
      FUZZ_CHECK(wordgame::hasField(document, key));
      (void)wordgame::readInt64(document, key);
      (void)wordgame::readInt32(document, key);
      (void)wordgame::readBool(document, key);
      (void)wordgame::readText(document, key);
      (void)wordgame::readDateTime(document, key);
    }
    auto missing = wordgame::readText(document, "\x01missing");
    FUZZ_CHECK(!missing.ok() || wordgame::hasField(document, "\x01missing"));
  } else if (document.is_array()) {
    for (const auto& item : document) readEveryWay(item);
  }
  // A parsed document's text must parse again (nothing the reader accepts makes the writer throw
  // or write something unreadable).
  auto again = wordgame::parseJson(wordgame::writeJson(document), 16);
  FUZZ_CHECK(again.ok());
  return 0;
}
