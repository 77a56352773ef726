// The deep-link socket within one process: a link handed off arrives whole, the socket is the
// user's alone, a stale socket is taken over, a running listener is not, and bad lines are refused.
#include "platform/deep_link_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <cstring>
#include <mutex>

namespace wordgame {
namespace {

// The listener's callbacks append to links and lines under the mutex, and the tests take the same
// mutex before they read them, so the callbacks may run on another thread than the test.
class DeepLinkSocketTest : public ::testing::Test {
 public:
  std::filesystem::path dir;
  std::filesystem::path socket;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> links;
  std::vector<std::string> lines;

  void SetUp() override {
    // The process id and the test's name make the folder unique, so tests that run side by side do
    // not bind the same socket path.
    dir = std::filesystem::temp_directory_path() / ("wordgame-dl-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    socket = dir / "s.sock";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A failure is recorded here and null is returned, so callers still assert on the pointer to
  // stop before they use it. Destroying the returned listener ends the listening.
  std::unique_ptr<DeepLinkListener> listen() {
    auto listener = DeepLinkListener::listen(
        socket,
        [this](std::string url) {
          std::lock_guard lock(mutex);
          links.push_back(std::move(url));
          arrived.notify_all();
        },
        [this](const std::string& line) {
          std::lock_guard lock(mutex);
          lines.push_back(line);
        });
    // The text after the check is evaluated only when the check fails, so error() is not called on
    // a good result.
    EXPECT_TRUE(listener.ok()) << listener.error().message;
    return listener.ok() ? std::move(listener.value()) : nullptr;
  }
};

TEST_F(DeepLinkSocketTest, AHandedOffLinkArrivesWholeOnAUserOnlySocket) {
  auto listener = listen();
  ASSERT_NE(listener, nullptr);
  struct stat info {};
  ASSERT_EQ(::stat(socket.c_str(), &info), 0);
  // stat puts the file type in the same field; the mask leaves the permission bits, and 0600 is
  // read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto handed = handDeepLinkOff(socket, "wordgame://signin?ab%2Fcd");
  ASSERT_TRUE(handed.ok()) << handed.error().message;
  EXPECT_TRUE(handed.value());
  // Nothing waits here, so the link callback must have run before handDeepLinkOff reports true.
  std::lock_guard lock(mutex);
  EXPECT_EQ(links, std::vector<std::string>{"wordgame://signin?ab%2Fcd"});
}

TEST_F(DeepLinkSocketTest, NobodyListeningMeansTheLinkStaysWithTheSender) {
  // Having no listener is not an error: the result is ok and holds false, which tells the sender
  // to deal with the link itself.
  auto none = handDeepLinkOff(socket, "wordgame://signin?x");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value());
  // A socket file left by a game that ended is taken over.
  {
    // The listener dies with this block and must remove its socket file, because the bind below
    // fails on a path that already exists.
    auto first = listen();
    ASSERT_NE(first, nullptr);
  }
  // bind creates the socket file and closing the descriptor leaves it on disk, so the path then
  // exists but a connection to it is refused.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  auto gone = handDeepLinkOff(socket, "wordgame://signin?x");
  ASSERT_TRUE(gone.ok());
  EXPECT_FALSE(gone.value());
  auto second = listen();
  EXPECT_NE(second, nullptr);
}

TEST_F(DeepLinkSocketTest, AFileThatIsNotASocketIsLeftAlone) {
  { std::ofstream(socket) << "keep me"; }
  // Taking over a path must not extend to ordinary files: listen fails and the content stays as it
  // was.
  EXPECT_FALSE(DeepLinkListener::listen(socket, [](std::string) {}, {}).ok());
  std::ifstream kept(socket);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

TEST_F(DeepLinkSocketTest, ARunningListenerKeepsItsSocket) {
  auto first = listen();
  ASSERT_NE(first, nullptr);
  // The refused attempt must not unlink or replace the file of the first listener; the hand-off
  // below is true only if that one still answers.
  auto second = DeepLinkListener::listen(socket, [](std::string) {}, {});
  EXPECT_FALSE(second.ok());
  EXPECT_TRUE(handDeepLinkOff(socket, "wordgame://signin?still").value());
}

TEST_F(DeepLinkSocketTest, BadLinesAreRefusedOnBothSides) {
  auto listener = listen();
  ASSERT_NE(listener, nullptr);
  // The literal is split because a hex escape takes in all the hex digits after it: unsplit, \x01b
  // would be the single character 0x1b.
  EXPECT_FALSE(handDeepLinkOff(socket, "wordgame://signin?a\x01" "b").ok());
  EXPECT_FALSE(handDeepLinkOff(socket, std::string(kMaxDeepLinkBytes + 1, 'a')).ok());
  // A raw sender that never ends its line, or sends too much, is cut off.
  const int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket.c_str());
  ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // With 600 bytes over the limit and no newline, the listener must give up on length, as the end
  // of a line never comes.
  const std::string flood(kMaxDeepLinkBytes + 600, 'x');
  (void)!::send(raw, flood.data(), flood.size(), MSG_NOSIGNAL);
  char reply[8];
  // Zero is an orderly close and -1 an error such as a reset, which can follow when a socket is
  // closed with unread data.
  EXPECT_LE(::recv(raw, reply, sizeof reply, 0), 0);  // closed without "ok"
  ::close(raw);
  // Cutting off one sender must leave the listener ready for the next.
  EXPECT_TRUE(handDeepLinkOff(socket, "wordgame://signin?after").value());
  std::lock_guard lock(mutex);
  EXPECT_EQ(links, std::vector<std::string>{"wordgame://signin?after"});
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("longer than"), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace wordgame
