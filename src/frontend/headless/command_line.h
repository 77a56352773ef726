#pragma once
// Splits one line of the control protocol into words. Words are separated by blanks; a word that
// starts with a double quote is a JSON string literal (so texts with blanks, quotes or escapes such
// as "\u0633" can be passed). A line whose first non-blank character is '#' is a comment.
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace wordgame::control {

// The words of a line; empty for a blank line or a comment.
Result<std::vector<std::string>> splitCommandLine(std::string_view line);

}  // namespace wordgame::control
