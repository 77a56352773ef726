/*
 * Feeds literal texts to ParseStompFrame and compares the command, headers and body it returns, or
 * expects a refusal. SerialiseStompFrame is checked against exact bytes and then against the
 * parser, since what one writes the other must read back unchanged. ListNames is tested apart from
 * frames, on comma-separated lists. The last test joins parser and serialiser on 20000 generated
 * texts.
 */
#include <gtest/gtest.h>

#include <random>

#include "net/stomp_frame.h"

namespace wordgame::server {
namespace {

using namespace std::string_literals;

TEST(StompFrame, ParsesFramesByTheStandard) {
  struct Case {
    std::string text;
    std::string command;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
  };
  // The s suffix keeps the NUL bytes: a string made from a plain literal would stop at the first
  // one and lose the end of the frame.
  const Case cases[] = {
      {"SEND\ndestination:/topic/match/fetch\n\n\0"s, "SEND", {{"destination", "/topic/match/fetch"}}, ""},
      {"SEND\r\ndestination:/a\r\n\r\n{\"x\":1}\0\n\n"s, "SEND", {{"destination", "/a"}}, "{\"x\":1}"},
      // Escapes are undone; a raw colon after the first one belongs to the value.
      {"SEND\nkey\\cname:a\\nb\\\\c\\r:d\n\n\0"s, "SEND", {{"key:name", "a\nb\\c\r:d"}}, ""},
      // Repeated header: the first occurrence wins.
      {"SEND\nid:1\nid:2\n\n\0"s, "SEND", {{"id", "1"}}, ""},
      // content-length lets the body carry a NUL.
      {"SEND\ncontent-length:3\n\na\0b\0"s, "SEND", {{"content-length", "3"}}, "a\0b"s},
      // Heart-beat line ends before the command are skipped; CONNECT values are not unescaped.
      {"\n\r\nCONNECT\naccept-version:1.2\nhost:\n\n\0"s, "CONNECT", {{"accept-version", "1.2"}, {"host", ""}}, ""},
      {"SEND\ndestination:/a\n\n\u0633\u0644\u0627\u0645\0"s, "SEND", {{"destination", "/a"}}, "سلام"},
  };
  for (const auto& c : cases) {
    auto frame = ParseStompFrame(c.text);
    // The checks below read the frame, so a refused text must end the test here.
    ASSERT_TRUE(frame.ok()) << c.text << ": " << frame.error().message;
    EXPECT_EQ(frame->command, c.command);
    EXPECT_EQ(frame->headers, c.headers);
    EXPECT_EQ(frame->body, c.body);
  }
}

TEST(StompFrame, RefusesMalformedFrames) {
  // A content-length of 9 runs past the four bytes left, "abc" and its NUL. After the closing NUL
  // only line ends may follow, so "garbage" is refused. In the last text one CR belongs to the
  // line end and the other stays in the command.
  const std::string bad[] = {
      "SEND\ndestination:/a\n\nbody without end"s,
      "SEND\nno colon here\n\n\0"s,
      "SEND\nname:bad\\x\n\n\0"s,
      "SEND\ndestination:/a"s,
      "SEND\ncontent-length:9\n\nabc\0"s,
      "SEND\ncontent-length:-1\n\nabc\0"s,
      "SEND\n\nbody\0garbage"s,
      "SE ND\n\n\0"s,
      "SEND\r\r\n\n\0"s,
  };
  for (const auto& text : bad) EXPECT_FALSE(ParseStompFrame(text).ok()) << text;
  // A lone line end is no error: it gives a frame with an empty command, which is how a caller
  // tells a heart-beat from a message.
  auto heartbeat = ParseStompFrame("\n");
  ASSERT_TRUE(heartbeat.ok());
  EXPECT_TRUE(heartbeat->command.empty());
}

TEST(StompFrame, CapsTheNumberOfHeaderLines) {
  // The NUL is added as a char, because the literal "\0" would append nothing.
  auto frame_with = [](std::size_t lines, const std::string& line) {
    std::string text = "SEND\n";
    for (std::size_t i = 0; i < lines; ++i) text += line;
    return text + "\n" + '\0';
  };
  auto at_cap = ParseStompFrame(frame_with(kMaxHeaderLines, "a:1\n"));
  ASSERT_TRUE(at_cap.ok()) << at_cap.error().message;
  EXPECT_EQ(at_cap->headers.size(), 1u) << "repeats are dropped, the first kept";
  // The cap counts lines as they arrive, not headers kept: the same repeated line left one header
  // above, yet one line more is refused.
  EXPECT_FALSE(ParseStompFrame(frame_with(kMaxHeaderLines + 1, "a:1\n")).ok());
  // A whole 64 KiB message of one-character headers is refused, not compared pair by pair.
  EXPECT_FALSE(ParseStompFrame(frame_with(64 * 1024 / 3, "a:\n")).ok());
}

TEST(StompFrame, ListsMustNameAnEntryExactly) {
  // "1.20" and "11.2" both contain "1.2", so a substring search would accept them. Blanks and tabs
  // around an entry do not count.
  const std::pair<const char*, bool> cases[] = {
      {"1.2", true},   {"1.0,1.1,1.2", true}, {"1.1, 1.2", true}, {"1.20", false},
      {"11.2", false}, {"1.1", false},        {"", false},        {"1.2.1,1.0", false},
      {"\t1.2\t,x", true}, {"1.,2", false},
  };
  for (const auto& [list, offered] : cases) EXPECT_EQ(ListNames(list, "1.2"), offered) << list;
}

TEST(StompFrame, SerialisesWithEscapesExceptInConnected) {
  // The colon becomes \c and the line feed \n; a raw line feed would end the header early and turn
  // "z" into a line of its own.
  EXPECT_EQ(SerialiseStompFrame({"MESSAGE", {{"a", "x:y\nz"}}, "{}"}), "MESSAGE\na:x\\cy\\nz\n\n{}\0"s);
  EXPECT_EQ(SerialiseStompFrame({"CONNECTED", {{"version", "1.2"}, {"user-name", "7"}}, ""}),
            "CONNECTED\nversion:1.2\nuser-name:7\n\n\0"s);
  // A trailing backslash and a trailing CR are the hard cases: unescaped, the first would run into
  // the colon and the second into the line end.
  StompFrame round{"SEND", {{"k\\", "v:\r"}}, "body"};
  auto parsed = ParseStompFrame(SerialiseStompFrame(round));
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->headers, round.headers);
}

}  // namespace
}  // namespace wordgame::server

namespace wordgame::server {
namespace {

// Random texts built from the characters that matter to the parser: every one parses or is
// refused, and a parsed frame serialises and parses back to the same frame.
TEST(StompFrame, RandomTextsParseOrFailCleanly) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(1234);
  // The length is passed because the constructor would otherwise stop at the NUL inside the
  // literal.
  const std::string alphabet = std::string("ab:\\\n\r\0c-lengt019", 18);
  auto noise = [&](unsigned max) {
    std::string out;
    // The length runs from 0 to max - 1, so noise(6) gives at most five characters.
    for (unsigned k = random() % max; k > 0; --k) out.push_back(alphabet[random() % alphabet.size()]);
    return out;
  };
  int parsed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 ? "SEND\n" : noise(6);
    // Two lines in three get a "k:" prefix, so that enough of them pass as headers.
    for (unsigned lines = random() % 4; lines > 0; --lines) text += (random() % 3 ? "k:" : "") + noise(8) + "\n";
    text += "\n" + noise(10);
    if (random() % 4) text.push_back('\0');
    auto frame = ParseStompFrame(text);
    if (!frame || frame->command.empty()) continue;
    ++parsed;
    auto again = ParseStompFrame(SerialiseStompFrame(frame.value()));
    ASSERT_TRUE(again.ok()) << text;
    EXPECT_EQ(again->command, frame->command);
    EXPECT_EQ(again->headers, frame->headers);
    EXPECT_EQ(again->body, frame->body);
  }
  // Refused texts are skipped above, so a parser that refused everything would pass without this
  // count.
  EXPECT_GT(parsed, 1000);
}

}  // namespace
}  // namespace wordgame::server
