// The window front end under a private Xvfb, on a fixture scene whose layout is known to the
// pixel: the window is 720 x 1280, so canvas units are pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "frontend/sdl/sdl_frontend.h"
#include "test_engine.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

// Pixels lie row by row, four bytes each with no padding, so (150, 150) in a 720-wide image starts
// at byte (150 * 720 + 150) * 4 = 432600. The stored alpha is ignored, and x and y must lie inside
// the image because nothing is checked here.
Rgba pixel(const RgbaImage& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return Rgba{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 255};
}

// Colours are compared as text so that a failed check prints both as #RRGGBB. Alpha is left out.
std::string show(Rgba c) {
  char out[16];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", c.r, c.g, c.b);
  return out;
}

// Each test gets a fresh engine with the scene loaded and a window on top of it. Input goes
// through SDL's own event queue, so a test sends events, calls pumpEvents, runs a frame and only
// then looks at the engine or the pixels.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = t.engine.loadSceneNow("Fixture");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    options.palettePath = WORDGAME_PALETTE_FILE;
    auto created = SdlFrontend::create(t.engine, options);
    ASSERT_TRUE(created.ok()) << created.error().message;
    window = std::move(created.value());
    t.engine.frame();  // start(): scroll views place their content
  }
  // ASSERT macros return without a value and cannot be used in a function that returns an image,
  // so a failure is recorded with EXPECT and an empty image comes back.
  RgbaImage capture() {
    auto image = window->capture();
    EXPECT_TRUE(image.ok()) << image.error().message;
    return image.ok() ? image.value() : RgbaImage{};
  }
  // Only queues the event. Any type but motion is filled in as a left-button event, and motion
  // carries the held left button, so it reads as a drag.
  void sendMouse(Uint32 type, int x, int y) {
    SDL_Event e;
    // SDL_Event is a union on the stack; zeroing it keeps the fields not set below from holding
    // garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window->window());
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(window->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  // Sends a key press, then a separate text event if there is text, as SDL reports typing. Only
  // the scancode is set, the physical position of the key, and no release follows.
  void sendKey(SDL_Scancode code, const char* text) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    if (*text) {
      SDL_Event t;
      std::memset(&t, 0, sizeof t);
      t.type = SDL_TEXTINPUT;
      // strncpy adds no terminator when it fills its limit, so the last byte, already zeroed, is
      // left out of the copy.
      std::strncpy(t.text.text, text, sizeof t.text.text - 1);
      SDL_PushEvent(&t);
    }
  }
  // The path must exist, as the result is dereferenced unchecked. Inactive objects are found too.
  Object& object(const char* path) { return *t.engine.findPath(path, IncludeInactive::Yes).get(); }

  // Declared before the window so that it is destroyed after it: the window was created on this
  // engine.
  test::TestEngine t{WORDGAME_SDL_FIXTURES};
  std::unique_ptr<SdlFrontend> window;
};

TEST_F(WindowTest, DrawsTilesFillsTextAndClipsScrollViews) {
  ASSERT_EQ(window->mapping().scale, 1.0f) << "the fixture expects a 720 x 1280 window";
  window->drawFrame();
  const RgbaImage image = capture();
  ASSERT_EQ(image.width, 720);
  EXPECT_EQ(show(pixel(image, 150, 150)), "#4CAF6A") << "tile centre";
  EXPECT_EQ(show(pixel(image, 100, 100)), "#14161F") << "the tile's rounded corner shows the background";
  EXPECT_EQ(show(pixel(image, 200, 320)), "#E2B53E") << "bar: inside the 50% fill";
  EXPECT_EQ(show(pixel(image, 400, 320)), "#14161F") << "bar: beyond the fill";
  int ink = 0;
  // The background's red is 0x14, so a red above 200 counts only light pixels of the label. The
  // band holds 520 * 100 = 52000 pixels, of which about 3% must be ink.
  for (int y = 380; y < 480; ++y) {
    for (int x = 100; x < 620; ++x) ink += pixel(image, x, y).r > 200;
  }
  EXPECT_GT(ink, 1500) << "the Persian label is drawn";
  EXPECT_EQ(show(pixel(image, 300, 700)), "#4CAF6A") << "first row of the list, scrolled to the top";
  EXPECT_EQ(show(pixel(image, 300, 820)), "#14161F") << "rows below the viewport are clipped";
  EXPECT_EQ(show(pixel(image, 200, 950)), "#5B7CFA") << "button";
  auto saved = window->savePng(WORDGAME_SDL_OUTPUT "/fixture.png");
  EXPECT_TRUE(saved.ok()) << saved.error().message;
}

TEST_F(WindowTest, HighContrastSwapsPaletteColours) {
  window->setHighContrast(true);
  window->drawFrame();
  const RgbaImage image = capture();
  // The same tile and bar points read #4CAF6A and #E2B53E in the normal palette.
  EXPECT_EQ(show(pixel(image, 150, 150)), "#F5793A");
  EXPECT_EQ(show(pixel(image, 200, 320)), "#85C0F9");
  EXPECT_EQ(show(pixel(image, 10, 10)), "#000000");
}

TEST_F(WindowTest, UnchangedFramesAreNotRedrawnNorReshaped) {
  EXPECT_TRUE(window->drawFrame());
  // The counter keeps running, so the value after the first frame is the base for the later
  // comparisons.
  const uint64_t shaped = window->stats().textShapes;
  EXPECT_GE(shaped, 1u);
  EXPECT_FALSE(window->drawFrame()) << "nothing changed";
  EXPECT_FALSE(window->drawFrame());
  EXPECT_EQ(window->stats().textShapes, shaped);
  object("Canvas/Tile").get<Image>()->color = *Color::parse("#E2B53E");
  EXPECT_TRUE(window->drawFrame()) << "a colour change is drawn";
  EXPECT_EQ(window->stats().textShapes, shaped) << "a colour change does not reshape text";
  object("Canvas/Label").get<Text>()->text = "سبز";
  EXPECT_TRUE(window->drawFrame());
  EXPECT_EQ(window->stats().textShapes, shaped + 1);
  EXPECT_EQ(show(pixel(capture(), 150, 150)), "#E2B53E");
}

TEST_F(WindowTest, AChangedFrameRedrawsOnlyWhatChangedAndMatchesAFullDrawing) {
  window->drawFrame();
  object("Canvas/Tile").get<Image>()->color = *Color::parse("#E2B53E");
  object("Canvas/Label").get<Text>()->text = "سبز ۴";
  ASSERT_TRUE(window->drawFrame());
  // The window has 921600 pixels, so the redrawn area must stay under 230400.
  const long full = 720L * 1280L;
  EXPECT_GT(window->stats().lastArea, 0);
  EXPECT_LT(window->stats().lastArea, full / 4) << "a tile and a label changed, not the whole window";
  // Taken before the full drawing below, so that it holds the picture left by the partial redraw.
  auto shown = window->capture(SdlFrontend::Capture::AsShown);
  ASSERT_TRUE(shown.ok());
  const RgbaImage redrawn = capture();
  ASSERT_EQ(shown.value().pixels.size(), redrawn.pixels.size());
  size_t differing = 0;
  // Counts differing bytes, not pixels; the size check above keeps the index within both images.
  for (size_t i = 0; i < redrawn.pixels.size(); ++i) differing += shown.value().pixels[i] != redrawn.pixels[i];
  EXPECT_EQ(differing, 0u) << "the partly redrawn picture equals a full drawing";
  EXPECT_EQ(show(pixel(shown.value(), 150, 150)), "#E2B53E");
}

TEST_F(WindowTest, PointerKeysAndTextReachTheEngine) {
  int clicks = 0;
  object("Canvas/Button").get<Button>()->addListener([&] { ++clicks; });
  sendMouse(SDL_MOUSEBUTTONDOWN, 200, 950);
  sendMouse(SDL_MOUSEBUTTONUP, 200, 950);
  ASSERT_TRUE(window->pumpEvents());
  window->drawFrame();
  EXPECT_EQ(clicks, 1);

  sendKey(SDL_SCANCODE_ESCAPE, "");
  sendKey(SDL_SCANCODE_Q, "q");         // a Latin layout: the Persian letter of that position
  sendKey(SDL_SCANCODE_H, "ا");         // the Persian layout
  sendKey(SDL_SCANCODE_RETURN, "");
  sendKey(SDL_SCANCODE_BACKSPACE, "");
  ASSERT_TRUE(window->pumpEvents());
  t.engine.frame();
  EXPECT_TRUE(t.engine.input().backPressed());
  // Q gives the letter of its position and the second key's text passes unchanged; Escape, Return
  // and Backspace add nothing to the text.
  EXPECT_EQ(t.engine.input().textEntered(), "ضا");
  EXPECT_TRUE(t.engine.input().keyPressed(Key::Enter));
  EXPECT_TRUE(t.engine.input().keyPressed(Key::Backspace));
}

TEST_F(WindowTest, DraggingAListScrollsItWithoutClicking) {
  window->drawFrame();  // the drawer learns where the list stands
  ScrollView& list = *object("Canvas/List").get<ScrollView>();
  // 1 is the top of the list. The pointer then goes from y 780 to 680, which pulls later rows up
  // and leaves 1 - 100 / 400 = 0.75.
  list.setVerticalNormalizedPosition(1);
  sendMouse(SDL_MOUSEBUTTONDOWN, 300, 780);
  sendMouse(SDL_MOUSEMOTION, 300, 730);
  sendMouse(SDL_MOUSEMOTION, 300, 680);
  sendMouse(SDL_MOUSEBUTTONUP, 300, 680);
  ASSERT_TRUE(window->pumpEvents());
  // 100 units up over a range of 400.
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.75f, 0.02f);
  window->drawFrame();
  EXPECT_FALSE(t.engine.input().pointerReleased().has_value()) << "a drag is not a tap";
  EXPECT_EQ(show(pixel(capture(), 300, 700)), "#E2B53E") << "the second row moved into view";
}

TEST_F(WindowTest, PanelsFadeInOnOpenAndOutOnExit) {
  Object& panel = object("Canvas/Panel");
  Animator& animator = *panel.get<Animator>();
  animator.set("Open", true);
  panel.setActive(true);
  t.clock.advance(0.03);
  window->drawFrame();
  const Rgba opening = pixel(capture(), 360, 640);
  EXPECT_NE(show(opening), "#262B3D") << "mid-way through the opening";
  // Ten steps of 0.05 s bring the total to 0.53 s, by which time the panel must show its full
  // colour.
  for (int i = 0; i < 10; ++i) {
    t.clock.advance(0.05);
    window->drawFrame();
  }
  EXPECT_EQ(show(pixel(capture(), 360, 640)), "#262B3D") << "open";
  // The scrim dims what is behind it: the tile under the scrim is darker than the tile colour.
  EXPECT_LT(pixel(capture(), 150, 150).g, 0x50);

  animator.set("Open", false);
  animator.set("Exit", true);
  // The exit gets 0.3 s. The tile's own colour at (150, 150) then proves that the scrim has gone
  // as well.
  for (int i = 0; i < 6; ++i) {
    t.clock.advance(0.05);
    window->drawFrame();
  }
  EXPECT_EQ(show(pixel(capture(), 150, 150)), "#4CAF6A") << "closed: nothing of the panel is drawn";
}

// A plain TEST, since the fixture would open a window before DISPLAY is changed.
TEST(WindowCreation, FailsCleanlyWithoutADisplayOrWithOneThatDoesNotAnswer) {
  // Copied into a string because setenv and unsetenv may invalidate the pointer getenv returned.
  // DISPLAY must be set here, as a string cannot be built from null.
  const std::string display = std::getenv("DISPLAY");
  // A display number no X server listens on (no socket for it).
  int unused = 900;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
  // If 900 is free this is ":900", and the error must contain DISPLAY ":900" with the quotes. The
  // string outlives the loop, whose second case points into it.
  const std::string silent = ":" + std::to_string(unused);
  struct Case {
    const char* display;  // nullptr: unset
    std::string named;    // what the message must name
  };
  for (const Case& c : {Case{nullptr, "DISPLAY"}, Case{silent.c_str(), "DISPLAY \"" + silent + "\""}}) {
    SCOPED_TRACE(c.display ? c.display : "unset");
    if (c.display) setenv("DISPLAY", c.display, 1);
    else unsetenv("DISPLAY");
    test::TestEngine t;
    auto created = SdlFrontend::create(t.engine, SdlFrontendOptions{});
    // Restored before the checks, because a failing ASSERT leaves the test at once and later tests
    // need the real display.
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_FALSE(created.ok()) << "a window was made where nobody can see it";
    EXPECT_NE(created.error().message.find(c.named), std::string::npos) << created.error().message;
  }
}

}  // namespace
}  // namespace wordgame::sdl

// The display has the same size as the window the fixture opens.
WORDGAME_XVFB_TEST_MAIN(720, 1280)
