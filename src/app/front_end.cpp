/*
 * Picks how the client is shown and driven, and returns the exit code. runFrontEnd chooses between
 * the headless runner and the window by the headless flag, while frontEndAudioSink makes the
 * matching sound output from the flags alone, because AppContext::create takes the sink as an
 * argument.
 */
#include "app/front_end.h"

#include <iostream>

#include "frontend/headless/headless_frontend.h"
// The window front end is linked when its target exists (WORDGAME_HAVE_SDL).
#if defined(WORDGAME_HAVE_SDL) && __has_include("frontend/sdl/sdl_frontend.h")
#include "frontend/sdl/sdl_frontend.h"
// Window and sound have separate macros, since each header is looked for on its own.
#define WORDGAME_WINDOW_FRONTEND 1
#endif
#if defined(WORDGAME_HAVE_SDL) && __has_include("frontend/sdl/sdl_audio_sink.h")
#include "frontend/sdl/sdl_audio_sink.h"
#define WORDGAME_WINDOW_AUDIO 1
#endif

namespace wordgame::app {
namespace {

int runHeadless(AppContext& app) {
  HeadlessOptions options;
  options.manualClock = app.manualClock();
  // With neither flag set, the mode stays at the default of HeadlessOptions.
  if (app.flags().controlStdio) {
    options.mode = HeadlessOptions::Mode::Control;
  } else if (app.flags().scriptFile) {
    options.mode = HeadlessOptions::Mode::Script;
    options.scriptFile = *app.flags().scriptFile;
  }
  return HeadlessFrontend(app.engine(), options).run();
}

int runWindow(AppContext& app) {
#ifdef WORDGAME_WINDOW_FRONTEND
  SdlFrontendOptions options;
  options.highContrast = app.flags().highContrast;
  options.reducedMotion = app.flags().reducedMotion;
  auto frontend = SdlFrontend::create(app.engine(), options);
  if (!frontend.ok()) {
    std::cerr << "wordgame: no display available (" << frontend.error().message
              << "); run with --headless (with --control stdio or --script FILE to drive it)\n";
    return 1;
  }
  return frontend.value()->run();
#else
  (void)app;
  std::cerr << "wordgame: this build has no window front end (SDL was not built); run with --headless\n";
  return 1;
#endif
}

}  // namespace

std::unique_ptr<AudioSink> frontEndAudioSink(const AppFlags& flags) {
#ifdef WORDGAME_WINDOW_AUDIO
  if (!flags.headless) {
    // The engine does not exist yet, so the sink gets its own Assets, pointed at the same folder.
    Assets assets;
    if (flags.assetsDir) assets.setRoot(*flags.assetsDir);
    return sdl::SdlAudioSink::create(std::move(assets));
  }
#else
  (void)flags;
#endif
  // Null makes buildServices fall back to the silent recording sink.
  return nullptr;
}

int runFrontEnd(AppContext& app) {
  return app.flags().headless ? runHeadless(app) : runWindow(app);
}

}  // namespace wordgame::app
