// UTF-8 over arbitrary bytes (typed text, names from the server, words from disk): the shared
// decoder's strict, lossy and counting reads agree, valid text survives encoding unchanged, and the
// game's letter split puts the text back together.
#include <cstdint>
#include <string>

#include "common/utf8.h"
#include "fuzz_check.h"
#include "game/common/utf8_letters.h"

namespace utf8 = wordgame::utf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = wordgame::fuzz::asText(data, size);
  const std::u32string lossy = utf8::decodeLossy(text);
  const std::size_t count = utf8::count(text);
  FUZZ_CHECK(count == lossy.size() && count <= text.size());
  for (char32_t c : lossy) FUZZ_CHECK(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
  if (!text.empty()) FUZZ_CHECK(utf8::sequenceStart(text, text.size() - 1) < text.size());
  (void)wordgame::codePointOf(text);

  const auto strict = utf8::decode(text);
  auto letters = wordgame::splitLetters(text);
  FUZZ_CHECK(strict.has_value() == letters.ok());
  if (!strict) {
    FUZZ_CHECK(!letters.error().message.empty());
    return 0;
  }
  FUZZ_CHECK(*strict == lossy);
  FUZZ_CHECK(utf8::encode(*strict) == text);
  std::string joined;
  for (const auto& letter : letters.value()) {
    FUZZ_CHECK(!letter.empty() && letter.size() <= 4);
    FUZZ_CHECK(wordgame::codePointOf(letter) != 0 || letter == std::string(1, '\0'));
    joined += letter;
  }
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(count == letters.value().size());
  if (!letters.value().empty()) {
    const std::size_t start = utf8::sequenceStart(text, text.size() - 1);
    FUZZ_CHECK(start == text.size() - letters.value().back().size());
    FUZZ_CHECK(utf8::count(text.substr(0, start)) == count - 1);
  }
  return 0;
}
