#pragma once
// The tutorial's candidate answers: a UTF-8 text file, one five-letter word a line, every letter
// one of the keyboard's letters. The file is content and may be damaged, so it is checked whole
// and refused with the line and the reason.
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace wordgame {

// Parses and checks the list: "\n" or "\r\n" line ends; blank lines are skipped; each other line
// must be exactly five letters, each in `keyboardLetters`; no word twice; at least one word.
Result<std::vector<std::string>> parseAnswerList(std::string_view text,
                                                 const std::vector<std::string>& keyboardLetters);

// Checks words already split into lines (as a scene lists them) by the same rules.
Result<void> checkAnswerWords(const std::vector<std::string>& words,
                              const std::vector<std::string>& keyboardLetters);

}  // namespace wordgame
