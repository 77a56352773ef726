#include "app/command_line.h"

#include <charconv>

#include "store/database.h"

namespace wordgame::server {

std::string HelpText() {
  return R"(wordgame-server: the game server of the Persian five-letter word game.

Usage:
  wordgame-server --data-dir DIR [--listen 127.0.0.1] [--port 8443] [--port-file FILE]
                  [--database postgresql://...] [--database-pool N] [--set KEY=VALUE ...]
                  [--dictionary PATH] [--threads N]
  wordgame-server admin --data-dir DIR [--database postgresql://...] COMMAND ...
  wordgame-server --help

Server options:
  --data-dir DIR     database, certificates (DIR/ca.pem is the CA clients trust)
  --database URL     a PostgreSQL database shared by several nodes (default: SQLite
                     in DIR/wordgame.db), e.g. postgresql://game@127.0.0.1:5432/wordgame
  --database-pool N  PostgreSQL connections of this node at most (default 8)
  --listen ADDRESS   address to listen on (default 127.0.0.1)
  --port N           TLS port for HTTPS and WSS (default 8443; 0 picks a free port)
  --port-file FILE   write the port number and a newline to FILE once listening
  --set KEY=VALUE    a runtime setting for this run; VALUE is JSON text
  --dictionary PATH  hunspell word list (default /usr/share/hunspell/fa_IR.dic)
  --threads N        I/O threads (default: one per core)

Admin commands (work on the database while the server runs; it sees changes within 100 ms):
  post-news BODY [LINK]      publish a news item
  set KEY VALUE              change a runtime setting (VALUE is JSON text)
  get KEY                    print a setting
  settings                   list every setting with its value and meaning
  grant-gold ACCOUNT AMOUNT  add gold to an account
)";
}

namespace {
Result<int> ParseNumber(const std::string& text, int low, int high) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high)
    return Error{"not a number in range: " + text};
  return value;
}
}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "admin") {
    cl.mode = CommandLine::Mode::Admin;
    i = 1;
  }
  auto need_value = [&](const std::string& flag) -> Result<std::string> {
    if (i + 1 >= args.size()) return Error{flag + " needs a value"};
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      cl.mode = CommandLine::Mode::Help;
      return cl;
    }
    if (arg == "--data-dir") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      cl.options.data_dir = v.value();
    } else if (arg == "--database") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      if (!Database::IsServerAddress(v.value())) return Error{"--database needs a postgresql:// address"};
      cl.options.database = v.value();
    } else if (cl.mode == CommandLine::Mode::Admin) {
      cl.admin_args.push_back(arg);
    } else if (arg == "--listen") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      cl.options.listen = v.value();
    } else if (arg == "--port") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      auto port = ParseNumber(v.value(), 0, 65535);
      if (!port) return Error{"--port: " + port.error()};
      cl.options.port = static_cast<unsigned short>(port.value());
    } else if (arg == "--port-file") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      cl.options.port_file = v.value();
    } else if (arg == "--dictionary") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      cl.options.dictionary_path = v.value();
    } else if (arg == "--threads") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      auto n = ParseNumber(v.value(), 1, 256);
      if (!n) return Error{"--threads: " + n.error()};
      cl.options.threads = n.value();
    } else if (arg == "--database-pool") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      auto n = ParseNumber(v.value(), 1, 256);
      if (!n) return Error{"--database-pool: " + n.error()};
      cl.options.database_pool = n.value();
    } else if (arg == "--set") {
      auto v = need_value(arg);
      if (!v) return Error{v.error()};
      auto eq = v.value().find('=');
      if (eq == std::string::npos || eq == 0) return Error{"--set needs KEY=VALUE"};
      cl.options.overrides.emplace_back(v.value().substr(0, eq), v.value().substr(eq + 1));
    } else {
      return Error{"unknown argument " + arg};
    }
  }
  if (cl.options.data_dir.empty()) return Error{"--data-dir is required"};
  if (cl.mode == CommandLine::Mode::Admin && cl.admin_args.empty()) return Error{"admin needs a command"};
  return cl;
}

}  // namespace wordgame::server
