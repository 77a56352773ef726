// Nodes that start at the same moment against one empty PostgreSQL database all come up on one
// schema: the first makes the tables while the others wait, and they find them in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/random.h"
#include "support/https_client.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace wordgame::server {
namespace {

using namespace testing;

TEST(Schema, NodesStartingTogetherOnAnEmptyDatabaseAllComeUp) {
  if (!TestDatabase().postgres()) GTEST_SKIP() << "nodes share a PostgreSQL database";
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-nodes-" + SecretHex(6));
  // The race is over in milliseconds, so a few fresh databases give it a few chances.
  for (int round = 0; round < 3; ++round) {
    TestDatabase shared;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    for (int node = 0; node < 3; ++node) {
      auto data = dir / ("round" + std::to_string(round) + "-node" + std::to_string(node));
      nodes.push_back(std::make_unique<ServerProcess>(
          data.string(), std::vector<std::string>{"--database", shared.address(), "--threads", "2"}));
    }
    for (auto& node : nodes) ASSERT_TRUE(node->listening()) << "round " << round << ":\n" << node->Output();
    // One schema: an account made through one node is known to the others.
    HttpsClient first(nodes[0]->port(), nodes[0]->ca_file());
    std::string token = first.RegisterGuest();
    for (auto& node : nodes) {
      HttpsClient other(node->port(), node->ca_file());
      EXPECT_EQ(other.Get("/api/account", token).status, 200);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wordgame::server
