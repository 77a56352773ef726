#pragma once
// A body from the network as it may be written to the log. The log masks the secrets it knows
// (the stored token) when a line is written; that is not enough for a body, because
// - a body is cut to a length limit, and a cut through a known secret leaves a prefix the log no
//   longer recognises, so secrets are masked here before the cut;
// - a JSON body may write a secret with escapes ("\/", "\u0041") that the game stores unescaped,
//   so the written form never matches; a JSON body is therefore parsed, the values of the members
//   that carry a secret are masked by name at any depth, and the body is logged re-written.
// An e-mail address keeps only its first character and its domain.
#include <cstddef>
#include <string>
#include <string_view>

namespace wordgame {

class Log;

// The body masked as above and cut to at most `limit` bytes (at a character boundary, with "..."
// appended when cut).
std::string loggableBody(std::string_view body, std::size_t limit, const Log& log);

// Whether a JSON member of this name carries a secret (a token or a sign-in code); names are
// compared without regard to letter case.
bool isSecretMember(std::string_view name);

}  // namespace wordgame
