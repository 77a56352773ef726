#pragma once
// UTF-8 to code points, for typing text as key presses. Overlong forms, surrogates and values
// above U+10FFFF are refused, so outside text never turns into odd key codes.
#include <optional>
#include <string_view>
#include <vector>

namespace wordgame::control {

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);

}  // namespace wordgame::control
