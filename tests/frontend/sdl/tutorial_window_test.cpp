// The scene "Tutorial" in the window, built as the app builds it (every component registered,
// manual clock): three rows are played by tapping the on-screen keys, the third guess opens the
// third instruction panel, and the picture is saved to tutorial_three_rows.png in the build
// folder. The checks read the game's own state (which look each cell shows, where it stands)
// and compare it with the pixels: every evaluated cell must show its mark's colour, seen
// through the open panel's scrim.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/ui/image.h"
#include "game/board/word_element.h"
#include "game/board/word_frame.h"
#include "tutorial_session.h"
#include "pixel_checks.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

using test::near;
using test::pixelAt;

const std::string kCanvas = "Canvas_Tutorial";
const std::string kPanels = kCanvas + "/UI_Tutorials/";

class TutorialWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    auto opened = test::TutorialSession::open(std::filesystem::path(WORDGAME_SDL_OUTPUT) / "tutorial_prefs", options);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    session = std::move(opened.value());
  }
  Object* at(const std::string& path) { return session->at(path); }
  bool live(const std::string& path) { return session->live(path); }

  std::unique_ptr<test::TutorialSession> session;
};

// `color` seen through a scrim of `scrim` (black with alpha).
Rgba throughScrim(Rgba color, Rgba scrim) {
  const float keep = 1.0f - static_cast<float>(scrim.a) / 255.0f;
  auto mix = [&](uint8_t c, uint8_t s) {
    return static_cast<uint8_t>(std::lround(c * keep + s * (1 - keep)));
  };
  return Rgba{mix(color.r, scrim.r), mix(color.g, scrim.g), mix(color.b, scrim.b), 255};
}

TEST_F(TutorialWindowTest, ThreeEvaluatedRowsUnderTheOpenInstructionPanel) {
  session->step(1.2);
  ASSERT_TRUE(live(kPanels + "UI_Tutorials01")) << "the first instruction opens after the start";
  ASSERT_TRUE(session->playThreeRows());
  ASSERT_TRUE(live(kPanels + "UI_Tutorials03")) << "the third guess opens the third instruction";
  EXPECT_FALSE(live(kPanels + "UI_Tutorials02"));
  SdlFrontend* frontend = &session->window();

  const std::string png = std::string(WORDGAME_SDL_OUTPUT) + "/tutorial_three_rows.png";
  ASSERT_TRUE(frontend->savePng(png).ok());
  ASSERT_TRUE(std::filesystem::exists(png));
  auto captured = frontend->capture();
  ASSERT_TRUE(captured.ok()) << captured.error().message;
  const RgbaImage& image = captured.value();

  // Not blank: many distinct colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4 * 97) {
    colours.insert(uint32_t{image.pixels[i]} << 16 | uint32_t{image.pixels[i + 1]} << 8 | image.pixels[i + 2]);
  }
  EXPECT_GT(colours.size(), 20u);

  const Rgba scrim = toRgba(at(kPanels + "UI_Tutorials03")->get<Image>()->color);
  const Rect card = worldRect(*at(kPanels + "UI_Tutorials03/Card"));
  const Rect viewport = worldRect(*at(kCanvas + "/Board/WordList"));
  const CanvasMapping& m = frontend->mapping();
  std::set<std::string> marksSeen;
  int checked = 0;
  for (int r = 0; r < 3; ++r) {
    const auto* row = at(kCanvas + "/Board/WordList/Content/Row" + std::to_string(r))->get<WordElement>();
    for (const auto& frame : row->WordFrames) {
      const Object* look = frame->visibleLook();
      ASSERT_NE(look, nullptr) << "row " << r << " is evaluated";
      const Rect cell = worldRect(*look);
      // A point inside the tile but clear of its letter and rounded corner.
      const Vec2 probe{cell.x + cell.w * 0.2f, cell.y + cell.h * 0.2f};
      if (!viewport.contains(probe) || card.contains(probe)) continue;
      const Rgba expected = throughScrim(toRgba(look->get<Image>()->color), scrim);
      const Rgba seen = pixelAt(image, static_cast<int>(probe.x * m.scale + m.offsetX), static_cast<int>(probe.y * m.scale + m.offsetY));
      EXPECT_TRUE(near(seen, expected, 3)) << "row " << r << " " << look->name() << " at " << probe.x << "," << probe.y;
      marksSeen.insert(look->name());
      ++checked;
    }
  }
  EXPECT_GE(checked, 5);
  EXPECT_EQ(marksSeen, (std::set<std::string>{"ImageCorrect", "ImageIncluded", "ImageWrong"}));

  // The panel's card is drawn opaque over the scrim, with its Persian text on it.
  const Rgba cardColour = toRgba(at(kPanels + "UI_Tutorials03/Card")->get<Image>()->color);
  const Rect body = worldRect(*at(kPanels + "UI_Tutorials03/Card/Body"));
  EXPECT_TRUE(near(pixelAt(image, static_cast<int>((card.x + 12) * m.scale + m.offsetX),
                           static_cast<int>((card.y + card.h / 2) * m.scale + m.offsetY)),
                   cardColour, 2));
  int ink = 0;
  for (int y = static_cast<int>(body.y); y < static_cast<int>(body.y + body.h); ++y) {
    for (int x = static_cast<int>(body.x); x < static_cast<int>(body.x + body.w); ++x) {
      ink += pixelAt(image, static_cast<int>(x * m.scale + m.offsetX), static_cast<int>(y * m.scale + m.offsetY)).r > 200;
    }
  }
  EXPECT_GT(ink, 2000) << "the instruction text is drawn";
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
