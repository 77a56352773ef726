#include "game/backend/friend_code.h"

#include <algorithm>

namespace wordgame {

std::string toBase36(std::int64_t value) {
  constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::string digits;
  do {
    digits.push_back(kDigits[magnitude % 36]);
    magnitude /= 36;
  } while (magnitude != 0);
  if (value < 0) digits.push_back('-');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace wordgame
