/*
 * Checks candidate answers, either from a whole text or from words already split, and stops at the
 * first bad one with its line number. Both entry points pass each word to checkWord for letters
 * and length, then use a set to catch repeats. lookAlikeHint and codePointText only serve the
 * error message for a letter that is not on the keyboard.
 */
#include "game/board/answer_list.h"

#include <algorithm>
#include <set>

#include "game/board/local_evaluation.h"
#include "game/common/utf8_letters.h"

namespace wordgame {
namespace {

// Look-alikes that a keyboard of Persian letters does not type; naming them makes the error
// message say what to fix.
std::string lookAlikeHint(char32_t c) {
  switch (c) {
    case 0x064A: return " (Arabic yeh; the keyboard types Persian yeh U+06CC)";
    case 0x0643: return " (Arabic kaf; the keyboard types Persian kaf U+06A9)";
    case 0x200C: return " (zero-width non-joiner)";
    case 0xFEFF: return " (byte-order mark)";
    default: return "";
  }
}

// Writes at least four digits, and a fifth in front for values above 0xFFFF: 0x1F600 first gives
// "F600", then "U+1F600".
std::string codePointText(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = 12; shift >= 0; shift -= 4) digits += kHex[(c >> shift) & 0xF];
  if (c > 0xFFFF) digits = std::string(1, kHex[(c >> 16) & 0xF]) + digits;
  return "U+" + digits;
}

// Letters are checked before the length, so a word with both faults is reported for its foreign
// letter. That points at invisible characters, which would otherwise show up only as a puzzling
// letter count.
Result<void> checkWord(std::string_view word, const std::set<std::string>& keyboard, std::size_t line) {
  const std::string where = "line " + std::to_string(line) + ": ";
  auto letters = splitLetters(word);
  if (!letters.ok()) return fail(where + letters.error().message);
  for (const std::string& letter : letters.value()) {
    if (keyboard.count(letter) == 0) {
      const char32_t c = codePointOf(letter);
      return fail(where + "\"" + std::string(word) + "\": " + codePointText(c) + lookAlikeHint(c) +
                  " is not a key of the keyboard");
    }
  }
  if (letters.value().size() != kWordLength) {
    return fail(where + "\"" + std::string(word) + "\" has " + std::to_string(letters.value().size()) +
                " letters, not " + std::to_string(kWordLength));
  }
  return {};
}

}  // namespace

// The line number is the position in `words` plus one. An empty entry is refused here, while
// parseAnswerList skips blank lines.
Result<void> checkAnswerWords(const std::vector<std::string>& words,
                              const std::vector<std::string>& keyboardLetters) {
  const std::set<std::string> keyboard(keyboardLetters.begin(), keyboardLetters.end());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (auto checked = checkWord(words[i], keyboard, i + 1); !checked.ok()) return checked;
    // insert reports false in `second` when the word is already in the set.
    if (!seen.insert(words[i]).second) {
      return fail("line " + std::to_string(i + 1) + ": \"" + words[i] + "\" is listed twice");
    }
  }
  if (words.empty()) return fail("the answer list holds no word");
  return {};
}

Result<std::vector<std::string>> parseAnswerList(std::string_view text,
                                                 const std::vector<std::string>& keyboardLetters) {
  const std::set<std::string> keyboard(keyboardLetters.begin(), keyboardLetters.end());
  std::vector<std::string> words;
  std::set<std::string> seen;
  std::size_t line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Blank lines are counted before they are skipped, so the number in an error matches the line
    // in the file.
    ++line;
    std::size_t end = text.find('\n', start);
    // The last line needs no line end. If the text does end in "\n", start equals the size
    // afterwards and no extra line is read.
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    // The cut at "\n" leaves the "\r" of a "\r\n" end on the word, where it would be refused as a
    // foreign letter.
    if (!word.empty() && word.back() == '\r') word.remove_suffix(1);
    if (word.empty()) continue;
    WORDGAME_TRY(checkWord(word, keyboard, line));
    if (!seen.insert(std::string(word)).second) {
      return fail("line " + std::to_string(line) + ": \"" + std::string(word) + "\" is listed twice");
    }
    // `word` only views `text`, so the result stores its own copy and does not depend on the
    // text's lifetime.
    words.emplace_back(word);
  }
  if (words.empty()) return fail("the answer list holds no word");
  return words;
}

}  // namespace wordgame
