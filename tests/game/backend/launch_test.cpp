// The start sequence and the launch handshake against the recording HTTP client.
#include <gtest/gtest.h>

#include "backend_test.h"

namespace wordgame::testing {
namespace {

// The checks at 0.9 s and 1.1 s close in on the one-second wait from both sides. A wait shorter
// than 0.9 s fails the first count and one longer than 1.1 s fails the second.
TEST_F(BackendTest, TheLaunchIsSentOneSecondAfterStartWithTheVersionCode) {
  // The start sequence sends nothing unless this flag is stored, so it has to be set before the
  // scene loads.
  rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  rig.run(0.9);
  EXPECT_EQ(rig.http.count(), 0u);
  // The connections for the start's requests are opened during the wait.
  EXPECT_EQ(rig.http.prepared(), (std::vector<RecordingHttpClient::Prepared>{{"https://127.0.0.1:9/", 4}}));
  rig.run(0.2);
  ASSERT_EQ(rig.http.count(), 1u);
  const HttpRequest& launch = rig.http.sent()[0].request;
  EXPECT_EQ(launch.method, HttpMethod::Post);
  EXPECT_EQ(launch.url, "https://127.0.0.1:9/api/launch");
  // The version goes out as a bare JSON number, so a quoted "42" would fail this comparison.
  EXPECT_EQ(launch.body, "{\"version\":42}");
  EXPECT_EQ(launch.contentType, "application/json");
  EXPECT_TRUE(launch.headers.empty());  // no token stored yet
  // These are the limits in force before the server has named its own. The launch answer's
  // httpTimeout and httpRetryLimit replace them for the request that follows.
  EXPECT_EQ(launch.timeoutMs, 5000);
  EXPECT_EQ(launch.retryLimit, 2);
  EXPECT_FALSE(rig.engine.screenSleepAllowed());
  EXPECT_EQ(rig.engine.targetFrameRate(), 300);
}

// The window opens between the first scene's load and the first frame: that time is part of the
// second, not added to it.
TEST_F(BackendTest, TheLaunchSecondCountsFromTheLoadingScreensLoadNotItsFirstFrame) {
  rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  // Moving the clock without running a frame stands for the time the window takes to open. By the
  // first count 0.3 + 0.6 = 0.9 s have passed, by the second 1.1 s. A wait counted from the first
  // frame would have reached only 0.8 s by then and sent nothing.
  rig.clock.advance(0.3);
  rig.run(0.6);
  EXPECT_EQ(rig.http.count(), 0u);
  rig.run(0.2);
  EXPECT_EQ(rig.http.count(), 1u);
}

// The store starts without the flag, and 3 s is three times the launch wait, so a request that was
// merely late would still be counted.
TEST_F(BackendTest, NothingStartsWithoutTheTutorialPassed) {
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  rig.run(3.0);
  EXPECT_EQ(rig.http.count(), 0u);
}

// The comparison takes in the whole list of calls, so it also fails if the panel is opened a
// second time during the 3 s.
TEST_F(BackendTest, AnUnreachableNetworkAtStartShowsNoConnectionAndSendsNothing) {
  rig.reachability.up = false;
  rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
  ASSERT_TRUE(rig.engine.loadSceneNow("Loading").ok());
  rig.run(3.0);
  EXPECT_EQ(rig.http.count(), 0u);
  EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_NoConnection"});
}

TEST_F(BackendTest, AStartingManagerReplacesAnOlderManagerAndTheMatchLink) {
  ObjectRef older = rig.engine.createObject("Gamemanager");
  // Both objects are marked to survive a scene load. Without that the load itself could remove
  // them, and the test would pass even if the starting manager replaced nothing.
  rig.engine.dontDestroyOnLoad(older);
  ObjectRef socket = rig.engine.createObject("socket");
  rig.engine.dontDestroyOnLoad(socket);
  startToLaunch();
  // A reference turns false once its object is destroyed, so these two lines check the old objects
  // themselves and not whatever now carries their names.
  EXPECT_FALSE(older);
  EXPECT_FALSE(socket);
  EXPECT_NE(net(), nullptr);
}

// The stored offset is the server's time minus the arrival time, minus the round trip. Here the
// server is 10 s ahead at arrival and the trip took 0.4 s, so 10 - 0.4 = 9.6.
TEST_F(BackendTest, TheOffsetSubtractsTheWholeRoundTrip) {
  startToLaunch();
  NetHandler* handler = net();
  // The answer arrives 0.4 s after the request left.
  const double sinceSend = std::chrono::duration<double>(rig.wallClock.now() - handler->ReqTime).count();
  rig.clock.advance(0.4 - sinceSend);
  const auto arrival = rig.wallClock.now();
  const std::string body = "{\"time\":\"" + isoText(arrival + std::chrono::seconds(10)) +
                           "\",\"maintenance\":false,\"outdated\":false,\"httpTimeout\":5000,"
                           "\"httpRetryLimit\":2}";
  ASSERT_TRUE(rig.answer("api/launch", 200, body));
  EXPECT_NEAR(rig.prefs.getFloat(prefkeys::kServerTimeOffset), 9.6f, 1e-3f);
}

TEST_F(BackendTest, AZonedServerTimeIsComparedAsTheSameInstant) {
  startToLaunch();
  // 03:30:06.1 at +03:30 is 6.1 seconds after the device's start instant.
  ASSERT_TRUE(rig.answer("api/launch", 201,
                         "{\"time\":\"2030-01-01T03:30:06.100+03:30\",\"maintenance\":false,"
                         "\"outdated\":false,\"httpTimeout\":5000,\"httpRetryLimit\":2}"));
  const auto now = rig.wallClock.now();
  // The expected value is worked out from the clocks, because the start sequence has already moved
  // them on from the start instant. Dropping the +03:30 would put the result 12600 s off, far
  // outside the tolerance.
  const double serverAhead = std::chrono::duration<double>(
      kDeviceStart + std::chrono::milliseconds(6100) - now).count();
  const double roundTrip = std::chrono::duration<double>(now - net()->ReqTime).count();
  EXPECT_NEAR(rig.prefs.getFloat(prefkeys::kServerTimeOffset), serverAhead - roundTrip, 1e-3);
}

// One launch answer and what must follow from it: the exact panel calls, whether the time offset
// reached the store, and the end of the URL requested next.
struct LaunchCase {
  const char* name;
  long status;
  std::string body;
  std::vector<std::string> panels;
  bool offsetWritten;
  const char* nextRequest;  // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class LaunchOutcome : public BackendTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchOutcome, EndsWhereTheAnswerSays) {
  const LaunchCase& c = GetParam();
  startToLaunch();
  // Counted after the launch request was sent, so only requests caused by the answer make a
  // difference.
  const std::size_t before = rig.http.count();
  ASSERT_TRUE(rig.answer("api/launch", c.status, c.body));
  EXPECT_EQ(panelCalls(), c.panels);
  EXPECT_EQ(rig.prefs.has(prefkeys::kServerTimeOffset), c.offsetWritten);
  if (c.nextRequest != nullptr) {
    // This has to be an ASSERT: if nothing new was sent, back() would be the launch request and
    // the next check would fail for a misleading reason.
    ASSERT_EQ(rig.http.count(), before + 1);
    EXPECT_TRUE(rig.http.sent().back().request.url.ends_with(c.nextRequest));
  } else {
    EXPECT_EQ(rig.http.count(), before);
  }
}

// The offset column shows the reading order. The time is read and stored first, so an unreadable
// flag or missing limits still leave an offset behind, while a missing time or a failed status
// leaves none. Flags may be text in any of the letter cases tried here ("FALSE", "False"), but
// "no" is an error and does not count as false. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Launch, LaunchOutcome,
    ::testing::Values(
        LaunchCase{"MaintenanceWinsOverOutdated", 200, BackendTest::launchBody(true, true),
                   {"OpenUI_Panel_ServerDown"}, true, nullptr},
        LaunchCase{"Outdated", 201, BackendTest::launchBody(false, true), {"OpenUI_Panel_Update"}, true, nullptr},
        LaunchCase{"Status400MeansUpdate", 400, "", {"OpenUI_Panel_Update"}, false, nullptr},
        LaunchCase{"ServerError", 500, "{}", {"OpenUI_Panel_GeneralError"}, false, nullptr},
        LaunchCase{"NoAnswer", 408, "", {"OpenUI_Panel_GeneralError"}, false, nullptr},
        LaunchCase{"FieldsAsText", 200,
                   "{\"time\":\"2030-01-01T00:00:01Z\",\"maintenance\":\"FALSE\",\"outdated\":\"False\","
                   "\"httpTimeout\":\"900\",\"httpRetryLimit\":\"3\"}",
                   {}, true, "api/register"},
        // An answer that cannot be read opens the general error panel, whose button starts again.
        LaunchCase{"MissingTime", 200, "{\"maintenance\":false,\"outdated\":false}", {"OpenUI_Panel_GeneralError"},
                   false, nullptr},
        LaunchCase{"UnreadableFlag", 200,
                   "{\"time\":\"2030-01-01T00:00:01Z\",\"maintenance\":\"no\",\"outdated\":false}",
                   {"OpenUI_Panel_GeneralError"}, true, nullptr},
        LaunchCase{"LimitsMissing", 200,
                   "{\"time\":\"2030-01-01T00:00:01Z\",\"maintenance\":false,\"outdated\":false}",
                   {"OpenUI_Panel_GeneralError"}, true, nullptr},
        LaunchCase{"NotJson", 200, "<html>", {"OpenUI_Panel_GeneralError"}, false, nullptr}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// The erase happens while the launch answer is handled, and the start-up then goes on as for a
// first-time guest. The tutorial flag is erased too, yet registration still follows, because that
// flag is only needed to begin the sequence.
TEST_F(BackendTest, ClearDataErasesTheStoreAndRegistersANewGuestInTheSameLaunch) {
  startToLaunch("old-token");
  rig.prefs.setString(prefkeys::kDisplayName, "قبلی");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false, 5000, 2, ",\"clearData\":\"True\"")));
  EXPECT_FALSE(rig.prefs.has(prefkeys::kTutorialPassed));
  EXPECT_FALSE(rig.prefs.has(prefkeys::kDisplayName));
  EXPECT_FALSE(rig.prefs.has(prefkeys::kServerTimeOffset));  // erased with the rest
  EXPECT_FALSE(rig.prefs.has(prefkeys::kToken));
  ASSERT_TRUE(rig.http.pending("api/register").has_value());
  ASSERT_TRUE(rig.answer("api/register", 201, "{\"id_token\":\"new-token\"}"));
  // The new token must reach the store, the live holder and the next request's header. A leftover
  // "old-token" in one of them would be caught by one of these checks.
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "new-token");
  EXPECT_EQ(info()->Token, "new-token");
  ASSERT_TRUE(rig.http.pending("api/account").has_value());
  EXPECT_EQ(rig.http.sent().back().request.headers.at("Authorization"), "Bearer new-token");
}

// With a token in the store the launch request already carries it, and registration is skipped.
// The 800 ms and 4 attempts from the launch answer apply to the very next request.
TEST_F(BackendTest, AStoredTokenGoesStraightToTheProfileWithItsHeader) {
  startToLaunch("tok-1");
  EXPECT_EQ(rig.http.sent()[0].request.headers.at("Authorization"), "Bearer tok-1");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false, 800, 4)));
  ASSERT_TRUE(rig.http.pending("api/account").has_value());
  const HttpRequest& account = rig.http.sent().back().request;
  EXPECT_EQ(account.method, HttpMethod::Get);
  EXPECT_EQ(account.timeoutMs, 800);
  EXPECT_EQ(account.retryLimit, 4);
}

// Registration counts as done on 201 but not on 200, even when the body holds a token. The launch
// and profile answers differ here, as they are accepted with either status.
TEST_F(BackendTest, ARegistrationAnswered200ShowsTheGeneralErrorPanel) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/register", 200, "{\"id_token\":\"t\"}"));
  EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
  EXPECT_FALSE(rig.prefs.has(prefkeys::kToken));
  EXPECT_FALSE(rig.http.pending("api/account").has_value());
}

// The launch answer's limits hold for the registration request only: it goes out with 1234 ms and
// 7 attempts, and the profile request after it with 5000 ms and 2.
TEST_F(BackendTest, AfterRegistrationTheClientIsBackAt5000MsAndTwoAttempts) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false, 1234, 7)));
  const HttpRequest& registration = rig.http.sent().back().request;
  EXPECT_EQ(registration.timeoutMs, 1234);
  EXPECT_EQ(registration.retryLimit, 7);
  EXPECT_TRUE(registration.body.empty());
  ASSERT_TRUE(rig.answer("api/register", 201, "{\"id_token\":\"guest-9\"}"));
  const HttpRequest& account = rig.http.sent().back().request;
  EXPECT_TRUE(account.url.ends_with("api/account"));
  EXPECT_EQ(account.timeoutMs, 5000);
  EXPECT_EQ(account.retryLimit, 2);
  EXPECT_EQ(account.headers.at("Authorization"), "Bearer guest-9");
}

TEST_F(BackendTest, AnUnusableTokenIsNotStored) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  // The doubled backslashes leave JSON escapes in the body, so the decoded token holds a real
  // carriage return and line feed. Put into the Authorization header, it would end that line and
  // begin another.
  ASSERT_TRUE(rig.answer("api/register", 201, "{\"id_token\":\"bad\\r\\nX-Injected: 1\"}"));
  EXPECT_FALSE(rig.prefs.has(prefkeys::kToken));
  EXPECT_FALSE(rig.http.pending("api/account").has_value());
  EXPECT_TRUE(rig.logged("id_token"));
}

TEST_F(BackendTest, TheTokenNeverReachesTheLog) {
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/register", 201, "{\"id_token\":\"s3cr3t-guest-token\"}"));
  ASSERT_TRUE(rig.answer("api/account", 200, profileBody()));
  const auto lines = rig.allLogLines();
  // Shows that the registration answer was logged at all. Without this the search below would also
  // pass on an empty log.
  EXPECT_TRUE(rig.logged("HTTP 201 api/register"));
  for (const auto& line : lines) EXPECT_EQ(line.find("s3cr3t-guest-token"), std::string::npos) << line;
}

// The body is kept as raw JSON beside the decoded token, because the two can differ: an escaped
// token has one spelling in the answer and another in the store.
struct SecretCase {
  const char* name;
  std::string registerBody;
  std::string storedToken;  // what the game stores and sends
  std::string fragment;     // a piece of the token as the body writes it
};

void PrintTo(const SecretCase& c, std::ostream* out) { *out << c.name; }

class TokenInTheLog : public BackendTest, public ::testing::WithParamInterface<SecretCase> {};

// Each log line is searched for a piece of the token as the body spells it and for the first 12
// characters of the decoded token, so a token that was cut short or decoded before logging is
// found as well. The e-mail address may appear only with its local part masked.
TEST_P(TokenInTheLog, NeverAppearsWhateverItsLengthOrEscapes) {
  const SecretCase& c = GetParam();
  startToLaunch();
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.answer("api/register", 201, c.registerBody));
  ASSERT_EQ(rig.prefs.getString(prefkeys::kToken), c.storedToken);
  EXPECT_EQ(rig.http.sent().back().request.headers.at("Authorization"), "Bearer " + c.storedToken);
  ASSERT_TRUE(rig.answer("api/account", 200, profileBody(",\"email\":\"player.one@example.test\"")));
  EXPECT_TRUE(rig.logged("HTTP 201 api/register"));
  EXPECT_TRUE(rig.logged("p***@example.test"));
  for (const auto& line : rig.allLogLines()) {
    // The failure message is cut to 200 characters, since a line holding the long token could run
    // to thousands.
    EXPECT_EQ(line.find(c.fragment), std::string::npos) << line.substr(0, 200);
    EXPECT_EQ(line.find(c.storedToken.substr(0, 12)), std::string::npos) << line.substr(0, 200);
    EXPECT_EQ(line.find("player.one"), std::string::npos) << line;
  }
}

// The token is 8 + 2100 = 2108 characters long.
const std::string kLongToken = "LongTok-" + std::string(2100, 'q');

INSTANTIATE_TEST_SUITE_P(
    Log, TokenInTheLog,
    ::testing::Values(
        // Longer than the logged part of a body: cutting first would leave most of it.
        SecretCase{"LongerThanTheLoggedBody", "{\"id_token\":\"" + kLongToken + "\"}", kLongToken,
                   "LongTok-qqqq"},
        SecretCase{"WrittenWithEscapes", R"({"id_token":"esc\/ape\u0041-s3cr3t-part"})",
                   "esc/apeA-s3cr3t-part", "s3cr3t-part"},
        SecretCase{"NestedAndEscapedName", R"({"id\u005ftoken":"nested-s3cr3t","extra":{"token":"other-s3cr3t"}})",
                   "nested-s3cr3t", "s3cr3t"}),
    [](const ::testing::TestParamInfo<SecretCase>& info) { return std::string(info.param.name); });

TEST_F(BackendTest, TheOffsetAfterATimedOutFirstAttemptUsesTheAnsweredAttempt) {
  startToLaunch();
  const auto sent = net()->ReqTime;
  // The first attempt waits out its 5 s time-out; the retry is answered 20 ms after it left,
  // by a server whose clock is 10 s ahead and stamps the answer 10 ms into the round trip.
  rig.clock.advance(5.0);
  const auto retrySent = rig.wallClock.now();
  const std::string body = "{\"time\":\"" + isoText(retrySent + std::chrono::milliseconds(10) + std::chrono::seconds(10)) +
                           "\",\"maintenance\":false,\"outdated\":false,\"httpTimeout\":5000,\"httpRetryLimit\":2}";
  rig.clock.advance(0.02);
  // The time from the first send to the retry, about 5 s, travels with the response so that the
  // handler can leave it out of the round trip.
  const double before = std::chrono::duration<double>(retrySent - sent).count();
  HttpResponse answer{200, body, 2, "", before};
  ASSERT_TRUE(rig.http.respond(*rig.http.pending("api/launch"), std::move(answer)));
  rig.step(0.0);
  // At arrival the server is 10.01 - 0.02 = 9.99 s ahead, and less the 0.02 s trip that gives
  // 9.97, within the tolerance. Counting the timed-out attempt as part of the trip would give
  // about 4.97.
  EXPECT_NEAR(rig.prefs.getFloat(prefkeys::kServerTimeOffset), 10.0f, 0.05f);
}

// The base URL also ends in a slash, and the joined address must still have just one before "api".
TEST_F(BackendTest, BlanksBeforeTheSchemeAreIgnored) {
  rig.settings.serverBaseUrl = "  https://127.0.0.1:9/";
  startToLaunch();
  EXPECT_EQ(rig.http.sent()[0].request.url, "https://127.0.0.1:9/api/launch");
}

// The request outlives the manager that sent it, so answering it still succeeds. The body reports
// maintenance, which would open the server-down panel if it were handled, so an empty call list
// shows that it was dropped.
TEST_F(BackendTest, AnAnswerForAReplacedManagerIsDropped) {
  startToLaunch();
  rig.engine.destroy(rig.engine.find("Gamemanager"));
  rig.step(0.0);
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(true, false)));
  EXPECT_TRUE(panelCalls().empty());
}

}  // namespace
}  // namespace wordgame::testing
