/*
 * Splits and inspects UTF-8 text by code point, leaving the decoding to utf8::next.
 */
#include "game/common/utf8_letters.h"

#include "common/utf8.h"

namespace wordgame {

Result<std::vector<std::string>> splitLetters(std::string_view text) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < text.size();) {
    const utf8::CodePoint point = utf8::next(text, i);
    // One malformed sequence fails the whole split, and the letters gathered so far are dropped.
    if (!point.valid) return fail("malformed UTF-8 at byte " + std::to_string(i));
    letters.emplace_back(text.substr(i, point.length));
    i += point.length;
  }
  return letters;
}

char32_t codePointOf(std::string_view letter) {
  if (letter.empty()) return 0;
  const utf8::CodePoint point = utf8::next(letter, 0);
  // The code point must span the whole input, so "ab" gives 0 just as malformed text does.
  return (point.valid && point.length == letter.size()) ? point.value : 0;
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte letters lie outside the ASCII range, so they can't match here.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace wordgame
