#pragma once
// The commands of the control protocol as typed values, and the parser that turns one line into
// one of them. Parsing checks every argument (counts, numbers, ranges, names) so the handlers only
// deal with the engine. docs/automation.md describes each command.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace wordgame::control {

enum class ControlKey { Enter, Backspace, Escape, Left, Right, Up, Down, Tab, BackTab };
enum class PrefKind { Int, Float, String };

struct TapCommand { std::string target; };                 // tap NAME|PATH
struct PointerCommand { double x = 0, y = 0; };              // pointer X Y (canvas coordinates)
struct BackCommand {};                                       // back
struct TypeCommand { std::string text; };                    // type TEXT
struct KeyCommand { ControlKey key = ControlKey::Enter; };   // key enter|backspace|escape|...
struct AdvanceCommand { double seconds = 0, step = 0; };     // advance SECONDS [STEP]
struct FramesCommand { long count = 0; };                    // frames N
struct NetworkCommand { std::optional<bool> reachable; };    // network on|off|auto
struct PauseCommand { bool paused = true; };                 // pause | resume
struct QuitCommand {};                                       // quit
struct SnapshotCommand {                                     // snapshot [PATH] [all]
  std::string path;
  bool includeInactive = false;
};
struct PrefsGetCommand { PrefKind kind = PrefKind::Int; std::string key; };
struct PrefsSetCommand {
  PrefKind kind = PrefKind::Int;
  std::string key;
  long long intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};
struct PrefsEraseCommand { std::string key; };
struct PrefsEraseAllCommand {};
struct PrefsKeysCommand {};
struct SceneCommand {};                                      // scene
struct LoadSceneCommand { std::string name; };               // load NAME
struct LogCommand {};                                        // log
struct ClipboardCommand {};                                  // clipboard
struct CallCommand {                                         // call PATH COMPONENT METHOD [ARG]
  std::string path, component, method;
  std::optional<std::string> argument;  // read as int, float, true/false or else text
};

struct Condition {
  enum class Kind { SceneIs, Live, TextEquals, ValueEquals, Reachable };
  Kind kind = Kind::SceneIs;
  std::string subject;  // scene name or object path
  std::string value;    // the expected text for TextEquals, the expected value for ValueEquals
  std::string selector; // for ValueEquals: an expect selector
};
struct WaitCommand {                                         // wait COND... [TIMEOUT [STEP]]
  Condition condition;
  double timeoutSeconds = 10;
  double step = 0;  // with a manual clock, game time advanced before each frame
};
struct ExpectCommand {                                       // expect PATH SELECTOR VALUE
  std::string path;
  std::string selector;  // active | live | siblingIndex | Component.field[.member...]
  std::string expected;   // read by the type of the value found (text, number, bool, JSON)
};
struct HelpCommand {};
// adverts fill|no-fill|show-error|auto: what the advert service does next (auto: its settings).
enum class AdvertMode { Fill, NoFill, ShowError, Auto };
struct AdvertsCommand { AdvertMode mode = AdvertMode::Auto; };
struct DeepLinkCommand { std::string url; };                 // deeplink URL

using Command = std::variant<TapCommand, PointerCommand, BackCommand, TypeCommand, KeyCommand,
                             AdvanceCommand, FramesCommand, NetworkCommand, PauseCommand,
                             QuitCommand, SnapshotCommand, PrefsGetCommand, PrefsSetCommand,
                             PrefsEraseCommand, PrefsEraseAllCommand, PrefsKeysCommand,
                             SceneCommand, LoadSceneCommand, LogCommand, ClipboardCommand, CallCommand, WaitCommand,
                             ExpectCommand, HelpCommand, AdvertsCommand, DeepLinkCommand>;

// Limits that keep one command from running for hours by mistake.
inline constexpr double kMaxAdvanceSeconds = 24 * 3600;
inline constexpr long kMaxFrames = 10'000'000;
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr double kDefaultAdvanceStep = 0.02;

// Parses one line. A blank line or comment gives std::nullopt; anything else a command or an
// error that says what is wrong.
Result<std::optional<Command>> parseCommand(std::string_view line);

// Whether `actual` (a snapshot value) equals the protocol word `expected`, read by the type of
// `actual`: text compares as text, numbers numerically (within 1e-6), booleans as true/false,
// null as null, arrays and objects as JSON.
bool snapshotValueEquals(const nlohmann::ordered_json& actual, const std::string& expected);

// Parses a finite decimal number (no blanks, no hex, no inf/nan).
std::optional<double> parseNumber(std::string_view word);
std::optional<long long> parseInteger(std::string_view word);

// One line per command, for the help command and --help.
std::string_view commandSummary();

}  // namespace wordgame::control
