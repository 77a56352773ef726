// Log redaction and the random source.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "engine/random.h"

namespace wordgame::testing {
namespace {

// Checks that log text loses its secrets and control bytes before it is buffered or written to a
// file, and that the seeded random source is even and repeatable. The log tests write with line()
// and read back with takeLines(), which also empties the buffer, so a check sees just the lines
// since the last call. Secrets are registered before the lines that hold them. No state is shared
// between tests.
TEST(Redact, RemovesKnownSecretsAndTokenValues) {
  struct Case {
    std::string in;
    std::string out;
  };
  // One secret is the start of the other: a plain replacement of the shorter one first would turn
  // s3cr3t-token into ***-token and leave its tail readable.
  const std::vector<std::string> secrets = {"s3cr3t-token", "s3cr3t"};
  const Case cases[] = {
      {"POST /login token=s3cr3t-token ok", "POST /login token=*** ok"},
      {"a s3cr3t b s3cr3t", "a *** b ***"},
      {"Authorization: Bearer eyJhbGciOi.x-y_z", "Authorization: Bearer ***"},
      {"GET /ws?access_token=abc123&room=1", "GET /ws?access_token=***&room=1"},
      {"{\"access_token\":\"abc\",\"name\":\"n\"}", "{\"access_token\":\"***\",\"name\":\"n\"}"},
      {"nothing here", "nothing here"},
      {"Bearer ", "Bearer "},
  };
  for (const Case& c : cases) EXPECT_EQ(redact(c.in, secrets), c.out) << c.in;
}

TEST(LogTest, EveryLineIsRedactedAndBufferedAsOneLine) {
  Log log(LogOptions{false, 3});
  log.addSecret("tok-42");
  // An empty string is found at every position of a line, so it must not count as a secret; the
  // lines expected below hold no stray ***.
  log.addSecret("");
  log.line("sent tok-42");
  log.line("two\nlines");
  log.line("a");
  log.line("b");  // beyond the buffer limit: the oldest goes
  EXPECT_EQ(log.takeLines(), (std::vector<std::string>{"two\\nlines", "a", "b"}));
  EXPECT_TRUE(log.takeLines().empty());

  std::vector<std::thread> writers;
  // The limit is far above the 4 x 1000 lines written, so a lower total would mean lost writes,
  // not old lines dropped.
  Log shared(LogOptions{false, 100000});
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&shared] {
      for (int i = 0; i < 1000; ++i) shared.line("line");
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(shared.takeLines().size(), 4000u);
}

// A logged line can never drive a terminal: every control byte is escaped, and bytes that are
// not UTF-8 become U+FFFD; Persian text passes as it is.
TEST(LogTest, ControlBytesAreEscapedAndInvalidUtf8Replaced) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The NUL case gives its length, 3 + 1 + 4 + 1 + 1 = 10, since a plain literal would end at the
  // NUL. The C1 case splits its literal so that the hex escape does not take in the 2.
  const Case cases[] = {
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
      {std::string("nul\0bell\a\x7f", 10), "nul\\x00bell\\x07\\x7F"},
      {"\xc2\x9b" "2J", "\\u009B2J"},                // C1 CSI
      {"bad \xff\xfe end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
      {"cut \xd8", "cut \xEF\xBF\xBD"},              // a sequence cut short
      {"سلام، دنیا", "سلام، دنیا"},
  };
  Log log(LogOptions{false});
  for (const Case& c : cases) {
    log.line(c.in);
    const auto lines = log.takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.out) << c.in;
  }
}

TEST(LogTest, FileSinkGetsRedactedLines) {
  // mkdtemp fills in the Xs in place, so this must be a writable array.
  char pattern[] = "/tmp/wordgame-log-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string path = dir + "/log.txt";
  {
    // The inner scope destroys the log before the file is read.
    Log log(LogOptions{false});
    ASSERT_TRUE(log.openFile(path).ok());
    log.addSecret("hunter2");
    log.line("password hunter2");
  }
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[64] = {};
  ASSERT_NE(std::fgets(buffer, sizeof buffer, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(buffer, "password ***\n");
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

TEST(RandomTest, RangeIsUniformOverHalfOpenInterval) {
  SeededRandom random(7);
  constexpr int kMin = -3;
  constexpr int kMax = 4;  // 7 values: -3..3
  constexpr int kDraws = 70000;
  int counts[kMax - kMin] = {};
  for (int i = 0; i < kDraws; ++i) {
    const int v = random.range(kMin, kMax);
    ASSERT_GE(v, kMin);
    ASSERT_LT(v, kMax);
    ++counts[v - kMin];
  }
  // Chi-square with 6 degrees of freedom; 22.46 is the 0.999 quantile.
  const double expected = static_cast<double>(kDraws) / (kMax - kMin);
  // Each value is expected 70000 / 7 = 10000 times; a count of 10100 would add 100 * 100 / 10000 =
  // 1.
  double chi2 = 0;
  for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
  EXPECT_LT(chi2, 22.46);

  // An empty or reversed range gives back its lower argument.
  EXPECT_EQ(random.range(5, 5), 5);
  EXPECT_EQ(random.range(9, 2), 9);
  EXPECT_EQ(random.range(0, 1), 0);
  for (int i = 0; i < 1000; ++i) {
    const double u = random.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(RandomTest, SameSeedSameSequence) {
  SeededRandom a(123);
  SeededRandom b(123);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

}  // namespace
}  // namespace wordgame::testing
