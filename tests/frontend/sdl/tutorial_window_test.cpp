// The scene "Tutorial" in the window, built as the app builds it (every component registered,
// manual clock): three rows are played by tapping the on-screen keys, the third guess opens the
// third instruction panel, and the picture is saved to tutorial_three_rows.png in the build
// folder. The checks read the game's own state (which look each cell shows, where it stands)
// and compare it with the pixels: every evaluated cell must show its mark's colour, seen
// through the open panel's scrim.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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
  void SetUp() override { open(false); }
  void open(bool reducedMotion) {
    session.reset();
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    options.reducedMotion = reducedMotion;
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

// The contrast of a letter with its tile, read from the pixels inside `area` (window pixels,
// clear of the rounded corners): the commonest colour is the tile, the pixel that stands out
// most from it is the letter's ink. 1 when nothing is drawn on the tile.
float letterContrast(const RgbaImage& image, const PixelRect& area) {
  std::map<uint32_t, int> counts;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) ++counts[pixelAt(image, x, y).packed()];
  }
  const auto tile = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  const Rgba tileColour{static_cast<uint8_t>(tile->first >> 24), static_cast<uint8_t>(tile->first >> 16),
                        static_cast<uint8_t>(tile->first >> 8), 255};
  float best = 1;
  for (const auto& [packed, n] : counts) {
    const Rgba c{static_cast<uint8_t>(packed >> 24), static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8), 255};
    best = std::max(best, contrastRatio(c, tileColour));
  }
  return best;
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
  EXPECT_GT(test::sampledColourCount(image), 20u);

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

// Every letter on a tile or a key stands out from it, measured from the pixels: 3:1 in the
// normal palette, 4.5:1 in high contrast. And the instructions name the marks' colours the
// player sees in each palette.
TEST_F(TutorialWindowTest, LettersOnTilesAndKeysAreLegibleAndInstructionsNameTheColoursShown) {
  session->step(1.2);  // the answer is drawn in the first frame
  ASSERT_TRUE(session->playThreeRows());
  const std::string body = kPanels + "UI_Tutorials03/Card/Body";
  struct Case {
    bool highContrast;
    float minimum;
    std::vector<std::string> named;   // colour names the third instruction uses
    std::vector<std::string> absent;  // names of the other palette's colours
  };
  const std::vector<Case> cases = {
      {false, 3.0f, {"سبز", "زرد"}, {"نارنجی", "آبی"}},
      {true, 4.5f, {"نارنجی", "آبی"}, {"سبز", "زرد"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highContrast ? "high contrast" : "normal palette");
    session->window().setHighContrast(c.highContrast);
    session->step(0.02);
    const std::string& words = at(body)->get<Text>()->text;
    for (const auto& name : c.named) EXPECT_NE(words.find(name), std::string::npos) << name;
    for (const auto& name : c.absent) EXPECT_EQ(words.find(name), std::string::npos) << name;
  }

  session->closeInstruction("03");
  ASSERT_FALSE(live(kPanels + "UI_Tutorials03"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highContrast ? "high contrast" : "normal palette");
    session->window().setHighContrast(c.highContrast);
    auto captured = session->window().capture();
    ASSERT_TRUE(captured.ok()) << captured.error().message;
    const RgbaImage& image = captured.value();
    const CanvasMapping& m = session->window().mapping();
    const Rect viewport = worldRect(*at(kCanvas + "/Board/WordList"));
    // Clear of the corners (radius 10 on cells, 8 on keys) in canvas units.
    auto inner = [&](const Object& o) {
      const Rect r = worldRect(o);
      const float inset = 12;
      return PixelRect{static_cast<int>(std::lround((r.x + inset) * m.scale + m.offsetX)),
                       static_cast<int>(std::lround((r.y + inset) * m.scale + m.offsetY)),
                       static_cast<int>((r.w - 2 * inset) * m.scale), static_cast<int>((r.h - 2 * inset) * m.scale)};
    };
    std::set<std::string> looks;
    for (int r = 0; r < 3; ++r) {
      const auto* row = at(kCanvas + "/Board/WordList/Content/Row" + std::to_string(r))->get<WordElement>();
      for (const auto& frame : row->WordFrames) {
        const Rect cell = worldRect(frame->object());
        if (!viewport.contains(Vec2{cell.x, cell.y}) || !viewport.contains(Vec2{cell.x + cell.w, cell.y + cell.h})) continue;
        const std::string look = frame->visibleLook()->name();
        EXPECT_GE(letterContrast(image, inner(frame->object())), c.minimum) << "row " << r << " " << look;
        looks.insert(look);
      }
    }
    EXPECT_EQ(looks, (std::set<std::string>{"ImageCorrect", "ImageIncluded", "ImageWrong"}));
    looks.clear();
    for (KeyboardKey* key : session->board().keys()) {
      std::string look;
      for (const ObjectRef& l : {key->Button_General, key->Button_Correct, key->Button_Included, key->Button_Wrong}) {
        if (l && l->activeSelf()) look = l->name();
      }
      EXPECT_GE(letterContrast(image, inner(key->object())), c.minimum) << "key " << key->KeyLetter << " " << look;
      looks.insert(look);
    }
    EXPECT_EQ(looks, (std::set<std::string>{"General", "Correct", "Included", "Wrong"}));
  }
}

// The tile reveal. The second guess of the tutorial (no panel opens after it) marks the row's
// first cell Correct and the rest Wrong; its first letter's key goes from Included to Correct.
class TileRevealTest : public TutorialWindowTest {
 protected:
  std::string row1Cell(int c) { return kCanvas + "/Board/WordList/Content/Row1/Cell" + std::to_string(c); }
  // The window's pixel at (fx, fy) of `path`'s rectangle, as last drawn.
  Rgba seen(const std::string& path, float fx, float fy) {
    auto image = session->window().capture(SdlFrontend::Capture::AsShown);
    EXPECT_TRUE(image.ok());
    const Rect r = worldRect(*at(path));
    const CanvasMapping& m = session->window().mapping();
    return pixelAt(image.value(), static_cast<int>((r.x + r.w * fx) * m.scale + m.offsetX),
                   static_cast<int>((r.y + r.h * fy) * m.scale + m.offsetY));
  }
  Rgba colourOf(const std::string& path) { return toRgba(at(path)->get<Image>()->color); }
  // Plays up to the second guess, submitted in the last frame run.
  std::string submitSecondGuess() {
    session->step(1.2);
    const auto a = session->answer();
    const auto w = session->absentLetters();
    session->closeInstruction("01");
    session->guess({a[1], a[0], w[0], w[1], w[2]});
    session->step(1.0);
    session->closeInstruction("02");
    session->type({a[0], w[3], w[4], w[0], w[1]});
    session->tap(kCanvas + "/Keyboard/Controls/Submit");
    return session->keyPath(a[0]);
  }
};

TEST_F(TileRevealTest, CellsTurnRightToLeftThenTheKeysTakeTheirMarks) {
  const std::string key = submitSecondGuess();
  // The game holds the marks from the frame they are applied.
  EXPECT_EQ(at(row1Cell(0))->get<WordFrame>()->visibleLook()->name(), "ImageCorrect");
  EXPECT_EQ(at(row1Cell(4))->get<WordFrame>()->visibleLook()->name(), "ImageWrong");
  EXPECT_TRUE(at(key + "/Correct")->activeSelf());
  const Rgba enter = colourOf(row1Cell(0) + "/ImageEnter");
  const Rgba included = colourOf(key + "/Included");
  EXPECT_TRUE(near(seen(row1Cell(0), 0.2f, 0.2f), enter, 2)) << "the window turns the cells in later frames";
  EXPECT_TRUE(near(seen(row1Cell(4), 0.2f, 0.2f), enter, 2));

  session->step(0.1);  // the first (rightmost) cell is folding; the last waits its turn
  EXPECT_FALSE(near(seen(row1Cell(0), 0.2f, 0.1f), enter, 8)) << "the first cell is turning";
  EXPECT_TRUE(near(seen(row1Cell(4), 0.2f, 0.1f), enter, 2)) << "the last cell has not begun";
  EXPECT_TRUE(near(seen(key, 0.2f, 0.15f), included, 2)) << "the key keeps its old mark meanwhile";
  session->step(0.1);
  ASSERT_TRUE(session->window().savePng(std::string(WORDGAME_SDL_OUTPUT) + "/tutorial_reveal.png").ok());

  session->step(0.54);  // past 0.7 s: four staggers of 0.1 s and the last flip of 0.3 s
  EXPECT_TRUE(near(seen(row1Cell(0), 0.2f, 0.2f), colourOf(row1Cell(0) + "/ImageCorrect"), 2));
  EXPECT_TRUE(near(seen(row1Cell(4), 0.2f, 0.2f), colourOf(row1Cell(4) + "/ImageWrong"), 2)) << "the last cell shows its mark";
  EXPECT_TRUE(near(seen(key, 0.2f, 0.15f), colourOf(key + "/Correct"), 2)) << "then the key takes its mark";
}

TEST_F(TileRevealTest, WithReducedMotionMarksAreDrawnInTheirFrame) {
  open(true);
  const std::string key = submitSecondGuess();
  EXPECT_TRUE(near(seen(row1Cell(0), 0.2f, 0.2f), colourOf(row1Cell(0) + "/ImageCorrect"), 2));
  EXPECT_TRUE(near(seen(row1Cell(4), 0.2f, 0.2f), colourOf(row1Cell(4) + "/ImageWrong"), 2));
  EXPECT_TRUE(near(seen(key, 0.2f, 0.15f), colourOf(key + "/Correct"), 2));
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
