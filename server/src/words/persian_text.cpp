/*
 * Decides what counts as a letter and as a playable word. FiveLetterWord decodes the text, folds
 * each code point with NormaliseLetter and checks it against the alphabet, so words that pass
 * compare equal however they were typed.
 */
#include "words/persian_text.h"

#include <algorithm>

#include "common/utf8.h"

namespace wordgame::server {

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
  auto letters = utf8::decode(text);
  // The size counts code points, not bytes, so a combining mark takes up one of the five places.
  if (!letters || letters->size() != 5) return std::nullopt;
  for (char32_t& c : *letters) {
    // Folding must come before the check: the Arabic yeh and kaf are not in the alphabet and would
    // be refused.
    c = NormaliseLetter(c);
    if (!IsPersianLetter(c)) return std::nullopt;
  }
  return letters;
}

}  // namespace wordgame::server
