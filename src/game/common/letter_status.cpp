/*
 * Validates mark codes and merges marks by comparing their numbers, which works because a better
 * mark has the higher code.
 */
#include "game/common/letter_status.h"

namespace wordgame {

std::optional<LetterStatus> letterStatusFromCode(int code) {
  switch (code) {
    case 0: return LetterStatus::Wrong;
    case 1: return LetterStatus::Included;
    case 2: return LetterStatus::Correct;
    default: return std::nullopt;
  }
}

int keyMarkAfter(int shown, int incoming) {
  // Without this check an unknown code such as 7 would win the comparison below.
  if (!letterStatusFromCode(incoming)) return shown;
  return incoming > shown ? incoming : shown;
}

}  // namespace wordgame
