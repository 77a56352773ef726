/*
 * Converts between the text of one STOMP frame and a StompFrame, and looks up items in
 * comma-separated header values. Parsing walks the text once with a shared position: command line,
 * header lines up to a blank one, then a body closed by NUL. Serialising writes the same layout
 * back, and both directions apply the same rule on which commands escape their headers. The
 * functions keep no state between calls; bad input comes back as an Error.
 */
#include "net/stomp_frame.h"

#include <charconv>
#include <unordered_set>

namespace wordgame::server {

// The pointer leads into this frame's headers, so it is valid only while they are unchanged; null
// means no such header.
const std::string* StompFrame::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return &value;
  return nullptr;
}

std::string StompFrame::HeaderOr(std::string_view name, std::string fallback) const {
  const std::string* value = Header(name);
  // The fallback is for an absent header; one that is present but empty gives an empty string.
  return value ? *value : std::move(fallback);
}

namespace {
// Reverses Escape: the characters a\cb become a:b. On false, OUT may hold a partial result.
bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out.push_back(raw[i]);
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (++i == raw.size()) return false;
    switch (raw[i]) {
      case 'r': out.push_back('\r'); break;
      case 'n': out.push_back('\n'); break;
      case 'c': out.push_back(':'); break;
      case '\\': out.push_back('\\'); break;
      default: return false;  // undefined escapes are a fatal error by the standard
    }
  }
  return true;
}

std::string Escape(std::string_view raw) {
  std::string out;
  for (char c : raw) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case ':': out += "\\c"; break;
      case '\\': out += "\\\\"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Reads one line ending in LF (an optional CR before it is dropped); false when no LF is left.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
  auto end = text.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Moves to the start of the next line; when no LF is found the position stays where it was.
  pos = end + 1;
  return true;
}
}  // namespace

Result<StompFrame> ParseStompFrame(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
  // Bare line ends are heart-beats in STOMP. They give a frame with an empty command, not an
  // error, so callers must test for that.
  if (pos == text.size()) return StompFrame{};
  StompFrame frame;
  std::string_view line;
  if (!NextLine(text, pos, line) || line.empty()) return Error{"frame has no command line"};
  for (char c : line)
    if (c <= ' ' || c >= 0x7F) return Error{"command is not a plain word"};
  frame.command = std::string(line);
  // STOMP leaves these two frames unescaped to stay compatible with version 1.0 peers.
  bool escaped = frame.command != "CONNECT" && frame.command != "CONNECTED";
  std::unordered_set<std::string> seen;  // names already kept: the first occurrence wins
  for (std::size_t lines = 0;; ++lines) {
    if (!NextLine(text, pos, line)) return Error{"headers are not ended by a blank line"};
    if (line.empty()) break;
    // Tested after the blank line, so exactly kMaxHeaderLines headers pass. Repeated names count
    // too, although they are not kept.
    if (lines == kMaxHeaderLines) return Error{"too many header lines"};
    // The first colon separates, so an unescaped value may hold more of them: "host:a:b" gives
    // "a:b".
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return Error{"header line without a colon"};
    std::string name, value;
    if (escaped) {
      // Splitting comes before unescaping, so an escaped colon cannot be taken for the separator.
      if (!Unescape(line.substr(0, colon), name) || !Unescape(line.substr(colon + 1), value))
        return Error{"bad escape in a header"};
    } else {
      name = std::string(line.substr(0, colon));
      value = std::string(line.substr(colon + 1));
    }
    if (seen.insert(name).second) frame.headers.emplace_back(std::move(name), std::move(value));
  }
  std::string_view rest = text.substr(pos);
  std::size_t body_end;
  if (const std::string* length = frame.Header("content-length")) {
    std::size_t n = 0;
    auto [ptr, ec] = std::from_chars(length->data(), length->data() + length->size(), n);
    if (ec != std::errc() || ptr != length->data() + length->size()) return Error{"bad content-length"};
    // The NUL must stand right after N bytes: with "hi" and its NUL, 2 fits, and 3 is stopped by
    // the size test before rest[n] is read. A body with a stated length may itself contain NULs.
    if (n >= rest.size() || rest[n] != '\0') return Error{"body does not match content-length"};
    body_end = n;
  } else {
    // With no length given, the first NUL ends the body.
    body_end = rest.find('\0');
    if (body_end == std::string_view::npos) return Error{"frame is not ended by NUL"};
  }
  for (std::size_t i = body_end + 1; i < rest.size(); ++i)
    if (rest[i] != '\n' && rest[i] != '\r') return Error{"data after the end of the frame"};
  frame.body = std::string(rest.substr(0, body_end));
  return frame;
}

// Writes the headers as they are and adds no content-length, so a body that contains a NUL needs
// that header set by the caller.
std::string SerialiseStompFrame(const StompFrame& frame) {
  bool escaped = frame.command != "CONNECTED" && frame.command != "CONNECT";
  std::string out = frame.command;
  out.push_back('\n');
  for (const auto& [name, value] : frame.headers) {
    out += escaped ? Escape(name) : name;
    out.push_back(':');
    out += escaped ? Escape(value) : value;
    out.push_back('\n');
  }
  out.push_back('\n');
  out += frame.body;
  out.push_back('\0');
  return out;
}

// Compares whole entries, ignoring blanks around them: "1.1, 1.2" names "1.2" but not "1". An
// empty item is not found, even between two commas.
bool ListNames(std::string_view list, std::string_view item) {
  while (true) {
    auto comma = list.find(',');
    auto entry = list.substr(0, comma);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.remove_suffix(1);
    if (entry == item) return !item.empty();
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace wordgame::server
