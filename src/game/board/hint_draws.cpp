/*
 * Picks what a hint reveals by drawing at random, and drawing again while the result is already
 * known or does not fit. Such a loop ends only if something fitting is left, so the three hint
 * functions first check what is free or eligible. Callers pass in what is already known, and
 * nothing is kept between calls.
 */
#include "game/board/hint_draws.h"

#include <algorithm>

#include "common/utf8.h"
#include "game/board/local_evaluation.h"

namespace wordgame {
namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int keyboardRowFromDraw(int draw) {
  if (draw <= 10) return 0;
  if (draw <= 20) return 1;
  return 2;
}

// The first code point of a key's letter, compared with the answer's letters.
std::string firstLetter(const std::string& key) {
  if (key.empty()) return key;
  return key.substr(0, utf8::next(key, 0).length);
}

// The answer is compared by the key's first code point, but red by the whole key, the form in
// which drawn letters are returned.
bool eligibleWrongLetter(const std::string& key, const std::vector<std::string>& answer,
                         const std::vector<std::string>& red) {
  return !key.empty() && !contains(answer, firstLetter(key)) && !contains(red, key);
}

}  // namespace

int answerPositionFromDraw(int draw) {
  if (draw <= 10) return 0;
  if (draw <= 20) return 1;
  if (draw <= 30) return 2;
  if (draw <= 40) return 3;
  return 4;
}

int drawAnswerPosition(const RangeDraw& range) { return answerPositionFromDraw(range(0, 50)); }

std::optional<int> drawCorrectHintPosition(const RangeDraw& range, const std::vector<int>& green) {
  bool anyFree = false;
  for (int p = 0; p < kWordLength; ++p) anyFree = anyFree || !contains(green, p);
  // With no position free, the loop below would never end.
  if (!anyFree) return std::nullopt;
  int position = drawAnswerPosition(range);
  while (contains(green, position)) position = drawAnswerPosition(range);
  return position;
}

std::vector<int> drawIncludedHintPositions(const RangeDraw& range, const std::vector<int>& yellow) {
  std::vector<int> known = yellow;
  // With {0, 2, 3} known, the two draws must give 1 and 4 in some order; with four entries one
  // draw is made, with five none.
  const int count = known.size() < 4 ? 2 : (known.size() == 4 ? 1 : 0);
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) {
    // A list with repeats could leave fewer free positions than its size suggests.
    bool anyFree = false;
    for (int p = 0; p < kWordLength; ++p) anyFree = anyFree || !contains(known, p);
    if (!anyFree) break;
    int position = drawAnswerPosition(range);
    while (contains(known, position)) position = drawAnswerPosition(range);
    // Without this the second draw could return the first position again.
    known.push_back(position);
    drawn.push_back(position);
  }
  return drawn;
}

std::vector<std::string> drawWrongHintLetters(const RangeDraw& range,
                                              const std::vector<std::vector<std::string>>& keyboardRows,
                                              const std::vector<std::string>& answer,
                                              const std::vector<std::string>& red) {
  constexpr std::size_t kWanted = 3;
  const std::size_t rowCount = std::min<std::size_t>(3, keyboardRows.size());
  std::vector<std::string> eligible;
  for (std::size_t row = 0; row < rowCount; ++row) {
    for (const std::string& key : keyboardRows[row]) {
      if (eligibleWrongLetter(key, answer, red) && !contains(eligible, key)) eligible.push_back(key);
    }
  }
  // The loop below needs three distinct letters to finish, which is also why a key found twice
  // counts once in eligible.
  if (eligible.size() < kWanted) return eligible;

  std::vector<std::string> known = red;
  std::vector<std::string> drawn;
  while (drawn.size() < kWanted) {
    const std::size_t row = static_cast<std::size_t>(keyboardRowFromDraw(range(0, 30)));
    // A missing or empty row costs only another draw; it must be caught before the lines below
    // index into it.
    if (row >= rowCount || keyboardRows[row].empty()) continue;
    const auto& keys = keyboardRows[row];
    const std::string& key = keys[static_cast<std::size_t>(range(0, static_cast<int>(keys.size())))];
    if (!eligibleWrongLetter(key, answer, known)) continue;
    // known starts as red and grows with each pick, so eligibleWrongLetter also turns away a
    // letter drawn before.
    known.push_back(key);
    drawn.push_back(key);
  }
  return drawn;
}

}  // namespace wordgame
