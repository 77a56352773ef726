// A real wordgame-server process, for what only a process shows: nodes starting together, a
// kill without warning, a database that goes away under it. Its output is read by a thread of
// its own, so the server never waits on a full pipe, and kept for the test to search.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace wordgame::server::testing {

class ServerProcess {
 public:
  // Starts the server on a free port with DATA_DIR and the EXTRA arguments; it does not wait, so
  // several can start at the same moment.
  // COMMAND is the binary and the arguments before --data-dir (another build's server, a
  // --config file that the later flags override); empty: the build tree's server.
  ServerProcess(const std::string& data_dir, const std::vector<std::string>& extra,
                const std::vector<std::string>& command = {});
  ~ServerProcess();  // a server still running is killed
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Waits until the server listens or ends (at most a minute); true when it listens.
  bool listening();
  unsigned short port() const { return port_; }
  std::string ca_file() const { return data_dir_ + "/ca.pem"; }
  std::string Output() const;
  bool OutputContains(const std::string& text) const;
  // Sends SIGNAL and returns the exit status (128 + the signal when it ended the server).
  int Stop(int signal);

 private:
  std::string data_dir_;
  Child child_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable grew_;
  std::string output_;
  bool ended_ = false;
  bool waited_ = false;
  unsigned short port_ = 0;
};

}  // namespace wordgame::server::testing
