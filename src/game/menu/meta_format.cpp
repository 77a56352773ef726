/*
 * Turns floats into short decimal text by writing two fixed decimals and trimming them; a win rate
 * is a percentage put through the same path.
 */
#include "game/menu/meta_format.h"

#include <charconv>
#include <cmath>

namespace wordgame {

std::string formatTwoDecimals(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  // Trimming stops at the dot, so whole-number zeros survive: "100.00" becomes "100", and "0.50"
  // becomes "0.5".
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Returned afresh rather than assigned: g++ 12 with ASan warns falsely on the in-place assign.
  if (text == "-0") return "0";
  return text;
}

std::string winRateText(int win, int loss) {
  const int games = win + loss;
  if (games == 0) return "0";
  return formatTwoDecimals(static_cast<float>(win) / static_cast<float>(games) * 100.0f);
}

}  // namespace wordgame
