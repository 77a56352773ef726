#include "game/board/hint_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace wordgame {
namespace {

// Plays back a fixed series of draws and fails the test if asked for more (or out of range).
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::deque<int> values) : values_(std::move(values)) {}
  RangeDraw draw() {
    return [this](int min, int max) {
      if (values_.empty()) {
        ADD_FAILURE() << "more draws than scripted";
        return min;
      }
      const int v = values_.front();
      values_.pop_front();
      EXPECT_TRUE(v >= min && v < std::max(min + 1, max)) << v << " outside [" << min << "," << max << ")";
      return v;
    };
  }
  std::size_t left() const { return values_.size(); }

 private:
  std::deque<int> values_;
};

RangeDraw seeded(std::uint64_t seed) {
  auto engine = std::make_shared<std::mt19937_64>(seed);
  return [engine](int min, int max) {
    if (min >= max) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(*engine);
  };
}

TEST(HintDraws, AnswerPositionBands) {
  const std::pair<int, int> cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2},
                                       {31, 3}, {40, 3}, {41, 4}, {49, 4}};
  for (const auto& [draw, position] : cases) EXPECT_EQ(answerPositionFromDraw(draw), position) << draw;
}

TEST(HintDraws, CorrectLetterSkipsKnownPositionsAndEndsWhenAllAreKnown) {
  ScriptedDraws draws({5, 15, 45});  // positions 0, 1, 4
  EXPECT_EQ(drawCorrectHintPosition(draws.draw(), {0, 1, 2}), 4);
  EXPECT_EQ(draws.left(), 0u);

  ScriptedDraws none({});
  EXPECT_EQ(drawCorrectHintPosition(none.draw(), {3, 1, 0, 4, 2}), std::nullopt);
}

TEST(HintDraws, IncludedLettersCountByKnownPositions) {
  struct Case {
    std::vector<int> yellow;
    std::deque<int> script;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{}, {25, 25, 45}, {2, 4}},            // a repeat of the first draw is drawn again
      {{0, 1, 2}, {0, 35, 49}, {3, 4}},      // three known: still two
      {{0, 1, 2, 3}, {12, 44}, {4}},         // four known: one
      {{0, 1, 2, 3, 4}, {}, {}},             // all known: none, and no draw at all
  };
  for (const Case& c : cases) {
    ScriptedDraws draws(c.script);
    EXPECT_EQ(drawIncludedHintPositions(draws.draw(), c.yellow), c.expected);
    EXPECT_EQ(draws.left(), 0u);
  }
}

const std::vector<std::vector<std::string>> kRows = {
    {"A", "B", "C"}, {"D", "E"}, {"F"}, {"X", "Y", "Z"}};  // the fourth row never takes part

TEST(HintDraws, WrongLettersFollowTheRowBandsAndSkipKnownLetters) {
  // Row draws 10 → row 0, 11 → row 1, 21 → row 2, then the key within the row.
  // B is in the answer, D already known Wrong, A drawn twice: all drawn again.
  ScriptedDraws draws({10, 1, 11, 0, 10, 0, 10, 0, 11, 1, 21, 0});
  EXPECT_EQ(drawWrongHintLetters(draws.draw(), kRows, {"B", "Q", "Q", "Q", "Q"}, {"D"}),
            (std::vector<std::string>{"A", "E", "F"}));
  EXPECT_EQ(draws.left(), 0u);
}

TEST(HintDraws, WrongLettersRevealWhatIsLeftWhenFewerThanThreeRemain) {
  ScriptedDraws none({});
  EXPECT_EQ(drawWrongHintLetters(none.draw(), kRows, {"A", "B", "C", "D", "Q"}, {"F"}),
            (std::vector<std::string>{"E"}));
  EXPECT_TRUE(drawWrongHintLetters(none.draw(), kRows, {"A", "B", "C", "D", "E"}, {"F"}).empty());
  EXPECT_TRUE(drawWrongHintLetters(none.draw(), {}, {"A", "B", "C", "D", "E"}, {}).empty());
}

TEST(HintDraws, WrongLettersAreAlwaysThreeNewLettersOutsideTheAnswer) {
  const std::vector<std::vector<std::string>> rows = {
      {"ض", "ص", "ث", "ق", "ف", "غ", "ع", "ه", "خ", "ح", "ج"}, {"ش", "س", "ی", "ب", "ل", "ا", "ت", "ن", "م", "ک", "گ"},
      {"ظ", "ط", "ژ", "ز", "ر", "ذ", "د", "پ", "و", "چ"}};
  const std::vector<std::string> answer = {"س", "ت", "ا", "ر", "ه"};
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const std::vector<std::string> red = {"ض", "ی"};
    const auto letters = drawWrongHintLetters(seeded(seed), rows, answer, red);
    ASSERT_EQ(letters.size(), 3u);
    for (const auto& l : letters) {
      EXPECT_EQ(std::count(answer.begin(), answer.end(), l), 0) << l;
      EXPECT_EQ(std::count(red.begin(), red.end(), l), 0) << l;
      EXPECT_EQ(std::count(letters.begin(), letters.end(), l), 1) << l;
    }
  }
}

}  // namespace
}  // namespace wordgame
