#pragma once
// The body of a match event, read in one streaming pass straight into fixed slots (no JSON
// tree), for the events whose members are scalars and one list of scalars: "submitted",
// "validated", the outcomes, "started" and "canceled". The members the handlers read land in
// the slots as JSON scalars, so the field readers of platform/json_read.h read them exactly as
// they read a tree.
//
// The reader takes only plain JSON it is sure of: an object of ASCII strings without escapes,
// integers, true, false, null and one "entity" list of those, with JSON's own whitespace.
// Anything else — malformed text, nesting, a float, an escape, other UTF-8, a long list, a
// member twice as a list — is not its to judge: read() says "use the tree", and the tree parser
// gives the same refusals (and messages) it always did.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.h"
#include "engine/json.h"

namespace wordgame {

// The members an event handler reads, from a tree or from EventBody.
class EventFields {
 public:
  // A list member: absent, present but not a list, or its entries.
  struct List {
    bool present = false;
    bool isList = false;
    std::span<const Json> entries;
  };
  virtual ~EventFields() = default;
  // The member's value, or null when absent. (EventBody gives "event" through eventName().)
  virtual const Json* member(std::string_view key) const = 0;
  virtual List list(std::string_view key) const = 0;
};

// An event body held as a tree (the events EventBody leaves to it).
class TreeEventFields final : public EventFields {
 public:
  explicit TreeEventFields(const Json& body) : body_(body) {}
  const Json* member(std::string_view key) const override;
  List list(std::string_view key) const override;

 private:
  const Json& body_;
};

class EventBody final : public EventFields {
 public:
  // Longest "entity" list read here (a row is five codes); a longer one goes to the tree.
  static constexpr std::size_t kMaxCodes = 8;
  // The members read here; any other scalar member is passed over, as a handler would.
  static constexpr std::array<std::string_view, 10> kMembers = {"event", "me",   "done", "answer", "current",
                                                                "lvl1",  "lvl2", "xp1",  "xp2",    "entity"};

  // True when the body was read here; false when it must be read as a tree.
  bool read(std::string_view text);
  // The "event" member, when it is a text (read() then succeeded).
  std::string_view eventName() const { return event_; }

  const Json* member(std::string_view key) const override;
  List list(std::string_view key) const override;

 private:
  friend class EventBodyReader;
  static constexpr std::size_t kEntity = kMembers.size() - 1;
  std::array<std::optional<Json>, kMembers.size()> slots_;
  std::array<Json, kMaxCodes> codes_;
  std::size_t codeCount_ = 0;
  std::string_view event_;
  bool eventIsText_ = false;
};

}  // namespace wordgame
