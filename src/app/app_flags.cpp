#include "app/app_flags.h"

#include <cctype>
#include <charconv>

namespace wordgame::app {
namespace {

// Flags that take one value, and where the value goes.
std::optional<std::string>* stringSlot(AppFlags& flags, std::string_view name) {
  if (name == "--server") return &flags.server;
  if (name == "--ca-file") return &flags.caFile;
  if (name == "--store-page") return &flags.storePage;
  if (name == "--prefs-dir") return &flags.prefsDir;
  if (name == "--assets") return &flags.assetsDir;
  if (name == "--config") return &flags.configFile;
  if (name == "--script") return &flags.scriptFile;
  if (name == "--deeplink-socket") return &flags.deepLinkSocket;
  return nullptr;
}

bool takesValue(std::string_view name) {
  return name == "--server" || name == "--ca-file" || name == "--store-page" ||
         name == "--version-code" || name == "--prefs-dir" || name == "--assets" ||
         name == "--config" || name == "--script" || name == "--control" || name == "--clock" ||
         name == "--scene" || name == "--seed" || name == "--deeplink-socket";
}

Result<void> applyValue(AppFlags& flags, const std::string& name, const std::string& value) {
  if (auto* slot = stringSlot(flags, name)) {
    if (value.empty()) return fail(name + " needs a non-empty value");
    *slot = value;
    return {};
  }
  if (name == "--control") {
    if (value != "stdio") return fail("--control supports only \"stdio\", not \"" + value + "\"");
    flags.controlStdio = true;
    return {};
  }
  if (name == "--clock") {
    if (value == "manual") {
      flags.clock = ClockKind::Manual;
    } else if (value == "steady") {
      flags.clock = ClockKind::Steady;
    } else {
      return fail("--clock must be \"manual\" or \"steady\", not \"" + value + "\"");
    }
    return {};
  }
  if (name == "--scene") {
    if (value.empty()) return fail("--scene needs a scene name");
    flags.scene = value;
    return {};
  }
  if (name == "--version-code") {
    int code = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), code);
    if (ec != std::errc() || end != value.data() + value.size() || code < 0)
      return fail("--version-code must be a non-negative integer, not \"" + value + "\"");
    flags.versionCode = code;
    return {};
  }
  if (name == "--seed") {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (ec != std::errc() || end != value.data() + value.size())
      return fail("--seed must be a non-negative integer, not \"" + value + "\"");
    flags.seed = seed;
    flags.seedGiven = true;
    return {};
  }
  return fail("unknown flag " + name);
}

// SCHEME:REST with an RFC 3986 scheme.
bool isLinkArgument(std::string_view arg) {
  const auto colon = arg.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(arg[0]))) return false;
  for (char c : arg.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

Result<AppFlags> parseFlags(const std::vector<std::string>& args) {
  AppFlags flags;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      flags.help = true;
      continue;
    }
    if (arg == "--headless") {
      flags.headless = true;
      continue;
    }
    if (arg == "--high-contrast") {
      flags.highContrast = true;
      continue;
    }
    if (arg == "--reduced-motion") {
      flags.reducedMotion = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      // The desktop opens the game with a link as its one plain argument.
      if (isLinkArgument(arg) && !flags.deepLink) {
        flags.deepLink = arg;
        continue;
      }
      return fail("unexpected argument \"" + arg + "\" (see --help)");
    }
    std::string value;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      if (!takesValue(arg)) return fail("unknown flag " + arg);
    } else {
      if (!takesValue(arg)) return fail("unknown flag " + arg + " (see --help)");
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      value = args[++i];
    }
    if (auto applied = applyValue(flags, arg, value); !applied.ok()) return applied.error();
  }
  if ((flags.controlStdio || flags.scriptFile) && !flags.headless)
    flags.headless = true;  // the control protocol and scripts always run without a window
  if (flags.controlStdio && flags.scriptFile)
    return fail("--control stdio and --script cannot be used together");
  return flags;
}

std::string usageText() {
  return R"(usage: wordgame [flags]
  --server URL        game server base address (https, e.g. https://127.0.0.1:8443/)
  --ca-file FILE      CA certificate (PEM) that signs the server's certificate
  --store-page URL    the game's store page, opened by the update panel
  --version-code N    the application's version code sent at launch
  --high-contrast     window colours for high contrast
  --reduced-motion    no tile reveal in the window: marks appear at once
  --prefs-dir DIR     folder of the preference store (default: the user's data directory)
  --assets DIR        folder holding scenes/, prefabs/, sounds/ (default: the build's assets)
  --config FILE       settings file (default: the build's config/client.json)
  --headless          run without a window
  --control stdio     read control commands on stdin, one JSON reply per line on stdout
  --script FILE       run control commands from FILE; stops with exit 1 at the first failure
  --clock manual|steady  manual: time moves only when a command advances it (default steady)
  --scene NAME        first scene (default "Loading")
  --seed N            seed of the random source (default: from the time)
  --deeplink-socket FILE  where a running game takes deep links from a second process
                      (default: $XDG_RUNTIME_DIR/wordgame-deeplink.sock, window runs only)
  LINK                a deep link (wordgame://signin?CODE): handed to the running game if one
                      listens, else opened by this one
  --help              this text
Control commands and the script format are described in docs/automation.md.
)";
}

}  // namespace wordgame::app
