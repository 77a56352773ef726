/*
 * Runs the wordgame binary as a child process for tests, either as a session of commands and JSON
 * replies over one socket, or as a single run whose output is collected from files. Both paths
 * create a temporary folder, spawn the child with stderr sent to a file there, and turn its wait
 * status into one exit number. In a session, start comes first, each send writes a line and reads
 * up to the next newline, and finish or the destructor ends the child. The recorded exit status is
 * shared by these calls and marks the child as already reaped.
 */
#include "control_client.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wordgame::testing {
namespace {

using Clock = std::chrono::steady_clock;

// mkdtemp writes the chosen name over the X's in place, so the pattern must be a mutable string.
// An empty TMPDIR counts as unset, and an empty path reports failure.
std::filesystem::path makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/wordgame-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Only a whole argument matches, so "--prefs-dir=x" does not count as "--prefs-dir".
bool hasFlag(const std::vector<std::string>& args, std::string_view flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

// The pointers refer into `strings`, which must outlive the result and stay unchanged while it is
// used. The closing null marks the end of the list for posix_spawn.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Spawns the binary with the given fds as its stdin/stdout and stderr sent to `errFile`.
pid_t spawnWordgame(const std::string& binary, std::vector<std::string> args, int inFd, int outFd,
                    const std::filesystem::path& errFile, const std::vector<std::string>& extraEnv,
                    std::string* error) {
  std::vector<std::string> argv{binary.empty() ? wordgameBinary() : binary};
  argv.insert(argv.end(), args.begin(), args.end());
  // The extra entries replace inherited ones of the same name (getenv would find the first).
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(),
                                [&](const std::string& extra) { return nameOf(extra) == nameOf(entry); });
    if (!replaced) env.push_back(std::move(entry));
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copies, so descriptors 0 and 1 survive the exec while the
  // callers' close-on-exec originals do not.
  posix_spawn_file_actions_adddup2(&actions, inFd, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  auto argvC = cStrings(argv);
  auto envC = cStrings(env);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so the message is built from rc and not errno. It
  // does not search PATH.
  int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvC.data(), envC.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error != nullptr) *error = "posix_spawn " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

// Follows the shell convention for signals: a child ended by SIGKILL (9) gives 128 + 9 = 137.
int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits up to `limit` for `pid` to exit; the exit status, or nullopt on time-out.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit) {
  // A pidfd becomes readable when the process exits, which gives the time limit that waitpid
  // lacks. Without one, waitpid only checks once and does not block.
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(limit.count()));
    close(pidfd);
    // The child is still unreaped here, so the caller has to kill it or wait again.
    if (ready <= 0) return std::nullopt;
  }
  int status = 0;
  pid_t done = waitpid(pid, &status, pidfd >= 0 ? 0 : WNOHANG);
  if (done != pid) return std::nullopt;
  return decodeStatus(status);
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json transportError(std::string message) {
  return {{"ok", false}, {"error", "control client: " + std::move(message)}};
}

}  // namespace

std::string wordgameBinary() { return WORDGAME_BINARY; }

std::unique_ptr<ControlClient> ControlClient::start(std::vector<std::string> args,
                                                    ControlClientOptions options,
                                                    std::string* error) {
  std::unique_ptr<ControlClient> client(new ControlClient());
  client->options_ = std::move(options);
  client->tempDir_ = makeTempDir();
  if (client->tempDir_.empty()) {
    if (error != nullptr) *error = "cannot create a temporary folder";
    return nullptr;
  }
  if (!hasFlag(args, "--prefs-dir")) {
    client->prefsDir_ = client->tempDir_ / "prefs";
    args.push_back("--prefs-dir");
    args.push_back(client->prefsDir_.string());
  }
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    if (error != nullptr) *error = std::string("socketpair: ") + std::strerror(errno);
    return nullptr;
  }
  client->socket_ = fds[0];
  client->pid_ = spawnWordgame(client->options_.binary, std::move(args), fds[1], fds[1], client->tempDir_ / "stderr.txt",
                               client->options_.environment, error);
  // The child holds its own copies. Were this one left open, recv would not see end of stream when
  // the child dies.
  close(fds[1]);
  if (client->pid_ < 0) return nullptr;
  return client;
}

ControlClient::~ControlClient() {
  // The child is ended and reaped before its folder goes, so it cannot write there during the
  // removal.
  kill();
  if (socket_ >= 0) close(socket_);
  std::error_code ignored;
  if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ignored);
}

void ControlClient::kill() {
  // A recorded status means the pid was reaped and may now belong to another process, so it must
  // not be signalled.
  if (pid_ < 0 || status_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) status_ = decodeStatus(status);
}

nlohmann::json ControlClient::send(std::string_view command) {
  if (pid_ < 0 || status_) return transportError("the wordgame process is not running");
  std::string line(command);
  line += '\n';
  // send may take only part of the line, so the loop continues from the first unsent byte.
  for (size_t sent = 0; sent < line.size();) {
    ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return transportError("cannot send \"" + std::string(command) + "\": " + std::strerror(errno));
    sent += static_cast<size_t>(n);
  }

  // One deadline covers the whole reply; a child that trickles bytes does not extend it.
  auto deadline = Clock::now() + options_.replyTimeout;
  while (buffer_.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      // With the child dead, a late reply cannot be taken for the answer to the next command.
      kill();
      return transportError("no reply to \"" + std::string(command) + "\" within " +
                            std::to_string(options_.replyTimeout.count()) + " ms; stderr: " +
                            stderrText());
    }
    pollfd p{socket_, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[65536];
    ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      auto code = waitForExit(pid_, options_.replyTimeout);
      if (code) status_ = code;
      return transportError("the process ended before replying to \"" + std::string(command) +
                            "\" (exit " + (code ? std::to_string(*code) : "?") +
                            "); stderr: " + stderrText());
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
  size_t end = buffer_.find('\n');
  std::string reply = buffer_.substr(0, end);
  // Bytes after the newline stay buffered and begin the next reply.
  buffer_.erase(0, end + 1);
  auto parsed = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object())
    return transportError("reply to \"" + std::string(command) + "\" is not a JSON object: " + reply);
  return parsed;
}

int ControlClient::finish() {
  if (pid_ < 0) return -1;
  if (status_) return *status_;
  // Closes only the sending direction: the child reads end of file on stdin but can still write.
  shutdown(socket_, SHUT_WR);
  if (auto code = waitForExit(pid_, options_.replyTimeout)) {
    status_ = code;
    return *code;
  }
  kill();
  return -1;
}

std::optional<int> ControlClient::exitCode() {
  if (status_ || pid_ < 0) return status_;
  if (auto code = waitForExit(pid_, options_.replyTimeout)) status_ = code;
  return status_;
}

std::string ControlClient::stderrText() const { return readFile(tempDir_ / "stderr.txt"); }

ProcessOutput runWordgame(std::vector<std::string> args, std::chrono::milliseconds limit) {
  ProcessOutput output;
  auto dir = makeTempDir();
  if (dir.empty()) return output;
  if (!hasFlag(args, "--prefs-dir")) {
    args.push_back("--prefs-dir");
    args.push_back((dir / "prefs").string());
  }
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Output goes to a file, so a child that prints a lot cannot block on a full pipe.
  int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string error;
  pid_t pid = spawnWordgame({}, std::move(args), in, out, dir / "stderr.txt", {}, &error);
  close(in);
  close(out);
  if (pid >= 0) {
    auto code = waitForExit(pid, limit);
    if (!code) {
      ::kill(pid, SIGKILL);
      // Reaps the killed child; `code` stays empty, so the exit code becomes -1.
      waitpid(pid, nullptr, 0);
    }
    output.exitCode = code.value_or(-1);
  } else {
    output.err = error;
  }
  output.out = readFile(dir / "stdout.txt");
  // Appended, so a spawn error already in `err` is kept.
  output.err += readFile(dir / "stderr.txt");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return output;
}

}  // namespace wordgame::testing
