#pragma once
// Checks inside fuzz targets: a broken property aborts, so libFuzzer (and the replay runner)
// records the input as a crash with the message that says which property broke.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace wordgame::fuzz {

[[noreturn]] inline void propertyBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace wordgame::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::wordgame::fuzz::propertyBroken(#condition, __FILE__, __LINE__))
