#include "game/common/utf8_letters.h"

namespace wordgame {
namespace {

// Length of the sequence starting at `i` and its value, or 0 when malformed.
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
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

}  // namespace wordgame
