#pragma once
// The mark of one letter and the rule by which a keyboard key keeps the best mark it has earned.
#include <optional>

namespace wordgame {

// The codes travel as plain integers (server events, hint types, the tutorial's evaluation), so
// the enum keeps the wire values.
enum class LetterStatus : int { Wrong = 0, Included = 1, Correct = 2 };

// The status for a code, or nullopt for a code that marks nothing (it is ignored where marks are
// applied).
std::optional<LetterStatus> letterStatusFromCode(int code);

// The mark a key shows after `incoming` reaches a key showing `shown`: Correct over Included over
// Wrong, and nothing lowers a mark. An unmarked key counts as Wrong (code 0). An unknown incoming
// code leaves the key as it is.
int keyMarkAfter(int shown, int incoming);

}  // namespace wordgame
