/*
 * Runs the server as a child process in a temporary folder and learns its port from a file the
 * child writes. Both factories prepare the folder, then call spawn, which starts the binary and
 * blocks until the port can be read, the child exits or the time limit passes. The port is kept,
 * so a restart can reuse the address along with the data. A positive pid_ means a child that still
 * has to be reaped; stop and kill reset it to -1, which makes repeated calls, the destructor's
 * included, do nothing.
 */
#include "local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace wordgame::testing {
namespace {

namespace fs = std::filesystem;

// A descriptor that becomes readable when the process exits, so exits are waited for, not polled.
int processFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// Zero means "no port yet": a missing, empty or unreadable file gives it, and so does a number out
// of range such as 70000.
int readPort(const fs::path& file) {
  std::ifstream in(file);
  int port = 0;
  if (in >> port && port > 0 && port < 65536) return port;
  return 0;
}

// Waits for `file` to appear in its folder (the server renames it into place) or the child to
// exit, within `limit`.
int waitForPortFile(const fs::path& file, pid_t child, std::chrono::milliseconds limit) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0) return 0;
  // The folder is watched because the file may not exist yet.
  inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const int exited = processFd(child);
  // Read only after the watch is set: a file that came earlier is found here, and a later one
  // raises an event. In the reverse order, one arriving in between would be missed until the
  // limit.
  int port = readPort(file);
  while (port == 0) {
    // Worked out anew each round, so events for other files cannot stretch the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{watch, POLLIN, 0}, {exited, POLLIN, 0}};
    // Without a process descriptor only the folder is polled, and the second revents keeps its
    // initial 0.
    poll(fds, exited >= 0 ? 2 : 1, static_cast<int>(left.count()));
    char buffer[4096];
    // Empties the queue, or the next poll would return at once. The descriptor is non-blocking, so
    // the loop ends when nothing is left.
    while (read(watch, buffer, sizeof buffer) > 0) {
    }
    // The file is read before the exit is considered, so a port written just before the child died
    // still counts.
    port = readPort(file);
    if (port == 0 && (fds[1].revents & POLLIN) != 0) break;  // it died
  }
  close(watch);
  if (exited >= 0) close(exited);
  return port;
}

}  // namespace

std::string wordgameServerBinary() {
  // WORDGAME_SERVER_BIN runs another build of the server (for example a release build).
  if (const char* other = std::getenv("WORDGAME_SERVER_BIN"); other != nullptr && *other != '\0') return other;
  return WORDGAME_SERVER_BINARY;
}

std::unique_ptr<LocalServer> LocalServer::inFreshFolder(const std::vector<std::string>& settings) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<LocalServer> server(new LocalServer());
  std::random_device seed;
  server->dir_ = fs::temp_directory_path() / ("wordgame-server-" + std::to_string(getpid()) + "-" +
                                              std::to_string(seed()));
  server->dataDir_ = server->dir_ / "data";
  fs::create_directories(server->dataDir_);
  server->settings_ = settings;
  return server;
}

std::unique_ptr<LocalServer> LocalServer::start(const std::vector<std::string>& settings,
                                                std::string* error, std::chrono::milliseconds limit) {
  auto server = inFreshFolder(settings);
  // Returning null destroys the server and its folder, so spawn copies the log into the error text
  // first.
  if (!server->spawn(0, error, limit)) return nullptr;
  return server;
}

std::unique_ptr<LocalServer> LocalServer::startNode(const std::vector<std::string>& settings,
                                                    const std::vector<std::string>& nodeArgs,
                                                    const LocalServer* sameCertificateAs, std::string* error) {
  auto server = inFreshFolder(settings);
  // The copies must be in place before spawn, and the other server must already have written its
  // files: copy_file throws if one is missing.
  if (sameCertificateAs != nullptr) {
    for (const char* pem : {"ca.pem", "ca-key.pem", "server.pem", "server-key.pem"})
      fs::copy_file(sameCertificateAs->dataDir_ / pem, server->dataDir_ / pem);
  }
  server->extraArgs_ = nodeArgs;
  if (!server->spawn(0, error, std::chrono::seconds(20))) return nullptr;
  return server;
}

void LocalServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool LocalServer::restart(std::string* error, std::chrono::milliseconds limit) {
  stop();
  return spawn(port_, error, limit);
}

// Starts the server on `port` (0: any free one) and waits for its port file.
bool LocalServer::spawn(int port, std::string* error, std::chrono::milliseconds limit) {
  const fs::path portFile = dir_ / "port";
  std::error_code ignored;
  // On a restart the old file would be read straight away and the server reported up before it is.
  fs::remove(portFile, ignored);
  std::vector<std::string> args = {wordgameServerBinary(), "--data-dir", dataDir_.string(), "--port",
                                   std::to_string(port), "--port-file", portFile.string(), "--threads", "2"};
  for (const auto& setting : settings_) {
    args.push_back("--set");
    args.push_back(setting);
  }
  args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must not change until the spawn is done.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string logPath = (dir_ / "server.log").string();
  // Appending keeps the output from before a restart in the same log.
  posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  const int spawned = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    if (error) *error = "cannot start " + args[0];
    pid_ = -1;
    return false;
  }
  // On failure pid_ stays set, even if the child has died, so that stop can still reap it.
  port_ = waitForPortFile(portFile, pid_, limit);
  if (port_ == 0) {
    if (error) *error = "wordgame-server did not come up: " + logText();
    return false;
  }
  return true;
}

std::vector<std::string> LocalServer::clientFlags() const {
  return {"--server", baseUrl(), "--ca-file", caFile().string()};
}

void LocalServer::stop() {
  if (pid_ <= 0) return;
  const int exited = processFd(pid_);
  ::kill(pid_, SIGTERM);
  pollfd fd{exited, POLLIN, 0};
  // If no process descriptor could be opened, gone is false and SIGKILL follows without the wait.
  const bool gone = exited >= 0 && poll(&fd, 1, 2000) == 1;  // a grace period for a clean exit
  if (exited >= 0) close(exited);
  if (!gone) ::kill(pid_, SIGKILL);
  // Until this call the exited child keeps its pid, so the signals above cannot reach an unrelated
  // process.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string LocalServer::logText() const {
  std::ifstream in(dir_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

LocalServer::~LocalServer() {
  // The process must be gone before its folder is removed, or it could still write there. The
  // error code overload keeps a failed removal from throwing out of the destructor.
  stop();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

}  // namespace wordgame::testing
