#pragma once
// LinkFrame: one STOMP frame of the realtime match channel (command, ordered headers, body), and
// its two conversions. The wire form is the one the game server speaks, which differs from STOMP
// 1.2 on purpose (docs/match-link.md lists every difference):
//   - out: LF line ends only, headers written as they stand (no escaping), no content-length;
//   - in:  lines end at LF, CR or CR LF; header names and values are trimmed; a header line with
//          no colon or with two or more is dropped; a repeated header keeps its last value; the
//          body runs to the end of the message, less every trailing CR, LF and NUL; a heart-beat
//          (only line ends) is a frame with an empty command.
// Both conversions are pure and never fail, so both threads of the link may call them at once.
//
// Header names and values live in one text buffer per frame and are addressed by offset, so
// decoding a frame allocates a fixed few times (the buffer and the body), not once per header.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/inline_vector.h"

namespace wordgame {

struct LinkFrame;
LinkFrame FromWireText(std::string_view text);

// Ordered header map: insertion order is kept; setting a present name replaces its value in
// place; reading an absent name gives the empty text.
class LinkHeaders {
 public:
  std::string_view get(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) >= 0; }
  void set(std::string_view name, std::string_view value);

  std::size_t size() const { return entries_.size(); }
  std::string_view nameAt(std::size_t i) const { return view(entries_[i].nameAt, entries_[i].nameSize); }
  std::string_view valueAt(std::size_t i) const { return view(entries_[i].valueAt, entries_[i].valueSize); }
  // Room for `bytes` of names and values, so a decoder sizes the buffer once.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }

  friend bool operator==(const LinkHeaders& a, const LinkHeaders& b);
  friend LinkFrame FromWireText(std::string_view text);

 private:
  struct Entry {
    std::uint32_t nameAt, nameSize, valueAt, valueSize;
  };
  int find(std::string_view name) const;
  std::string_view view(std::uint32_t at, std::uint32_t size) const { return {text_.data() + at, size}; }
  std::uint32_t append(std::string_view part);
  // The decoder's path: the header block is copied once, and each header is a pair of ranges in
  // it (a repeated name takes the later value in the earlier place).
  void adopt(std::string_view block) { text_.assign(block); }
  void setRange(std::uint32_t nameAt, std::uint32_t nameSize, std::uint32_t valueAt, std::uint32_t valueSize);

  std::string text_;
  InlineVector<Entry, 8> entries_;
};

struct LinkFrame {
  std::string Command;
  LinkHeaders Headers;
  std::string Body;

  LinkFrame() = default;
  explicit LinkFrame(std::string command) : Command(std::move(command)) {}
  LinkFrame(std::string command, std::string body) : Command(std::move(command)), Body(std::move(body)) {}
  LinkFrame(std::string command, std::string body, LinkHeaders headers)
      : Command(std::move(command)), Headers(std::move(headers)), Body(std::move(body)) {}

  std::string_view header(std::string_view name) const { return Headers.get(name); }
  LinkFrame& setHeader(std::string_view name, std::string_view value) {
    Headers.set(name, value);
    return *this;
  }
};

// The text of one outbound message: command LF, "name:value" LF per header, LF, body, NUL.
std::string ToWireText(const LinkFrame& frame);
// The frame of one inbound message; any text gives a frame.
LinkFrame FromWireText(std::string_view text);

}  // namespace wordgame
