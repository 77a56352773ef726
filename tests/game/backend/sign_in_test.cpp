// Sign-in by deep link, the display-name change and the account-recovery panel.
#include <gtest/gtest.h>

#include "backend_test.h"
#include "engine/ui/text.h"
#include "game/backend/account_recover_panel.h"
#include "game/backend/login_deep_link.h"
#include "game/backend/sign_in_link.h"

namespace wordgame::testing {
namespace {

// The code is not looked up by a key: "code=1" is taken whole. Percent escapes are decoded, but a
// literal plus stays a plus, so "a+b%2B" gives "a+b+". A second question mark ends the code, hence
// "a" from "a?b". Scheme and host ignore case, and a slash before the query is allowed.
TEST(SignInLink, TheCodeIsTheWholeDecodedQuery) {
  struct Case {
    const char* link;
    const char* code;
  };
  for (const Case& c : {Case{"wordgame://signin?ab%2Fcd", "ab/cd"}, Case{"wordgame://signin?a?b", "a"},
                        Case{"wordgame://signin?a+b%2B", "a+b+"}, Case{"WordGame://SignIn/?x%C3%A9", "x\xC3\xA9"},
                        Case{"wordgame://signin?code=1", "code=1"}}) {
    auto code = signInCodeFromLink(c.link);
    ASSERT_TRUE(code.ok()) << c.link << ": " << code.error().message;
    EXPECT_EQ(code.value(), c.code) << c.link;
  }
}

// In order: no query, foreign scheme, foreign host, empty query, a query that a second question
// mark ends at once, a cut-off escape, an escape that is not hexadecimal, a decoded line break,
// and a byte that is not valid UTF-8.
TEST(SignInLink, LinksThatAreNotOursOrCarryNoUsableCodeAreRefused) {
  for (const char* link : {"wordgame://signin", "https://example.test/signin?abc", "wordgame://news?abc",
                           "wordgame://signin?", "wordgame://signin??abc", "wordgame://signin?ab%2",
                           "wordgame://signin?ab%zz", "wordgame://signin?a%0Ab", "wordgame://signin?%FF"}) {
    EXPECT_FALSE(signInCodeFromLink(link).ok()) << link;
  }
}

class SignInTest : public BackendTest {
 public:
  // Points at a component held by its engine object; the fixture does not own it. It stays null
  // until a test creates the receiver.
  LoginDeepLink* receiver = nullptr;

  // A guest in "Loading" with the profile answered, and the deep-link receiver in place.
  void startAsGuest() {
    startToSettings();
    receiver = &rig.engine.createObject("LoginDeepLink")->add<LoginDeepLink>();
  }
  // Runs one frame after the hand-over, so the receiver has reacted before the caller checks
  // anything.
  void deliver(const std::string& link) {
    rig.deepLinks.deliver(link);
    rig.step();
  }
};

TEST_F(SignInTest, ADeepLinkTradesItsCodeAndTheStartUpRunsAgainUnderTheNewToken) {
  startAsGuest();
  // The text a receiver shows when the game was not started by a link.
  EXPECT_EQ(receiver->deeplinkURL, "[none]");
  EXPECT_EQ(LoginDeepLink::Instance(rig.engine), receiver);
  deliver("wordgame://signin?ab%2Fcd");
  ASSERT_TRUE(rig.http.pending("api/google-authenticate").has_value());
  const HttpRequest& exchange = rig.http.sent().back().request;
  // The escaped slash of the link arrives decoded in the JSON body.
  EXPECT_EQ(exchange.body, "{\"authCode\":\"ab/cd\",\"variant\":2}");
  EXPECT_EQ(exchange.headers.at("Authorization"), "Bearer tok-1");  // the guest's progress goes along
  // The status is not examined: the token is what counts.
  ASSERT_TRUE(rig.answer("api/google-authenticate", 201, "{\"id_token\":\"tok-new\"}"));
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "tok-new");
  // The scene is reloaded under the same name, so the name alone can't prove a restart; the new
  // launch request checked below does.
  rig.run(0.3);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  // The fresh manager replaces the old one and launches with the new token.
  rig.run(1.2);
  ASSERT_TRUE(rig.http.pending("api/launch").has_value());
  EXPECT_EQ(rig.http.sent().back().request.headers.at("Authorization"), "Bearer tok-new");
  ASSERT_TRUE(rig.answer("api/launch", 200, launchBody(false, false)));
  ASSERT_TRUE(rig.http.pending("api/account").has_value());
  EXPECT_EQ(rig.http.sent().back().request.headers.at("Authorization"), "Bearer tok-new");
  // The manager outlives scene changes while "Loading" brings its own, so a restart could leave
  // two. The roots are counted because a lookup by name returns just one and would hide a
  // duplicate.
  int managers = 0;
  for (Object* root : rig.engine.roots()) managers += root->name() == "Gamemanager" ? 1 : 0;
  EXPECT_EQ(managers, 1);
  // Neither the new token nor the query as it stood in the link may reach the log.
  for (const auto& line : rig.allLogLines()) {
    EXPECT_EQ(line.find("tok-new"), std::string::npos) << line;
    EXPECT_EQ(line.find("ab%2Fcd"), std::string::npos) << line;
  }
}

TEST_F(SignInTest, ALinkNotOursOrWithoutACodeChangesNothingAndIsLoggedWithoutItsQuery) {
  startAsGuest();
  // Counted after the start-up, so any request caused by the links would raise it.
  const std::size_t requests = rig.http.sent().size();
  deliver("https://elsewhere.test/signin?secret-one");
  deliver("wordgame://signin?");
  deliver("wordgame://signin");
  EXPECT_EQ(rig.http.sent().size(), requests);
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "tok-1");
  EXPECT_TRUE(rig.logged("Deep link ignored (not a sign-in link of this game): https://elsewhere.test/signin"));
  EXPECT_TRUE(rig.logged("Deep link ignored (the link carries no code): wordgame://signin"));
  // The logged() calls above have already drained the log, but the rig keeps the drained lines, so
  // this loop still sees all of them.
  for (const auto& line : rig.allLogLines()) EXPECT_EQ(line.find("secret-one"), std::string::npos) << line;
}

TEST_F(SignInTest, ASignInAnswerWithoutATokenStoresNothingAndStaysPut) {
  startAsGuest();
  deliver("wordgame://signin?used-code");
  ASSERT_TRUE(rig.answer("api/google-authenticate", 401, "{\"error\":\"unknown, used or expired code\"}"));
  // Leaves time for a restart to begin, so the checks below would catch one. As the status is not
  // examined, the missing id_token is what stops the sign-in.
  rig.run(0.5);
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "tok-1");
  EXPECT_FALSE(rig.engine.sceneLoadPending());
  EXPECT_TRUE(rig.logged("field \"id_token\""));
}

TEST_F(SignInTest, ALinkWithNoActiveManagerIsIgnored) {
  rig.prefs.setInt(prefkeys::kTutorialPassed, 1);
  // Going straight to the main menu skips "Loading", so no manager has been carried over to send
  // the code.
  ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
  receiver = &rig.engine.createObject("LoginDeepLink")->add<LoginDeepLink>();
  deliver("wordgame://signin?abc");
  EXPECT_TRUE(rig.http.sent().empty());
  EXPECT_TRUE(rig.logged("Deep link ignored (no active manager): wordgame://signin"));
}

TEST_F(SignInTest, TheFirstReceiverStaysTheOnlyOneAndTakesTheLaunchLink) {
  SystemDeepLinks opened([this](std::function<void()> task) { rig.engine.post(std::move(task)); },
                         "wordgame://signin?from-launch", {});
  // The service must be in place before the receivers are added: the first one already holds the
  // launch link at the check below, with no frame run in between.
  rig.engine.provide<DeepLinks>(&opened);
  ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
  auto& first = rig.engine.createObject("LoginDeepLink")->add<LoginDeepLink>();
  auto& second = rig.engine.createObject("LoginDeepLink")->add<LoginDeepLink>();
  EXPECT_EQ(first.deeplinkURL, "wordgame://signin?from-launch");
  // Not even "[none]": the second receiver gives way before it reads the launch link, and later
  // links pass it by too.
  EXPECT_EQ(second.deeplinkURL, "");
  EXPECT_EQ(LoginDeepLink::Instance(rig.engine), &first);
  opened.deliver("wordgame://signin?later");
  rig.step();
  EXPECT_EQ(first.deeplinkURL, "wordgame://signin?later");
  EXPECT_EQ(second.deeplinkURL, "");
}

TEST_F(SignInTest, ARenameSendsRawUtf8AndShowsTheNewNameAtOnce) {
  startToSettings();
  ASSERT_TRUE(rig.answer("api/settings/list", 200, "[]"));
  rig.run(0.5);
  ASSERT_EQ(rig.engine.activeSceneName(), "MainMenu");
  // The overlay may be hidden, and a plain lookup could miss it. It is switched on so that closing
  // it after the answer can be seen.
  ObjectRef overlay = rig.engine.findPath("Canvas_MainMenu/UI_Loading", IncludeInactive::Yes);
  overlay->setActive(true);
  const std::string name = "علی رضا";
  net()->SetUserDisplayName(name);
  ASSERT_TRUE(rig.http.pending("api/account").has_value());
  const HttpRequest& sent = rig.http.sent().back().request;
  // Same path as the profile request; the name to store travels in the posted body.
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.body, "{\"name\":\"" + name + "\"}");
  EXPECT_EQ(sent.body.find("\\u"), std::string::npos);
  EXPECT_EQ(sent.contentType, "application/json");
  // The name in the answer differs from the one sent, which shows that the holder takes the sent
  // one.
  ASSERT_TRUE(rig.answer("api/account", 200, "{\"name\":\"ignored\"}"));
  EXPECT_EQ(info()->Displayname, name);
  EXPECT_EQ(rig.prefs.getString(prefkeys::kDisplayName), "مهمان");  // until the next profile
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(panelCalls("UI_PlayerStats"), std::vector<std::string>{"SetInfo"});
}

TEST_F(SignInTest, AFailedRenameShowsTheErrorPanelAndKeepsTheName) {
  startToSettings();
  const std::string before = info()->Displayname;
  net()->SetUserDisplayName("x");
  // The settings request is still pending too; answer() picks by path, so the failure reaches the
  // rename.
  ASSERT_TRUE(rig.answer("api/account", 408, ""));
  EXPECT_EQ(info()->Displayname, before);
  EXPECT_EQ(panelCalls(), std::vector<std::string>{"OpenUI_Panel_GeneralError"});
}

TEST_F(SignInTest, TheRecoveryPanelAdoptsTheOfferedTokenAndRestartsAtTheLoadingScreen) {
  startToSettings();
  ObjectRef panel = rig.engine.createObject("UI_AccountRecover");
  ObjectRef name = rig.engine.createObject("Name", panel);
  ObjectRef level = rig.engine.createObject("Level", panel);
  name->add<Text>();
  level->add<Text>();
  auto& recover = panel->add<AccountRecoverPanel>();
  // Both references are set by hand because the panel is built in code here and not loaded from a
  // scene.
  recover.RtlTextName = name;
  recover.Level = level;
  recover.setInfo("", "کسی", "7");
  // An empty token must not overwrite the stored one, or the player would lose the current
  // account.
  recover.OkBtn();  // nothing usable offered yet
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "tok-1");
  recover.setInfo("tok-other", "کسی", "7");
  EXPECT_EQ(name->get<Text>()->text, "کسی");
  EXPECT_EQ(level->get<Text>()->text, "7");
  recover.OkBtn();
  EXPECT_EQ(rig.prefs.getString(prefkeys::kToken), "tok-other");
  // startToLaunch needs 1.1 s from a loaded scene to the launch request; the rest leaves time for
  // the reload.
  rig.run(1.3);
  EXPECT_EQ(rig.engine.activeSceneName(), "Loading");
  ASSERT_TRUE(rig.http.pending("api/launch").has_value());
  EXPECT_EQ(rig.http.sent().back().request.headers.at("Authorization"), "Bearer tok-other");
}

}  // namespace
}  // namespace wordgame::testing
