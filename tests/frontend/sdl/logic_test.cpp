// The window front end's logic that needs no display: the physical keyboard's Persian map,
// the palette and its high-contrast mapping, panel tweens, and scroll dragging.

#include <gtest/gtest.h>

#include <set>

#include "common/utf8.h"
#include "engine/ui/animator.h"
#include "engine/ui/scroll_view.h"
#include "frontend/sdl/palette.h"
#include "frontend/sdl/persian_keys.h"
#include "frontend/sdl/render/canvas_mapping.h"
#include "frontend/sdl/render/scroll_drag.h"
#include "frontend/sdl/render/tweens.h"
#include "test_engine.h"

namespace wordgame::sdl {
namespace {

// Each case gets a fresh translator, so no key carries over from the row before. The order
// matters: keyDown comes first, as SDL sends it, because the key and its modifiers decide what the
// text event after it turns into.
TEST(PersianKeyboard, KeyPositionsAndTextBecomeWhatTheEngineGets) {
  struct Case {
    SDL_Scancode scancode;
    bool shift;
    bool command;
    const char* typed;     // the SDL text event after the key, "" for none
    const char* expected;  // text for the engine
    std::optional<Key> key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_Q, false, false, "q", "ض", std::nullopt},     // Latin layout: by position
      {SDL_SCANCODE_SEMICOLON, false, false, ";", "ک", std::nullopt},
      {SDL_SCANCODE_APOSTROPHE, false, false, "'", "گ", std::nullopt},
      {SDL_SCANCODE_COMMA, false, false, ",", "و", std::nullopt},
      {SDL_SCANCODE_H, true, false, "H", "آ", std::nullopt},      // shifted positions
      {SDL_SCANCODE_C, true, false, "C", "ژ", std::nullopt},
      {SDL_SCANCODE_Q, true, false, "Q", "Q", std::nullopt},      // no Persian letter there
      {SDL_SCANCODE_H, false, false, "ا", "ا", std::nullopt},     // Persian layout: unchanged
      {SDL_SCANCODE_D, false, false, "ی", "ی", std::nullopt},
      {SDL_SCANCODE_1, false, false, "1", "1", std::nullopt},     // not a letter key
      {SDL_SCANCODE_Q, false, true, "q", "q", std::nullopt},      // a shortcut is not typing
      {SDL_SCANCODE_RETURN, false, false, "", "", Key::Enter},
      {SDL_SCANCODE_KP_ENTER, false, false, "", "", Key::Enter},
      {SDL_SCANCODE_BACKSPACE, false, false, "", "", Key::Backspace},
  };
  for (const Case& c : cases) {
    KeyboardTranslator translator;
    EXPECT_EQ(translator.keyDown({c.scancode, c.shift, c.command}), c.key) << c.typed;
    // An empty typed string stands for a key that produces no text event, such as Enter or
    // Backspace. Those rows are judged by the returned Key alone.
    if (*c.typed) {
      EXPECT_EQ(translator.textInput(c.typed), c.expected) << c.typed;
    }
  }
  // Text without a key down before it (an input method) passes as it is.
  KeyboardTranslator translator;
  EXPECT_EQ(translator.textInput("q"), "q");
}

TEST(PersianKeyboard, EveryLetterOfTheAlphabetHasAPosition) {
  std::set<char32_t> reachable;
  // Walks the whole scancode range with and without shift. The set absorbs letters that sit on
  // more than one position, so duplicates do no harm here; only a letter with no position fails.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    for (bool shift : {false, true}) {
      if (auto letter = persianLetterAt(static_cast<SDL_Scancode>(code), shift)) reachable.insert(*letter);
    }
  }
  // The string has to be split into code points first, since each of these letters takes more than
  // one byte in UTF-8. The failure message encodes the missing letter back so that it is readable.
  for (char32_t letter : utf8::decodeLossy("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیآ")) {
    EXPECT_TRUE(reachable.count(letter)) << utf8::encode(std::u32string(1, letter));
  }
}

// Dereferences the parse result without checking it, so pass only well-formed colour literals.
Rgba hex(const char* text) { return toRgba(*Color::parse(text)); }

TEST(PaletteTest, MapsEachNormalColourToItsHighContrastValue) {
  auto loaded = Palette::load(WORDGAME_ASSETS_DIR "/theme/palette.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  const Palette& palette = loaded.value();
  EXPECT_EQ(palette.size(), 21u);
  struct Case {
    const char* scene;
    const char* drawn;
  };
  const Case cases[] = {
      {"#3A9558", "#F5793A"},      // tile.correct
      {"#E2B53E", "#85C0F9"},      // tile.included
      {"#4A4F5E", "#3A3A3C"},      // tile.wrong
      {"#14161F", "#000000"},      // background
      {"#000000B0", "#000000D0"},  // scrim: matched with its alpha
      {"#3A955880", "#F5793A80"},  // a fading tile keeps its alpha
      {"#123456", "#123456"},      // not a palette colour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(palette.map(hex(c.scene), true), hex(c.drawn)) << c.scene;
    EXPECT_EQ(palette.map(hex(c.scene), false), hex(c.scene)) << c.scene;
  }
  EXPECT_EQ(palette.named("accent"), hex("#5B7CFA"));
}

// The ratio the window's legibility rule and its pixel test use, against known values.
TEST(PaletteTest, ContrastRatioMatchesKnownPairs) {
  // The expected values follow the WCAG formula, (lighter + 0.05) / (darker + 0.05) on relative
  // luminance: white on black is 1.05 / 0.05 = 21. Black and white appear in both orders because
  // the result must not depend on which colour comes first.
  struct Case {
    Rgba a, b;
    float ratio;
  };
  const Rgba white{255, 255, 255, 255};
  const Rgba black{0, 0, 0, 255};
  for (const Case& c : {Case{white, black, 21.0f}, Case{black, white, 21.0f}, Case{white, white, 1.0f},
                        Case{white, Rgba{0x85, 0xC0, 0xF9, 255}, 1.93f}, Case{white, Rgba{0xF5, 0x79, 0x3A, 255}, 2.73f},
                        Case{white, Rgba{0x77, 0x77, 0x77, 255}, 4.48f}}) {
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01f) << int(c.b.r) << "," << int(c.b.g) << "," << int(c.b.b);
  }
}

TEST(PaletteTest, MalformedFilesAreRefusedWithTheEntryNamed) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each row breaks a different rule: an array at the top level, an empty colour table, a missing
  // highContrast, a colour without its #, and a number where a string belongs.
  const Case cases[] = {
      {R"([1,2])", "no \"colors\""},
      {R"({"colors": {}})", "no colours"},
      {R"({"colors": {"gold": {"normal": "#F4C542"}}})", "\"gold\""},
      {R"({"colors": {"gold": {"normal": "F4C542", "highContrast": "#FFD400"}}})", "\"gold\" is not"},
      {R"({"colors": {"gold": {"normal": 12, "highContrast": "#FFD400"}}})", "\"gold\""},
  };
  for (const Case& c : cases) {
    auto palette = Palette::fromJson(Json::parse(c.json), "test");
    // Has to be an assertion that stops the test, because the next line reads error(), which is
    // meaningful only on a failed result.
    ASSERT_FALSE(palette.ok()) << c.json;
    EXPECT_NE(palette.error().message.find(c.message), std::string::npos) << palette.error().message;
  }
  EXPECT_FALSE(Palette::load("/nonexistent/palette.json").ok());
}

// Once SafeArea gives the canvas the window's shape, it fills the window: no bars.
TEST(CanvasMappingTest, ACanvasOfTheWindowsShapeFillsIt) {
  const CanvasMapping tall = CanvasMapping::fit(1080, 2400, Vec2{720, 1600});
  EXPECT_FLOAT_EQ(tall.scale, 1.5f);
  EXPECT_EQ(tall.canvasPixels(), (PixelRect{0, 0, 1080, 2400}));
  const Vec2 bottom = tall.toCanvas(540, 2399);
  EXPECT_NEAR(bottom.y, 2399.0f / 1.5f, 0.01f);
  EXPECT_FALSE(tall == CanvasMapping::fit(1080, 2400));  // a new canvas size is a new mapping
}

TEST(CanvasMappingTest, LetterboxesThePortraitCanvas) {
  // The smaller of the two ratios wins: 1000 / 720 is about 1.39 and 1280 / 1280 is 1, so the
  // scale is 1 and the spare 280 pixels split into two bars of 140.
  const CanvasMapping wide = CanvasMapping::fit(1000, 1280);  // bars left and right
  EXPECT_FLOAT_EQ(wide.scale, 1.0f);
  EXPECT_FLOAT_EQ(wide.offsetX, 140.0f);
  EXPECT_EQ(wide.canvasPixels(), (PixelRect{140, 0, 720, 1280}));
  // Here the width limits: 360 / 720 = 0.5 makes the canvas 640 pixels high, leaving (1000 - 640)
  // / 2 = 180 above it.
  const CanvasMapping tall = CanvasMapping::fit(360, 1000);  // bars top and bottom
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  EXPECT_FLOAT_EQ(tall.offsetY, 180.0f);
  // The inverse mapping removes the bar before dividing by the scale: (500 - 180) / 0.5 = 640.
  const Vec2 centre = tall.toCanvas(180, 500);
  EXPECT_FLOAT_EQ(centre.x, 360.0f);
  EXPECT_FLOAT_EQ(centre.y, 640.0f);
}

TEST(TweenTrackerTest, OpenAndExitFlagsDriveFadeAndScale) {
  test::TestEngine t;
  ObjectRef panel = t.engine.createObject("Panel");
  Animator& animator = panel->add<Animator>();
  TweenTracker tweens;

  tweens.beginFrame(0.0);
  EXPECT_EQ(tweens.look(animator).alpha, 1.0f) << "no flags: drawn as it is";

  animator.set("Open", true);
  animator.play("Open");  // a restart begins the opening again
  tweens.beginFrame(0.04);
  const TweenLook first = tweens.look(animator);
  EXPECT_LT(first.alpha, 0.6f);
  EXPECT_LT(first.scale, 1.0f);
  EXPECT_TRUE(first.moving);
  for (int i = 0; i < 6; ++i) {
    tweens.beginFrame(0.04);
    // The look must be asked for in every frame even though its result is unused: a frame without
    // it counts as hidden and would start the opening over, as the last block of this test relies
    // on.
    tweens.look(animator);
  }
  const TweenLook open = tweens.look(animator);
  EXPECT_FLOAT_EQ(open.alpha, 1.0f);
  EXPECT_FLOAT_EQ(open.scale, 1.0f);
  EXPECT_FALSE(open.moving);

  animator.set("Open", false);
  animator.set("Exit", true);
  // The exit is caught partway at 0.08 s; the further 0.1 s below brings it to 0.18 s, where the
  // panel has faded out completely.
  tweens.beginFrame(0.08);
  const TweenLook closing = tweens.look(animator);
  EXPECT_GT(closing.alpha, 0.0f);
  EXPECT_LT(closing.alpha, 1.0f);
  tweens.beginFrame(0.1);
  EXPECT_FLOAT_EQ(tweens.look(animator).alpha, 0.0f);

  // Hidden for a frame (not drawn), then shown opening: it opens from the start.
  animator.set("Exit", false);
  animator.set("Open", true);
  tweens.beginFrame(0.02);
  tweens.beginFrame(0.02);
  EXPECT_LT(tweens.look(animator).alpha, 0.5f);
}

TEST(ScrollDragTest, DragFollowsThePointerFlickGlidesAndTapsStayTaps) {
  test::TestEngine t;
  ObjectRef view = t.engine.createObject("View");
  view->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {520, 200}};
  ObjectRef content = t.engine.createObject("Content", view);
  // Content 600 high in a view 200 high leaves a scroll range of 400, the divisor behind the
  // positions expected below.
  content->rect() = RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 600}};
  ScrollView& scroll = view->add<ScrollView>();
  scroll.content = content;
  scroll.setVerticalNormalizedPosition(0);  // at the end of the list
  ScrollDrag drag;

  drag.press(view->getHandle<ScrollView>(), {10, 10}, 0.0);
  EXPECT_FALSE(drag.move({10, 15}, 0.01)) << "within the slop it is still a tap";
  EXPECT_TRUE(drag.move({10, 110}, 0.05));
  // 100 units down over a range of 400 shows a quarter of the earlier content.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.25f, 1e-4);
  // Position 0 puts the content at -400 and position 1 at 0, so a quarter of the way back is -300.
  EXPECT_NEAR(content->rect().position.y, -300.0f, 1e-3);
  // The pointer covers another 20 units in the last 0.01 s, so it is still moving fast when
  // lifted, and that speed starts the glide.
  EXPECT_TRUE(drag.release({10, 130}, 0.06));
  EXPECT_TRUE(drag.gliding());
  const float released = scroll.verticalNormalizedPosition();
  drag.step(0.05);
  EXPECT_GT(scroll.verticalNormalizedPosition(), released) << "the flick keeps moving the list";
  // The cap of 200 steps, 10 seconds of glide, turns a glide that never stops into a failed check
  // instead of a hanging test.
  for (int i = 0; i < 200 && drag.gliding(); ++i) drag.step(0.05);
  EXPECT_FALSE(drag.gliding()) << "the glide ends";
  EXPECT_LE(scroll.verticalNormalizedPosition(), 1.0f);

  const float before = scroll.verticalNormalizedPosition();
  drag.press(view->getHandle<ScrollView>(), {10, 10}, 20.0);
  // The pointer moves only 2 across and 4 down, within the slop, so release reports no drag and
  // the list must stay exactly where the glide left it.
  EXPECT_FALSE(drag.release({12, 14}, 20.1)) << "a short press is a tap";
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), before);
}

}  // namespace
}  // namespace wordgame::sdl
