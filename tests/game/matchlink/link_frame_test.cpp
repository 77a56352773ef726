// LinkFrame's wire form: the outbound text byte by byte, and the inbound rules as one table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/matchlink/link_frame.h"

namespace wordgame {
namespace {

using namespace std::string_literals;
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Copies the headers out in stored order, so comparing two lists checks order as well as names and
// values.
HeaderList headersOf(const LinkFrame& frame) {
  HeaderList out;
  for (std::size_t i = 0; i < frame.Headers.size(); ++i)
    out.emplace_back(frame.Headers.nameAt(i), frame.Headers.valueAt(i));
  return out;
}

TEST(LinkFrameWire, CommandAloneEndsInTwoLineFeedsAndANul) {
  // The s suffix keeps the NUL in the expected text; a plain literal turned into a string would
  // stop before it. The first line feed ends the command, the second is the blank line that closes
  // the empty header block.
  EXPECT_EQ(ToWireText(LinkFrame("CONNECT")), "CONNECT\n\n\0"s);
}

TEST(LinkFrameWire, HeadersKeepFirstSetOrderAndAReplacedValueKeepsItsPlace) {
  LinkFrame frame("SUBSCRIBE", "body");
  // id is set twice and must appear once, in first place, with the value 2. An empty value still
  // gets its line, as host shows.
  frame.setHeader("id", "1").setHeader("receipt", "r").setHeader("id", "2").setHeader("host", "");
  EXPECT_EQ(ToWireText(frame), "SUBSCRIBE\nid:2\nreceipt:r\nhost:\n\nbody\0"s);
}

TEST(LinkFrameWire, NothingIsEscapedAndNoLengthIsAdded) {
  LinkFrame frame("SEND", "{\"word\":\"سلام\"}");
  // In STOMP 1.2 a backslash and c stand for an escaped colon; here both characters must go out
  // unchanged.
  frame.setHeader("destination", "a\\cb");
  EXPECT_EQ(ToWireText(frame), "SEND\ndestination:a\\cb\n\n{\"word\":\"سلام\"}\0"s);
}

TEST(LinkFrameWire, AnAbsentHeaderReadsEmpty) {
  LinkFrame frame("MESSAGE");
  EXPECT_EQ(frame.header("subscription"), "");
  // header() gives an empty text for a missing header and for an empty value alike, so only has()
  // tells them apart.
  EXPECT_FALSE(frame.Headers.has("subscription"));
}

// One wire text with the frame expected from it; what names the case when a check fails.
struct ParseCase {
  const char* what;
  std::string wire;
  std::string command;
  HeaderList headers;
  std::string body;
};

TEST(LinkFrameParse, TheServersFormsAndEveryDeviation) {
  // Rows with a NUL in the wire text need the s suffix, or the text would be cut there. In the
  // mixed-ending row the body starts as ab, NUL, c, two line feeds, NUL, CR, NUL; only the run
  // after c is removed.
  const std::vector<ParseCase> cases = {
      {"CR LF line ends, trimmed value, NUL removed", "MESSAGE\r\nsubscription: abc \r\n\r\n{\"a\":1}\0"s,
       "MESSAGE", {{"subscription", "abc"}}, "{\"a\":1}"},
      {"two colons drop the line; one colon at the end gives an empty value",
       "MESSAGE\nurl:http://x\nempty:\n\nb", "MESSAGE", {{"empty", ""}}, "b"},
      {"a line without a colon is dropped", "MESSAGE\njunk\nk:v\n\n", "MESSAGE", {{"k", "v"}}, ""},
      {"a repeated header keeps the last value", "MESSAGE\nk:1\nk:2\n\n", "MESSAGE", {{"k", "2"}}, ""},
      {"trailing CR, LF and NUL in any mix go; an inner NUL stays", "M\n\nab\0c\n\n\0\r\0"s, "M", {}, "ab\0c"s},
      {"a lone CR ends a line", "MESSAGE\rk:v\r\rbody", "MESSAGE", {{"k", "v"}}, "body"},
      {"no line end: the whole text is the command", "CONNECTED", "CONNECTED", {}, ""},
      {"a heart-beat is an empty command", "\n", "", {}, ""},
      {"leading LF: empty command, the rest read as headers and body", "\nk:v\n\nbody", "", {{"k", "v"}}, "body"},
      {"no blank line after the headers: empty body", "MESSAGE\nk:v\nbody-like", "MESSAGE", {{"k", "v"}}, ""},
      {"the command is not trimmed", " MESSAGE \n\n", " MESSAGE ", {}, ""},
      {"white space around the name is trimmed too", "M\n\t name \t:v\n\n", "M", {{"name", "v"}}, ""},
      {"backslash-c stays two characters", "M\nk:a\\cb\n\n", "M", {{"k", "a\\cb"}}, ""},
      {"content-length is a plain header and does not cut the body", "M\ncontent-length:1\n\nabc\0"s, "M",
       {{"content-length", "1"}}, "abc"},
      {"empty text", "", "", {}, ""},
  };
  for (const auto& c : cases) {
    const LinkFrame frame = FromWireText(c.wire);
    EXPECT_EQ(frame.Command, c.command) << c.what;
    EXPECT_EQ(headersOf(frame), c.headers) << c.what;
    EXPECT_EQ(frame.Body, c.body) << c.what;
  }
}

// Holds for frames like this one. By the table above, a body ending in a line feed would lose it
// on reading, and a header value containing a colon would lose its whole line.
TEST(LinkFrameParse, WhatIsWrittenReadsBack) {
  LinkFrame frame("SEND", "{\"type\":2}");
  frame.setHeader("message-id", "m").setHeader("destination", "/topic/match/hint");
  const LinkFrame again = FromWireText(ToWireText(frame));
  EXPECT_EQ(again.Command, frame.Command);
  EXPECT_TRUE(again.Headers == frame.Headers);
  EXPECT_EQ(again.Body, frame.Body);
}

}  // namespace
}  // namespace wordgame
