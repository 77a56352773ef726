// Client side: the text of every inbound match-link message. Any text gives a frame whose parts
// obey the decoder's rules, and what the client writes from that frame reads back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "game/matchlink/link_frame.h"

namespace {

bool hasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }
bool padded(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  return !text.empty() && (space(text.front()) || space(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wordgame;
  const LinkFrame frame = FromWireText(fuzz::asText(data, size));
  FUZZ_CHECK(!hasLineEnd(frame.Command));
  for (std::size_t i = 0; i < frame.Headers.size(); ++i) {
    const std::string_view name = frame.Headers.nameAt(i), value = frame.Headers.valueAt(i);
    FUZZ_CHECK(!hasLineEnd(name) && !hasLineEnd(value));
    FUZZ_CHECK(name.find(':') == std::string_view::npos && value.find(':') == std::string_view::npos);
    FUZZ_CHECK(!padded(name) && !padded(value));
    FUZZ_CHECK(frame.header(name) == value);
  }
  if (!frame.Body.empty()) {
    const char last = frame.Body.back();
    FUZZ_CHECK(last != '\r' && last != '\n' && last != '\0');
  }
  const LinkFrame again = FromWireText(ToWireText(frame));
  FUZZ_CHECK(again.Command == frame.Command);
  FUZZ_CHECK(again.Headers == frame.Headers);
  FUZZ_CHECK(again.Body == frame.Body);
  return 0;
}
