/*
 * Builds GUID texts from two 64-bit random draws, fixing the version and variant bits before
 * writing the hex groups.
 */
#include "game/matchlink/guid_text.h"

namespace wordgame {

GuidSource::GuidSource() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  engine_.seed(seed);
}

std::string GuidSource::next() {
  std::uint64_t high, low;
  {
    // The lock covers only the generator, the one shared state; formatting works on locals.
    std::lock_guard lock(mutex_);
    high = engine_();
    low = engine_();
  }
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(36, '-');
  std::size_t at = 0;
  auto put = [&](std::uint64_t bits, int digits) {
    // Writes the lowest `digits` hex digits of bits, highest first, and ignores anything above
    // them, so callers shift without masking.
    for (int i = digits - 1; i >= 0; --i) text[at++] = kHex[(bits >> (4 * i)) & 0xF];
  };
  put(high >> 32, 8);
  // Steps over a hyphen already placed by the fill.
  ++at;
  put(high >> 16, 4);
  ++at;
  put(high, 4);
  ++at;
  put(low >> 48, 4);
  ++at;
  put(low, 12);
  return text;
}

}  // namespace wordgame
