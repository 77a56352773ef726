#pragma once
// Upper-casing of answer and hint letters: ASCII letters only. The game's letters are Persian,
// which has no case, and the server's other texts are ASCII; a case table for every script
// would change nothing the game shows.
#include <string>
#include <string_view>

namespace wordgame {

inline std::string upperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace wordgame
