#pragma once
// UTF-8, one code point at a time. Persian letters are several bytes each, and text arrives from
// scenes, the keyboard, the network and disk: every decoder in the client reads it through here,
// so they all agree on what is malformed.
#include <cstddef>
#include <string>
#include <string_view>

namespace wordgame {

struct Utf8Sequence {
  std::size_t length = 0;  // bytes taken; 0 when malformed
  char32_t value = 0;
};

// The sequence starting at text[i] (i < text.size()). Malformed — a bad lead or continuation
// byte, an overlong form, a surrogate, a value beyond U+10FFFF, a truncated sequence — gives
// length 0.
Utf8Sequence decodeUtf8At(std::string_view text, std::size_t i);

// The length a lead byte announces (1 to 4), or 0 for a byte that cannot start a sequence.
std::size_t utf8LeadLength(unsigned char lead);

// Appends `cp` encoded; surrogates and values beyond U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace wordgame
