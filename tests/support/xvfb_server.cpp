/*
 * Launches Xvfb, learns its display number through a pipe and makes it the process's DISPLAY until
 * the object is destroyed. The object exists before the launch, so later failures run its
 * destructor, and display_ stays empty until a number arrives, which tells the destructor whether
 * DISPLAY needs restoring. The environment is shared by the whole process, so overlapping servers
 * must be destroyed in reverse order of their start.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace wordgame::testing {

Result<std::unique_ptr<XvfbServer>> XvfbServer::start(int width, int height, double timeoutSeconds) {
  int fds[2];
  if (pipe(fds) != 0) return fail("Xvfb: no pipe");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb inherits the write end under this same number, so the pipe must not be close-on-exec.
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  std::unique_ptr<XvfbServer> server(new XvfbServer());
  const int spawned = posix_spawnp(&server->pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, read reports end of file if Xvfb dies early, rather than
  // waiting out the deadline.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    server->pid_ = -1;
    return fail("Xvfb could not be started (Debian package xvfb)");
  }

  // Xvfb writes "NUMBER\n" once it accepts connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  // Returning here destroys server, which stops the process; display_ is still empty, so DISPLAY
  // is left untouched.
  if (number.empty() || number.back() != '\n') return fail("Xvfb did not report a display in time");
  // The reply "99\n" becomes ":99".
  number.pop_back();
  server->display_ = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    server->hadDisplay_ = true;
    server->previousDisplay_ = previous;
  }
  setenv("DISPLAY", server->display_.c_str(), 1);
  return server;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (!display_.empty()) {
    // hadDisplay_ tells a variable that was unset from one set to an empty string.
    if (hadDisplay_) {
      setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
}

}  // namespace wordgame::testing
