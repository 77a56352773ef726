#pragma once
// Picks and runs the front end: headless (control protocol, script or free run) or the window.
#include <memory>

#include "app/app_context.h"

namespace wordgame::app {

// The sound output of the chosen front end, made before the engine (which borrows it): the
// window's SDL_mixer sink, or null (silent recording sink) for headless runs.
std::unique_ptr<AudioSink> frontEndAudioSink(const AppFlags& flags);

// Runs the chosen front end to its end and returns the process exit status.
int runFrontEnd(AppContext& app);

}  // namespace wordgame::app
