/*
 * Extracts the authorization code from a sign-in link and checks the shape of bearer tokens.
 * signInCodeFromLink first matches the part before the query, then cuts out the code, decodes it
 * with percentDecode and checks the decoded bytes. The first failing step decides the error
 * message, and no message repeats the link or the code.
 */
#include "game/backend/sign_in_link.h"

#include <cctype>

#include "common/utf8.h"

namespace wordgame {
namespace {

// The limit applies to the decoded code, where each %XX counts as one byte.
constexpr std::size_t kMaxCodeBytes = 2048;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char other than EOF, which a
    // non-ASCII byte can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Valid UTF-8 without control characters: the code goes into a JSON body and a log never.
bool isCleanText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const utf8::CodePoint point = utf8::next(text, i);
    if (!point.valid || point.value < 0x20 || point.value == 0x7f) return false;
    i += point.length;
  }
  return true;
}

}  // namespace

Result<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // A digit beyond the end of the text counts as -1, so "%" or "%4" at the end is refused
    // without reading past it.
    const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return fail("a \"%\" without two hexadecimal digits");
    // "%41" gives 4 * 16 + 1 = 65, the letter "A".
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

Result<std::string> signInCodeFromLink(std::string_view url) {
  const auto question = url.find('?');
  if (question == std::string_view::npos) return fail("no \"?\" in the link");
  std::string_view place = url.substr(0, question);
  if (place.ends_with('/')) place.remove_suffix(1);
  if (!equalsIgnoringCase(place, kSignInLinkPrefix)) return fail("not a sign-in link of this game");
  std::string_view query = url.substr(question + 1);
  query = query.substr(0, query.find('?'));
  // Decoding comes after the cut at "?", so an escaped "%3F" stays part of the code instead of
  // ending it.
  WORDGAME_TRY_VALUE(code, percentDecode(query));
  if (code.empty()) return fail("the link carries no code");
  if (code.size() > kMaxCodeBytes) return fail("the code is too long");
  if (!isCleanText(code)) return fail("the code is not clean text");
  return code;
}

bool isUsableToken(const std::string& token) {
  if (token.empty() || token.size() > 4096) return false;
  for (char c : token) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

}  // namespace wordgame
