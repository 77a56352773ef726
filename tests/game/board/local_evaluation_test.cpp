#include "game/board/local_evaluation.h"

#include <gtest/gtest.h>

#include "game/common/utf8_letters.h"

namespace wordgame {
namespace {

std::vector<std::string> letters(std::string_view word) { return splitLetters(word).value(); }

struct Example {
  const char* answer;
  const char* guess;
  std::array<int, 5> firstPass;
  std::array<int, 5> marks;
};

// The worked examples of the evaluation, plus the cases around the answer's repeated letter.
TEST(LocalEvaluation, WorkedExamples) {
  const Example examples[] = {
      {"CRANE", "REACH", {1, 1, 2, 1, 0}, {1, 1, 2, 1, 0}},
      {"CRANE", "EERIE", {1, 1, 1, 0, 2}, {0, 0, 1, 0, 2}},
      {"STONE", "TESTS", {1, 1, 1, 1, 1}, {1, 1, 1, 0, 0}},
      {"APPLE", "LAPEL", {1, 1, 2, 1, 1}, {1, 1, 2, 1, 0}},
      {"APPLE", "PUPPY", {1, 0, 2, 1, 0}, {1, 0, 2, 1, 0}},
      {"CRANE", "CRANE", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
      {"CRANE", "BLOOD", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      // Persian letters are several bytes each and compare as whole letters.
      {"ستاره", "تاریک", {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}},
      {"ستاره", "ستاره", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.answer) + " / " + e.guess);
    TutorialKnowledge known;
    const GuessMarks result = evaluateGuess(letters(e.answer), letters(e.guess), known);
    EXPECT_EQ(result.firstPass, e.firstPass);
    EXPECT_EQ(result.marks, e.marks);
  }
}

TEST(LocalEvaluation, RecordsWhatTheFirstPassRevealed) {
  TutorialKnowledge known;
  // CRANE / EERIE: E at 0 and 1 point at the answer's E (position 4), R at 2 at position 1,
  // I is Wrong, the last E is Correct.
  evaluateGuess(letters("CRANE"), letters("EERIE"), known);
  EXPECT_EQ(known.GreenWord, (std::vector<int>{4}));
  EXPECT_EQ(known.YellowWord, (std::vector<int>{4, 1}));
  EXPECT_EQ(known.RedWord, (std::vector<std::string>{"I"}));

  // A second guess adds only what is new; a Wrong letter guessed again is listed again.
  evaluateGuess(letters("CRIME"), letters("CRANE"), known);
  EXPECT_EQ(known.GreenWord, (std::vector<int>{4, 0, 1}));
  EXPECT_EQ(known.YellowWord, (std::vector<int>{4, 1, 0}));
  evaluateGuess(letters("CRANE"), letters("IIIIE"), known);
  EXPECT_EQ(known.RedWord, (std::vector<std::string>{"I", "A", "N", "I", "I", "I", "I"}));
}

}  // namespace
}  // namespace wordgame
