// The server's flags as one table (name, value, help, setter): the parser and --help read it.
// Every flag takes a value, given as the next argument.
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/admin.h"
#include "core/log.h"
#include "net/admin_listener.h"
#include "store/database.h"

namespace wordgame::server {

namespace {

// FindFlag reads the scope: under admin a ServeOnly name is not found, so ParseCommandLine hands
// the word on to the admin command.
enum class Scope {
  Everywhere,  // the server and the admin command
  ServeOnly,   // after "admin" such a word is one of the admin command's arguments
};

// One row of the table. The setter is a plain function pointer, so it can't capture anything: all
// it changes is the options it is given, and a bad value comes back as an error text for the user.
struct Flag {
  std::string_view name;
  std::string_view value;  // the value's placeholder in --help
  Scope scope;
  std::string_view help;   // a "\n" starts a continuation line
  Result<void> (*set)(ServerOptions& options, const std::string& value);
};

// The whole text must be one decimal number from low to high. from_chars skips no spaces and takes
// no plus sign, and the check on ptr refuses a tail: "80x" stops at the x and fails. Empty text
// and numbers too big for int fail through ec.
Result<int> ParseNumber(const std::string& text, int low, int high) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high)
    return Error{"not a number in range: " + text};
  return value;
}

Result<void> SetDatabase(ServerOptions& options, const std::string& value) {
  if (!Database::IsServerAddress(value)) return Error{"--database needs a postgresql:// address"};
  options.database = value;
  return {};
}

// The range 0 to 65535 is what makes the cast to unsigned short lossless.
Result<void> SetPort(ServerOptions& options, const std::string& value) {
  auto port = ParseNumber(value, 0, 65535);
  if (!port) return Error{"--port: " + port.error().message};
  options.port = static_cast<unsigned short>(port.value());
  return {};
}

Result<void> SetThreads(ServerOptions& options, const std::string& value) {
  auto n = ParseNumber(value, 1, 256);
  if (!n) return Error{"--threads: " + n.error().message};
  options.threads = n.value();
  return {};
}

Result<void> SetDatabasePool(ServerOptions& options, const std::string& value) {
  auto n = ParseNumber(value, 1, 256);
  if (!n) return Error{"--database-pool: " + n.error().message};
  options.database_pool = n.value();
  return {};
}

// rfind with position 0 can match only at the start, so this is a prefix test. Nothing after the
// scheme is looked at here; a bad host or port shows up when RedisBus::Create is called.
Result<void> SetBus(ServerOptions& options, const std::string& value) {
  if (value.rfind("redis://", 0) != 0) return Error{"--bus needs a redis:// address"};
  options.bus = value;
  return {};
}

// A name given here takes precedence over the one kept in the data directory; see NodeName in
// server.cpp.
Result<void> SetNode(ServerOptions& options, const std::string& value) {
  if (value.empty() || value.size() > 64 ||
      value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") != std::string::npos)
    return Error{"--node needs 1 to 64 letters, digits, '-', '_' or '.'"};
  options.node = value;
  return {};
}

// The first '=' splits the text, so the value may hold more of them: "a=b=c" gives key "a" and
// value "b=c". An empty key is refused, an empty value is passed on. Repeated flags add up in
// order, and the key and the JSON are checked only when Server::OpenStores applies them.
Result<void> AddOverride(ServerOptions& options, const std::string& value) {
  auto eq = value.find('=');
  if (eq == std::string::npos || eq == 0) return Error{"--set needs KEY=VALUE"};
  options.overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
  return {};
}

Result<void> SetLogFormat(ServerOptions& options, const std::string& value) {
  if (value == "plain") {
    options.log_format = LogFormat::Plain;
  } else if (value == "json") {
    options.log_format = LogFormat::Json;
  } else {
    return Error{"--log-format is plain or json"};
  }
  return {};
}

// Parsed here only to report a bad address early. The text itself is kept, and Server::StartAdmin
// parses it again.
Result<void> SetAdminListen(ServerOptions& options, const std::string& value) {
  if (auto endpoint = ParseListenAddress(value); !endpoint) return endpoint.error();
  options.admin_listen = value;
  return {};
}

// Read by the parser itself (the file's flags go in where --config stands); never called.
Result<void> NoSetter(ServerOptions&, const std::string&) { return {}; }

// A setter that takes any text into one member.
template <std::string ServerOptions::*member>
Result<void> SetText(ServerOptions& options, const std::string& value) {
  // The member pointer is a template argument, so each member gets a function of its own with the
  // signature Flag::set needs.
  options.*member = value;
  return {};
}

// The rows appear in --help in this order. A new flag needs a row and a setter here, and its place
// in the usage lines of HelpText, which are written by hand.
const Flag kFlags[] = {
    {"--data-dir", "DIR", Scope::Everywhere, "database, certificates (DIR/ca.pem is the CA clients trust)",
     SetText<&ServerOptions::data_dir>},
    {"--database", "URL", Scope::Everywhere,
     "a PostgreSQL database shared by several nodes (default: SQLite\n"
     "in DIR/wordgame.db), e.g. postgresql://game@127.0.0.1:5432/wordgame",
     SetDatabase},
    {"--database-pool", "N", Scope::ServeOnly, "PostgreSQL connections of this node at most (default 8)",
     SetDatabasePool},
    {"--bus", "URL", Scope::ServeOnly,
     "a Redis bus shared by several nodes, redis://HOST:PORT[/DB]: shared\n"
     "matchmaking queues and match events (default: this node alone)",
     SetBus},
    {"--node", "NAME", Scope::ServeOnly,
     "this node's name among the nodes of one game (default: kept in\n"
     "DIR/node-name; nodes sharing DIR need names of their own)",
     SetNode},
    {"--listen", "ADDRESS", Scope::ServeOnly, "address to listen on (default 127.0.0.1)", SetText<&ServerOptions::listen>},
    {"--port", "N", Scope::ServeOnly, "TLS port for HTTPS and WSS (default 8443; 0 picks a free port)", SetPort},
    {"--port-file", "FILE", Scope::ServeOnly, "write the port number and a newline to FILE once listening",
     SetText<&ServerOptions::port_file>},
    {"--set", "KEY=VALUE", Scope::ServeOnly, "a runtime setting for this run; VALUE is JSON text", AddOverride},
    {"--dictionary", "PATH", Scope::ServeOnly, "hunspell word list (default /usr/share/hunspell/fa_IR.dic)",
     SetText<&ServerOptions::dictionary_path>},
    {"--threads", "N", Scope::ServeOnly, "I/O threads (default: one per core taskset leaves)", SetThreads},
    {"--admin-listen", "HOST:PORT", Scope::ServeOnly,
     "plain HTTP for /healthz, /readyz and /metrics, off the public port\n"
     "(default: not served), e.g. 127.0.0.1:9464",
     SetAdminListen},
    {"--admin-port-file", "FILE", Scope::ServeOnly, "write the admin port and a newline to FILE once listening",
     SetText<&ServerOptions::admin_port_file>},
    {"--log-format", "FORMAT", Scope::ServeOnly, "plain (default) or json: one JSON object a line", SetLogFormat},
    {"--config", "FILE", Scope::Everywhere,
     "read flags from FILE, one \"--flag value\" a line (# starts a comment);\n"
     "flags after --config override it. Default: /etc/wordgame-server/server.conf\n"
     "when no --data-dir is given and that file exists",
     NoSetter},
};

// The flags' lines of --help: name and value, then the help text from the 22nd column.
std::string FlagHelp() {
  constexpr std::size_t kHelpColumn = 21;
  std::string text;
  for (const auto& flag : kFlags) {
    std::string line = "  " + std::string(flag.name) + " " + std::string(flag.value);
    // Pads to the help column, but keeps at least two spaces after a long flag: "  --port N" has
    // 10 characters and grows to 21, "  --admin-port-file FILE" has 24 and grows to 26.
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    for (char c : flag.help) line += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
    text += line + "\n";
  }
  return text;
}

// The name must match exactly, so "--port=80" is not found. The pointer leads into the static
// table and stays valid; null means unknown, or not a flag in this mode.
const Flag* FindFlag(const std::string& name, CommandLine::Mode mode) {
  for (const auto& flag : kFlags)
    if (name == flag.name && (flag.scope == Scope::Everywhere || mode != CommandLine::Mode::Admin)) return &flag;
  return nullptr;
}

}  // namespace

std::string HelpText() {
  return R"(wordgame-server: the game server of the Persian five-letter word game.

Usage:
  wordgame-server --data-dir DIR [--listen 127.0.0.1] [--port 8443] [--port-file FILE]
                  [--database postgresql://...] [--database-pool N] [--bus redis://...]
                  [--node NAME] [--set KEY=VALUE ...] [--dictionary PATH] [--threads N]
                  [--admin-listen HOST:PORT] [--log-format plain|json] [--config FILE]
  wordgame-server admin --data-dir DIR [--database postgresql://...] COMMAND ...
  wordgame-server admin --config FILE COMMAND ...
  wordgame-server --help

Server options:
)" + FlagHelp() +
         R"(
Admin commands (work on the database while the server runs; it sees changes within 100 ms):
)" + AdminHelp();
}

namespace {
// The flags of a settings file: every line "--flag value" (or "flag value"), blank lines and
// lines starting with "#" skipped. Every flag of the server may stand there, also under admin,
// which uses only the ones it needs (--data-dir, --database).
Result<void> ReadConfigFile(const std::string& path, ServerOptions& options) {
  std::ifstream in(path);
  if (!in) return Error{"cannot read " + path};
  std::string line;
  // Counts blank and comment lines too, so the number in an error message is the one an editor
  // shows.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // The carriage return is cut as well, so values from a file with Windows line ends don't carry
    // it.
    auto last = line.find_last_not_of(" \t\r");
    line = line.substr(first, last - first + 1);
    auto space = line.find_first_of(" \t");
    std::string name = line.substr(0, space);
    // The value is all that follows the first gap, inner spaces included: "data-dir /srv/my game"
    // gives "/srv/my game". Quotes are not removed, and a "#" further along the line is part of
    // the value.
    std::string value = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    if (name.rfind("--", 0) != 0) name = "--" + name;
    // Looked up as Serve even under admin, so both can share one file: with Mode::Admin a line
    // such as "port 8443" would be an unknown flag.
    const Flag* flag = FindFlag(name, CommandLine::Mode::Serve);
    std::string where = path + ":" + std::to_string(number) + ": ";
    // --config is refused inside a file, so files can't include each other or themselves.
    if (!flag || name == "--config") return Error{where + "unknown flag " + Printable(name, 64)};
    if (space == std::string::npos) return Error{where + name + " needs a value"};
    if (auto set = flag->set(options, value); !set) return Error{where + set.error().message};
  }
  return {};
}
}  // namespace

// Options are applied in the order they are read: the system file first, then the arguments from
// left to right, so a later flag replaces an earlier one, except --set, which adds up. "admin"
// counts as the mode only when it is the first word.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "admin") {
    cl.mode = CommandLine::Mode::Admin;
    i = 1;
  }
  bool data_dir_or_config = false;
  // This scan runs ahead of the main loop because the system file has to be read before any flag
  // is applied; otherwise it would override the command line.
  for (const auto& arg : args) data_dir_or_config = data_dir_or_config || arg == "--data-dir" || arg == "--config";
  if (!data_dir_or_config && std::filesystem::exists(kSystemConfigFile)) {
    if (auto read = ReadConfigFile(kSystemConfigFile, cl.options); !read) return read.error();
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A --config with nothing after it skips this branch and ends in the "needs a value" error
    // below, by way of its row in the table.
    if (arg == "--config" && i + 1 < args.size()) {
      if (auto read = ReadConfigFile(args[++i], cl.options); !read) return read.error();
      continue;
    }
    // Returns before the checks at the end, so help needs no --data-dir, and "admin --help" shows
    // it too.
    if (arg == "--help" || arg == "-h") {
      cl.mode = CommandLine::Mode::Help;
      return cl;
    }
    const Flag* flag = FindFlag(arg, cl.mode);
    // Words that are no flag under admin are collected in order, and the flags for both modes are
    // picked out wherever they stand: "admin COMMAND --port 5 --data-dir d" leaves COMMAND, --port
    // and 5 as the admin arguments.
    if (!flag && cl.mode == CommandLine::Mode::Admin) {
      cl.admin_args.push_back(arg);
      continue;
    }
    if (!flag) return Error{"unknown argument " + arg};
    if (i + 1 >= args.size()) return Error{arg + " needs a value"};
    if (auto set = flag->set(cl.options, args[++i]); !set) return set.error();
  }
  // Checked only after everything is read, since the directory may come from a file or from a
  // flag.
  if (cl.options.data_dir.empty()) return Error{"--data-dir is required"};
  if (cl.mode == CommandLine::Mode::Admin && cl.admin_args.empty()) return Error{"admin needs a command"};
  return cl;
}

}  // namespace wordgame::server
