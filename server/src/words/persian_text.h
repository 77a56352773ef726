// Letters of a word as UTF-8 code points, with the Arabic forms of yeh and kaf folded to the
// Persian ones so that a word typed either way is the same word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordgame::server {

using Letters = std::vector<char32_t>;

// Decodes strict UTF-8; nullopt for malformed input.
std::optional<Letters> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const Letters& letters);
std::string EncodeLetter(char32_t letter);
// Arabic yeh, alef maksura and kaf become Persian yeh and kaf; other letters stay.
char32_t NormaliseLetter(char32_t letter);
// True for the letters of the Persian keyboard (the 32 letters and alef with madda).
bool IsPersianLetter(char32_t letter);
const Letters& PersianAlphabet();
// The normalised five letters of a guess or answer; nullopt when the text is not five Persian letters.
std::optional<Letters> FiveLetterWord(std::string_view text);

}  // namespace wordgame::server
