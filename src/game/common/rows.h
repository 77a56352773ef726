#pragma once
// One evaluated row as the match state keeps it: the five marks in letter order.
#include <vector>

namespace wordgame {

struct Rows {
  std::vector<int> Row;  // LetterStatus codes, one per letter
};

}  // namespace wordgame
