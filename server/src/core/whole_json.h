// JSON text from outside, read as one whole value. The JSON library stops at a NUL as at the end
// of its input, so "{}" followed by a NUL and anything at all would pass for "{}"; a NUL is never
// part of JSON text (inside strings it must be escaped), so a text holding one is refused.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace wordgame::server {

inline std::optional<nlohmann::json> ParseWholeJson(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace wordgame::server
