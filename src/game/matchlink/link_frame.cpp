#include "game/matchlink/link_frame.h"

#include <cstring>

namespace wordgame {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Where the line starting at `at` ends (the first CR or LF, or the end), and where the next
// line starts (past CR, LF or the pair CR LF). `mayHaveCr` is false when the text holds no CR at
// all (the server writes LF only), which saves a scan per line.
struct LineEnd {
  std::size_t end, next;
};
LineEnd lineEnd(std::string_view text, std::size_t at, bool mayHaveCr) {
  const char* begin = text.data() + at;
  const std::size_t left = text.size() - at;
  const void* lf = std::memchr(begin, '\n', left);
  const std::size_t lfAt = lf ? static_cast<const char*>(lf) - text.data() : text.size();
  const void* cr = mayHaveCr ? std::memchr(begin, '\r', lfAt - at) : nullptr;
  if (cr == nullptr) return {lfAt, lfAt < text.size() ? lfAt + 1 : lfAt};
  const std::size_t crAt = static_cast<const char*>(cr) - text.data();
  const bool pair = crAt + 1 < text.size() && text[crAt + 1] == '\n';
  return {crAt, crAt + (pair ? 2 : 1)};
}

bool isTrailer(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

int LinkHeaders::find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (nameAt(i) == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view LinkHeaders::get(std::string_view name) const {
  const int i = find(name);
  return i < 0 ? std::string_view{} : valueAt(static_cast<std::size_t>(i));
}

std::uint32_t LinkHeaders::append(std::string_view part) {
  const auto at = static_cast<std::uint32_t>(text_.size());
  text_.append(part);
  return at;
}

// A replaced value's old bytes stay in the buffer unused; frames are short-lived values, so
// that costs less than compacting.
void LinkHeaders::set(std::string_view name, std::string_view value) {
  const int i = find(name);
  if (i >= 0) {
    Entry& entry = entries_[static_cast<std::size_t>(i)];
    entry.valueAt = append(value);
    entry.valueSize = static_cast<std::uint32_t>(value.size());
    return;
  }
  Entry entry{};
  entry.nameAt = append(name);
  entry.nameSize = static_cast<std::uint32_t>(name.size());
  entry.valueAt = append(value);
  entry.valueSize = static_cast<std::uint32_t>(value.size());
  entries_.push_back(entry);
}

void LinkHeaders::setRange(std::uint32_t nameAt, std::uint32_t nameSize, std::uint32_t valueAt,
                           std::uint32_t valueSize) {
  const int i = find(view(nameAt, nameSize));
  if (i >= 0) {
    entries_[static_cast<std::size_t>(i)].valueAt = valueAt;
    entries_[static_cast<std::size_t>(i)].valueSize = valueSize;
    return;
  }
  entries_.push_back(Entry{nameAt, nameSize, valueAt, valueSize});
}

bool operator==(const LinkHeaders& a, const LinkHeaders& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a.nameAt(i) != b.nameAt(i) || a.valueAt(i) != b.valueAt(i)) return false;
  }
  return true;
}

std::string ToWireText(const LinkFrame& frame) {
  std::size_t size = frame.Command.size() + 2 + frame.Body.size() + 1;
  for (std::size_t i = 0; i < frame.Headers.size(); ++i)
    size += frame.Headers.nameAt(i).size() + frame.Headers.valueAt(i).size() + 2;
  std::string text;
  text.reserve(size);
  text.append(frame.Command).push_back('\n');
  for (std::size_t i = 0; i < frame.Headers.size(); ++i) {
    text.append(frame.Headers.nameAt(i)).push_back(':');
    text.append(frame.Headers.valueAt(i)).push_back('\n');
  }
  text.push_back('\n');
  text.append(frame.Body);
  text.push_back('\0');
  return text;
}

LinkFrame FromWireText(std::string_view text) {
  LinkFrame frame;
  const bool mayHaveCr = std::memchr(text.data(), '\r', text.size()) != nullptr;
  LineEnd line = lineEnd(text, 0, mayHaveCr);
  frame.Command.assign(text.substr(0, line.end));
  if (line.end == text.size()) return frame;  // no line end at all: the whole text is the command

  // Header lines are found first as ranges of the text; the block they span is then copied once
  // and the ranges are taken relative to it.
  const std::size_t blockStart = line.next;
  struct Range {
    std::size_t nameAt, nameEnd, valueAt, valueEnd;
  };
  InlineVector<Range, 8> ranges;
  std::size_t at = blockStart;
  bool blankLineSeen = false;
  while (at < text.size()) {
    line = lineEnd(text, at, mayHaveCr);
    if (line.end == at) {  // the empty line that ends the headers
      blankLineSeen = true;
      break;
    }
    const std::string_view header = text.substr(at, line.end - at);
    const std::size_t colon = header.find(':');
    if (colon != std::string_view::npos && header.find(':', colon + 1) == std::string_view::npos) {
      const std::string_view name = trimmed(header.substr(0, colon));
      const std::string_view value = trimmed(header.substr(colon + 1));
      const auto offset = [&](std::string_view part) { return static_cast<std::size_t>(part.data() - text.data()); };
      ranges.push_back({offset(name), offset(name) + name.size(), offset(value), offset(value) + value.size()});
    }
    at = line.next;
  }
  const std::size_t blockEnd = blankLineSeen ? line.end : text.size();
  frame.Headers.adopt(text.substr(blockStart, blockEnd - blockStart));
  for (const Range& r : ranges) {
    frame.Headers.setRange(static_cast<std::uint32_t>(r.nameAt - blockStart), static_cast<std::uint32_t>(r.nameEnd - r.nameAt),
                           static_cast<std::uint32_t>(r.valueAt - blockStart),
                           static_cast<std::uint32_t>(r.valueEnd - r.valueAt));
  }
  if (!blankLineSeen) return frame;

  at = line.next;
  std::size_t end = text.size();
  while (end > at && isTrailer(text[end - 1])) --end;
  frame.Body.assign(text.substr(at, end - at));
  return frame;
}

}  // namespace wordgame
