// Server side: STOMP frames from WebSocket clients. A frame that parses is written back and must
// parse to the same command, headers and body (the client reads what the server writes with the
// same rules).
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "net/stomp_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wordgame::server;
  auto frame = ParseStompFrame(wordgame::fuzz::asText(data, size));
  if (!frame.ok()) {
    FUZZ_CHECK(!frame.error().message.empty());
    return 0;
  }
  if (frame.value().command.empty()) return 0;  // a heart-beat
  // CONNECT and CONNECTED headers are not escaped, so a value with a CR or LF (a CR before the
  // line end is read as part of it) has no written form: only the other frames must round-trip.
  const bool unescaped = frame.value().command == "CONNECT" || frame.value().command == "CONNECTED";
  if (unescaped) {
    for (const auto& [name, value] : frame.value().headers) {
      if ((name + value).find_first_of("\r\n") != std::string::npos) return 0;
    }
  }
  const std::string written = SerialiseStompFrame(frame.value());
  auto again = ParseStompFrame(written);
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.value().command == frame.value().command);
  FUZZ_CHECK(again.value().headers == frame.value().headers);
  FUZZ_CHECK(again.value().body == frame.value().body);
  return 0;
}
