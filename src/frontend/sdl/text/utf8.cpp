/*
 * Converts between UTF-8 bytes and UTF-32 strings, one sequence at a time, with the engine's UTF-8
 * helpers.
 */
#include "frontend/sdl/text/utf8.h"

#include "engine/utf8.h"

namespace wordgame::sdl {

std::u32string decodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const Utf8Sequence sequence = decodeUtf8At(text, i);
    if (sequence.length != 0) {
      out.push_back(sequence.value);
      i += sequence.length;
      continue;
    }
    // One replacement for the bad lead byte and the continuation bytes it claimed.
    const size_t claimed = utf8LeadLength(static_cast<unsigned char>(text[i]));
    // Starting at 1 keeps the loop moving even on a stray continuation byte. With the bytes E2 82
    // 41 the lead claims 3, 82 is taken and 41 is no continuation, so one U+FFFD is written and
    // decoding resumes at "A".
    size_t taken = 1;
    while (taken < claimed && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
      ++taken;
    }
    out.push_back(kReplacement);
    i += taken;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t cp : text) appendUtf8(out, cp);
  return out;
}

}  // namespace wordgame::sdl
