// The server executable as a child process, for tests of the process itself: its output read
// through a pipe, its end waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wordgame::server::testing {

struct Child {
  pid_t pid = -1;
  int output = -1;  // read end of the child's stdout and stderr
};

Child Spawn(const std::vector<std::string>& args);
// Reads the child's output until `marker` appears or the output ends.
std::string ReadUntil(int fd, const std::string& marker);
// The exit status, or 128 + the signal that ended the child.
int Wait(pid_t pid);

}  // namespace wordgame::server::testing
