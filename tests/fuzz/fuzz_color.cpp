// Color text from scene files: "#RRGGBB" / "#RRGGBBAA". A parsed color written back as hex must
// parse to the same color, and every accepted text has one of the two lengths.
#include <cstdint>

#include "engine/geometry.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = wordgame::fuzz::asText(data, size);
  const auto color = wordgame::Color::parse(text);
  if (!color) return 0;
  FUZZ_CHECK(text.size() == 7 || text.size() == 9);
  for (float channel : {color->r, color->g, color->b, color->a}) {
    FUZZ_CHECK(channel >= 0.0f && channel <= 1.0f);
  }
  const auto again = wordgame::Color::parse(color->toHex());
  FUZZ_CHECK(again.has_value() && *again == *color);
  return 0;
}
