/*
 * Scores a guess against the answer and tells whether the marks amount to a win.
 */
#include "words/evaluation.h"

#include <algorithm>

namespace wordgame::server {

std::vector<int> Evaluate(const Letters& guess, const Letters& answer) {
  std::vector<int> marks(guess.size(), kWrong);
  // Answer letters not matched in place; a matched Included letter is blanked out (0).
  Letters unused;
  unused.reserve(answer.size());
  for (std::size_t i = 0; i < answer.size(); ++i) {
    if (i < guess.size() && guess[i] == answer[i])
      marks[i] = kCorrect;
    else
      unused.push_back(answer[i]);
  }
  // With answer "abcde" and guess "aabbx", the first pass marks the first a and leaves b, c, d, e.
  // Here the second a finds nothing, the first b is Included and blanked, and the second b stays
  // Wrong.
  for (std::size_t i = 0; i < guess.size(); ++i) {
    if (marks[i] == kCorrect) continue;
    auto it = std::find(unused.begin(), unused.end(), guess[i]);
    if (it != unused.end()) {
      marks[i] = kIncluded;
      *it = 0;
    }
  }
  return marks;
}

bool AllCorrect(const std::vector<int>& marks) {
  // all_of is true for an empty range, so empty marks are ruled out first.
  return !marks.empty() && std::all_of(marks.begin(), marks.end(), [](int m) { return m == kCorrect; });
}

}  // namespace wordgame::server
