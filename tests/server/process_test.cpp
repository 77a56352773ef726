// The executable itself: --help, the port file, and a clean stop on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/random.h"
#include "support/child_process.h"
#include "support/https_client.h"

namespace wordgame::server {
namespace {

using testing::Child;
using testing::ReadUntil;
using testing::Spawn;
using testing::Wait;

// The stop text \x04 is not expected in the output, so the read gathers what the process prints
// before its exit code is collected.
TEST(Process, HelpNamesTheOptions) {
  Child child = Spawn({WORDGAME_SERVER_BINARY, "--help"});
  std::string out = ReadUntil(child.output, "\x04");
  EXPECT_EQ(Wait(child.pid), 0);
  for (const char* option : {"--data-dir", "--port-file", "--set", "admin", "post-news"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
  close(child.output);
  // 99999 is above 65535, the highest TCP port. A bad option value ends with exit code 2, while
  // the unknown setting further down ends with 1.
  Child bad = Spawn({WORDGAME_SERVER_BINARY, "--port", "99999", "--data-dir", "/tmp/x"});
  ReadUntil(bad.output, "\x04");
  EXPECT_EQ(Wait(bad.pid), 2);
  close(bad.output);
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-process-" + SecretHex(6));
  // The options themselves are well formed here and port 0 is valid, so the setting's name is the
  // one thing left to refuse. The message has to repeat that name.
  Child unknown = Spawn({WORDGAME_SERVER_BINARY, "--data-dir", dir.string(), "--port", "0", "--set", "no.such=1"});
  std::string said = ReadUntil(unknown.output, "\x04");
  EXPECT_EQ(Wait(unknown.pid), 1);
  EXPECT_NE(said.find("unknown setting no.such"), std::string::npos) << said;
  close(unknown.output);
  std::filesystem::remove_all(dir);
}

TEST(Process, WritesThePortFileServesAndStopsOnSignals) {
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-process-" + SecretHex(6));
  std::string port_file = (dir / "port").string();
  std::filesystem::create_directories(dir);
  for (int signal : {SIGTERM, SIGINT}) {
    // Both rounds share one directory. Removing the old port file means the number read below must
    // come from this process, while the data directory stays, so the SIGINT round starts on data
    // left by the SIGTERM round.
    std::filesystem::remove(port_file);
    Child child = Spawn({WORDGAME_SERVER_BINARY, "--data-dir", (dir / "data").string(), "--port", "0", "--port-file",
                         port_file, "--set", "bot.wait.seconds=0.2"});
    // The file is opened only after this line appears; reading earlier could find it absent or
    // empty.
    std::string out = ReadUntil(child.output, "listening on");
    ASSERT_NE(out.find("listening on"), std::string::npos) << out;
    std::ifstream in(port_file);
    // If the file is missing or holds no number, port is 0 and the ASSERT_GT below ends the test
    // before any connection is tried.
    int port = 0;
    in >> port;
    ASSERT_GT(port, 0);
    EXPECT_NE(out.find(std::to_string(port)), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "ca.pem"));
    testing::HttpsClient http(static_cast<unsigned short>(port), (dir / "data" / "ca.pem").string());
    EXPECT_EQ(http.Post("/api/launch", R"({"version":1})").status, 200);
    // An unhandled signal would kill the process with neither the "stopped" line nor exit code 0,
    // so the two checks together show an orderly stop.
    kill(child.pid, signal);
    std::string rest = ReadUntil(child.output, "stopped");
    EXPECT_NE(rest.find("stopped"), std::string::npos) << rest;
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.output);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::server
