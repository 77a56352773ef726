/*
 * Scores a tutorial guess in two passes and remembers what it gave away. The entry point marks
 * each guessed letter on its own, files that raw mark in the caller's knowledge at once, then
 * copies the raw marks and thins the copy. Knowledge therefore rests on the first pass and is
 * untouched by thinning. Both words are indexed without checks, so callers must pass exactly five
 * letters each.
 */
#include "game/board/local_evaluation.h"

#include <algorithm>

namespace wordgame {
namespace {

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A match in its own place (2) is final, since the `mark != 2` test stops a later match from
// lowering it. For a misplaced letter `other` ends as the last matching answer position: L guessed
// first against ALLOY gives mark 1 and other 2. `other` has meaning only when the mark is 1.
int firstPassMark(const std::vector<std::string>& answer, const std::vector<std::string>& guess, int p,
                  int& other) {
  int mark = 0;
  other = 0;
  for (int q = 0; q < kWordLength; ++q) {
    if (guess[p] != answer[q]) continue;
    if (q == p) {
      mark = 2;
    } else if (mark != 2) {
      mark = 1;
      other = q;
    }
  }
  return mark;
}

// A misplaced letter is filed under the answer position where it was found, not the position where
// it was typed.
void recordFirstPass(int mark, int p, int other, const std::string& letter, TutorialKnowledge& known) {
  if (mark == 2) {
    if (!contains(known.GreenWord, p)) {
      known.GreenWord.push_back(p);
      if (!contains(known.YellowWord, p)) known.YellowWord.push_back(p);
    }
  } else if (mark == 1) {
    if (!contains(known.YellowWord, other)) known.YellowWord.push_back(other);
  } else {
    known.RedWord.push_back(letter);
  }
}

struct RepeatedLetter {
  std::string letter = " ";  // a space matches no typed letter
  int pairs = 0;             // ordered pairs of equal positions: 2 for a double, 6 for a triple
};

RepeatedLetter repeatedLetterOf(const std::vector<std::string>& answer) {
  RepeatedLetter repeated;
  for (int p = 0; p < kWordLength; ++p) {
    for (int q = 0; q < kWordLength; ++q) {
      if (p != q && answer[p] == answer[q]) {
        repeated.letter = answer[p];
        repeated.pairs += 1;
      }
    }
  }
  return repeated;
}

// Works in place from left to right, so marks cleared for one position are seen by the next. For
// CRANE guessed as EERIE, the first pass gives 1 1 1 0 2; the first E clears the second, the last
// E clears the first, leaving 0 0 1 0 2.
void thin(std::array<int, kWordLength>& s, const std::vector<std::string>& guess, const RepeatedLetter& r) {
  for (int p = 0; p < kWordLength; ++p) {
    int counter = 0;
    const bool isRepeated = guess[p] == r.letter;
    for (int q = 0; q < kWordLength; ++q) {
      if (guess[q] != guess[p]) continue;
      if (s[p] == 2 && s[q] != 2 && !isRepeated) {
        s[q] = 0;
      } else if (s[p] == 1 && q != p && s[q] == 1 && !isRepeated) {
        s[q] = 0;
      } else if (isRepeated && ((s[p] == 2 && s[q] != 2) || (s[p] == 1 && q != p && s[q] == 1))) {
        if (counter >= r.pairs) s[q] = 0;
        counter += 1;
      }
    }
  }
}

}  // namespace

GuessMarks evaluateGuess(const std::vector<std::string>& answer, const std::vector<std::string>& guess,
                         TutorialKnowledge& known) {
  GuessMarks result;
  for (int p = 0; p < kWordLength; ++p) {
    int other = 0;
    const int mark = firstPassMark(answer, guess, p, other);
    recordFirstPass(mark, p, other, guess[p], known);
    result.firstPass[p] = mark;
  }
  result.marks = result.firstPass;
  thin(result.marks, guess, repeatedLetterOf(answer));
  return result;
}

}  // namespace wordgame
