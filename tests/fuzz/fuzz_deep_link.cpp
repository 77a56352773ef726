// Deep links (from a second process's socket line, the launch argument, the control protocol):
// the text check, the logged form without a query and the sign-in code reader see the same
// bytes. A code that is read is never empty, never longer than the link, and clean UTF-8 text.
#include <cstdint>
#include <string>

#include "common/utf8.h"
#include "fuzz_check.h"
#include "game/backend/sign_in_link.h"
#include "platform/deep_link_socket.h"
#include "platform/deep_links.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string link(wordgame::fuzz::asText(data, size));
  if (auto checked = wordgame::checkDeepLinkText(link); !checked.ok()) FUZZ_CHECK(!checked.error().message.empty());
  const std::string logged = wordgame::linkWithoutQuery(link);
  FUZZ_CHECK(logged.find('?') == std::string::npos && logged.size() <= link.size());
  auto code = wordgame::signInCodeFromLink(link);
  if (code.ok()) {
    FUZZ_CHECK(!code.value().empty() && code.value().size() <= link.size());
    for (std::size_t i = 0; i < code.value().size();) {
      const auto point = wordgame::utf8::next(code.value(), i);
      FUZZ_CHECK(point.valid && point.value >= 0x20 && point.value != 0x7f);
      i += point.length;
    }
  } else {
    FUZZ_CHECK(!code.error().message.empty());
  }
  if (auto decoded = wordgame::percentDecode(link); decoded.ok()) FUZZ_CHECK(decoded.value().size() <= link.size());
  return 0;
}
