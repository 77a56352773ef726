/*
 * Decodes UTF-8 into code points, all or nothing: one zero-length sequence discards the whole
 * result, while empty text gives an empty list.
 */
#include "frontend/headless/utf8_chars.h"

#include "engine/utf8.h"

namespace wordgame::control {

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Sequence sequence = decodeUtf8At(text, i);
    if (sequence.length == 0) return std::nullopt;
    out.push_back(sequence.value);
    i += sequence.length;
  }
  return out;
}

}  // namespace wordgame::control
