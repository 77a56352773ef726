// The Redis bus on its own: two nodes racing for one matchmaking queue, and messages and commands
// crossing from one node to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "bus/redis_bus.h"
#include "support/test_redis.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using testing::Eventually;

class RecordingSink final : public QueueSink {
 public:
  void Deliver(Queue queue, const std::string& json_body) override {
    std::lock_guard lock(mutex_);
    got_.push_back((queue == Queue::Error ? "error " : "match ") + json_body);
  }
  std::vector<std::string> Got() {
    std::lock_guard lock(mutex_);
    return got_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> got_;
};

class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!redis_.available()) GTEST_SKIP() << "redis-server is missing; run ./go setup";
    a_ = Node("node-a", broker_a_);
    b_ = Node("node-b", broker_b_);
  }
  std::unique_ptr<RedisBus> Node(const std::string& name, Broker& broker) {
    auto bus = RedisBus::Create(redis_.url(), name, broker, log_);
    if (!bus) throw std::runtime_error(bus.error().message);
    auto* raw = bus.value().get();
    broker.OnPresence([raw](AccountId player, bool arrived) {
      arrived ? raw->PlayerArrived(player) : raw->PlayerLeft(player);
    });
    return std::move(bus.value());
  }

  testing::TestRedis redis_;
  testing::LogRecorder recorder_;
  Log log_{recorder_.Sink()};
  Broker broker_a_, broker_b_;
  std::unique_ptr<RedisBus> a_, b_;
};

TEST_F(BusTest, TwoNodesRacingForOneQueueNeverTakeAWaiterTwice) {
  constexpr AccountId kPlayers = 400;
  std::atomic<AccountId> next{1};
  std::mutex mutex;
  std::map<AccountId, int> paired;  // how often each player was taken into a match
  std::atomic<int> failures{0};
  TimePoint now = std::chrono::system_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    RedisBus& bus = t % 2 == 0 ? *a_ : *b_;
    threads.emplace_back([&, t] {
      for (AccountId player = next++; player <= kPlayers; player = next++) {
        // Every fifth player gives up at once: a cancelled waiter must never be paired later.
        auto joined = bus.Join(0, player, now);
        if (!joined) {
          ++failures;
          continue;
        }
        if (joined->kind == JoinKind::Paired) {
          std::lock_guard lock(mutex);
          ++paired[player];
          ++paired[joined->rival];
        } else if (player % 5 == 0 && t % 2 == 1) {
          auto left = bus.Leave(player);
          std::lock_guard lock(mutex);
          if (left && left.value()) paired[player] += 100;  // marks "left the queue"
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(failures, 0);
  std::size_t in_matches = 0, left = 0;
  for (const auto& [player, count] : paired) {
    EXPECT_TRUE(count == 1 || count == 100) << "player " << player << " taken " << count % 100 << " times"
                                            << (count >= 100 ? " after leaving" : "");
    (count == 1 ? in_matches : left) += 1;
  }
  EXPECT_EQ(in_matches % 2, 0u);
  // Everyone is in exactly one place: a match, out of the queue, or still waiting.
  EXPECT_EQ(in_matches + left + a_->WaitingCount(), static_cast<std::size_t>(kPlayers));
  EXPECT_LE(a_->WaitingCount(), 1u) << "waiters left over while others queued behind them";
}

TEST_F(BusTest, TheFirstWaiterIsTakenOnceTheWaitIsOverAndOnlyOnce) {
  TimePoint since = std::chrono::system_clock::now();
  ASSERT_EQ(a_->Join(1, 7, since)->kind, JoinKind::Queued);
  EXPECT_EQ(b_->Join(1, 7, since)->kind, JoinKind::AlreadyWaiting);
  EXPECT_FALSE(b_->TakeWaitingSince(1, since - std::chrono::seconds(1)).value()) << "has not waited long enough";
  auto first = a_->TakeWaitingSince(1, since);
  auto second = b_->TakeWaitingSince(1, since);
  ASSERT_TRUE(first.value());
  EXPECT_EQ(*first.value(), 7);
  EXPECT_FALSE(second.value());
  EXPECT_FALSE(a_->IsWaiting(7).value());
  ASSERT_TRUE(b_->Requeue(1, 7, since));
  EXPECT_EQ(a_->Join(1, 8, since)->rival, 7) << "put back at the front";
}

TEST_F(BusTest, MessagesReachThePlayersSessionsOnEveryNodeOnce) {
  auto here = std::make_shared<RecordingSink>();
  auto there = std::make_shared<RecordingSink>();
  broker_a_.Attach(5, here);
  broker_b_.Attach(5, there);
  ASSERT_TRUE(Eventually([&] { return a_->Listening(5) && b_->Listening(5); }));
  // From one node, in the order sent, to the sessions on both nodes.
  a_->Send(5, Queue::Match, R"({"event":"started"})");
  a_->Send(5, Queue::Error, R"({"entity":"room"})");
  b_->Send(5, Queue::Match, R"({"event":"canceled"})");
  ASSERT_TRUE(Eventually([&] { return here->Got().size() == 3 && there->Got().size() == 3; }));
  for (const auto& got : {here->Got(), there->Got()}) {
    auto started = std::find(got.begin(), got.end(), R"(match {"event":"started"})");
    auto error = std::find(got.begin(), got.end(), R"(error {"entity":"room"})");
    EXPECT_LT(started, error);
    EXPECT_NE(error, got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), R"(match {"event":"canceled"})"), got.end());
  }

  // Once the player has left node b, b stops listening for it.
  broker_b_.Detach(5, there.get());
  ASSERT_TRUE(Eventually([&] { return !b_->Listening(5); }));
  a_->Send(5, Queue::Match, R"({"event":"canceled"})");
  ASSERT_TRUE(Eventually([&] { return here->Got().size() == 4; }));
  EXPECT_EQ(there->Got().size(), 3u);
}

TEST_F(BusTest, CommandsGoToTheHolderAndAMatchIsTakenOverOnlyOnceItsHolderIsGone) {
  std::mutex mutex;
  std::vector<std::string> at_a;
  a_->OnCommand([&](const std::string& command) {
    std::lock_guard lock(mutex);
    at_a.push_back(command);
  });
  ASSERT_TRUE(a_->Hold(41, {5, 6}, Seconds(60)).ok());
  auto route = b_->Locate(6);
  ASSERT_TRUE(route.value());
  EXPECT_EQ(route.value()->match, 41);
  EXPECT_EQ(route.value()->holder, "node-a");
  ASSERT_TRUE(Eventually([&] { return b_->Forward(*route.value(), "submit").value(); }));
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return !at_a.empty();
  }));
  EXPECT_EQ(at_a.front(), "submit");
  EXPECT_FALSE(b_->Adopt(*route.value()).value()) << "node a still beats";

  a_.reset();  // stops, and its heartbeat goes with it
  EXPECT_FALSE(b_->Forward(*route.value(), "submit").value());
  EXPECT_TRUE(b_->Adopt(*route.value()).value());
  auto c = RedisBus::Create(redis_.url(), "node-c", broker_a_, log_);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c.value()->Adopt(*route.value()).value()) << "node b took it first";
  EXPECT_EQ(c.value()->Locate(5).value()->holder, "node-b");

  b_->Release(41, 5);
  EXPECT_FALSE(b_->Locate(5).value());
  EXPECT_TRUE(b_->Locate(6).value());
}

TEST_F(BusTest, ANameInUseByALiveNodeIsRefused) {
  Broker broker;
  auto twin = RedisBus::Create(redis_.url(), "node-a", broker, log_);
  ASSERT_FALSE(twin);
  EXPECT_NE(twin.error().message.find("already runs as node-a"), std::string::npos) << twin.error().message;
}

TEST(BusAddress, ReadsHostPortAndDatabase) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    int db;
  };
  for (const auto& c : {Case{"redis://127.0.0.1:6380", "127.0.0.1", 6380, 0},
                        Case{"redis://localhost", "localhost", 6379, 0},
                        Case{"redis://[::1]:7000/3", "::1", 7000, 3}}) {
    auto address = ParseRedisAddress(c.url);
    ASSERT_TRUE(address) << c.url << ": " << address.error().message;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->db, c.db) << c.url;
  }
  for (const char* bad : {"http://x:1", "redis://", "redis://h:0", "redis://h:99999", "redis://h:1/x"})
    EXPECT_FALSE(ParseRedisAddress(bad)) << bad;
  // An address with a password is refused without the password in the message.
  auto secret = ParseRedisAddress("redis://user:hunter2@127.0.0.1:6379");
  ASSERT_FALSE(secret);
  EXPECT_EQ(secret.error().message.find("hunter2"), std::string::npos) << secret.error().message;
}

}  // namespace
}  // namespace wordgame::server
