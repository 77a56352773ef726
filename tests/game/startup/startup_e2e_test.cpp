// End to end: the real client, driven through the control protocol, against the real
// wordgame-server on loopback over TLS with the CA the server generated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_server_test.h"

namespace wordgame::testing {
namespace {

class StartupEndToEnd : public ClientServerTest {
 public:
  // The client starts in "Demo", so the preference can be written before "Loading" reads it to
  // choose its route. With false nothing is written, which relies on the profile being new.
  void enterLoading(bool tutorialPassed) {
    if (tutorialPassed) ok("prefs set-int TotPas 1");
    ok("load Loading");
    ok("wait scene Loading 10");
  }
  std::vector<std::string> logLines() {
    // A reply without "lines" reads as an empty log, so a test that looks for a line fails instead
    // of throwing.
    return ok("log").value("lines", std::vector<std::string>{});
  }
};

TEST_F(StartupEndToEnd, AFreshProfileReachesTheTutorialWithoutARequest) {
  startServer();
  startClient();
  enterLoading(false);
  ok("wait scene Tutorial 15 0.05");
  for (const auto& line : logLines()) EXPECT_EQ(line.find("HTTP "), std::string::npos) << line;
  // The default is the failing value: a reply that lacks "exists" counts as a stored token. The
  // checks that expect a value to exist default to false for the same reason.
  EXPECT_FALSE(ok("prefs get-string Token").value("exists", true));
}

TEST_F(StartupEndToEnd, WithTheTutorialPassedItReachesTheMainMenuAsARegisteredGuest) {
  startServer();
  startClient();
  enterLoading(true);
  ok("wait scene MainMenu 20 0.05");
  ok("expect Canvas_MainMenu/UI_Loading active false");
  ok("expect Canvas_MainMenu/SafeArea/UI_Header live true");
  nlohmann::json token = ok("prefs get-string Token");
  ASSERT_TRUE(token.value("exists", false));
  const std::string tokenText = token.value("value", "");
  // Besides checking the token's form, the minimum length makes a chance match in the log search
  // below unlikely.
  EXPECT_GE(tokenText.size(), 16u);
  // The profile and the settings are in userInfo.
  nlohmann::json snapshot = ok("snapshot Gamemanager")["snapshot"];
  // This points into the local snapshot, which therefore has to stay alive and unchanged until the
  // last check on info.
  const nlohmann::json* info = nullptr;
  for (const auto& component : snapshot["components"]) {
    if (component["type"] == "userInfo") info = &component["fields"];
  }
  ASSERT_NE(info, nullptr) << snapshot.dump();
  EXPECT_FALSE((*info)["Id"].get<std::string>().empty());
  EXPECT_FALSE((*info)["Displayname"].get<std::string>().empty());
  EXPECT_FALSE((*info)["FriendCode"].get<std::string>().empty());
  // The component and the stored preferences are compared with each other, since the server makes
  // up the guest's name and the test cannot know it beforehand.
  EXPECT_EQ((*info)["Displayname"], ok("prefs get-string Displayname")["value"]);
  EXPECT_EQ((*info)["Gold"], ok("prefs get-int gold")["value"]);
  EXPECT_EQ((*info)["LeaguesEnteryGold"].size(), 4u);
  EXPECT_EQ((*info)["LeaguesTime"].size(), 4u);
  EXPECT_EQ((*info)["HintCost"].size(), 4u);
  EXPECT_EQ((*info)["HintCost"][0].size(), 3u);
  EXPECT_EQ((*info)["weeklyChampions"].size(), 3u);
  EXPECT_TRUE(ok("prefs get-float Teloranc").value("exists", false));
  // The guest token never appears in the log, though the registration answer carried it.
  bool sawRegistration = false;
  for (const auto& line : logLines()) {
    EXPECT_EQ(line.find(tokenText), std::string::npos) << line;
    sawRegistration = sawRegistration || line.starts_with("HTTP 201 api/register");
  }
  // Without this the token search could pass on a log that never recorded the registration at all.
  EXPECT_TRUE(sawRegistration);
}

TEST_F(StartupEndToEnd, AServerInMaintenanceShowsTheServerDownPanel) {
  // The setting reaches the server as a --set argument, so the launch answer comes from its real
  // maintenance handling.
  startServer({"maintenance=true"});
  startClient();
  enterLoading(true);
  ok("wait live Canvas-Loading/Content/UI_Panel_ServerDown 20 0.05");
  ok("expect Canvas-Loading/Content/UI_Panel_ServerDown Animator.flags.Open true");
  ok("expect Canvas-Loading/Content/UI_Panel_GeneralError active false");
  // The start-up must stop at the launch answer: a stored token would mean that the guest was
  // registered despite the maintenance.
  EXPECT_FALSE(ok("prefs get-string Token").value("exists", true));
}

TEST_F(StartupEndToEnd, AnOutdatedVersionShowsTheUpdatePanelWhoseButtonOpensTheStorePage) {
  // A minimum of 999 makes the server treat this client as outdated without the client having to
  // pretend to be an older one.
  startServer({"app.version.minimum=999"});
  startClient();
  enterLoading(true);
  ok("wait live Canvas-Loading/Content/UI_Panel_Update 20 0.05");
  ok("tap Canvas-Loading/Content/UI_Panel_Update/UpdateButton");
  bool opened = false;
  for (const auto& line : logLines()) opened = opened || line.starts_with("Open URL: https://");
  EXPECT_TRUE(opened);
}

TEST_F(StartupEndToEnd, AStoppedServerShowsTheGeneralErrorPanel) {
  startServer();
  // The server has to come up once before it is stopped, because startClient takes the address and
  // the CA path from it. Stopping keeps both the port number and the folder.
  server->stop();  // the port is closed now: every attempt is refused
  startClient();
  enterLoading(true);
  ok("wait live Canvas-Loading/Content/UI_Panel_GeneralError 20 0.05");
  bool sawNoAnswer = false;
  // A refused connection has no HTTP status of its own; the client logs it as 408, which is what
  // this looks for.
  for (const auto& line : logLines()) sawNoAnswer = sawNoAnswer || line.starts_with("HTTP 408 api/launch");
  EXPECT_TRUE(sawNoAnswer);
  // Its OK restarts the start-up at the loading screen.
  ok("tap Canvas-Loading/Content/UI_Panel_GeneralError/OkButton");
  ok("wait scene Loading 10 0.05");
  // The scene has the same name before and after the restart, so the closed panel is what tells
  // the new screen from the old one.
  ok("expect Canvas-Loading/Content/UI_Panel_GeneralError active false");
}

}  // namespace
}  // namespace wordgame::testing
