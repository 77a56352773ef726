// UTF-8 letter helpers over arbitrary bytes (typed text, names from the server). Split letters
// put back together give the text; counting and dropping the last letter agree with the split.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "game/common/utf8_letters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = wordgame::fuzz::asText(data, size);
  const std::size_t count = wordgame::letterCount(text);
  FUZZ_CHECK(count <= text.size());
  const std::string shorter = wordgame::withoutLastLetter(text);
  FUZZ_CHECK(shorter.size() <= text.size() && text.starts_with(shorter));
  FUZZ_CHECK(text.empty() == (shorter.size() == text.size()));
  (void)wordgame::codePointOf(text);

  auto letters = wordgame::splitLetters(text);
  if (!letters.ok()) {
    FUZZ_CHECK(!letters.error().message.empty());
    return 0;
  }
  std::string joined;
  for (const auto& letter : letters.value()) {
    FUZZ_CHECK(!letter.empty() && letter.size() <= 4);
    FUZZ_CHECK(wordgame::codePointOf(letter) != 0 || letter == std::string(1, '\0'));
    joined += letter;
  }
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(count == letters.value().size());
  if (!letters.value().empty()) {
    FUZZ_CHECK(shorter.size() == text.size() - letters.value().back().size());
    FUZZ_CHECK(wordgame::letterCount(shorter) == count - 1);
  }
  return 0;
}
