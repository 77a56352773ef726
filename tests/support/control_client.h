#pragma once
// Drives the real `wordgame` binary from a test.
//
//   auto client = ControlClient::start({"--headless", "--control", "stdio", "--clock", "manual",
//                                       "--scene", "Demo"});
//   auto reply = client->send("tap OpenButton");      // one command, one parsed JSON reply
//   EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
//
// The child gets a fresh preferences folder (unless the arguments name one with --prefs-dir) and
// its stdin/stdout are a socket pair, so a dead child never raises SIGPIPE in the test. Every
// read has a real-time limit: a reply that does not come in time becomes
// {"ok":false,"error":"control client: ..."} and the child is killed, so a test can fail but
// never hang. The destructor kills the child if it still runs and removes the temporary folder.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/types.h>

namespace wordgame::testing {

// Path of the wordgame binary in the build tree (a CMake compile definition).
std::string wordgameBinary();

struct ControlClientOptions {
  // Longest real-time wait for one reply; keep it above the TIMEOUT of any "wait" command sent.
  std::chrono::milliseconds replyTimeout{15000};
  // Extra environment entries ("NAME=value") on top of the test's environment.
  std::vector<std::string> environment;
  // Another wordgame binary (an installed one); empty: the build tree's.
  std::string binary;
};

class ControlClient {
 public:
  // Starts wordgame with `args`; --prefs-dir is added (a fresh temporary folder) when absent.
  // Returns null and fills `error` when the process cannot be started.
  static std::unique_ptr<ControlClient> start(std::vector<std::string> args,
                                              ControlClientOptions options = {},
                                              std::string* error = nullptr);
  ~ControlClient();
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // Sends one command line and returns its reply parsed as JSON. Transport failures (time-out,
  // child gone, a reply that is not JSON) come back as {"ok":false,"error":"control client: ..."}.
  nlohmann::json send(std::string_view command);

  // Closes the child's stdin and waits (within the reply time-out) for it to exit; kills it when
  // it does not. Returns its exit status (128 + signal for a signal), or -1 if it had to be killed.
  int finish();

  // Exit status once the child has exited on its own (for example after "quit").
  std::optional<int> exitCode();

  const std::filesystem::path& prefsDir() const { return prefsDir_; }
  // What the child wrote to stderr so far (it goes to a file in the temporary folder).
  std::string stderrText() const;

 private:
  ControlClient() = default;
  void kill();

  pid_t pid_ = -1;
  int socket_ = -1;
  std::string buffer_;
  std::optional<int> status_;
  ControlClientOptions options_;
  std::filesystem::path tempDir_;
  std::filesystem::path prefsDir_;
};

struct ProcessOutput {
  int exitCode = -1;  // -1 when it had to be killed at the time limit
  std::string out;
  std::string err;
};

// Runs wordgame with `args` to completion (killed after `limit`), capturing stdout and stderr.
// A fresh --prefs-dir is added when absent.
ProcessOutput runWordgame(std::vector<std::string> args,
                          std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace wordgame::testing
