#pragma once
// UTF-8, one code point at a time. Persian letters are several bytes each, and text arrives from
// scenes, the keyboard, the network and disk: the client and the server read all of it through
// here, so they agree on what is malformed. Malformed means a bad lead or continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF or a truncated sequence.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wordgame::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

struct CodePoint {
  char32_t value = kReplacement;  // U+FFFD when !valid
  // Bytes taken, never 0, so a loop always moves on. A malformed sequence takes its lead byte and
  // the continuation bytes that lead claimed, so it reads as one replacement.
  std::size_t length = 1;
  bool valid = false;
};

// The code point starting at text[at]; `at` must be below text.size().
CodePoint next(std::string_view text, std::size_t at);

// Every code point of `text`, or nullopt when any sequence is malformed.
std::optional<std::u32string> decode(std::string_view text);

// Every code point of `text`, each malformed sequence read as U+FFFD: for drawing and shaping,
// where bad bytes must not stop the rest of the text.
std::u32string decodeLossy(std::string_view text);

// Surrogates and values beyond U+10FFFF are written as U+FFFD.
std::string encode(char32_t codePoint);
std::string encode(std::u32string_view codePoints);

// The number of code points, each malformed sequence counted once (as decodeLossy reads it).
std::size_t count(std::string_view text);

// Where the sequence holding byte `at` starts: `at` stepped back over continuation bytes. Cutting
// text there never splits a letter; sequenceStart(text, text.size() - 1) drops the last letter.
std::size_t sequenceStart(std::string_view text, std::size_t at);

}  // namespace wordgame::utf8
