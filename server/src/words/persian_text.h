// Letters of a word as code points, with the Arabic forms of yeh and kaf folded to the Persian
// ones so that a word typed either way is the same word. Text goes to and from UTF-8 through
// common/utf8.h (utf8::decode, utf8::encode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wordgame::server {

using Letters = std::u32string;

// Arabic yeh, alef maksura and kaf become Persian yeh and kaf; other letters stay.
char32_t NormaliseLetter(char32_t letter);
// True for the letters of the Persian keyboard (the 32 letters and alef with madda).
bool IsPersianLetter(char32_t letter);
const Letters& PersianAlphabet();
// The normalised five letters of a guess or answer; nullopt when the text is not five Persian letters.
std::optional<Letters> FiveLetterWord(std::string_view text);

}  // namespace wordgame::server
