#pragma once
// The tutorial's own evaluation of a guess (matches are evaluated by the server): a first pass
// that marks each guessed letter against every answer position, then a thinning pass that turns
// surplus occurrences of a letter Wrong, with the answer's repeated letter treated apart.
#include <array>
#include <string>
#include <vector>

namespace wordgame {

inline constexpr int kWordLength = 5;

// What the guesses (and hints) of one tutorial game have revealed about the answer.
struct TutorialKnowledge {
  std::vector<int> GreenWord;          // answer positions known Correct, each at most once
  std::vector<int> YellowWord;         // answer positions whose letter is known to be in the answer
  std::vector<std::string> RedWord;    // letters known not to be in the answer (repeats kept)
};

struct GuessMarks {
  std::array<int, kWordLength> firstPass{};
  std::array<int, kWordLength> marks{};  // what the board applies
};

// Evaluates `guess` against `answer`, both exactly five letters (one UTF-8 string each), and
// records what the first pass revealed in `known`. Letters compare as exact strings.
GuessMarks evaluateGuess(const std::vector<std::string>& answer, const std::vector<std::string>& guess,
                         TutorialKnowledge& known);

}  // namespace wordgame
