#pragma once
// Number texts shared by the meta screens.
#include <string>

namespace wordgame {

// `value` with at most two decimals and no trailing zeros ("12", "66.67", "0.5"), always with a
// dot whatever the user's locale; a value that rounds to zero is "0", never "-0".
std::string formatTwoDecimals(float value);

// win / (win + loss) × 100 in single precision, as formatTwoDecimals; 0 when no game was played
// (the quotient would be 0 / 0).
std::string winRateText(int win, int loss);

}  // namespace wordgame
