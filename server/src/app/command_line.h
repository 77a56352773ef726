// Parsing of the command line into server options or an admin command.
#pragma once

#include <string>
#include <vector>

#include "app/server.h"
#include "common/result.h"

namespace wordgame::server {

// Read when neither --data-dir nor --config is given (the packaged server's settings).
constexpr const char* kSystemConfigFile = "/etc/wordgame-server/server.conf";

struct CommandLine {
  enum class Mode { Serve, Admin, Help } mode = Mode::Serve;
  ServerOptions options;
  std::vector<std::string> admin_args;  // the admin command and its arguments
};

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace wordgame::server
