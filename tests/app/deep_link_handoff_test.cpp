// Two real processes: a running game listening for deep links, and a second `wordgame LINK` that
// hands its link over and exits; the running one receives it on the main thread. Links also come
// in through the control protocol's deeplink command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/control_client.h"

namespace wordgame::testing {
namespace {

std::vector<std::string> logLines(ControlClient& client) {
  return client.send("log").value("lines", std::vector<std::string>{});
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(DeepLinkHandOff, ASecondProcessHandsItsLinkToTheRunningGameAndExits) {
  const auto dir = std::filesystem::temp_directory_path() / ("wordgame-handoff-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string socket = (dir / "deeplink.sock").string();
  std::string error;
  auto running = ControlClient::start({"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Loading",
                                       "--deeplink-socket", socket},
                                      {}, &error);
  ASSERT_NE(running, nullptr) << error;
  ASSERT_TRUE(running->send("frames 2").value("ok", false));
  struct stat info {};
  ASSERT_EQ(::stat(socket.c_str(), &info), 0) << running->stderrText();
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ProcessOutput second = runWordgame({"--deeplink-socket", socket, "wordgame://signin?hand-off-code"},
                                     std::chrono::seconds(20));
  EXPECT_EQ(second.exitCode, 0) << second.err;

  // The receiver (the loading scene's LoginDeepLink) has it in the next frame; with no active
  // manager it is ignored, logged without its code.
  ASSERT_TRUE(running->send("frames 2").value("ok", false));
  auto lines = logLines(*running);
  EXPECT_TRUE(anyLineHas(lines, "Deep link ignored (no active manager): wordgame://signin")) << running->stderrText();
  EXPECT_FALSE(anyLineHas(lines, "hand-off-code"));

  // The same path from the control protocol; a link of another kind is only logged.
  ASSERT_TRUE(running->send("deeplink \"https://elsewhere.test/x?private\"").value("ok", false));
  lines = logLines(*running);
  EXPECT_TRUE(anyLineHas(lines, "Deep link ignored (not a sign-in link of this game): https://elsewhere.test/x"));
  EXPECT_FALSE(anyLineHas(lines, "private"));

  EXPECT_EQ(running->finish(), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));  // removed when the game ends
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::testing
