// Caps on open connections: a peer past its cap, or anyone past the overall cap, is refused at
// once; other peers are served meanwhile; a connection that sends nothing is closed soon; and a
// connection that ends gives its place back.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "net/connection_limiter.h"
#include "support/https_client.h"
#include "support/silent_connection.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using namespace testing;
namespace ip = boost::asio::ip;

TEST(ConnectionLimiter, AdmitsUpToEachCapAndTakesPlacesBack) {
  ConnectionLimiter limiter;
  const ConnectionLimits limits{3, 2};
  std::deque<ConnectionLimiter::Slot> held;
  auto admit = [&](const char* peer) {
    auto slot = limiter.Admit(ip::make_address(peer), limits);
    if (slot) held.push_back(std::move(*slot));
    return slot.has_value();
  };
  const std::pair<const char*, bool> steps[] = {
      {"10.0.0.1", true}, {"10.0.0.1", true}, {"10.0.0.1", false},  // per address
      {"::ffff:10.0.0.1", false},                                    // the same peer over IPv6
      {"10.0.0.2", true}, {"10.0.0.3", false},                       // overall
  };
  for (const auto& [peer, admitted] : steps) EXPECT_EQ(admit(peer), admitted) << peer;
  EXPECT_EQ(limiter.Open(), 3u);
  EXPECT_EQ(limiter.TakeRefused(), 3u);
  EXPECT_EQ(limiter.TakeRefused(), 0u);
  held.pop_front();  // one of 10.0.0.1's connections ends
  EXPECT_TRUE(admit("10.0.0.3"));
  EXPECT_FALSE(admit("10.0.0.4"));
  held.clear();
  EXPECT_EQ(limiter.Open(), 0u);
  EXPECT_TRUE(admit("10.0.0.1"));
}

// Plain TCP connections from a loopback source address that send nothing.
std::vector<int> OpenSilent(unsigned short port, const char* source, int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) {
    int fd = SilentConnection(port, source);
    EXPECT_GE(fd, 0) << "connection " << i << " from " << source;
    if (fd >= 0) fds.push_back(fd);
  }
  return fds;
}

// How many of `fds` the server has closed, waiting up to `seconds` for `expected` of them.
int ClosedByServer(const std::vector<int>& fds, int expected, double seconds) {
  std::vector<bool> closed(fds.size(), false);
  int count = 0;
  auto check = [&] {
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (closed[i]) continue;
      char byte;
      ssize_t n = recv(fds[i], &byte, 1, MSG_DONTWAIT | MSG_PEEK);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        closed[i] = true;
        ++count;
      }
    }
    return count >= expected;
  };
  Eventually(check, seconds);
  check();  // anything closed beyond the expected count shows too
  return count;
}

void CloseAll(std::vector<int>& fds) {
  for (int fd : fds) close(fd);
  fds.clear();
}

TEST(ConnectionCaps, ExcessIsRefusedAtOnceAndOtherPeersAreServed) {
  TestServer server(TestServerOptions{{{"connections.per.address.max", "40"},
                                       {"connections.max", "60"},
                                       {"connections.first.bytes.seconds", "600"}}});
  auto first = OpenSilent(server.port(), "127.0.0.1", 50);
  EXPECT_EQ(ClosedByServer(first, 10, 10), 10) << "the ten over the address cap";
  ASSERT_TRUE(Eventually([&] { return server.server().connections().Open() == 40; }));

  // Another peer is served while the first one holds its whole share.
  HttpsClient other(server.port(), server.ca_file());
  other.FromAddress("127.0.0.2");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(other.Post("/api/launch", R"({"version":1})").status, 200);
  double served_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("served_ms", std::to_string(served_ms));
  // The aim is 50 ms; the bound leaves room for a loaded two-core machine.
  EXPECT_LT(served_ms, 2000);
  ASSERT_TRUE(Eventually([&] { return server.server().connections().Open() == 40; }));

  auto second = OpenSilent(server.port(), "127.0.0.2", 30);
  EXPECT_EQ(ClosedByServer(second, 10, 10), 10) << "the ten over the overall cap";
  EXPECT_EQ(ClosedByServer(first, 10, 0), 10) << "the admitted ones stay";

  // Ended connections give their places back.
  CloseAll(first);
  ASSERT_TRUE(Eventually([&] { return server.server().connections().Open() == 20; }));
  HttpsClient third(server.port(), server.ca_file());
  third.FromAddress("127.0.0.3");
  EXPECT_EQ(third.Post("/api/launch", R"({"version":1})").status, 200);
  server.Advance(10);
  EXPECT_TRUE(server.log().Contains("refused 20 connections over the caps"));
  CloseAll(second);
}

TEST(ConnectionCaps, AConnectionThatSendsNothingIsClosedSoon) {
  TestServer server(TestServerOptions{{{"connections.first.bytes.seconds", "0.2"}}});
  auto silent = OpenSilent(server.port(), "127.0.0.1", 3);
  // Well past the configured wait, well short of the old handshake time-out of 15 s.
  EXPECT_EQ(ClosedByServer(silent, 3, 10), 3);
  EXPECT_TRUE(Eventually([&] { return server.server().connections().Open() == 0; }));
  CloseAll(silent);
}

}  // namespace
}  // namespace wordgame::server
