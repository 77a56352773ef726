#pragma once
// The Persian keyboard of the board: the 32 letters of the alphabet in three rows, first key of
// a row at the right (the rows read right to left). The scene's keys are laid out from this table
// and the answer list is checked against the letters the scene's keys carry.
#include <string>
#include <vector>

namespace wordgame {

const std::vector<std::vector<std::string>>& persianKeyboardRows();

// Every letter of persianKeyboardRows(), row by row.
std::vector<std::string> persianKeyboardLetters();

}  // namespace wordgame
