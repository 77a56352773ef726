/*
 * Checks how the game decides whether a network is there. The answer comes from the kernel's IPv4
 * and IPv6 route tables, read from a folder that the tests can fill or leave missing, so the
 * machine's own routes do not matter. A server on the loopback address skips the tables and needs
 * just the loopback interface. An override, while set, replaces the computed answer.
 */
#include "platform/system_reachability.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_pki.h"

namespace wordgame {
namespace {

namespace fs = std::filesystem;

class RouteTables : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("wordgame-routes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The names used are those of the tables under /proc/net, which the reader looks for inside the
  // folder it is given.
  void write(const char* name, const std::string& text) {
    testing::writeTextFile(dir_ / name, text);
  }
  fs::path dir_;
};

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST_F(RouteTables, AnInterfaceCountsOnlyWithARouteThatIsUp) {
  // The fourth column holds the flags in hexadecimal, and its lowest bit means that the route is
  // up: 0003 has it and 0000 does not.
  write("route", std::string(kHeader) +
                     "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                     "wlan0\t000200C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
  // This table has no header, and the interface comes last with the flags just before it. The
  // wlan1 route is up, but its destination fe80:: with prefix 40 (hexadecimal, so 64 bits) is
  // link-local and leads nowhere beyond the link. The wwan0 route has prefix 00, which matches any
  // destination.
  write("ipv6_route",
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000001 00000000 00000001 wlan1\n"
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wwan0\n");
  EXPECT_TRUE(routeTableHasInterface(dir_.string(), "eth0"));
  EXPECT_FALSE(routeTableHasInterface(dir_.string(), "wlan0"));   // route not up
  EXPECT_FALSE(routeTableHasInterface(dir_.string(), "wlan1"));   // link-local only
  EXPECT_TRUE(routeTableHasInterface(dir_.string(), "wwan0"));    // IPv6 default route
  EXPECT_FALSE(routeTableHasInterface(dir_.string(), "eth1"));
}

TEST_F(RouteTables, MissingOrGarbledTablesMeanNoRoute) {
  // Neither file has been written yet, so this covers the missing tables.
  EXPECT_FALSE(routeTableHasInterface(dir_.string(), "eth0"));
  // The name eth0 does occur in both garbled files, so searching the text for it is not enough: a
  // line needs its proper columns before it counts.
  write("route", "\x01\x02 not a table\n\n\t\teth0\n");
  write("ipv6_route", "eth0 eth0 eth0\n");
  EXPECT_FALSE(routeTableHasInterface(dir_.string(), "eth0"));
  SystemReachability reachability(ReachabilityOptions{false, 0.0, dir_.string()});
  EXPECT_FALSE(reachability.queryNow());
}

TEST(Reachability, OverrideWinsAndCanBeLifted) {
  SystemReachability reachability(ReachabilityOptions{false, 0.0, "/nonexistent"});
  EXPECT_FALSE(reachability.reachable());
  reachability.setOverride(true);
  EXPECT_TRUE(reachability.reachable());
  reachability.setOverride(false);
  EXPECT_FALSE(reachability.reachable());
  // An empty optional lifts the override and the computed answer returns, which is false here
  // because there are no tables.
  reachability.setOverride(std::nullopt);
  EXPECT_FALSE(reachability.reachable());
}

TEST(Reachability, ALoopbackServerIsReachableThroughTheLoopbackInterface) {
  // No route tables at all: only the loopback rule can make this reachable.
  SystemReachability local(ReachabilityOptions{true, 0.0, "/nonexistent"});
  SystemReachability remote(ReachabilityOptions{false, 0.0, "/nonexistent"});
  EXPECT_TRUE(local.queryNow());
  EXPECT_FALSE(remote.queryNow());
}

TEST(Reachability, LoopbackHosts) {
  struct Case {
    const char* host;
    bool loopback;
  };
  const Case cases[] = {{"127.0.0.1", true},      {"127.0.0.1:8443", true}, {"127.9.9.9", true},
                        {"localhost:1", true},    {"[::1]:8443", true},     {"::1", true},
                        {"128.0.0.1", false},     {"example.test", false},  {"[fd00::2]:1", false},
                        {"", false},              {"127.0.0.1.evil", false}};
  for (const auto& c : cases) EXPECT_EQ(isLoopbackHost(c.host), c.loopback) << c.host;
}

}  // namespace
}  // namespace wordgame
