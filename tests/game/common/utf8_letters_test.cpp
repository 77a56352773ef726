#include "game/common/utf8_letters.h"

#include <gtest/gtest.h>

namespace wordgame {
namespace {

TEST(Utf8Letters, SplitsPersianAndAsciiIntoLetters) {
  auto letters = splitLetters("سa\xF0\x9F\x98\x80ی");
  ASSERT_TRUE(letters.ok());
  EXPECT_EQ(letters.value(), (std::vector<std::string>{"س", "a", "\xF0\x9F\x98\x80", "ی"}));
  EXPECT_EQ(codePointOf("ی"), U'\u06CC');
  EXPECT_EQ(codePointOf("یی"), 0u);  // not one letter
}

TEST(Utf8Letters, RefusesMalformedText) {
  const std::string bad[] = {
      "\xD8",              // truncated two-byte sequence
      "\xC0\xAF",          // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\x80",              // a lone continuation byte
      "\xD8\x41",          // a lead byte followed by ASCII
  };
  for (const std::string& text : bad) {
    auto letters = splitLetters(text);
    EXPECT_FALSE(letters.ok()) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace wordgame
