#pragma once
// Fixture of the main-menu window tests: the app's own context on the manual clock with the
// scene "MainMenu", a manager object the test fills by hand (no server), and the window on the
// software renderer at 720 × 1280; and the check of a saved picture: not blank, ink where its
// texts are, the first text shaped into joined letter forms.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "common/utf8.h"
#include "engine/geometry.h"
#include "engine/ui/text.h"
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/sdl/text/font_set.h"
#include "frontend/sdl/text/text_shaper.h"
#include "pixel_checks.h"
#include "support/manual_app_context.h"

namespace wordgame::sdl {

using test::near;
using test::pixelAt;
using test::sampledColourCount;

class MenuWindowRig : public ::testing::Test {
 protected:
  // Creates the context (preferences under `prefsName` in the build folder), lets `fill` put
  // the profile and holders on a new "Gamemanager", loads the menu and opens the window.
  void open(const std::string& prefsName, const std::function<void(Engine&, Object& manager)>& fill) {
    prefsDir = std::filesystem::path(WORDGAME_SDL_OUTPUT) / prefsName;
    auto created = wordgame::testing::manualAppContext("MainMenu", prefsDir);
    ASSERT_TRUE(created.ok()) << created.error().message;
    context = std::move(created.value());
    Engine& engine = context->engine();
    ObjectRef manager = engine.createObject("Gamemanager");
    fill(engine, *manager);
    auto loaded = context->loadFirstScene();
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    auto opened = SdlFrontend::create(engine, options);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    window = std::move(opened.value());
  }
  void TearDown() override {
    window.reset();
    context.reset();
    if (!prefsDir.empty()) std::filesystem::remove_all(prefsDir);
  }
  void step(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      context->manualClock()->advance(0.02);
      window->drawFrame();
    }
  }
  Object* at(const std::string& path) { return context->engine().findPath(path, IncludeInactive::Yes).get(); }

  // Saves the picture and checks it is not blank, that each text object named leaves ink on
  // the window, and that the first one's Persian text is drawn in joined forms.
  void checkPicture(const std::string& file, const std::vector<Object*>& texts) {
    ASSERT_TRUE(window->savePng(WORDGAME_SDL_OUTPUT "/" + file).ok());
    auto captured = window->capture();
    ASSERT_TRUE(captured.ok()) << captured.error().message;
    const RgbaImage& image = captured.value();
    EXPECT_GT(sampledColourCount(image), 20u) << file << " is not blank";
    for (Object* o : texts) {
      ASSERT_NE(o, nullptr);
      ASSERT_TRUE(o->activeInHierarchy()) << o->path();
      EXPECT_GT(inkIn(image, worldRect(*o)), 150) << o->path() << " is drawn";
    }
    auto fonts = FontSet::create();
    ASSERT_TRUE(fonts.ok()) << fonts.error().message;
    TextShaper shaper(*fonts.value());
    const Text* shown = texts.front()->get<Text>();
    const std::u32string letters = utf8::decodeLossy(shown->text);
    const ShapedLine line = shaper.shapeLine(letters, BaseDirection::RightToLeft, FontWeight::Bold, 40);
    FT_Face face = fonts.value()->face(0, FontWeight::Bold, 40).ft;
    int joined = 0;
    for (const ShapedGlyph& g : line.glyphs)
      if (g.cluster < letters.size() && g.glyph != FT_Get_Char_Index(face, letters[g.cluster])) ++joined;
    EXPECT_GE(joined, 2) << "\"" << shown->text << "\" is not shaped into joined forms";
  }
  // Pixels in a canvas rectangle that differ from the colour at its corner.
  int inkIn(const RgbaImage& image, const Rect& r) {
    const CanvasMapping& m = window->mapping();
    auto pixel = [&](float x, float y) {
      const int px = static_cast<int>(x * m.scale + m.offsetX), py = static_cast<int>(y * m.scale + m.offsetY);
      const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(image.width) + static_cast<size_t>(px)) * 4;
      return Rgba{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 255};
    };
    const Rgba background = pixel(r.x + 1, r.y + 1);
    int ink = 0;
    for (float y = r.y; y < r.y + r.h; y += 1)
      for (float x = r.x; x < r.x + r.w; x += 1) ink += !near(pixel(x, y), background, 40);
    return ink;
  }

  std::filesystem::path prefsDir;
  std::unique_ptr<app::AppContext> context;
  std::unique_ptr<SdlFrontend> window;
};

}  // namespace wordgame::sdl
