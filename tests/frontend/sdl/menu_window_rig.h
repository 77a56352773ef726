#pragma once
// Fixture of the main-menu window tests: the app's own context on the manual clock with the
// scene "MainMenu", a manager object the test fills by hand (no server), and the window on the
// software renderer at 720 × 1280.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "frontend/sdl/sdl_frontend.h"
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

  std::filesystem::path prefsDir;
  std::unique_ptr<app::AppContext> context;
  std::unique_ptr<SdlFrontend> window;
};

}  // namespace wordgame::sdl
