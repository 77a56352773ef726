#pragma once
// Command-line flags of the wordgame client. Flags override config/client.json.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace wordgame::app {

enum class ClockKind { Steady, Manual };

struct AppFlags {
  std::optional<std::string> server;    // --server URL
  std::optional<std::string> caFile;    // --ca-file FILE
  std::optional<std::string> storePage; // --store-page URL
  std::optional<int> versionCode;       // --version-code N
  std::optional<std::string> prefsDir;  // --prefs-dir DIR (default: the user's data directory)
  std::optional<std::string> assetsDir; // --assets DIR
  std::optional<std::string> configFile;// --config FILE (default: the build's config/client.json)
  bool headless = false;                // --headless
  bool highContrast = false;            // --high-contrast (window colours)
  bool reducedMotion = false;           // --reduced-motion (no tile reveal in the window)
  bool controlStdio = false;            // --control stdio
  std::optional<std::string> scriptFile;// --script FILE
  ClockKind clock = ClockKind::Steady;  // --clock manual|steady
  std::string scene = "Loading";        // --scene NAME
  std::uint64_t seed = 0;               // --seed N (0: seeded from the time)
  bool seedGiven = false;
  bool help = false;                    // --help
  std::optional<std::string> deepLink;  // a link given as the one plain argument (wordgame://...)
  std::optional<std::string> deepLinkSocket;  // --deeplink-socket FILE (default: in the runtime directory)
};

// Parses argv (without argv[0]). Errors name the flag.
Result<AppFlags> parseFlags(const std::vector<std::string>& args);

std::string usageText();

}  // namespace wordgame::app
