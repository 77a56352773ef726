// The tutorial's answer list (a content file that may be damaged). Whatever the checker accepts
// is a non-empty list of distinct five-letter words over the keyboard's letters.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "game/board/answer_list.h"
#include "game/board/keyboard_layout.h"
#include "game/common/utf8_letters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> keyboard = wordgame::persianKeyboardLetters();
  static const std::set<std::string> letters(keyboard.begin(), keyboard.end());
  auto list = wordgame::parseAnswerList(wordgame::fuzz::asText(data, size), keyboard);
  if (!list.ok()) {
    FUZZ_CHECK(!list.error().message.empty());
    return 0;
  }
  FUZZ_CHECK(!list.value().empty());
  std::set<std::string> seen;
  for (const auto& word : list.value()) {
    auto split = wordgame::splitLetters(word);
    FUZZ_CHECK(split.ok() && split.value().size() == 5);
    for (const auto& letter : split.value()) FUZZ_CHECK(letters.count(letter) == 1);
    FUZZ_CHECK(seen.insert(word).second);
  }
  FUZZ_CHECK(wordgame::checkAnswerWords(list.value(), keyboard).ok());
  return 0;
}
