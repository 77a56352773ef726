// The executable itself: --help, the port file, and a clean stop on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/random.h"
#include "support/https_client.h"

extern char** environ;

namespace wordgame::server {
namespace {

struct Child {
  pid_t pid = -1;
  int err = -1;  // read end of the child's stderr
};

Child Spawn(const std::vector<std::string>& args) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Child child;
  EXPECT_EQ(posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  child.err = pipe_fds[0];
  return child;
}

// Reads the child's output until `marker` appears or the output ends.
std::string ReadUntil(int fd, const std::string& marker) {
  std::string seen;
  char chunk[512];
  while (seen.find(marker) == std::string::npos) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    seen.append(chunk, static_cast<std::size_t>(n));
  }
  return seen;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Process, HelpNamesTheOptions) {
  Child child = Spawn({WORDGAME_SERVER_BINARY, "--help"});
  std::string out = ReadUntil(child.err, "\x04");
  EXPECT_EQ(Wait(child.pid), 0);
  for (const char* option : {"--data-dir", "--port-file", "--set", "admin", "post-news"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
  close(child.err);
  Child bad = Spawn({WORDGAME_SERVER_BINARY, "--port", "99999", "--data-dir", "/tmp/x"});
  ReadUntil(bad.err, "\x04");
  EXPECT_EQ(Wait(bad.pid), 2);
  close(bad.err);
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-process-" + SecretHex(6));
  Child unknown = Spawn({WORDGAME_SERVER_BINARY, "--data-dir", dir.string(), "--port", "0", "--set", "no.such=1"});
  std::string said = ReadUntil(unknown.err, "\x04");
  EXPECT_EQ(Wait(unknown.pid), 1);
  EXPECT_NE(said.find("unknown setting no.such"), std::string::npos) << said;
  close(unknown.err);
  std::filesystem::remove_all(dir);
}

TEST(Process, WritesThePortFileServesAndStopsOnSignals) {
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-process-" + SecretHex(6));
  std::string port_file = (dir / "port").string();
  std::filesystem::create_directories(dir);
  for (int signal : {SIGTERM, SIGINT}) {
    std::filesystem::remove(port_file);
    Child child = Spawn({WORDGAME_SERVER_BINARY, "--data-dir", (dir / "data").string(), "--port", "0", "--port-file",
                         port_file, "--set", "bot.wait.seconds=0.2"});
    std::string out = ReadUntil(child.err, "listening on");
    ASSERT_NE(out.find("listening on"), std::string::npos) << out;
    std::ifstream in(port_file);
    int port = 0;
    in >> port;
    ASSERT_GT(port, 0);
    EXPECT_NE(out.find(std::to_string(port)), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "ca.pem"));
    testing::HttpsClient http(static_cast<unsigned short>(port), (dir / "data" / "ca.pem").string());
    EXPECT_EQ(http.Post("/api/launch", R"({"version":1})").status, 200);
    kill(child.pid, signal);
    std::string rest = ReadUntil(child.err, "stopped");
    EXPECT_NE(rest.find("stopped"), std::string::npos) << rest;
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.err);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::server
