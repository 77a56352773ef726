#include <gtest/gtest.h>

#include "net/rest_api.h"

namespace wordgame::server {
namespace {

// Query strings come straight from the network: escapes decode only when they are two hex
// digits; anything else stays as written.
TEST(QueryText, PercentEscapesDecodeOnlyAsTwoHexDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"a%20b", "a b"},   {"a+b", "a b"},  {"%41%42", "AB"}, {"%-1x", "%-1x"},
      {"%+1x", "% 1x"},   {"%zz", "%zz"},  {"%4", "%4"},     {"100%", "100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
  EXPECT_EQ(QueryValue("variant=2&code=a%2Fb", "code"), "a/b");
}

}  // namespace
}  // namespace wordgame::server
