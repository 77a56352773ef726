// The client's flags as one table (name, value, help, setter): the parser and --help read it.
// A flag with a value takes it as the next argument or after "=".
#include "app/app_flags.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace wordgame::app {
namespace {

// One row of the flag table. A row with a null setter appears in the usage text but is never
// matched as a flag.
struct Flag {
  std::string_view name;   // "--server"; a name without "--" is a plain argument, listed only
  std::string_view value;  // the value's placeholder in the usage; empty for a switch
  std::string_view help;   // a "\n" starts a continuation line
  // Stores the value (empty for a switch); an error names what is wrong after the flag's name.
  Result<void> (*set)(AppFlags& flags, const std::string& value);
};

// A setter that keeps any non-empty text in one member.
template <std::optional<std::string> AppFlags::*member>
Result<void> setText(AppFlags& flags, const std::string& value) {
  // An empty value can come from "--server=" or from an empty argument, and is refused here so
  // that a set member is never blank.
  if (value.empty()) return fail("needs a non-empty value");
  flags.*member = value;
  return {};
}

// A setter that turns one switch on.
template <bool AppFlags::*member>
Result<void> setSwitch(AppFlags& flags, const std::string&) {
  flags.*member = true;
  return {};
}

Result<void> setControl(AppFlags& flags, const std::string& value) {
  if (value != "stdio") return fail("supports only \"stdio\", not \"" + value + "\"");
  flags.controlStdio = true;
  return {};
}

Result<void> setClock(AppFlags& flags, const std::string& value) {
  if (value == "manual") {
    flags.clock = ClockKind::Manual;
  } else if (value == "steady") {
    flags.clock = ClockKind::Steady;
  } else {
    return fail("must be \"manual\" or \"steady\", not \"" + value + "\"");
  }
  return {};
}

Result<void> setScene(AppFlags& flags, const std::string& value) {
  if (value.empty()) return fail("needs a scene name");
  flags.scene = value;
  return {};
}

Result<void> setVersionCode(AppFlags& flags, const std::string& value) {
  int code = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), code);
  // from_chars stops at the first character it cannot use, so the end check refuses "12x", where
  // it reads 12 and stops at x. Empty text and numbers too large for int come back as an error
  // code.
  if (ec != std::errc() || end != value.data() + value.size() || code < 0)
    return fail("must be a non-negative integer, not \"" + value + "\"");
  flags.versionCode = code;
  return {};
}

Result<void> setSeed(AppFlags& flags, const std::string& value) {
  std::uint64_t seed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // For an unsigned type from_chars accepts no minus sign, so "-1" fails here without a range
  // check.
  if (ec != std::errc() || end != value.data() + value.size())
    return fail("must be a non-negative integer, not \"" + value + "\"");
  flags.seed = seed;
  // Tells "--seed 0" apart from no seed at all; buildServices looks at this and not at the number.
  flags.seedGiven = true;
  return {};
}

// In the order of the usage text.
const Flag kFlags[] = {
    {"--server", "URL", "game server base address (https, e.g. https://127.0.0.1:8443/)",
     setText<&AppFlags::server>},
    {"--ca-file", "FILE", "CA certificate (PEM) that signs the server's certificate", setText<&AppFlags::caFile>},
    {"--store-page", "URL", "the game's store page, opened by the update panel", setText<&AppFlags::storePage>},
    {"--version-code", "N", "the application's version code sent at launch", setVersionCode},
    {"--high-contrast", "", "window colours for high contrast", setSwitch<&AppFlags::highContrast>},
    {"--reduced-motion", "", "no tile reveal in the window: marks appear at once", setSwitch<&AppFlags::reducedMotion>},
    {"--prefs-dir", "DIR", "folder of the preference store (default: the user's data directory)",
     setText<&AppFlags::prefsDir>},
    {"--assets", "DIR", "folder holding scenes/, prefabs/, sounds/ (default: the build's assets)",
     setText<&AppFlags::assetsDir>},
    {"--config", "FILE", "settings file (default: the build's config/client.json)", setText<&AppFlags::configFile>},
    {"--headless", "", "run without a window", setSwitch<&AppFlags::headless>},
    {"--control", "stdio", "read control commands on stdin, one JSON reply per line on stdout", setControl},
    {"--script", "FILE", "run control commands from FILE; stops with exit 1 at the first failure",
     setText<&AppFlags::scriptFile>},
    {"--clock", "manual|steady", "manual: time moves only when a command advances it (default steady)", setClock},
    {"--scene", "NAME", "first scene (default \"Loading\")", setScene},
    {"--seed", "N", "seed of the random source (default: from the time)", setSeed},
    {"--deeplink-socket", "FILE",
     "where a running game takes deep links from a second process\n"
     "(default: $XDG_RUNTIME_DIR/wordgame-deeplink.sock, window runs only)",
     setText<&AppFlags::deepLinkSocket>},
    {"LINK", "",
     "a deep link (wordgame://signin?CODE): handed to the running game if one\n"
     "listens, else opened by this one",
     nullptr},
    {"--help", "", "this text", setSwitch<&AppFlags::help>},
};

// Matches the whole name, so abbreviations are not found. Rows without a setter are skipped, which
// also means the callers can call set without checking it.
const Flag* findFlag(std::string_view name) {
  for (const auto& flag : kFlags)
    if (flag.set && name == flag.name) return &flag;
  return nullptr;
}

// SCHEME:REST with an RFC 3986 scheme.
bool isLinkArgument(std::string_view arg) {
  const auto colon = arg.find(':');
  // Both a missing colon and an empty scheme, as in ":x", rule the text out.
  if (colon == std::string_view::npos || colon == 0) return false;
  // A scheme starts with a letter, so "1a:b" is no link. The cast is needed because isalpha is
  // undefined for negative char values.
  if (!std::isalpha(static_cast<unsigned char>(arg[0]))) return false;
  for (char c : arg.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

// Walks the arguments once from left to right and stops at the first error. A repeated flag
// overwrites its earlier value, and --help only sets its member, so a bad argument after it still
// fails.
Result<AppFlags> parseFlags(const std::vector<std::string>& args) {
  AppFlags flags;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i] == "-h" ? "--help" : args[i];
    if (!arg.starts_with("--")) {
      // The desktop opens the game with a link as its one plain argument.
      if (isLinkArgument(arg) && !flags.deepLink) {
        // Only the first link is kept; a second one falls through to the error below.
        flags.deepLink = arg;
        continue;
      }
      return fail("unexpected argument \"" + arg + "\" (see --help)");
    }
    std::string value;
    const Flag* flag = nullptr;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      // Cuts arg down to the bare name, which the lookup needs and the error messages below print.
      arg.resize(eq);
      flag = findFlag(arg);
      // A switch takes no value, so "--headless=1" is refused like an unknown name.
      if (!flag || flag->value.empty()) return fail("unknown flag " + arg);
    } else {
      flag = findFlag(arg);
      if (!flag) return fail("unknown flag " + arg + " (see --help)");
      if (!flag->value.empty()) {
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        // Steps i past the value so the loop does not read it as a flag. The next argument is
        // taken as it stands, even if it starts with "--".
        value = args[++i];
      }
    }
    // The setters' messages leave out the flag, so the name is put in front: "--scene" and "needs
    // a scene name" become "--scene needs a scene name".
    if (auto set = flag->set(flags, value); !set.ok()) return fail(arg + " " + set.error().message);
  }
  // Checked after the loop, so the order of the flags does not matter.
  if ((flags.controlStdio || flags.scriptFile) && !flags.headless)
    flags.headless = true;  // the control protocol and scripts always run without a window
  if (flags.controlStdio && flags.scriptFile)
    return fail("--control stdio and --script cannot be used together");
  return flags;
}

std::string usageText() {
  constexpr std::size_t kHelpColumn = 22;
  std::string text = "usage: wordgame [flags]\n";
  for (const auto& flag : kFlags) {
    std::string line = "  " + std::string(flag.name);
    if (!flag.value.empty()) line += " " + std::string(flag.value);
    // Pads to the help column, or by two spaces when the flag is too long for it. "  --headless"
    // has 12 characters and is filled to 22, while "  --clock manual|steady" has 23 and its help
    // starts after 25.
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    // A newline in the help becomes a newline and 22 spaces, which lines the continuation up with
    // the help column.
    for (char c : flag.help) line += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
    text += line + "\n";
  }
  return text + "Control commands and the script format are described in docs/automation.md.\n";
}

}  // namespace wordgame::app
