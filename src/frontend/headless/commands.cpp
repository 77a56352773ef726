/*
 * Turns one line of the control protocol into a typed Command or an error. parseCommand splits the
 * line, looks up the first word in commandTable, checks the number of words and hands the rest to
 * that entry's builder, which checks the values. Builders rely on that count and read their
 * required words without testing again. Commands own copies of the words, since the split list is
 * gone once parseCommand returns. snapshotValueEquals stands apart from parsing but reuses
 * parseNumber to compare a snapshot value with a protocol word.
 */
#include "frontend/headless/commands.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <span>

#include "frontend/headless/command_line.h"

namespace wordgame::control {
namespace {

using Args = std::span<const std::string>;
using Builder = std::function<Result<Command>(Args)>;

// The counts leave out the command name, so minArgs is also how many words a builder may read
// without a check of its own.
struct CommandSpec {
  std::string_view name;
  size_t minArgs;
  size_t maxArgs;
  std::string_view usage;
  Builder build;
};

Error badArgument(std::string_view usage, std::string_view what) {
  return fail(std::string(what) + " (usage: " + std::string(usage) + ")");
}

// Holds a number to a range whose upper end is inclusive; lowInclusive is false where the lower
// end itself must be refused. parseNumber has already refused NaN, so the comparisons are
// meaningful.
Result<double> numberIn(std::string_view word, double low, double high, bool lowInclusive,
                        std::string_view what, std::string_view usage) {
  auto value = parseNumber(word);
  if (!value) return badArgument(usage, std::string(what) + " \"" + std::string(word) + "\" is not a number");
  bool aboveLow = lowInclusive ? *value >= low : *value > low;
  if (!aboveLow || *value > high)
    return badArgument(usage, std::string(what) + " " + std::string(word) + " is out of range");
  return *value;
}

Result<Command> parseKey(Args args) {
  static constexpr std::pair<std::string_view, ControlKey> kKeys[] = {
      {"enter", ControlKey::Enter}, {"backspace", ControlKey::Backspace},
      {"escape", ControlKey::Escape}, {"left", ControlKey::Left},
      {"right", ControlKey::Right}, {"up", ControlKey::Up}, {"down", ControlKey::Down},
      {"tab", ControlKey::Tab}, {"backtab", ControlKey::BackTab}};
  for (auto [name, key] : kKeys)
    if (args[0] == name) return Command{KeyCommand{key}};
  return fail("unknown key \"" + args[0] + "\" (keys: enter backspace escape left right up down tab backtab)");
}

Result<Command> parseAdvance(Args args) {
  constexpr std::string_view usage = "advance SECONDS [STEP]";
  auto seconds = numberIn(args[0], 0, kMaxAdvanceSeconds, true, "seconds", usage);
  if (!seconds.ok()) return seconds.error();
  double step = kDefaultAdvanceStep;
  if (args.size() > 1) {
    // Zero is excluded because the step is a divisor below.
    auto parsed = numberIn(args[1], 0, 10, false, "step", usage);
    if (!parsed.ok()) return parsed.error();
    step = parsed.value();
  }
  // Both arguments can be in range and still ask for too many frames: 86400 seconds at step 0.001
  // is 86,400,000, over the limit of 10,000,000, while the default step 0.02 gives 4,320,000.
  if (seconds.value() / step > static_cast<double>(kMaxFrames))
    return badArgument(usage, "more than " + std::to_string(kMaxFrames) + " frames");
  return Command{AdvanceCommand{seconds.value(), step}};
}

Result<Command> parseFrames(Args args) {
  auto count = parseInteger(args[0]);
  if (!count || *count < 0 || *count > kMaxFrames)
    return badArgument("frames N", "frame count \"" + args[0] + "\" must be an integer 0.." +
                                       std::to_string(kMaxFrames));
  return Command{FramesCommand{static_cast<long>(*count)}};
}

Result<Command> parseNetwork(Args args) {
  if (args[0] == "on") return Command{NetworkCommand{true}};
  if (args[0] == "off") return Command{NetworkCommand{false}};
  // An empty optional stands for auto, which keeps it apart from a forced on or off.
  if (args[0] == "auto") return Command{NetworkCommand{std::nullopt}};
  return badArgument("network on|off|auto", "unknown network state \"" + args[0] + "\"");
}

Result<Command> parseAdverts(Args args) {
  static constexpr std::pair<std::string_view, AdvertMode> kModes[] = {
      {"fill", AdvertMode::Fill}, {"no-fill", AdvertMode::NoFill},
      {"show-error", AdvertMode::ShowError}, {"auto", AdvertMode::Auto}};
  for (auto [name, mode] : kModes)
    if (args[0] == name) return Command{AdvertsCommand{mode}};
  return badArgument("adverts fill|no-fill|show-error|auto", "unknown advert mode \"" + args[0] + "\"");
}

Result<Command> parseSnapshot(Args args) {
  SnapshotCommand command;
  // Order is free: "all" sets the flag wherever it stands and the first other word becomes the
  // path, so "snapshot all Menu" and "snapshot Menu all" give the same command.
  for (const auto& word : args) {
    if (word == "all") {
      command.includeInactive = true;
    } else if (command.path.empty()) {
      command.path = word;
    } else {
      return badArgument("snapshot [PATH] [all]", "unexpected word \"" + word + "\"");
    }
  }
  return Command{command};
}

std::optional<PrefKind> prefKindOf(std::string_view suffix) {
  if (suffix == "int") return PrefKind::Int;
  if (suffix == "float") return PrefKind::Float;
  if (suffix == "string") return PrefKind::String;
  return std::nullopt;
}

Result<Command> parsePrefs(Args args) {
  constexpr std::string_view usage =
      "prefs get-int|get-float|get-string KEY | prefs set-int|set-float|set-string KEY VALUE | "
      "prefs erase KEY | prefs erase-all | prefs keys";
  const std::string& verb = args[0];
  // The table only limits prefs to 1 to 3 words, so the exact count is checked per verb. It
  // includes the verb itself: 1 for keys, 2 for erase KEY, 3 for set-int KEY VALUE.
  auto want = [&](size_t count) -> Result<void> {
    if (args.size() != count) return badArgument(usage, "prefs " + verb + ": wrong number of words");
    return {};
  };
  if (verb == "keys" || verb == "erase-all") {
    if (auto r = want(1); !r.ok()) return r.error();
    if (verb == "keys") return Command{PrefsKeysCommand{}};
    return Command{PrefsEraseAllCommand{}};
  }
  if (verb == "erase") {
    if (auto r = want(2); !r.ok()) return r.error();
    return Command{PrefsEraseCommand{args[1]}};
  }
  if (verb.starts_with("get-")) {
    // Drops the four characters of the prefix: "get-float" leaves "float". An unknown kind is
    // reported before a wrong word count.
    auto kind = prefKindOf(std::string_view(verb).substr(4));
    if (!kind) return badArgument(usage, "unknown prefs verb \"" + verb + "\"");
    if (auto r = want(2); !r.ok()) return r.error();
    return Command{PrefsGetCommand{*kind, args[1]}};
  }
  if (verb.starts_with("set-")) {
    auto kind = prefKindOf(std::string_view(verb).substr(4));
    if (!kind) return badArgument(usage, "unknown prefs verb \"" + verb + "\"");
    if (auto r = want(3); !r.ok()) return r.error();
    // Only the value field that matches kind is filled below; the other two keep their defaults,
    // so readers must go by kind.
    PrefsSetCommand command{*kind, args[1]};
    const std::string& value = args[2];
    if (*kind == PrefKind::Int) {
      auto parsed = parseInteger(value);
      // parseInteger accepts wider values, so the 32-bit range is checked here: 2147483647 passes
      // and 2147483648 is refused.
      if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX)
        return badArgument(usage, "\"" + value + "\" is not a 32-bit integer");
      command.intValue = *parsed;
    } else if (*kind == PrefKind::Float) {
      auto parsed = parseNumber(value);
      if (!parsed) return badArgument(usage, "\"" + value + "\" is not a number");
      command.floatValue = *parsed;
    } else {
      command.stringValue = value;
    }
    return Command{command};
  }
  return badArgument(usage, "unknown prefs verb \"" + verb + "\"");
}

Result<Command> parseWait(Args args) {
  constexpr std::string_view usage =
      "wait scene NAME | wait live PATH | wait reachable PATH | wait text PATH VALUE | wait value PATH "
      "SELECTOR VALUE, then [TIMEOUT [STEP]]";
  Condition condition;
  // Counts the words the condition takes, its kind included; timeout and step follow from there.
  // In "wait value Score Text.text 5 20 0.1" used is 4, so args[4] = 20 is the timeout and args[5]
  // = 0.1 the step.
  size_t used = 0;
  // Each branch tests the length along with the kind, since the table guarantees only two words:
  // "wait text Title" is too short and falls through to the usage error.
  if (args[0] == "scene" && args.size() >= 2) {
    condition = {Condition::Kind::SceneIs, args[1], ""};
    used = 2;
  } else if (args[0] == "live" && args.size() >= 2) {
    condition = {Condition::Kind::Live, args[1], ""};
    used = 2;
  } else if (args[0] == "reachable" && args.size() >= 2) {
    condition = {Condition::Kind::Reachable, args[1], ""};
    used = 2;
  } else if (args[0] == "text" && args.size() >= 3) {
    condition = {Condition::Kind::TextEquals, args[1], args[2]};
    used = 3;
  } else if (args[0] == "value" && args.size() >= 4) {
    // Condition declares value before selector, while the protocol puts the selector first, hence
    // args[3] before args[2].
    condition = {Condition::Kind::ValueEquals, args[1], args[3], args[2]};
    used = 4;
  } else {
    return badArgument(usage, "unknown or incomplete condition");
  }
  WaitCommand command{condition};
  if (args.size() > used) {
    auto timeout = numberIn(args[used], 0, kMaxWaitSeconds, true, "timeout", usage);
    if (!timeout.ok()) return timeout.error();
    command.timeoutSeconds = timeout.value();
  }
  if (args.size() > used + 1) {
    // Zero is allowed, unlike in advance: nothing here divides by it, and it is also the default.
    auto step = numberIn(args[used + 1], 0, 10, true, "step", usage);
    if (!step.ok()) return step.error();
    command.step = step.value();
  }
  // The table's maximum of 6 fits the longest condition, so shorter ones need this check: "wait
  // scene Main 5 0.1 x" passes the table with five words, but scene takes at most four.
  if (args.size() > used + 2) return badArgument(usage, "too many words");
  return Command{command};
}

Result<Command> parseCall(Args args) {
  CallCommand command{args[0], args[1], args[2]};
  // Stays unset without a fourth word, so a missing argument differs from an empty one.
  if (args.size() > 3) command.argument = args[3];
  return Command{command};
}

template <class C>
Builder plain() {
  return [](Args) -> Result<Command> { return Command{C{}}; };
}

const std::vector<CommandSpec>& commandTable() {
  // Built once, on first use, then shared. A builder whose row allows optional words must test
  // args.size() before reading them.
  static const std::vector<CommandSpec> table = {
      {"tap", 1, 1, "tap NAME|PATH", [](Args a) -> Result<Command> { return Command{TapCommand{a[0]}}; }},
      {"pointer", 2, 2, "pointer X Y",
       [](Args a) -> Result<Command> {
         auto x = numberIn(a[0], -1e6, 1e6, true, "x", "pointer X Y");
         if (!x.ok()) return x.error();
         auto y = numberIn(a[1], -1e6, 1e6, true, "y", "pointer X Y");
         if (!y.ok()) return y.error();
         return Command{PointerCommand{x.value(), y.value()}};
       }},
      {"back", 0, 0, "back", plain<BackCommand>()},
      {"type", 1, 1, "type TEXT", [](Args a) -> Result<Command> { return Command{TypeCommand{a[0]}}; }},
      {"key", 1, 1, "key enter|backspace|escape|left|right|up|down|tab|backtab", parseKey},
      {"advance", 1, 2, "advance SECONDS [STEP]", parseAdvance},
      {"frames", 1, 1, "frames N", parseFrames},
      {"network", 1, 1, "network on|off|auto", parseNetwork},
      {"pause", 0, 0, "pause", [](Args) -> Result<Command> { return Command{PauseCommand{true}}; }},
      {"resume", 0, 0, "resume", [](Args) -> Result<Command> { return Command{PauseCommand{false}}; }},
      {"quit", 0, 0, "quit", plain<QuitCommand>()},
      {"snapshot", 0, 2, "snapshot [PATH] [all]", parseSnapshot},
      {"prefs", 1, 3, "prefs VERB ...", parsePrefs},
      {"scene", 0, 0, "scene", plain<SceneCommand>()},
      {"load", 1, 1, "load SCENE", [](Args a) -> Result<Command> { return Command{LoadSceneCommand{a[0]}}; }},
      {"log", 0, 0, "log", plain<LogCommand>()},
      {"clipboard", 0, 0, "clipboard", plain<ClipboardCommand>()},
      {"call", 3, 4, "call PATH COMPONENT METHOD [ARG]", parseCall},
      {"wait", 2, 6, "wait scene NAME | live PATH | reachable PATH | text PATH VALUE | value PATH SELECTOR VALUE [TIMEOUT [STEP]]",
       parseWait},
      {"expect", 3, 3, "expect PATH SELECTOR VALUE",
       [](Args a) -> Result<Command> { return Command{ExpectCommand{a[0], a[1], a[2]}}; }},
      {"help", 0, 0, "help", plain<HelpCommand>()},
      {"adverts", 1, 1, "adverts fill|no-fill|show-error|auto", parseAdverts},
      {"deeplink", 1, 1, "deeplink URL",
       [](Args a) -> Result<Command> { return Command{DeepLinkCommand{a[0]}}; }},
  };
  return table;
}

}  // namespace

std::optional<double> parseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  // from_chars takes a leading minus but no plus, so the plus is removed first; a lone "+" leaves
  // nothing and fails below.
  if (word.front() == '+') word.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value,
                                   std::chars_format::fixed | std::chars_format::scientific);
  // Refuses a word with no number or one too large for a double, leftover characters as in "1.5x",
  // and inf and nan, which from_chars itself accepts.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<long long> parseInteger(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (word.front() == '+') word.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // A fraction counts as leftover text, so "3.0" is refused, as is a value beyond long long.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

Result<std::optional<Command>> parseCommand(std::string_view line) {
  auto words = splitCommandLine(line);
  if (!words.ok()) return words.error();
  const auto& list = words.value();
  // Success without a command, so callers must test the optional as well as the result.
  if (list.empty()) return std::optional<Command>{};
  for (const auto& entry : commandTable()) {
    if (entry.name != list[0]) continue;
    size_t count = list.size() - 1;
    if (count < entry.minArgs || count > entry.maxArgs)
      return fail("wrong number of words for " + list[0] + " (usage: " + std::string(entry.usage) + ")");
    // The span points into words, which outlives this call. For "advance 2 0.5" count is 2 and the
    // builder gets "2" and "0.5".
    auto command = entry.build(Args(list).subspan(1));
    if (!command.ok()) return command.error();
    return std::optional<Command>{std::move(command.value())};
  }
  return fail("unknown command \"" + list[0] + "\" (try help)");
}

bool snapshotValueEquals(const nlohmann::ordered_json& actual, const std::string& expected) {
  // Text must match exactly: a snapshot string "5" does not equal the word 5.0, though a snapshot
  // number 5 does.
  if (actual.is_string()) return actual.get<std::string>() == expected;
  if (actual.is_boolean()) return expected == (actual.get<bool>() ? "true" : "false");
  if (actual.is_null()) return expected == "null";
  if (actual.is_number()) {
    auto value = parseNumber(expected);
    // 0.3 against 0.3000001 differs by about 1e-7 and matches; a word that is not a number gives
    // false.
    return value && std::fabs(actual.get<double>() - *value) <= 1e-6;
  }
  // Arrays and objects end up here. With exceptions off, malformed JSON comes back as a discarded
  // value, which counts as unequal.
  auto parsed = nlohmann::ordered_json::parse(expected, nullptr, /*allow_exceptions=*/false);
  return !parsed.is_discarded() && parsed == actual;
}

std::string_view commandSummary() {
  return "tap NAME|PATH; pointer X Y; back; type TEXT; key enter|backspace|escape|left|right|up|down; "
         "advance SECONDS [STEP]; frames N; network on|off|auto; pause; resume; quit; "
         "snapshot [PATH] [all]; prefs get-int|get-float|get-string KEY; "
         "prefs set-int|set-float|set-string KEY VALUE; prefs erase KEY; prefs erase-all; prefs keys; "
         "scene; load SCENE; log; call PATH COMPONENT METHOD [ARG]; "
         "wait scene NAME|live PATH|reachable PATH|text PATH VALUE|value PATH SELECTOR VALUE [TIMEOUT [STEP]]; expect PATH SELECTOR VALUE; help; "
         "adverts fill|no-fill|show-error|auto; deeplink URL";
}

}  // namespace wordgame::control
