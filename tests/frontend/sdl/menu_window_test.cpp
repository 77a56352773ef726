// The scene "MainMenu" in the window, built as the app builds it, with a profile and the league
// settings put on a manager object by hand (no server): the picture is saved to
// main_menu.png and main_menu_high_contrast.png in the build folder. The checks: the picture is
// not blank, the focused league card and its texts are drawn where the tree puts them, the
// cards' Persian title is shaped into joined forms, and the high-contrast drawing swaps the
// card's colour for its high-contrast value.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/app_context.h"
#include "common/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/sdl/palette.h"
#include "frontend/sdl/render/png_io.h"
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/sdl/text/font_set.h"
#include "frontend/sdl/text/text_shaper.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "menu_window_rig.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

const std::string kSafe = "Canvas_MainMenu/SafeArea/";
const std::string kCard0 = kSafe + "MainPanel/Leagues/Content/League0/";

class MenuWindowTest : public MenuWindowRig {
 protected:
  void SetUp() override {
    open("menu_prefs", [](Engine& engine, Object& manager) {
      engine.prefs().setString(prefkeys::kDisplayName, "سارا");
      // The manager the start-up would have left: profile, settings and the avatar catalogue.
      auto& profile = manager.add<userInfo>();
      profile.Displayname = "سارا";
      profile.Gold = 1250;
      profile.level = 7;
      profile.Avatar = 3;
      profile.LeaguesWinnerGold = {100, 250, 600, 40};
      profile.LeaguesGrail = {10, 25, 60, 0};
      profile.LeaguesEntryGold = {50, 120, 300, 0};
      profile.LeaguesTime = {180, 240, 300, 240};
      profile.HintCost = {{5, 10, 20}, {8, 16, 32}, {12, 24, 48}, {5, 10, 20}};
      auto& catalogue = manager.add<AvatarsStatus>();
      for (int i = 0; i < 16; ++i)
        catalogue.avatars.push_back(AvatarsInfo{i, SpriteRef{"avatar_" + std::string(i < 10 ? "0" : "") + std::to_string(i)}});
      manager.add<News>();
    });
  }
  Vec2 pixelOf(Vec2 canvas) {
    const CanvasMapping& m = window->mapping();
    return Vec2{canvas.x * m.scale + m.offsetX, canvas.y * m.scale + m.offsetY};
  }
  int inkIn(const RgbaImage& image, const Rect& r, Rgba background) {
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const Vec2 p = pixelOf(Vec2{static_cast<float>(x), static_cast<float>(y)});
        ink += !near(pixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)), background, 40);
      }
    }
    return ink;
  }
};

TEST_F(MenuWindowTest, TheLeagueCardsHeaderAndButtonsAreDrawnWithShapedPersianText) {
  step(1.4);  // the enter cover goes after 1 s, the first glide settles on league 0
  ASSERT_FALSE(at("Canvas_MainMenu/EnterAnim")->activeSelf());
  EXPECT_EQ(at(kCard0 + "Reward/Value")->get<Text>()->text, "100");
  EXPECT_EQ(at(kCard0 + "Time/Value")->get<Text>()->text, "3:00");
  EXPECT_EQ(at(kSafe + "UI_Header/Gold/RtlText_CoinNumber")->get<Text>()->text, "1250");
  EXPECT_EQ(at(kSafe + "UI_Header/RtlText_Name")->get<Text>()->text, "سارا");
  ASSERT_TRUE(window->savePng(WORDGAME_SDL_OUTPUT "/main_menu.png").ok());
  auto captured = window->capture();
  ASSERT_TRUE(captured.ok()) << captured.error().message;
  const RgbaImage& image = captured.value();

  EXPECT_GT(sampledColourCount(image), 30u) << "not blank";

  // The focused card's face, clear of its texts, shows the league's colour; its title and
  // numbers leave ink on it.
  const Rgba face = toRgba(at(kCard0 + "Face")->get<Image>()->color);
  const Rect card = worldRect(*at(kCard0 + "Face"));
  const Vec2 probe = pixelOf(Vec2{card.x + 20, card.y + card.h * 0.5f});
  EXPECT_TRUE(near(pixelAt(image, static_cast<int>(probe.x), static_cast<int>(probe.y)), face, 3));
  EXPECT_GT(inkIn(image, worldRect(*at(kCard0 + "Title")), face), 400) << "the card title is drawn";
  EXPECT_GT(inkIn(image, worldRect(*at(kCard0 + "Entrance/Value")), face), 80) << "the fee is drawn";
  const Rgba surface = toRgba(at(kSafe + "UI_Header")->get<Image>()->color);
  EXPECT_GT(inkIn(image, worldRect(*at(kSafe + "UI_Header/Avatar")), surface), 2000) << "the avatar is drawn";

  // The title is shaped as the text test checks: lam initial, Farsi yeh medial, gaf final.
  auto fonts = FontSet::create();
  ASSERT_TRUE(fonts.ok()) << fonts.error().message;
  TextShaper shaper(*fonts.value());
  const std::u32string title = utf8::decodeLossy(at(kCard0 + "Title")->get<Text>()->text);
  const ShapedLine line = shaper.shapeLine(title, BaseDirection::RightToLeft, FontWeight::Bold, 40);
  FT_Face face0 = fonts.value()->face(0, FontWeight::Bold, 40).ft;
  for (const auto& [index, form] : std::vector<std::pair<uint32_t, char32_t>>{{0, 0xFEDF}, {1, 0xFBFF}, {2, 0xFB93}}) {
    auto glyph = std::find_if(line.glyphs.begin(), line.glyphs.end(), [&](const ShapedGlyph& g) { return g.cluster == index; });
    ASSERT_NE(glyph, line.glyphs.end());
    EXPECT_EQ(glyph->glyph, FT_Get_Char_Index(face0, form)) << "character " << index << " is not joined";
  }

  // High contrast: the card's colour becomes its high-contrast value.
  window->setHighContrast(true);
  window->drawFrame();
  ASSERT_TRUE(window->savePng(WORDGAME_SDL_OUTPUT "/main_menu_high_contrast.png").ok());
  auto contrast = window->capture();
  ASSERT_TRUE(contrast.ok());
  auto palette = Palette::load(WORDGAME_ASSETS_DIR "/theme/palette.json");
  ASSERT_TRUE(palette.ok());
  EXPECT_TRUE(near(pixelAt(contrast.value(), static_cast<int>(probe.x), static_cast<int>(probe.y)),
                   palette.value().map(face, true), 3));
  EXPECT_FALSE(near(palette.value().map(face, true), face, 10));
}

TEST_F(MenuWindowTest, TheNoGoldNoticeIsDrawnOverTheMenu) {
  step(1.4);
  context->engine().findPath("Gamemanager")->get<userInfo>()->Gold = 10;
  context->engine().input().tap(context->engine().findPath(kCard0 + "PlayButton"));
  step(1.0);  // the push and the panel's open tween
  ASSERT_TRUE(at(kSafe + "UI_PanelNoCoin")->activeInHierarchy());
  ASSERT_TRUE(window->savePng(WORDGAME_SDL_OUTPUT "/main_menu_no_gold.png").ok());
  auto captured = window->capture();
  ASSERT_TRUE(captured.ok());
  const Object* card = at(kSafe + "UI_PanelNoCoin/Card");
  const Rgba cardColour = toRgba(card->get<Image>()->color);
  const Rect r = worldRect(*card);
  const Vec2 probe = pixelOf(Vec2{r.x + 14, r.y + r.h / 2});
  EXPECT_TRUE(near(pixelAt(captured.value(), static_cast<int>(probe.x), static_cast<int>(probe.y)), cardColour, 3));
  EXPECT_GT(inkIn(captured.value(), worldRect(*at(kSafe + "UI_PanelNoCoin/Card/Title")), cardColour), 400);
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
