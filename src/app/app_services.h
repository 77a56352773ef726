#pragma once
// The engine's services as the app builds them from its flags: the clock (steady, or manual for
// tests and scripts), the wall clock (driven by the manual clock in manual mode), the preference
// file, the random source, the log and the audio sink. The engine borrows them; this owns them.
#include <memory>
#include <string>

#include "app/app_flags.h"
#include "common/result.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/time.h"

namespace wordgame::app {

struct AppServices {
  std::unique_ptr<TimeSource> clock;
  ManualClock* manualClock = nullptr;  // the clock itself when --clock manual, else null
  std::unique_ptr<WallClock> wallClock;
  std::unique_ptr<Log> log;
  std::unique_ptr<Preferences> prefs;
  std::unique_ptr<Random> random;
  std::unique_ptr<AudioSink> audio;
};

// The preference file: DIR/prefs.json for --prefs-dir DIR, else the user's data directory.
std::string preferencesPathFor(const AppFlags& flags);

// Builds every service. `audio` may be given by a front end that plays sound; null gives a
// recording (silent) sink. A corrupt preference file is moved aside (logged) rather than
// overwritten, and the game starts with an empty store.
Result<std::unique_ptr<AppServices>> buildServices(const AppFlags& flags,
                                                   std::unique_ptr<AudioSink> audio = nullptr);

}  // namespace wordgame::app
