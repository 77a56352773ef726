// End to end: the real client, driven through the control protocol, against the real
// wordgame-server on loopback over TLS: the meta screens with what the server holds.
#include <gtest/gtest.h>

#include <string>

#include "client_server_test.h"
#include "support/https_client.h"
#include "drawn_matches.h"

namespace wordgame::testing {
namespace {

class MetaEndToEnd : public ClientServerTest {
 public:
  MetaEndToEnd() { startPrefs.push_back("set-int Rate 1"); }  // no rating prompt over the screens
};

TEST_F(MetaEndToEnd, BuyingAnAvatarWithGoldChangesTheGoldAndTheHeaderAvatar) {
  startInMenu();  // a new account has 500 gold; avatar 4 costs 100
  const std::string gold = kSafe + "UI_Header/Gold/RtlText_CoinNumber";
  ok("wait text " + gold + " 500 5 0.05");
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Shop");
  ok("wait live " + kSafe + "UI_Shop 5 0.05");
  ok("tap " + kSafe + "UI_Shop/Tab1");
  ok("expect " + kSafe + "UI_Shop/Avatars/Content/AvatarItem4/AvatarPrice Text.text 100");
  ok("tap " + kSafe + "UI_Shop/Avatars/Content/AvatarItem4");
  ok("wait live " + kSafe + "UI_PanelBuyAvatar 5 0.05");
  ok("tap " + kSafe + "UI_PanelBuyAvatar/Card/BuyButton");
  ok("wait text " + gold + " 400 10 0.05");
  ok("wait value " + kSafe + "UI_Header/Avatar/Picture Image.sprite avatar_04 10 0.05");
  ok("expect Gamemanager userInfo.Avatar 4");
  // The shop's avatar tab marks it as the player's.
  ok("wait value " + kSafe + "UI_Shop/Avatars/Content/AvatarItem4/ImageSelected active true 10 0.05");
}

TEST_F(MetaEndToEnd, ARenameInPersianReachesTheServerAndShowsOnTheLeaderboard) {
  startInMenu();
  const std::string stats = kSafe + "UI_PlayerStats/";
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Profile");
  ok("wait live " + stats + "PlayerName 5 0.05");
  ok("call " + stats + "PlayerName InputField SetText پرستو");
  ok("expect " + stats + "Button_Registername live true");
  ok("tap " + stats + "Button_Registername");
  ok("wait value Gamemanager userInfo.Displayname پرستو 10 0.05");
  ok("wait value Canvas_MainMenu/UI_Loading active false 10 0.05");
  ok("expect " + stats + "Button_Registername live false");
  // The server holds the new name: a fresh start-up's profile answer brings it back.
  enterMenu();
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Leaderboards");
  ok("wait text " + kSafe + "UI_Leaderboards/OwnWeekly/Name پرستو 10 0.05");
}

TEST_F(MetaEndToEnd, FiveWatchedRewardedAdvertsClaimTheFirstPackageAndItsGoldArrives) {
  startInMenu();
  ok("adverts fill");
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Shop");
  ok("wait live " + kSafe + "UI_Shop/Coins/Package0/WatchButton 5 0.05");
  for (int advert = 1; advert <= 5; ++advert) {
    ok("tap " + kSafe + "UI_Shop/Coins/Package0/WatchButton");
    ok("advance 17 0.05");  // the rewarded advert runs to its end
    if (advert < 5) ok("wait text " + kSafe + "UI_Shop/Coins/Package0/RtlText_PriceNumber " + std::to_string(advert) + "/5 5 0.05");
  }
  ok("wait text " + kSafe + "UI_Header/Gold/RtlText_CoinNumber 5500 20 0.05");
  ok("wait text " + kSafe + "UI_Shop/Coins/Package0/RtlText_PriceNumber 0/5 5 0.05");
  ok("expect Canvas_MainMenu/UI_Loading active false");
  // The server holds what the header shows: the first package is 5000 gold.
  const std::string token = ok("prefs get-string Token")["value"].get<std::string>();
  server::testing::HttpsClient http(static_cast<unsigned short>(server->port()), server->caFile().string());
  EXPECT_EQ(http.Get("/api/account", token).Json()["gold"], 500 + 5000);
  // And the next profile answer (a fresh start-up) brings the same figure back.
  enterMenu();
  ok("wait text " + kSafe + "UI_Header/Gold/RtlText_CoinNumber 5500 10 0.05");
}

// The profile's account transfer: the code this account shows, spent on another device (here
// the same client after it lost its token and became a new guest), brings the account back.
TEST_F(MetaEndToEnd, ARecoveryCodeFromTheProfileBringsTheAccountBackOnAnotherDevice) {
  startInMenu();
  auto manager = [&] {
    ok("wait live Gamemanager 10 0.05");
    const nlohmann::json reply = ok("snapshot Gamemanager");
    for (const auto& c : reply["snapshot"]["components"])
      if (c["type"] == "userInfo") return c["fields"];
    ADD_FAILURE() << "no profile on the manager: " << reply.dump().substr(0, 400);
    return nlohmann::json::object({{"Id", ""}, {"Displayname", ""}});
  };
  const std::string firstId = manager()["Id"], firstName = manager()["Displayname"];
  const std::string panel = kSafe + "UI_AccountRecover/Card/";
  auto openTransfer = [&] {
    ok("tap " + kSafe + "MainPanel/BottomBar/Button_Profile");
    ok("wait live " + kSafe + "UI_PlayerStats/Button_Recover 5 0.05");
    ok("tap " + kSafe + "UI_PlayerStats/Button_Recover");
    ok("wait live " + panel + "OwnCode 5 0.05");
  };
  openTransfer();
  std::string code;
  for (int i = 0; i < 200 && code.size() != 16; ++i) {
    ok("frames 1");
    code.clear();
    for (char c : ok("snapshot " + panel + "OwnCode")["snapshot"]["components"][0]["fields"]["text"].get<std::string>())
      if (c >= '0' && c <= '9') code += c;
  }
  ASSERT_EQ(code.size(), 16u) << "the server's code shows on the panel";

  // Another device: no token, so a new guest account.
  ok("prefs erase Token");
  enterMenu();
  ASSERT_NE(manager()["Id"], firstId);
  openTransfer();
  ok("call " + panel + "CodeField InputField SetText " + code);  // digits only: kept as text
  ok("tap " + panel + "FindButton");
  ok("wait live " + panel + "Found 10 0.05");
  ok("expect " + panel + "Found/RtlTextName Text.text \"" + firstName + "\"");
  ok("tap " + panel + "Found/OkButton");
  ok("wait scene Loading 10 0.05");
  ok("wait scene MainMenu 20 0.05");
  ok("advance 1.2");
  ok("wait value Gamemanager userInfo.Id \"" + firstId + "\" 10 0.05");  // the first account, now here
  EXPECT_EQ(manager()["Displayname"], firstName);

  // The code is spent: a second use names no account.
  openTransfer();
  ok("call " + panel + "CodeField InputField SetText " + code);
  ok("tap " + panel + "FindButton");
  ok("wait value " + panel + "Message Text.text \"این کد پیدا نشد، یا پیش‌تر به کار رفته است.\" 10 0.05");
  ok("expect " + panel + "Found live false");
}

TEST_F(MetaEndToEnd, TheResultsAndTheLeaderboardShowWhatTheServerHoldsAfterTwoMatches) {
  // Short league matches against a bot that never guesses end in draws.
  startInMenu(kDrawnMatchSettings);
  playDrawnMatches(*this, 2);
  ok("load MainMenu");
  ok("wait scene MainMenu 10 0.05");
  ok("advance 1.2");
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Results");
  ok("wait live " + kSafe + "UI_Results/ResultList/Content/Row1 10 0.05");
  ok("expect " + kSafe + "UI_Results/ResultList/Content childCount 2");
  for (const char* row : {"Row0", "Row1"}) {
    const std::string base = kSafe + "UI_Results/ResultList/Content/" + row + "/";
    ok("expect " + base + "ImageBackDraw active true");
    ok("expect " + base + "ImageBackWin active false");
    ok("expect " + base + "GeneralAvatar/ImageFrameWin active false");
  }
  ok("back");
  ok("advance 0.6");
  const std::string name = ok("prefs get-string Displayname")["value"].get<std::string>();
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Leaderboards");
  ok("wait live " + kSafe + "UI_Leaderboards 10 0.05");
  ok("wait text " + kSafe + "UI_Leaderboards/OwnWeekly/Name \"" + name + "\" 10 0.05");
  ok("expect " + kSafe + "UI_Leaderboards/WeeklyList live true");
}

}  // namespace
}  // namespace wordgame::testing
