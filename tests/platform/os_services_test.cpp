/*
 * Checks which addresses may reach the command that opens a browser, and what the caller learns
 * when that command cannot run. Addresses are recorded whether or not they are accepted, but only
 * an accepted one gets as far as a launch. The command's name and the switch for launching are
 * options, so the tests open no browser.
 */
#include "platform/system_os_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordgame {
namespace {

TEST(OsServices, BrowserAddressesMustBeHttpWithoutBlanks) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {{"https://127.0.0.1:8443/store/wordgame", true},
                        {"http://example.test/a?b=c", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"https://a.test/ --new-window", false},
                        {"https://a.test/\n", false},
                        {"-https://a.test/", false},
                        {"", false}};
  for (const auto& c : cases) EXPECT_EQ(checkBrowserUrl(c.url).ok(), c.accepted) << c.url;
}

TEST(OsServices, RecordsEveryAddressAndLaunchesOnlyValidOnes) {
  std::vector<std::string> lines;
  // The command "true" ignores its arguments and succeeds, so the launch path runs in full without
  // a browser.
  SystemOsServices os(SystemOsOptions{7, true, {}, [&](const std::string& l) { lines.push_back(l); },
                                      "true"});
  EXPECT_EQ(os.versionCode(), 7);
  EXPECT_TRUE(os.openUrl("https://127.0.0.1/store").ok());
  EXPECT_FALSE(os.openUrl("ftp://127.0.0.1/").ok());
  EXPECT_EQ(os.openedUrls(), (std::vector<std::string>{"https://127.0.0.1/store", "ftp://127.0.0.1/"}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Open URL: https://127.0.0.1/store");
}

TEST(OsServices, AMissingOpenerIsAnErrorNotACrash) {
  SystemOsServices os(SystemOsOptions{1, true, {}, {}, "wordgame-no-such-opener"});
  auto opened = os.openUrl("https://127.0.0.1/");
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().message.find("wordgame-no-such-opener"), std::string::npos);
}

TEST(OsServices, RecordOnlyModeStartsNothingAndQuitCallsTheEngine) {
  int quits = 0;
  // The opener is missing here too, yet openUrl succeeds, because with launching switched off
  // nothing is started.
  SystemOsServices os(SystemOsOptions{1, false, [&] { ++quits; }, {}, "wordgame-no-such-opener"});
  EXPECT_TRUE(os.openUrl("https://127.0.0.1/").ok());
  os.quit();
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace wordgame
