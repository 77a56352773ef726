// wordgame-server entry point: serve, or run one admin command. SIGTERM and SIGINT stop the
// server cleanly: the listener closes, I/O threads finish, the database is closed.
#include <csignal>
#include <iostream>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include "app/admin.h"
#include "app/command_line.h"
#include "app/server.h"

using namespace wordgame::server;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (!parsed) {
    std::cerr << "wordgame-server: " << parsed.error().message << "\n(see --help)\n";
    return 2;
  }
  if (parsed->mode == CommandLine::Mode::Help) {
    std::cout << HelpText();
    return 0;
  }
  if (parsed->mode == CommandLine::Mode::Admin) {
    std::string output;
    int code = RunAdmin(parsed->options.data_dir, parsed->options.database, parsed->admin_args, output);
    (code == 0 ? std::cout : std::cerr) << output;
    return code;
  }
  // Signals are caught by a private context before any thread starts, so they reach it only.
  boost::asio::io_context signals_io;
  boost::asio::signal_set signals(signals_io, SIGINT, SIGTERM);
  Log log([](std::string_view line) { std::cerr << line << '\n'; }, parsed->options.log_format);
  SystemClock clock;
  auto server = Server::Create(parsed->options, clock, log);
  if (!server) {
    std::cerr << "wordgame-server: " << server.error().message << "\n";
    return 1;
  }
  auto started = server.value()->Start();
  if (!started) {
    std::cerr << "wordgame-server: " << started.error().message << "\n";
    return 1;
  }
  signals.async_wait([&](const boost::system::error_code&, int signal) {
    log.Line(std::string("signal ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": stopping");
  });
  signals_io.run();
  server.value()->Stop();
  return 0;
}
