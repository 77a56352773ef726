/*
 * Runs a server as a child process and follows it through its output. The constructor spawns it
 * and a reader thread that appends what it prints to a buffer under the mutex; listening() sleeps
 * until that thread signals the awaited text or the end, then takes the port from the port file.
 * The destructor ends the child before it joins the reader, whose loop runs until read() returns 0
 * or an error.
 */
#include "support/server_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace wordgame::server::testing {

ServerProcess::ServerProcess(const std::string& data_dir, const std::vector<std::string>& extra,
                             const std::vector<std::string>& command)
    : data_dir_(data_dir) {
  std::string port_file = data_dir + ".port";
  std::vector<std::string> args = command.empty() ? std::vector<std::string>{WORDGAME_SERVER_BINARY} : command;
  for (const std::string& arg : {std::string("--data-dir"), data_dir, std::string("--port"), std::string("0"),
                                 std::string("--port-file"), port_file})
    args.push_back(arg);
  args.insert(args.end(), extra.begin(), extra.end());
  child_ = Spawn(args);
  reader_ = std::thread([this] {
    char chunk[4096];
    ssize_t n;
    while ((n = read(child_.output, chunk, sizeof chunk)) > 0) {
      std::lock_guard lock(mutex_);
      output_.append(chunk, static_cast<std::size_t>(n));
      grew_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    grew_.notify_all();
  });
}

bool ServerProcess::listening() {
  std::unique_lock lock(mutex_);
  if (port_ != 0) return true;
  bool up = grew_.wait_for(lock, std::chrono::minutes(1), [this] {
    return ended_ || output_.find("listening on") != std::string::npos;
  });
  // A server that printed its line and then ended has no usable port, so port_ stays 0.
  if (up && !ended_) {
    unsigned short port = 0;
    std::ifstream(data_dir_ + ".port") >> port;
    port_ = port;
  }
  return port_ != 0;
}

ServerProcess::~ServerProcess() {
  if (!waited_) Stop(SIGKILL);
  reader_.join();
  close(child_.output);
}

std::string ServerProcess::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

bool ServerProcess::OutputContains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return output_.find(text) != std::string::npos;
}

int ServerProcess::Stop(int signal) {
  // The system may reuse a pid once it is reaped, so a second call must not signal it.
  if (waited_) return -1;
  kill(child_.pid, signal);
  waited_ = true;
  return Wait(child_.pid);
}

}  // namespace wordgame::server::testing
