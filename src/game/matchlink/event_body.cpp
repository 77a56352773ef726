#include "game/matchlink/event_body.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace wordgame {
namespace {

constexpr std::size_t kEventSlot = 0;
static_assert(EventBody::kMembers[kEventSlot] == "event");

// The member names are short and differ in length or first letter: those two are compared
// before the rest, since this runs for every member of every event.
std::optional<std::size_t> slotOf(std::string_view key) {
  for (std::size_t i = 0; i < EventBody::kMembers.size(); ++i) {
    const std::string_view name = EventBody::kMembers[i];
    if (name.size() != key.size() || name[0] != key[0]) continue;
    if (std::char_traits<char>::compare(name.data() + 1, key.data() + 1, name.size() - 1) == 0) return i;
  }
  return std::nullopt;
}

}  // namespace

// A pull reader over the text. Every step either advances over what it recognised or returns
// false, which sends the body to the tree.
class EventBodyReader {
 public:
  EventBodyReader(std::string_view text, EventBody& body) : p_(text.data()), end_(text.data() + text.size()), body_(body) {}

  bool readObject() {
    skipSpace();
    if (!take('{')) return false;
    skipSpace();
    if (take('}')) return atEnd();
    for (;;) {
      std::string_view key;
      if (!readString(key)) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      if (!readMember(slotOf(key))) return false;
      skipSpace();
      if (take('}')) return atEnd();
      if (!take(',')) return false;
      skipSpace();
    }
  }

 private:
  bool atEnd() {
    skipSpace();
    return p_ == end_;
  }
  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  bool readMember(std::optional<std::size_t> slot) {
    if (p_ != end_ && *p_ == '[') {
      if (slot != EventBody::kEntity || body_.slots_[EventBody::kEntity]) return false;
      return readCodes();
    }
    Json value;
    std::string_view text;
    const bool isText = p_ != end_ && *p_ == '"';
    if (isText ? !readString(text) : !readScalar(value)) return false;
    if (!slot) return true;  // a member no handler reads
    if (*slot == kEventSlot) {
      // Read through eventName() only; a value that is not a text leaves the body to the tree.
      body_.event_ = text;
      body_.eventIsText_ = isText;
      return true;
    }
    if (isText) value = Json(std::string(text));
    body_.slots_[*slot] = std::move(value);
    return true;
  }

  bool readCodes() {
    ++p_;  // '['
    body_.slots_[EventBody::kEntity].emplace(Json::value_t::array);  // marks the member present
    body_.codeCount_ = 0;
    skipSpace();
    if (take(']')) return true;
    for (;;) {
      if (body_.codeCount_ == EventBody::kMaxCodes) return false;
      Json& entry = body_.codes_[body_.codeCount_++];
      if (p_ != end_ && *p_ == '"') {
        std::string_view text;
        if (!readString(text)) return false;
        entry = Json(std::string(text));
      } else if (!readScalar(entry)) {
        return false;
      }
      skipSpace();
      if (take(']')) return true;
      if (!take(',')) return false;
      skipSpace();
    }
  }

  // A string of printable ASCII without escapes.
  bool readString(std::string_view& out) {
    if (!take('"')) return false;
    const char* start = p_;
    while (p_ != end_ && *p_ != '"') {
      const auto byte = static_cast<unsigned char>(*p_);
      if (byte < 0x20 || byte >= 0x80 || byte == '\\') return false;
      ++p_;
    }
    if (p_ == end_) return false;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // true, false, null or an integer (JSON's grammar: no leading zeros, no plus sign).
  bool readScalar(Json& out) {
    if (p_ == end_) return false;
    if (*p_ == 't') return literal("true") && (out = true, true);
    if (*p_ == 'f') return literal("false") && (out = false, true);
    if (*p_ == 'n') return literal("null") && (out = nullptr, true);
    const char* start = p_;
    const bool negative = take('-');
    const char* digits = p_;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    const auto count = p_ - digits;
    if (count == 0 || (count > 1 && *digits == '0')) return false;
    if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;  // a float
    if (negative) {
      std::int64_t value = 0;
      const auto [at, ec] = std::from_chars(start, p_, value);
      if (ec != std::errc() || at != p_) return false;  // beyond 64 bits the tree holds a float
      out = value;
      return true;
    }
    std::uint64_t value = 0;
    const auto [at, ec] = std::from_chars(digits, p_, value);
    if (ec != std::errc() || at != p_) return false;
    out = value;  // as the tree holds a number without a sign: unsigned
    return true;
  }

  const char* p_;
  const char* end_;
  EventBody& body_;
};

bool EventBody::read(std::string_view text) {
  for (auto& slot : slots_) slot.reset();
  codeCount_ = 0;
  event_ = {};
  eventIsText_ = false;
  if (!EventBodyReader(text, *this).readObject()) return false;
  return eventIsText_;
}

const Json* EventBody::member(std::string_view key) const {
  const auto slot = slotOf(key);
  if (!slot || !slots_[*slot]) return nullptr;
  return &*slots_[*slot];
}

EventFields::List EventBody::list(std::string_view key) const {
  const Json* value = member(key);
  if (!value) return {};
  if (!value->is_array()) return {true, false, {}};
  return {true, true, std::span<const Json>(codes_.data(), codeCount_)};
}

const Json* TreeEventFields::member(std::string_view key) const {
  auto it = body_.find(key);
  return it == body_.end() ? nullptr : &*it;
}

EventFields::List TreeEventFields::list(std::string_view key) const {
  const Json* value = member(key);
  if (!value) return {};
  if (!value->is_array()) return {true, false, {}};
  const auto& entries = value->get_ref<const Json::array_t&>();
  return {true, true, std::span<const Json>(entries.data(), entries.size())};
}

}  // namespace wordgame
