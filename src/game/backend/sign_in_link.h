#pragma once
// Reading a sign-in deep link: "wordgame://signin?CODE". The text after the first "?" (up to a
// second "?") is the whole authorization code, percent-decoded with "+" kept as "+". A link of
// another scheme or host, without "?", with an empty code or a malformed one is refused with the
// reason.
#include <string>
#include <string_view>

#include "common/result.h"

namespace wordgame {

inline constexpr std::string_view kSignInLinkPrefix = "wordgame://signin";

Result<std::string> signInCodeFromLink(std::string_view url);

// Percent-decodes `text`: each %XX is one byte; "+" stays "+". A "%" not followed by two
// hexadecimal digits is an error.
Result<std::string> percentDecode(std::string_view text);

// A bearer token goes into a header line: printable ASCII without blanks, at most 4096 bytes.
bool isUsableToken(const std::string& token);

}  // namespace wordgame
