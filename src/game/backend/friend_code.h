#pragma once
// The friend code: the profile's 64-bit "tag" written in base 36 with digits 0-9 and A-Z, most
// significant first, no leading zeros, "-" before the digits of a negative value.
#include <cstdint>
#include <string>

namespace wordgame {

std::string toBase36(std::int64_t value);

}  // namespace wordgame
