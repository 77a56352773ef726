// Marks of a guess against the answer by the standard two-pass evaluation with letter counts:
// the first pass marks letters in their right place and uses them up; the second marks a letter
// Included only while the answer still holds an unused copy of it.
#pragma once

#include <vector>

#include "words/persian_text.h"

namespace wordgame::server {

enum Mark : int { kWrong = 0, kIncluded = 1, kCorrect = 2 };

std::vector<int> Evaluate(const Letters& guess, const Letters& answer);
bool AllCorrect(const std::vector<int>& marks);

}  // namespace wordgame::server
