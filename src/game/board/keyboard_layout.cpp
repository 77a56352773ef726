#include "game/board/keyboard_layout.h"

namespace wordgame {

const std::vector<std::vector<std::string>>& persianKeyboardRows() {
  // The usual Persian arrangement, spread over three rows of 11, 11 and 10 keys so the letter
  // keys fit a phone's width; ژ and چ close the third row.
  static const std::vector<std::vector<std::string>> kRows = {
      {"ض", "ص", "ث", "ق", "ف", "غ", "ع", "ه", "خ", "ح", "ج"},
      {"ش", "س", "ی", "ب", "ل", "ا", "ت", "ن", "م", "ک", "گ"},
      {"ظ", "ط", "ژ", "ز", "ر", "ذ", "د", "پ", "و", "چ"},
  };
  return kRows;
}

std::vector<std::string> persianKeyboardLetters() {
  std::vector<std::string> letters;
  for (const auto& row : persianKeyboardRows()) letters.insert(letters.end(), row.begin(), row.end());
  return letters;
}

}  // namespace wordgame
