// STOMP 1.2 frames as the standard defines them: inbound frames may carry escaped header values,
// CR LF line ends, leading heart-beat line ends and a content-length; outbound frames use LF,
// escape header values (except in CONNECTED) and always end in one NUL.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace wordgame::server {

struct StompFrame {
  std::string command;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // First occurrence wins, as the standard says for repeated headers.
  const std::string* Header(std::string_view name) const;
  std::string HeaderOr(std::string_view name, std::string fallback = {}) const;
};

// More header lines than any client needs make a frame malformed: parsing stays cheap whatever
// a 64 KiB message holds.
constexpr std::size_t kMaxHeaderLines = 64;

// A text made only of line ends (a heart-beat) parses to a frame with an empty command.
Result<StompFrame> ParseStompFrame(std::string_view text);
std::string SerialiseStompFrame(const StompFrame& frame);

// True when a comma-separated list ("accept-version", a WebSocket subprotocol offer) names
// `item` exactly; spaces and tabs around an entry do not count.
bool ListNames(std::string_view list, std::string_view item);

}  // namespace wordgame::server
