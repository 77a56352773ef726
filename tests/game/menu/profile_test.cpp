// The own profile, the other player's profile, the news panel and the rating panel.
#include <gtest/gtest.h>

#include <functional>

#include "game/backend/login_deep_link.h"
#include "game/common/preference_keys.h"
#include "game/matchlink/socket_handler.h"
#include "game/menu/news_panel.h"
#include "game/menu/other_player_stats.h"
#include "game/menu/ui_state.h"
#include "meta_rig.h"
#include "platform/system_os_services.h"

namespace wordgame::testing {
namespace {

// Ends in a slash so a child's path can be appended directly. at() puts the safe-area prefix in
// front, so the constant must not contain it.
const std::string kStats = "UI_PlayerStats/";

// Adds only the step that opens the own profile; the other panels are opened through menu() or
// filled by calling their component directly.
class ProfileTest : public MetaTest {
 public:
  // Set the profile's values before calling this, because the tests expect them on the panel once
  // it is open. The half second lets the opening finish. A failed ASSERT here returns from this
  // helper only, so the calling test still runs on.
  void openProfile() {
    menu().OpenUI_PlayerStats();
    rig.run(0.5);
    ASSERT_EQ(topPanel(), "UI_PlayerStats");
  }
};

TEST_F(ProfileTest, TheProfileShowsGamesWinRateLevelsAndExperience) {
  // Games played is the sum, 2 + 1 = 3, and the win rate is 2 of 3, shown as 66.67 with two
  // decimals. Level 7 comes from the fixture.
  profile().win = 2;
  profile().loss = 1;
  profile().xp = 30;
  profile().formulaX = 10;
  profile().formulaY = 50;  // 10 × 7 + 50 = 120 needed for level 8
  profile().FriendCode = "AB12CD";
  openProfile();
  EXPECT_EQ(at(kStats + "PlayerName")->get<InputField>()->text, "سارا");
  EXPECT_EQ(textOf(kStats + "Games/RtlText_PlayNumber"), "3");
  EXPECT_EQ(textOf(kStats + "WinRate/RtlText_WinrateNumber"), "66.67");
  EXPECT_EQ(textOf(kStats + "RtlText_LevelNumberNow"), "7");
  EXPECT_EQ(textOf(kStats + "RtlText_LevelNumberNext"), "8");
  EXPECT_EQ(textOf(kStats + "RtlText_FriendCode"), "AB12CD");
  // 30 of the 120 points needed gives 30 / 120 = 0.25.
  EXPECT_FLOAT_EQ(at(kStats + "slider")->get<Slider>()->value, 0.25f);
  EXPECT_EQ(at(kStats + "Avatar/Picture")->get<Image>()->sprite.name, "avatar_02");
  // This test sets no Email, so the sign-in control is expected and the registered mark is not.
  EXPECT_TRUE(live(kStats + "Button_Login"));
  EXPECT_FALSE(live(kStats + "ImageRegistered"));
  EXPECT_FALSE(live(kStats + "Button_Registername")) << "filling is no edit";

  EXPECT_FLOAT_EQ(experienceFraction(30, 0, 0, 7), 0) << "no settings yet: no division by zero";
}

TEST_F(ProfileTest, ALinkedAddressShowsTheRegisteredMarkInsteadOfTheSignIn) {
  profile().Email = "sara@example.org";
  openProfile();
  EXPECT_FALSE(live(kStats + "Button_Login"));
  EXPECT_TRUE(live(kStats + "ImageRegistered"));
}

TEST_F(ProfileTest, EditingTheNameShowsTheConfirmControlAndConfirmingHidesItBehindTheLoadingOverlay) {
  openProfile();
  // setText counts as an edit by the player, unlike the filling done when the panel opens, so the
  // confirm control must appear.
  at(kStats + "PlayerName")->get<InputField>()->setText("نام تازه");
  EXPECT_TRUE(live(kStats + "Button_Registername"));
  rig.engine.input().tap(at(kStats + "Button_Registername"));
  rig.step(0.0);
  EXPECT_FALSE(live(kStats + "Button_Registername"));
  // No server answer is given in this test, so only the waiting state is checked: control hidden,
  // overlay shown.
  EXPECT_TRUE(loadingShown());
}

TEST_F(ProfileTest, TheAvatarControlOpensTheShopOnTheAvatarTab) {
  openProfile();
  at("UI_PlayerStats")->get<UI_State>()->OpenAvatarShop();
  rig.run(0.5);
  EXPECT_EQ(topPanel(), "UI_Shop");
  EXPECT_TRUE(live("UI_Shop/Avatars"));
  EXPECT_FALSE(live("UI_Shop/Coins"));
  // Opening the profile hides the header, so the shop has to bring it back when it is reached from
  // here.
  EXPECT_TRUE(at("UI_Header")->activeSelf());
}

TEST_F(ProfileTest, TheOtherPlayersProfileIsFilledFromTheProfileAnswer) {
  auto& other = *at("UI_OtherPlayerStats")->get<UI_OtherPlayerStats>();
  // The values are read by position: avatar 5, 1 loss, 3 wins, the name, level 9. That gives 1 + 3
  // = 4 games and a win rate of 3 / 4, shown as 75 without decimals.
  other.SetInfoFromText(R"([5, 1, 3, "رضا", 9])");
  const std::string card = "UI_OtherPlayerStats/Card/";
  EXPECT_EQ(textOf(card + "PlayerName"), "رضا");
  EXPECT_EQ(textOf(card + "Games/RtlText_PlayNumber"), "4");
  EXPECT_EQ(textOf(card + "WinRate/RtlText_WinrateNumber"), "75");
  EXPECT_EQ(textOf(card + "Level/RtlText_LevelNumberNow"), "9");
  EXPECT_EQ(at(card + "Avatar/Picture")->get<Image>()->sprite.name, "avatar_05");
  // This array is too short and starts with a string where the avatar number belongs. The name
  // from the previous answer has to survive it.
  other.SetInfoFromText(R"(["x", 1])");
  EXPECT_EQ(textOf(card + "PlayerName"), "رضا") << "unreadable values change nothing";
}

TEST_F(ProfileTest, InAMatchTheOtherPlayersProfileShowsTheCurrentOpponent) {
  // The match link the main menu made from its template.
  ObjectRef socket = rig.engine.find("socket");
  ASSERT_TRUE(socket && socket->get<SocketHandler>());
  auto& link = *socket->get<SocketHandler>();
  // The opponent is changed in place through update(). One win and three losses make 4 games and a
  // rate of 1 / 4, shown as 25.
  link.OtherPlayer.update([](OtherPlayerInfo& other) {
    other.Displayname = "نیما";
    other.win = 1;
    other.loss = 3;
    other.level = 12;
    other.Avatar = 9;
  });
  auto& other = *at("UI_OtherPlayerStats")->get<UI_OtherPlayerStats>();
  // Takes no argument: the values come from the match link's OtherPlayer. The panel is not opened,
  // and the texts can still be read because at() also finds inactive objects.
  other.setinfo();
  const std::string card = "UI_OtherPlayerStats/Card/";
  EXPECT_EQ(textOf(card + "PlayerName"), "نیما");
  EXPECT_EQ(textOf(card + "Games/RtlText_PlayNumber"), "4");
  EXPECT_EQ(textOf(card + "WinRate/RtlText_WinrateNumber"), "25");
  EXPECT_EQ(textOf(card + "Level/RtlText_LevelNumberNow"), "12");
  EXPECT_EQ(at(card + "Avatar/Picture")->get<Image>()->sprite.name, "avatar_09");
}

TEST_F(ProfileTest, RatingsStoreTheAnswerAndOnlyFourAndFiveOpenTheStore) {
  for (int value = 1; value <= 5; ++value) {
    SCOPED_TRACE(value);
    // Clears the mark left by the previous round, so the check below proves that this round's tap
    // stored it.
    rig.prefs.erase(std::string(prefkeys::kRate));
    // The list of opened addresses keeps growing over the rounds, so each round compares against
    // its length beforehand.
    const std::size_t opened = rig.os.openedUrls().size();
    menu().OpenUI_PanelRating();
    rig.run(0.5);
    ASSERT_EQ(topPanel(), "UI_PanelRating");
    rig.engine.input().tap(at("UI_PanelRating/Card/Rate" + std::to_string(value)));
    rig.run(0.5);
    // The stored value is 1 for each rating from 1 to 5: it marks that an answer was given, not
    // which one.
    EXPECT_EQ(rig.prefs.getInt(prefkeys::kRate, 0), 1);
    EXPECT_EQ(rig.os.openedUrls().size() - opened, value >= 4 ? 1u : 0u);
    EXPECT_EQ(topPanel(), "");
  }
  // The last round rated 5, so the newest address must be the store page.
  EXPECT_EQ(rig.os.openedUrls().back(), rig.settings.storePageUrl);
}

TEST_F(ProfileTest, NewsShowsItsLinkControlOnlyWithALinkAndOpensOnlyWebAddresses) {
  // "control" is whether the link button is shown, "opened" whether the address reaches the
  // system. The two differ for file: and javascript: links, which show the button but must not be
  // opened.
  struct Case {
    const char* link;
    bool control;
    bool opened;
  };
  const Case cases[] = {{"", false, false}, {"https://127.0.0.1/news", true, true},
                        {"file:///etc/passwd", true, false}, {"javascript:alert(1)", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    News& news = holder<News>();
    news.id = std::string("n-") + c.link;
    news.Body = "خبر خوب";
    news.Link = c.link;
    const std::size_t opened = rig.os.openedUrls().size();
    menu().OpenUI_PanelNews();
    rig.run(0.5);
    ASSERT_EQ(topPanel(), "UI_PanelNews");
    EXPECT_EQ(textOf("UI_PanelNews/Card/Body"), "خبر خوب");
    EXPECT_EQ(live("UI_PanelNews/Card/LinkBtn"), c.control);
    // Calls the handler directly instead of tapping, so the empty link is tried too, although its
    // button is hidden.
    at("UI_PanelNews")->get<NewsPanel>()->LinkBtnClick();
    rig.run(0.5);
    EXPECT_EQ(rig.os.openedUrls().size() - opened, c.opened ? 1u : 0u);
    EXPECT_EQ(topPanel(), "") << "the panel closes either way";
  }
}

// Where no browser can be started, each link says so and shows its address over the screen.
TEST_F(ProfileTest, ALinkThatCannotBeOpenedShowsANoticeWithItsAddress) {
  // The opener program named here does not exist, so starting a browser fails while the requested
  // address is still recorded.
  SystemOsServices noOpener{SystemOsOptions{42, true, {}, {}, "/nonexistent/wordgame-no-opener"}};
  // The engine is given the address of a local object, so the fixture's services are put back at
  // the end of the test.
  rig.engine.provide<OsServices>(&noOpener);
  ObjectRef deepLink = rig.engine.createObject("LoginDeepLink");
  deepLink->add<LoginDeepLink>();
  // The sign-in address is built from the server address, and the expected value below is built
  // from the same string.
  rig.engine.find("Gamemanager")->get<NetHandler>()->ServerAddress = "https://127.0.0.1:8443/";
  rig.prefs.setString(std::string(prefkeys::kNewsLastId), "n-link");  // offered already: no prompt
  struct Case {
    const char* what;
    // Each entry opens its panel and follows its link; the loop then runs the half second in which
    // the notice appears.
    std::function<void()> open;
    std::string address;
  };
  const Case cases[] = {
      {"news", [&] {
         holder<News>().id = "n-link";
         holder<News>().Link = "https://127.0.0.1/news";
         menu().OpenUI_PanelNews();
         rig.run(0.5);
         at("UI_PanelNews")->get<NewsPanel>()->LinkBtnClick();
       }, "https://127.0.0.1/news"},
      {"rating", [&] {
         menu().OpenUI_PanelRating();
         rig.run(0.5);
         rig.engine.input().tap(at("UI_PanelRating/Card/Rate5"));
       }, rig.settings.storePageUrl},
      {"sign-in", [&] {
         openProfile();
         at("UI_PlayerStats")->get<UI_State>()->LoginBtn();
       }, consentPageUrl("https://127.0.0.1:8443/")},
  };
  // live() dereferences what it finds, so the notice's existence is checked before the loop uses
  // it.
  ASSERT_TRUE(at("UI_LinkNotice"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(live("UI_LinkNotice"));
    c.open();
    rig.run(0.5);
    EXPECT_EQ(noOpener.openedUrls().back(), c.address);
    EXPECT_TRUE(live("UI_LinkNotice"));
    EXPECT_EQ(textOf("UI_LinkNotice/Card/Address"), c.address);
    // Later siblings are drawn over earlier ones, so the notice must be its parent's last child to
    // cover the open panel.
    EXPECT_EQ(at("UI_LinkNotice")->parent()->children().back().get(), at("UI_LinkNotice").get()) << "drawn on top";
    rig.engine.input().tap(at("UI_LinkNotice/Card/OkButton"));
    rig.step(0.0);
    EXPECT_FALSE(live("UI_LinkNotice"));
    // Closes whatever panel is still on the stack, so the next link starts from the bare menu.
    while (!menu().OpenPanelStack.empty()) {
      menu().BackBtn();
      rig.run(0.5);
    }
  }
  // Must come before noOpener goes out of scope, or the engine would keep a pointer to a destroyed
  // object.
  rig.engine.provide<OsServices>(&rig.os);
}

}  // namespace
}  // namespace wordgame::testing
