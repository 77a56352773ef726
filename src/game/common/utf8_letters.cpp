#include "game/common/utf8_letters.h"

#include "engine/utf8.h"

namespace wordgame {
namespace {

// Length of the sequence starting at `i` and its value, or 0 when malformed.
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& out) {
  const Utf8Sequence sequence = decodeUtf8At(text, i);
  out = sequence.value;
  return sequence.length;
}

}  // namespace

Result<std::vector<std::string>> splitLetters(std::string_view text) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < text.size();) {
    char32_t value = 0;
    const std::size_t length = decodeAt(text, i, value);
    if (length == 0) return fail("malformed UTF-8 at byte " + std::to_string(i));
    letters.emplace_back(text.substr(i, length));
    i += length;
  }
  return letters;
}

std::size_t letterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    char32_t value = 0;
    const std::size_t length = decodeAt(text, i, value);
    i += length == 0 ? 1 : length;
  }
  return count;
}

std::string withoutLastLetter(std::string_view text) {
  if (text.empty()) return {};
  std::size_t end = text.size() - 1;
  // Step back over continuation bytes to the lead byte of the last letter.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

char32_t codePointOf(std::string_view letter) {
  if (letter.empty()) return 0;
  char32_t value = 0;
  const std::size_t length = decodeAt(letter, 0, value);
  return (length != 0 && length == letter.size()) ? value : 0;
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace wordgame
