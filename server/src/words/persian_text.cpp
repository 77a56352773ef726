#include "words/persian_text.h"

#include <algorithm>

namespace wordgame::server {

std::optional<Letters> DecodeUtf8(std::string_view text) {
  Letters out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80            ? 0
                : (byte & 0xE0) == 0xC0 ? 1
                : (byte & 0xF0) == 0xE0 ? 2
                : (byte & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeLetter(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string EncodeUtf8(const Letters& letters) {
  std::string out;
  for (char32_t c : letters) out += EncodeLetter(c);
  return out;
}

char32_t NormaliseLetter(char32_t letter) {
  switch (letter) {
    case U'\u064A':  // Arabic yeh
    case U'\u0649':  // Arabic alef maksura
      return U'\u06CC';
    case U'\u0643':  // Arabic kaf
      return U'\u06A9';
    default:
      return letter;
  }
}

const Letters& PersianAlphabet() {
  static const Letters alphabet = {
      U'\u0627', U'\u0622', U'\u0628', U'\u067E', U'\u062A', U'\u062B', U'\u062C', U'\u0686', U'\u062D',
      U'\u062E', U'\u062F', U'\u0630', U'\u0631', U'\u0632', U'\u0698', U'\u0633', U'\u0634', U'\u0635',
      U'\u0636', U'\u0637', U'\u0638', U'\u0639', U'\u063A', U'\u0641', U'\u0642', U'\u06A9', U'\u06AF',
      U'\u0644', U'\u0645', U'\u0646', U'\u0648', U'\u0647', U'\u06CC'};
  return alphabet;
}

bool IsPersianLetter(char32_t letter) {
  const auto& alphabet = PersianAlphabet();
  return std::find(alphabet.begin(), alphabet.end(), letter) != alphabet.end();
}

std::optional<Letters> FiveLetterWord(std::string_view text) {
  auto letters = DecodeUtf8(text);
  if (!letters || letters->size() != 5) return std::nullopt;
  for (char32_t& c : *letters) {
    c = NormaliseLetter(c);
    if (!IsPersianLetter(c)) return std::nullopt;
  }
  return letters;
}

}  // namespace wordgame::server
