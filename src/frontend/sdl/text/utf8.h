#pragma once
// UTF-8 decoding for text that comes from scenes, the server and the keyboard. Malformed bytes
// never stop drawing: each bad sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace wordgame::sdl {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace wordgame::sdl
