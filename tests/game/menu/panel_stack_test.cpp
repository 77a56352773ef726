// The menu's panel stack on the real "MainMenu" scene: every way a player closes a panel shows
// the one under it in its open look (a panel shown with its exit flags is drawn as gone), and
// the header comes back with the screens that keep it.
#include <gtest/gtest.h>

#include "game/menu/avatar_shop_item.h"
#include "game/menu/shop.h"
#include "game/menu/ui_state.h"
#include "meta_rig.h"

namespace wordgame::testing {
namespace {

class PanelStackTest : public MetaTest {
 public:
  static constexpr double kSettle = 0.6;  // longer than the scene's AnimTime

  bool openLook(const std::string& path) {
    const auto* animator = at(path)->get<Animator>();
    return animator == nullptr || (animator->get("Open") && !animator->get("Exit"));
  }
  // The panel is the top, in view in its open look, and nothing else of the stack is in view.
  void expectInView(const std::string& panel) {
    SCOPED_TRACE(panel);
    EXPECT_EQ(topPanel(), panel == "MainPanel" ? "" : panel);
    EXPECT_TRUE(at(panel)->activeSelf());
    EXPECT_TRUE(openLook(panel));
    for (const ObjectRef& entry : menu().OpenPanelStack) {
      if (entry->name() != panel) {
        EXPECT_FALSE(entry->activeSelf()) << entry->name();
      }
    }
    if (panel != "MainPanel") {
      EXPECT_FALSE(at("MainPanel")->activeSelf());
    }
  }
  void expectHeaderInView() {
    EXPECT_TRUE(at("UI_Header")->activeSelf());
    EXPECT_TRUE(openLook("UI_Header"));
  }
  void open(const char* operation) {
    ASSERT_TRUE(invokeAction(*rig.engine.find("Canvas_MainMenu"), "MainMenuHandler", operation).ok());
    rig.run(kSettle);
  }
  void back() {
    menu().BackBtn();
    rig.run(kSettle);
  }
  void openAvatarTab() {
    open("OpenUI_Shop");
    at("UI_Shop")->get<Shop>()->EnablePanel(1);
    rig.step(0.0);
  }
  void tapAvatarAndConfirm(int avatarId) {
    for (const auto& child : at("UI_Shop/Avatars/Content")->children())
      if (auto* item = child->get<Button_AvatarShopItem>(); item && item->AvatarID == avatarId && child->activeSelf())
        rig.engine.input().tap(child->ref());
    rig.run(kSettle);
    ASSERT_EQ(topPanel(), "UI_PanelBuyAvatar");
    rig.engine.input().tap(at("UI_PanelBuyAvatar/Card/BuyButton"));
    rig.step(0.0);
  }
};

TEST_F(PanelStackTest, ClosingATopPanelRevealsTheOneBelowInItsOpenLook) {
  struct Case {
    const char* below;
    const char* over;
  };
  for (const Case& c : {Case{"OpenUI_Shop", "OpenUI_PanelNoCoin"}, Case{"OpenUI_Shop", "OpenUI_Panel_GeneralError"},
                        Case{"OpenUI_Results", "OpenUI_Panel_NoConnection"}, Case{"OpenUI_PanelExit", "OpenUI_Shop"}}) {
    SCOPED_TRACE(std::string(c.below) + " then " + c.over);
    ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
    rig.step(0.0);
    open(c.below);
    const std::string below = topPanel();
    open(c.over);
    back();
    expectInView(below);
    expectHeaderInView();
    back();
    expectInView("MainPanel");
  }
}

TEST_F(PanelStackTest, AfterBuyingAnAvatarTheShopIsInView) {
  openAvatarTab();
  tapAvatarAndConfirm(5);  // priced 1000, the player's gold
  ASSERT_TRUE(rig.answer("api/assets/unlock?assetId=5", 200, "{}"));
  rig.step(0.0);
  ASSERT_TRUE(rig.answer("api/account", 200, "{}"));
  rig.run(kSettle);
  expectInView("UI_Shop");
  expectHeaderInView();
}

TEST_F(PanelStackTest, ClosingTheNewsRevealsTheRatingPromptUnderIt) {
  profile().win = 5;
  holder<News>().id = "n-1";
  holder<News>().Body = "خبر";
  menu().CheckRate();
  rig.run(kSettle);
  menu().CheckNews();
  rig.run(kSettle);
  ASSERT_EQ(topPanel(), "UI_PanelNews");
  back();
  expectInView("UI_PanelRating");
  back();
  expectInView("MainPanel");
  expectHeaderInView();
}

TEST_F(PanelStackTest, TheProfilesAvatarShopKeepsTheHeaderAndBackRevealsTheProfileThenTheMenu) {
  open("OpenUI_PlayerStats");
  EXPECT_FALSE(at("UI_Header")->activeSelf());
  at("UI_PlayerStats")->get<UI_State>()->OpenAvatarShop();
  rig.run(kSettle);
  expectInView("UI_Shop");
  expectHeaderInView();
  back();
  expectInView("UI_PlayerStats");
  back();
  expectInView("MainPanel");
  expectHeaderInView();
  open("OpenUI_Results");  // and the header stays for the rest of the session
  expectHeaderInView();
}

TEST_F(PanelStackTest, AGoldRefusalFromTheServerShowsTheNoGoldNoticeOverTheShop) {
  openAvatarTab();
  tapAvatarAndConfirm(5);
  const std::size_t profileRequests = sentTo("api/account");
  ASSERT_TRUE(rig.answer("api/assets/unlock?assetId=5", 402, R"({"error":"not enough gold"})"));
  rig.run(kSettle);
  expectInView("UI_PanelNoCoin");
  EXPECT_FALSE(loadingShown());
  EXPECT_FALSE(at("UI_Panel_GeneralError")->activeSelf());
  EXPECT_EQ(sentTo("api/account"), profileRequests + 1) << "the gold shown is asked of the server again";
  back();
  expectInView("UI_Shop");
}

}  // namespace
}  // namespace wordgame::testing
