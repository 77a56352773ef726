// The meta screens of "MainMenu" in the window, built as the app builds it, with a profile, a
// weekly board and the avatar catalogue put on a manager object by hand (no server): the
// leaderboard, the profile and the shop's avatar tab are saved as meta_leaderboard.png,
// meta_profile.png and meta_shop.png in the build folder. Each is checked not blank, with ink
// where its Persian texts are, and one of its texts shaped into joined letter forms.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <set>

#include "app/app_context.h"
#include "common/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/sdl/render/png_io.h"
#include "engine/ui/button.h"
#include "frontend/sdl/palette.h"
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/sdl/text/font_set.h"
#include "frontend/sdl/text/text_shaper.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "game/menu/main_menu_handler.h"
#include "menu_window_rig.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

// Opens the main menu's screens through MainMenuHandler, lets engine time pass with step(), then
// checks both the objects' state and the pixels drawn. SetUp supplies one fixed player, avatar
// list and weekly board, and the expected values in the tests follow from those numbers. Objects
// are looked up by path below the safe area, so a renamed scene node breaks a test here. Where a
// test switches the palette it draws a frame before reading pixels, because the switch has to
// reach the picture first.
const std::string kSafe = "Canvas_MainMenu/SafeArea/";

class MetaWindowTest : public MenuWindowRig {
 protected:
  void SetUp() override {
    open("meta_prefs", [](Engine& engine, Object& manager) {
      engine.prefs().setString(prefkeys::kDisplayName, "سارا");
      engine.prefs().setInt(prefkeys::kRate, 1);  // no rating prompt over the screens
      auto& profile = manager.add<userInfo>();
      profile.Id = "u-self";
      profile.Gold = 1250;
      profile.level = 7;
      profile.win = 12;
      profile.loss = 5;
      profile.xp = 60;
      profile.formulaX = 10;
      profile.formulaY = 50;
      profile.Avatar = 2;
      profile.FriendCode = "QX7K2M";
      profile.weeklyChampions = {3000, 2000, 1000};
      profile.LeaguesEntryGold = {50, 120, 300, 0};
      auto& catalogue = manager.add<AvatarsStatus>();
      // Numbers run from 0 to 15. The first four cost nothing; from 4 on the price climbs by 100 a
      // step, so number 4 costs 900 and number 15 costs 2000.
      for (int i = 0; i < 16; ++i)
        catalogue.avatars.push_back(AvatarsInfo{i, SpriteRef{"avatar_" + std::string(i < 10 ? "0" : "") + std::to_string(i)},
                                                i < 4, i < 4 ? 0 : 500 + 100 * i, i == 6});
      auto& boards = manager.add<leaderboards>();
      const char* names[] = {"مریم", "علی‌رضا", "نگار", "پویا", "سینا", "شیرین"};
      // Scores fall by 170 a row, from 2400.5 down to 1550.5, so the order of adding and the order
      // by score agree and the first name is expected at the top either way.
      for (int i = 0; i < 6; ++i)
        boards.AddUserLeaderboardItems("u" + std::to_string(i), std::to_string(i + 4), names[i], 20 - i,
                                       std::to_string(2400 - 170 * i) + ".5");
      boards.SetPlayerWeeklyscore("u-self", "3", "سارا", 7, "310", 14);
      manager.add<News>();
      manager.add<HistoryLists>();
      manager.add<products>();
    });
    // A fatal assertion inside open() returns only from open(), so SetUp has to stop by itself
    // before step() needs the window.
    if (HasFatalFailure()) return;
    step(1.4);  // the enter cover goes after 1 s
  }
  MainMenuHandler& menu() { return *at("Canvas_MainMenu")->get<MainMenuHandler>(); }

};

TEST_F(MetaWindowTest, TheWeeklyLeaderboardShowsItsRowsAndTheOwnRow) {
  // Argument 1 selects the weekly list, which is the one read below.
  menu().OpenUI_Leaderboards(1);
  step(1.0);
  const std::string board = kSafe + "UI_Leaderboards/";
  Object* content = at(board + "WeeklyList/Content");
  // Fatal rather than EXPECT, because the next line indexes the first child. The bound is the six
  // rows added in SetUp.
  ASSERT_GE(content->children().size(), 6u);
  Object* first = content->children()[0].get();
  EXPECT_EQ(first->child("Name")->get<Text>()->text, "مریم");
  EXPECT_TRUE(first->child("ImageBack1st")->activeSelf());
  checkPicture("meta_leaderboard.png", {at(board + "Title"), at(kSafe + "UI_Header/RtlText_Name"), first->child("Name"), first->child("ScoreNumber"),
                                        at(board + "OwnWeekly/Name")});
}

TEST_F(MetaWindowTest, TheProfileShowsTheStatisticsAndTheSignIn) {
  menu().OpenUI_PlayerStats();
  step(1.0);
  const std::string stats = kSafe + "UI_PlayerStats/";
  // 12 wins and 5 losses make 17 games; 12 / 17 is 70.588 percent, shown rounded to two decimals.
  EXPECT_EQ(at(stats + "WinRate/RtlText_WinrateNumber")->get<Text>()->text, "70.59");
  checkPicture("meta_profile.png", {at(stats + "Title"), at(stats + "Games/RtlText_PlayNumber"),
                                    at(stats + "WinRate/RtlText_WinrateNumber"), at(stats + "RtlText_LevelNumberNow")});
}

TEST_F(MetaWindowTest, TheShopsAvatarTabShowsOwnedLockedAndSelectedAvatars) {
  menu().OpenUI_Shop();
  step(1.0);
  // The component and method are named by strings that the compiler can't check, so the result is
  // asserted. Argument 1 switches to the avatar tab; without it the packages would stay in view.
  ASSERT_TRUE(invokeAction(*at(kSafe + "UI_Shop"), "Shop", "EnablePanel", ActionArg(1)).ok());
  step(0.2);
  const std::string shop = kSafe + "UI_Shop/";
  // One tile fewer than the 16 catalogue entries: avatar 0 gets none, which puts avatar n at child
  // n - 1.
  ASSERT_EQ(at(shop + "Avatars/Content")->children().size(), 15u);
  Object* second = at(shop + "Avatars/Content")->children()[1].get();  // avatar 2, the player's
  // The profile's Avatar is 2, so this tile wears the selected mark and hides its price.
  EXPECT_TRUE(second->child("ImageSelected")->activeSelf());
  EXPECT_FALSE(second->child("AvatarPrice")->activeSelf());
  checkPicture("meta_shop.png", {second->child("ImageSelected")->child("Label"), at(shop + "Title"),
                                 at(kSafe + "UI_Header/Gold/RtlText_CoinNumber")});
}

TEST_F(MetaWindowTest, TheAccountTransferAndTheLinkNoticeInBothPalettes) {
  menu().OpenUI_PlayerStats();
  step(1.0);
  menu().OpenUI_AccountRecover();
  step(1.0);
  const std::string panel = kSafe + "UI_AccountRecover/Card/";
  // Both texts are written straight into the card, as no server is there to issue a code or refuse
  // one. The step after them gives the layout time to take them up before the picture.
  at(panel + "OwnCode")->get<Text>()->text = "4821 0933 7712 5560";
  at(panel + "Message")->get<Text>()->text = "این کد پیدا نشد، یا پیش‌تر به کار رفته است.";
  step(0.1);
  checkPicture("meta_account_transfer.png", {at(panel + "Title"), at(panel + "OwnCode"), at(panel + "FindButton/Label"),
                                             at(panel + "Message")});
  ASSERT_TRUE(invokeAction(*at(kSafe + "UI_LinkNotice"), "LinkNotice", "Show",
                           ActionArg(std::string("https://127.0.0.1:8443/store/wordgame"))).ok());
  step(0.1);
  // Only drawFrame() runs between the two pictures, not step(), so no engine time passes and they
  // differ by palette alone.
  for (bool highContrast : {false, true}) {
    window->setHighContrast(highContrast);
    window->drawFrame();
    checkPicture(highContrast ? "menu_link_notice_high_contrast.png" : "menu_link_notice.png",
                 {at(kSafe + "UI_LinkNotice/Card/Title"), at(kSafe + "UI_LinkNotice/Card/Address"),
                  at(kSafe + "UI_LinkNotice/Card/OkButton/Label")});
  }
  window->setHighContrast(false);
}

// The control the keyboard reached wears a ring just outside it, in the accent of the palette
// in use; the ring follows Tab.
TEST_F(MetaWindowTest, TheKeyboardFocusRingIsDrawnAroundTheFocusedControlInBothPalettes) {
  // Presses Tab until the focused button's object has the given name, with a short step after each
  // press so the engine can act on the key. It starts from the current focus, not from the top,
  // and gives up after 40 presses with nullptr, which callers must check.
  auto focusOn = [&](const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      context->engine().input().keyPress(Key::Tab);
      step(0.02);
      Button* b = context->engine().input().focusedButton().get();
      if (b && b->object().name() == name) return b;
    }
    return static_cast<Button*>(nullptr);
  };
  Button* first = focusOn("Button_Profile");
  ASSERT_NE(first, nullptr);
  const CanvasMapping& m = window->mapping();
  // Takes a fresh capture on each call, so it sees the latest palette and focus. For a control
  // whose top is at canvas y 100 it reads y 95, the middle of a ring spanning 93 to 97, which
  // leaves 2 units on either side for rounding. EXPECT is used because ASSERT can't return from a
  // lambda that yields a value.
  const auto ringPixel = [&](const Rect& r) {
    auto shot = window->capture();
    EXPECT_TRUE(shot.ok());
    // Midway along the top edge, in the ring (3 to 7 canvas units above the control).
    return pixelAt(shot.value(), static_cast<int>((r.x + r.w / 2) * m.scale + m.offsetX),
                   static_cast<int>((r.y - 5) * m.scale + m.offsetY));
  };
  // The expected accent comes from the theme file, so a change of theme colour needs no change
  // here.
  auto palette = Palette::load(WORDGAME_ASSETS_DIR "/theme/palette.json");
  ASSERT_TRUE(palette.ok());
  for (bool highContrast : {false, true}) {
    SCOPED_TRACE(highContrast ? "high contrast" : "normal");
    window->setHighContrast(highContrast);
    window->drawFrame();
    const Rgba accent = palette.value().map(palette.value().named("accent"), highContrast);
    EXPECT_TRUE(near(ringPixel(worldRect(first->object())), accent, 3));
  }
  // The checks after the second Tab walk compare with the normal accent, so the palette must be
  // back by then.
  window->setHighContrast(false);
  ASSERT_TRUE(window->savePng(WORDGAME_SDL_OUTPUT "/menu_focus_ring.png").ok());
  Button* second = focusOn("Button_Shop");
  ASSERT_NE(second, nullptr);
  const Rgba accent = palette.value().map(palette.value().named("accent"), false);
  EXPECT_TRUE(near(ringPixel(worldRect(second->object())), accent, 3));
  // Without this check a ring left behind on the old control would pass unnoticed.
  EXPECT_FALSE(near(ringPixel(worldRect(first->object())), accent, 3)) << "the ring left the first control";
}

// No tab is chosen after opening: the shop starts on tab 0, so that tab's Active label is the one
// that must show ink.
TEST_F(MetaWindowTest, TheShopsPackagesInHighContrast) {
  menu().OpenUI_Shop();
  step(1.0);
  window->setHighContrast(true);
  window->drawFrame();
  const std::string shop = kSafe + "UI_Shop/";
  checkPicture("meta_shop_high_contrast.png",
               {at(shop + "Tab0/Active/Label"), at(shop + "Coins/Package0/RtlText_PriceNumber")});
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
