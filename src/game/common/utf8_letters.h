#pragma once
// Words are compared letter by letter, and a Persian letter is several bytes of UTF-8: these
// helpers split text into its code points, each kept as its own UTF-8 string. Counting letters
// and dropping the last one are common/utf8.h's count() and sequenceStart().
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace wordgame {

// The code points of `text`, each as a UTF-8 string; an error for malformed UTF-8 (bad lead or
// continuation byte, overlong form, surrogate, beyond U+10FFFF, truncated sequence).
Result<std::vector<std::string>> splitLetters(std::string_view text);

// The code point value of a one-letter UTF-8 string, or 0 when it is not exactly one letter.
char32_t codePointOf(std::string_view letter);

// `text` with its Latin capitals lowered; every other byte (Persian letters have no case) stays.
std::string toLowerAscii(std::string_view text);

}  // namespace wordgame
