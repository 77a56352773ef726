#include "common/utf8.h"

#include <gtest/gtest.h>

namespace wordgame::utf8 {
namespace {

TEST(Utf8, DecodesEveryLengthAndEncodesBack) {
  const std::string text = "aس€😀 42";
  EXPECT_EQ(decode(text), (std::u32string{U'a', U'س', U'€', U'😀', U' ', U'4', U'2'}));
  EXPECT_EQ(decode(""), std::u32string{});
  EXPECT_EQ(encode(*decode(text)), text);
  EXPECT_EQ(count(text), 7u);
  const CodePoint sin = next(text, 1);
  EXPECT_TRUE(sin.valid);
  EXPECT_EQ(sin.value, U'س');
  EXPECT_EQ(sin.length, 2u);
}

// Each malformed sequence is refused by decode() and read as one U+FFFD, taking the bytes its lead
// claimed, by decodeLossy() and count().
TEST(Utf8, MalformedSequencesAreRefusedOrReplacedOnce) {
  constexpr char32_t R = kReplacement;
  const struct {
    std::string text;
    std::u32string lossy;
  } cases[] = {
      {"\xD8", {R}},                      // truncated two-byte sequence
      {"\xE0\x80", {R}},                  // truncated three-byte sequence
      {"\xC0\xAF", {R}},                  // overlong "/"
      {"\xC0\x80", {R}},                  // overlong NUL
      {"\xE0\x80\xAF", {R}},              // overlong, three bytes
      {"\xED\xA0\x80", {R}},              // a surrogate
      {"\xF4\x90\x80\x80", {R}},          // beyond U+10FFFF
      {"\x80\x80س", {R, R, U'س'}},        // lone continuation bytes, each on its own
      {"\xD8\x41", {R, U'A'}},            // a lead byte followed by ASCII
      {"a\xFF\xD8\xA8\xE0\x80", {U'a', R, U'ب', R}},  // a byte that never starts a sequence
  };
  for (const auto& c : cases) {
    const std::string shown = testing::PrintToString(c.text);
    EXPECT_FALSE(decode(c.text).has_value()) << shown;
    EXPECT_EQ(decodeLossy(c.text), c.lossy) << shown;
    EXPECT_EQ(count(c.text), c.lossy.size()) << shown;
  }
}

TEST(Utf8, EncodeWritesReplacementForValuesThatAreNotCharacters) {
  EXPECT_EQ(encode(U'\u06CC'), "ی");
  EXPECT_EQ(encode(char32_t{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(encode(char32_t{0x110000}), "\xEF\xBF\xBD");
}

TEST(Utf8, SequenceStartNeverSplitsALetter) {
  const struct {
    std::string text;
    std::size_t at;
    std::size_t start;
  } cases[] = {
      {"ستاره", 9, 8}, {"س", 1, 0}, {"ab", 1, 1}, {"a\xF0\x9F\x98\x80", 4, 1}, {"a\xF0\x9F\x98\x80", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sequenceStart(c.text, c.at), c.start) << c.text << " at " << c.at;
}

}  // namespace
}  // namespace wordgame::utf8
