// The local advert provider's rewarded advert in the window, built as the app builds it: the
// overlay covers the screen with its own picture (the gold coin, the board tiles), the shaped
// Persian title and the countdown, and closes at the end. The picture is saved to
// advert_rewarded.png in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_context.h"
#include "engine/geometry.h"
#include "engine/ui/text.h"
#include "frontend/sdl/sdl_frontend.h"
#include "platform/adverts.h"
#include "pixel_checks.h"
#include "support/manual_app_context.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

using test::near;
using test::pixelAt;


// Pixels of `rect` (canvas = window units here) close to `color`.
int countNear(const RgbaImage& image, const Rect& rect, Rgba color, int tolerance) {
  int count = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x)
      count += near(pixelAt(image, x, y), color, tolerance) ? 1 : 0;
  return count;
}

TEST(AdvertWindow, TheRewardedAdvertIsAFullScreenPictureWithACountdown) {
  const auto prefs = std::filesystem::path(WORDGAME_SDL_OUTPUT) / "advert_prefs";
  auto context = wordgame::testing::manualAppContext("Demo", prefs);
  ASSERT_TRUE(context.ok()) << context.error().message;
  Engine& engine = context.value()->engine();
  ASSERT_TRUE(context.value()->loadFirstScene().ok());
  SdlFrontendOptions options;
  options.windowWidth = 720;
  options.windowHeight = 1280;
  options.softwareRenderer = true;
  auto window = SdlFrontend::create(engine, options);
  ASSERT_TRUE(window.ok()) << window.error().message;
  auto step = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      context.value()->manualClock()->advance(0.02);
      window.value()->drawFrame();
    }
  };

  auto* adverts = engine.service<AdvertService>();
  ASSERT_NE(adverts, nullptr);
  bool completed = false;
  adverts->initialize("5123401", false, {});
  adverts->setForcing(AdvertForcing::Fill);
  AdvertShowCallbacks callbacks;
  callbacks.completed = [&](const std::string&, AdvertCompletion how) { completed = how == AdvertCompletion::Completed; };
  adverts->show("Rewarded_Android", callbacks);
  step(4.5);
  ObjectRef overlay = engine.findPath("AdvertOverlay");
  ASSERT_TRUE(overlay);
  const auto out = std::filesystem::path(WORDGAME_SDL_OUTPUT) / "advert_rewarded.png";
  ASSERT_TRUE(window.value()->savePng(out.string()).ok());
  auto image = window.value()->capture();
  ASSERT_TRUE(image.ok()) << image.error().message;

  const Rgba background{0x10, 0x13, 0x1C, 255};
  EXPECT_TRUE(near(pixelAt(image.value(), 8, 8), background, 6));
  // The coin: gold around its darker rim.
  const Rect coin = worldRect(*overlay->findDescendant("Panel/Picture/Coin"));
  EXPECT_TRUE(near(pixelAt(image.value(), static_cast<int>(coin.x + 8), static_cast<int>(coin.y + coin.h / 2)),
                   Rgba{0xF5, 0xC8, 0x42, 255}, 10));
  // A correct tile in the board's green.
  const Rect tile = worldRect(*overlay->findDescendant("Panel/Picture/Tiles/Tile0"));
  EXPECT_GT(countNear(image.value(), tile, Rgba{0x3F, 0xA6, 0x6B, 255}, 10), 3000);
  // Shaped text: the title and the countdown draw light glyph pixels in their boxes.
  const Rgba ink{0xF2, 0xF4, 0xF8, 255};
  EXPECT_GT(countNear(image.value(), worldRect(*overlay->findDescendant("Panel/Title")), ink, 40), 400);
  EXPECT_GT(countNear(image.value(), worldRect(*overlay->findDescendant("Panel/Countdown")), ink, 40), 150);
  EXPECT_EQ(overlay->findDescendant("Panel/Countdown")->get<Text>()->text, "۱۱");

  step(11.0);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(engine.findPath("AdvertOverlay"));
  window.value().reset();
  context.value().reset();
  std::filesystem::remove_all(prefs);
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
