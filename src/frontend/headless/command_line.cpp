/*
 * Cuts a line into words in one left-to-right scan with a single index. Plain words are copied as
 * they stand; quoted ones are bounded by closingQuote and then decoded by the JSON parser. The
 * first malformed quote ends the scan with an error, so the caller never gets a partial word list.
 */
#include "frontend/headless/command_line.h"

#include <nlohmann/json.hpp>

namespace wordgame::control {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Finds the closing quote of a JSON string literal that starts at `open`; npos if unterminated.
size_t closingQuote(std::string_view line, size_t open) {
  for (size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;  // skip the escaped character
    } else if (line[i] == '"') {
      return i;
    }
  }
  // Also reached when a backslash is the last character, since the skip then moves i past the end.
  return std::string_view::npos;
}

}  // namespace

Result<std::vector<std::string>> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  // Only the first non-blank character is tested, so the '#' in `type #1` is ordinary text.
  if (i < line.size() && line[i] == '#') return words;

  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t close = closingQuote(line, i);
      if (close == std::string_view::npos)
        return fail("unterminated quoted text starting at column " + std::to_string(i + 1));
      std::string_view literal = line.substr(i, close - i + 1);
      auto decoded = nlohmann::json::parse(literal, nullptr, /*allow_exceptions=*/false);
      if (!decoded.is_string())
        return fail("bad quoted text starting at column " + std::to_string(i + 1));
      words.push_back(decoded.get<std::string>());
      i = close + 1;
      // Text such as "a"b is refused, not joined or split.
      if (i < line.size() && !isBlank(line[i]))
        return fail("quoted text must be followed by a blank at column " + std::to_string(i + 1));
      continue;
    }
    size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

}  // namespace wordgame::control
