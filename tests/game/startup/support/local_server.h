#pragma once
// Runs the real wordgame-server for a test or benchmark: a fresh data folder, a free port on
// 127.0.0.1 (read from its --port-file, watched with inotify rather than polled), and the CA it
// writes for the client to trust. The destructor stops the server and removes the folder.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wordgame::testing {

class LocalServer {
 public:
  // `settings` are --set KEY=VALUE pairs. Null (with `error` filled) when it does not come up
  // within `limit`.
  static std::unique_ptr<LocalServer> start(const std::vector<std::string>& settings = {},
                                            std::string* error = nullptr,
                                            std::chrono::milliseconds limit = std::chrono::seconds(20));
  // One node of several: `nodeArgs` are added to its command line (--database, --bus, --node)
  // and, when `sameCertificateAs` is given, it presents that server's certificate, as nodes
  // behind one address do.
  static std::unique_ptr<LocalServer> startNode(const std::vector<std::string>& settings,
                                                const std::vector<std::string>& nodeArgs,
                                                const LocalServer* sameCertificateAs, std::string* error = nullptr);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::filesystem::path caFile() const { return dataDir_ / "ca.pem"; }
  // The client flags that point wordgame at this server.
  std::vector<std::string> clientFlags() const;
  // Stops the process (SIGTERM, then SIGKILL after a grace period); the port is then closed.
  void stop();
  // Stops it and starts it again on the same port and data folder (accounts and matches kept).
  bool restart(std::string* error = nullptr, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Kills the process without warning (SIGKILL), as a machine that dies would.
  void kill();
  std::string logText() const;

 private:
  LocalServer() = default;
  static std::unique_ptr<LocalServer> inFreshFolder(const std::vector<std::string>& settings);
  bool spawn(int port, std::string* error, std::chrono::milliseconds limit);

  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path dir_;
  std::filesystem::path dataDir_;
  std::vector<std::string> settings_;
  std::vector<std::string> extraArgs_;
};

// Path of the server binary: $WORDGAME_SERVER_BIN when set, else the one in the build tree.
std::string wordgameServerBinary();

}  // namespace wordgame::testing
