#include "net/stomp_frame.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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
  pos = end + 1;
  return true;
}

// One header line: where its colon stands and whether it holds a backslash. The line's end, its
// colon and a backslash are each found by memchr, which reads many bytes a step: a frame's time
// goes mostly into finding them. False when no LF is left.
struct HeaderLine {
  std::string_view text;
  std::size_t colon = std::string_view::npos;
  bool backslash = false;
};

bool NextHeaderLine(std::string_view text, std::size_t& pos, HeaderLine& line, bool escaped) {
  const char* begin = text.data() + pos;
  const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', text.size() - pos));
  if (!lf) return false;
  std::size_t length = static_cast<std::size_t>(lf - begin);
  pos += length + 1;
  if (length > 0 && lf[-1] == '\r') --length;
  line.text = std::string_view(begin, length);
  const auto* colon = static_cast<const char*>(std::memchr(begin, ':', length));
  line.colon = colon ? static_cast<std::size_t>(colon - begin) : std::string_view::npos;
  line.backslash = escaped && std::memchr(begin, '\\', length) != nullptr;
  return true;
}

// The header's text as it stands, or unescaped when it holds a backslash (few ever do).
bool HeaderText(std::string_view raw, bool unescape, std::string& out) {
  if (!unescape) {
    out.assign(raw.data(), raw.size());
    return true;
  }
  return Unescape(raw, out);
}

// Names are told apart by their length first: most differ in it, and no memcmp is called then.
bool SameName(std::string_view kept, std::string_view name) {
  return kept.size() == name.size() && std::memcmp(kept.data(), name.data(), name.size()) == 0;
}

bool AlreadyKept(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [name](const auto& header) { return SameName(header.first, name); });
}
}  // namespace

Result<StompFrame> ParseStompFrame(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
  if (pos == text.size()) return StompFrame{};
  StompFrame frame;
  std::string_view line;
  if (!NextLine(text, pos, line) || line.empty()) return Error{"frame has no command line"};
  for (char c : line)
    if (c <= ' ' || c >= 0x7F) return Error{"command is not a plain word"};
  frame.command.assign(line.data(), line.size());
  bool escaped = frame.command != "CONNECT" && frame.command != "CONNECTED";
  // Game frames carry two to six headers; repeats are found by a scan of the few kept (the first
  // occurrence wins), cheaper at this size than any set.
  frame.headers.reserve(8);
  std::size_t content_length = std::string_view::npos;  // index of the kept header
  HeaderLine header_line;
  for (std::size_t lines = 0;; ++lines) {
    if (!NextHeaderLine(text, pos, header_line, escaped)) return Error{"headers are not ended by a blank line"};
    std::string_view line_text = header_line.text;
    if (line_text.empty()) break;
    if (lines == kMaxHeaderLines) return Error{"too many header lines"};
    auto colon = header_line.colon;
    if (colon == std::string_view::npos) return Error{"header line without a colon"};
    std::string_view raw_name = line_text.substr(0, colon), raw_value = line_text.substr(colon + 1);
    bool unescape = header_line.backslash;
    std::string name;
    if (unescape && !Unescape(raw_name, name)) return Error{"bad escape in a header"};
    std::string_view kept_name = unescape ? std::string_view(name) : raw_name;
    if (AlreadyKept(frame.headers, kept_name)) {
      std::string ignored;  // still checked: a bad escape is an error wherever it stands
      if (unescape && !Unescape(raw_value, ignored)) return Error{"bad escape in a header"};
      continue;
    }
    if (SameName("content-length", kept_name)) content_length = frame.headers.size();
    auto& header = frame.headers.emplace_back();
    if (unescape)
      header.first = std::move(name);
    else
      header.first.assign(raw_name.data(), raw_name.size());
    if (!HeaderText(raw_value, unescape, header.second)) return Error{"bad escape in a header"};
  }
  std::string_view rest = text.substr(pos);
  std::size_t body_end;
  if (content_length != std::string_view::npos) {
    const std::string& length = frame.headers[content_length].second;
    std::size_t n = 0;
    auto [ptr, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
    if (ec != std::errc() || ptr != length.data() + length.size()) return Error{"bad content-length"};
    if (n >= rest.size() || rest[n] != '\0') return Error{"body does not match content-length"};
    body_end = n;
  } else {
    body_end = rest.find('\0');
    if (body_end == std::string_view::npos) return Error{"frame is not ended by NUL"};
  }
  for (std::size_t i = body_end + 1; i < rest.size(); ++i)
    if (rest[i] != '\n' && rest[i] != '\r') return Error{"data after the end of the frame"};
  frame.body.assign(rest.data(), body_end);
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
