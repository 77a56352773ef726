// End to end: the real client, driven through the control protocol, against the real
// wordgame-server on loopback over TLS: the meta screens with what the server holds.
#include <gtest/gtest.h>

#include <string>

#include "client_server_test.h"

namespace wordgame::testing {
namespace {

const std::string kSafe = "Canvas_MainMenu/SafeArea/";

class MetaEndToEnd : public ClientServerTest {
 public:
  void enterMenu() {
    ok("prefs set-int TotPas 1");
    ok("prefs set-int Rate 1");  // no rating prompt over the screens
    ok("load Loading");
    ok("wait scene MainMenu 20 0.05");
    ok("advance 1.2");
  }
};

TEST_F(MetaEndToEnd, BuyingAnAvatarWithGoldChangesTheGoldAndTheHeaderAvatar) {
  startServer();  // a new account has 500 gold; avatar 4 costs 100
  startClient();
  enterMenu();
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

}  // namespace
}  // namespace wordgame::testing
