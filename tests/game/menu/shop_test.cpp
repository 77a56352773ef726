// The shop: the advert-reward packages' counters and claims, and the avatar tab.
#include <gtest/gtest.h>

#include "game/menu/avatar_shop_item.h"
#include "game/menu/shop.h"
#include "meta_rig.h"

namespace wordgame::testing {
namespace {

// Helpers for reading the shop as the player sees it. They look objects up again on each call,
// because some tests reload the scene and rebuild avatar rows; do not keep their results across
// either.
class ShopTest : public MetaTest {
 public:
  Shop& shop() { return *at("UI_Shop")->get<Shop>(); }
  void openShop() {
    menu().OpenUI_Shop();
    rig.run(0.5);
    ASSERT_EQ(topPanel(), "UI_Shop");
  }
  // The text reads adverts watched, a slash, then adverts needed. The index is the package's
  // position, the same as in product_index and in the "Shop" preference keys.
  std::string progress(int i) { return textOf("UI_Shop/Coins/Package" + std::to_string(i) + "/RtlText_PriceNumber"); }
  std::vector<Object*> items() { return rows("UI_Shop/Avatars/Content"); }
  // Returns null for an avatar that is not listed. Each live row must carry a
  // Button_AvatarShopItem, since it is dereferenced unchecked.
  Object* item(int avatarId) {
    for (Object* o : items())
      if (o->get<Button_AvatarShopItem>()->AvatarID == avatarId) return o;
    return nullptr;
  }
};

TEST_F(ShopTest, TheLastAdvertOfAPackageClaimsItAndTheAcceptedClaimAddsItsGold) {
  auto& offered = holder<products>();
  // The order matters: the first id belongs to package 0 and the last to package 3, which is why
  // package 3 would claim pkg-d.
  for (const char* id : {"pkg-a", "pkg-b", "pkg-c", "pkg-d"}) offered.SetProductsValue(id, 1, 1);
  // Watched adverts are kept in preferences under "Shop" plus the index. They are set before the
  // shop opens so that the opening shows them.
  rig.prefs.setInt("Shop0", 4);
  rig.prefs.setInt("Shop3", 23);
  openShop();
  EXPECT_EQ(progress(0), "4/5");
  EXPECT_EQ(progress(1), "0/10");
  EXPECT_EQ(progress(3), "23/25");

  // purchasedSuccessful() credits the package named by product_index, so the index is set first.
  // Here 23 becomes 24 of 25, one short of a claim.
  shop().product_index = 3;
  shop().purchasedSuccessful();
  EXPECT_EQ(progress(3), "24/25");
  EXPECT_EQ(sentTo("api/products/pkg-d/claim"), 0u);

  shop().product_index = 0;
  // 4 becomes 5 of 5, which sends the claim. The counter stays full until the server answers.
  shop().purchasedSuccessful();
  EXPECT_EQ(progress(0), "5/5");
  ASSERT_EQ(sentTo("api/products/pkg-a/claim"), 1u);
  ASSERT_TRUE(rig.answer("api/products/pkg-a/claim", 200, "{}"));
  // At a hundredth a frame the count takes about 100 frames, so 120 leave some room. The gold ends
  // at 1000 + 5000 = 6000.
  rig.step(0.05, 120);  // the gold counter moves a hundredth a frame
  EXPECT_EQ(profile().Gold, 6000);
  EXPECT_EQ(progress(0), "0/5");
  EXPECT_EQ(rig.prefs.getInt("Shop0", -1), 0);
  EXPECT_FALSE(loadingShown());
}

// The match screens show the same Shop (its advert packages), and an advert watched there is
// credited there: the claim's answer reaches the match screen's shop and the gold counts up.
TEST_F(ShopTest, TheMatchScreensShopIsTheMenusAndCreditsItsAdvertsInTheMatch) {
  // Once is enough for both scenes, because the manager object holding the products survives scene
  // loads.
  for (const char* id : {"pkg-a", "pkg-b", "pkg-c", "pkg-d"}) holder<products>().SetProductsValue(id, 1, 1);
  for (const std::string scene : {"Multiplayer", "Singleplayer"}) {
    SCOPED_TRACE(scene);
    const std::string canvas = scene == "Multiplayer" ? "Canvas_Multiplayer/" : "Canvas_Singleplayer/";
    // at() looks under the menu's canvas, so the match screens need a lookup of their own, under
    // the canvas of the current scene.
    auto find = [&](const std::string& path) { return rig.engine.findPath(canvas + path, IncludeInactive::Yes); };
    rig.prefs.setInt("Shop0", 4);
    // Read anew in each round, since the profile keeps its gold: the first round goes from 1000 to
    // 6000, the second from 6000 to 11000.
    const int gold = profile().Gold;
    ASSERT_TRUE(rig.engine.loadSceneNow(scene).ok());
    rig.run(1.2);
    // Both match scenes carry the same component name on their canvas, so one action name serves
    // for the two.
    ASSERT_TRUE(invokeAction(*find(""), "Canvas_MultiPlayer", "OpenUI_Panel_abilityNoCoin").ok());
    rig.run(0.5);
    ASSERT_TRUE(find("UI_Panel_abilityNoCoin/Card/ShopButton"));
    rig.engine.input().tap(find("UI_Panel_abilityNoCoin/Card/ShopButton"));
    rig.run(0.5);
    ASSERT_TRUE(find("UI_Shop") && find("UI_Shop")->activeInHierarchy());
    Shop* matchShop = find("UI_Shop")->get<Shop>();
    ASSERT_NE(matchShop, nullptr);
    EXPECT_EQ(find("UI_Shop/Coins/Package0/RtlText_PriceNumber")->get<Text>()->text, "4/5");
    EXPECT_FALSE(find("UI_Shop/Avatars")) << "avatars are chosen in the menu";

    matchShop->product_index = 0;  // as the advert manager reports a completed advert
    matchShop->purchasedSuccessful();
    ASSERT_TRUE(rig.answer("api/products/pkg-a/claim", 200, "{}"));
    rig.step(0.05, 120);
    EXPECT_EQ(profile().Gold, gold + 5000);
    EXPECT_EQ(find("UI_Shop/Coins/Package0/RtlText_PriceNumber")->get<Text>()->text, "0/5");
    EXPECT_FALSE(find("UI_Loading")->activeSelf());

    rig.engine.input().tap(find("UI_Shop/CloseButton"));
    rig.run(0.5);
    EXPECT_FALSE(find("UI_Shop")->activeInHierarchy());
  }
}

TEST_F(ShopTest, ARejectedClaimKeepsTheCounterSoTheNextAdvertClaimsAgain) {
  holder<products>().SetProductsValue("pkg-a", 1, 1);
  rig.prefs.setInt("Shop0", 4);
  openShop();
  shop().product_index = 0;
  shop().purchasedSuccessful();
  // A refused claim leaves the counter at 5, so the watched adverts are not lost.
  ASSERT_TRUE(rig.answer("api/products/pkg-a/claim", 500, "{}"));
  EXPECT_EQ(rig.prefs.getInt("Shop0", -1), 5);
  // The index is still 0. The counter goes on to 6, past the 5 needed, and must claim again, so a
  // check for exactly 5 would not do.
  shop().purchasedSuccessful();
  EXPECT_EQ(progress(0), "6/5");
  EXPECT_EQ(sentTo("api/products/pkg-a/claim"), 2u);
  EXPECT_EQ(profile().Gold, 1000);
}

// The server's daily limit (429): the package starts again from 0 with its own notice, no gold
// and no error panel, and the next advert counts afresh instead of claiming again.
TEST_F(ShopTest, AClaimOverTheDailyLimitResetsThePackageWithItsOwnNotice) {
  holder<products>().SetProductsValue("pkg-a", 1, 1);
  rig.prefs.setInt("Shop0", 4);
  openShop();
  shop().product_index = 0;
  shop().purchasedSuccessful();
  ASSERT_TRUE(rig.answer("api/products/pkg-a/claim", 429, R"({"error":"daily-limit"})"));
  EXPECT_EQ(rig.prefs.getInt("Shop0", -1), 0);
  EXPECT_EQ(progress(0), "0/5");
  EXPECT_TRUE(live("UI_Shop/DailyLimit"));
  EXPECT_FALSE(loadingShown());
  EXPECT_FALSE(live("UI_Panel_GeneralError"));
  // Gives the gold the same time to count up as an accepted claim gets, so a wrongly paid reward
  // would show here.
  rig.step(0.05, 120);
  EXPECT_EQ(profile().Gold, 1000);
  // Counting restarts from 0, so this advert gives 1 of 5 and the number of claims stays at one.
  shop().purchasedSuccessful();
  EXPECT_EQ(progress(0), "1/5");
  EXPECT_EQ(sentTo("api/products/pkg-a/claim"), 1u);
  rig.run(5.5);
  EXPECT_FALSE(live("UI_Shop/DailyLimit"));
}

// A claim answered after the player left the shop's screen still settles the package's counter,
// whether the server paid or refused for the limit.
TEST_F(ShopTest, AClaimAnsweredAfterTheScreenChangedStillResetsTheCounter) {
  for (const long status : {200L, 429L}) {
    SCOPED_TRACE(status);
    // The products outlive the scene reload, so they are cleared to keep pkg-a at index 0 in the
    // second round.
    holder<products>().productsList.clear();
    holder<products>().SetProductsValue("pkg-a", 1, 1);
    ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
    rig.step(0.0);
    rig.prefs.setInt("Shop0", 4);
    openShop();
    shop().product_index = 0;
    shop().purchasedSuccessful();
    // Replaces the menu scene, and its shop, while the claim is still waiting for its answer.
    ASSERT_TRUE(rig.engine.loadSceneNow("Tutorial").ok());
    rig.step(0.0);
    ASSERT_TRUE(rig.answer("api/products/pkg-a/claim", status, "{}"));
    // The preference is checked because the shop's own text is gone with its scene.
    EXPECT_EQ(rig.prefs.getInt("Shop0", -1), 0);
  }
}

TEST_F(ShopTest, APackageControlWithoutAnAdvertServiceLeavesNoOverlayBehind) {
  openShop();
  // The tap selects package 2, but no advert starts here, so the loading overlay must not stay up.
  rig.engine.input().tap(at("UI_Shop/Coins/Package2/WatchButton"));
  rig.step(0.0);
  EXPECT_EQ(shop().product_index, 2);
  EXPECT_FALSE(loadingShown());
}

TEST_F(ShopTest, TheAvatarTabListsEveryAvatarButTheFirstWithItsState) {
  profile().Avatar = 0;  // position 0 is never offered, also as the current avatar
  // In the fixture only avatars 0 to 3 are unlocked, so this makes 6 an owned avatar among locked
  // ones.
  holder<AvatarsStatus>().avatars[6].Unlock = true;
  openShop();
  at("UI_Shop")->get<Shop>()->EnablePanel(1);
  rig.step(0.0);
  // Sixteen avatars in the catalogue less position 0 leave 15.
  ASSERT_EQ(items().size(), 15u);
  EXPECT_EQ(at("UI_Shop/Avatars/Content")->rect().size.y, 8 * 450 + 300);
  EXPECT_EQ(item(0), nullptr);
  EXPECT_EQ(items().front()->get<Button_AvatarShopItem>()->AvatarID, 1);
  // Joins the names of all the shown markers, so a row showing two at once fails the comparison as
  // well.
  auto state = [&](int id) {
    Object* o = item(id);
    std::string s;
    for (const char* n : {"ImageSelected", "ImageSelect", "AvatarPrice"})
      if (o->child(n)->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
    return s;
  };
  EXPECT_EQ(state(1), "ImageSelect") << "free";
  EXPECT_EQ(state(6), "ImageSelect") << "unlocked";
  EXPECT_EQ(state(7), "AvatarPrice") << "locked";
  // The fixture prices a locked avatar at 500 + 100 × its number: 500 + 700 = 1200.
  EXPECT_EQ(item(7)->child("AvatarPrice")->get<Text>()->text, "1200");
  EXPECT_EQ(item(7)->child("AvatarPlace")->get<Image>()->sprite.name, "avatar_07");

  profile().Avatar = 7;
  // The rows were filled while avatar 0 was current, so the list is built again to show the new
  // choice. state() then finds the new row by its id.
  shop().SetAvatarList();
  rig.step(0.0);
  rig.step(0.0);
  EXPECT_EQ(state(7), "ImageSelected");
}

TEST_F(ShopTest, ALockedAvatarAsksForConfirmationWhenTheGoldSufficesAndOtherwiseForMoreGold) {
  struct Case {
    int gold;
    const char* panel;
  };
  // Avatar 7 costs 1200, so the cases sit on either side of the limit: exactly the price is
  // enough, one less is not.
  for (const Case& c : {Case{1200, "UI_PanelBuyAvatar"}, Case{1199, "UI_PanelNoCoin"}}) {
    SCOPED_TRACE(c.gold);
    // Each case starts on a fresh menu with no panel open. The profile is on the surviving
    // manager, so its gold is set afterwards.
    ASSERT_TRUE(rig.engine.loadSceneNow("MainMenu").ok());
    rig.step(0.0);
    profile().Gold = c.gold;
    openShop();
    shop().EnablePanel(1);
    rig.step(0.0);
    rig.engine.input().tap(item(7)->ref());
    rig.run(0.5);
    EXPECT_EQ(topPanel(), c.panel);
  }
  EXPECT_EQ(sentTo("api/assets/unlock?assetId=7"), 0u) << "nothing is bought without the confirmation";
  // The last case ended with the no-gold notice, so this taps the button of a confirmation panel
  // that is not on top and expects no request.
  rig.engine.input().tap(at("UI_PanelBuyAvatar/Card/BuyButton"));
  rig.step(0.0);
  EXPECT_EQ(sentTo("api/assets/unlock?assetId=7"), 0u) << "the no-gold notice is on top";
}

TEST_F(ShopTest, ConfirmingTheBuyAsksTheServerToUnlockThatAvatar) {
  openShop();
  shop().EnablePanel(1);
  rig.step(0.0);
  rig.engine.input().tap(item(5)->ref());  // priced 1000, the player's gold
  rig.run(0.5);
  ASSERT_EQ(topPanel(), "UI_PanelBuyAvatar");
  rig.engine.input().tap(at("UI_PanelBuyAvatar/Card/BuyButton"));
  rig.step(0.0);
  EXPECT_EQ(sentTo("api/assets/unlock?assetId=5"), 1u);
  // The request is left unanswered, so the overlay must still be up.
  EXPECT_TRUE(loadingShown());
}

TEST_F(ShopTest, ChoosingAnOwnedAvatarAsksForTheChange) {
  openShop();
  shop().EnablePanel(1);
  rig.step(0.0);
  // Avatar 3 is unlocked and the current one is 2, so the tap asks for the change at once, without
  // a confirmation panel.
  rig.engine.input().tap(item(3)->ref());
  rig.step(0.0);
  // indicesOf gives positions in the list of sent requests, which are used below to read the body.
  const auto sent = rig.http.indicesOf("api/account");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(rig.http.sent()[sent[0]].request.body, R"({"avatar":3})");
  EXPECT_TRUE(loadingShown());
}

}  // namespace
}  // namespace wordgame::testing
