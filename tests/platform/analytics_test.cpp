/*
 * Checks that a second initialize() adds no second log line, that initialized() is false until the
 * first, and that an event is written as its name followed by its key=value pair.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

namespace wordgame {
namespace {

TEST(LogAnalytics, InitialisesOnceAndWritesEventsToTheLog) {
  std::vector<std::string> lines;
  LogAnalytics analytics([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(analytics.initialized());
  analytics.initialize();
  analytics.initialize();
  analytics.event("launch", {{"version", "3"}});
  EXPECT_TRUE(analytics.initialized());
  EXPECT_EQ(lines, (std::vector<std::string>{"Analytics: initialised",
                                             "Analytics: event launch version=3"}));
}

}  // namespace
}  // namespace wordgame
