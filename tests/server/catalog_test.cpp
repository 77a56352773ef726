// The advert-reward packages in the store: an older database gets the packages the client sells,
// and the daily claim limit holds however many claims of one account run at once, through one
// connection pool or two (two nodes on one database).
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "store/accounts.h"
#include "store/catalog.h"
#include "store/schema.h"
#include "support/test_database.h"

namespace wordgame::server {
namespace {

using namespace testing;

std::unique_ptr<Database> OpenWithSchema(TestDatabase& where, int pool_size) {
  auto opened = where.Open(pool_size);
  EXPECT_TRUE(opened.ok()) << opened.error().message;
  if (!opened) return nullptr;
  auto schema = CreateSchema(*opened.value());
  EXPECT_TRUE(schema.ok()) << schema.error().message;
  return std::move(opened.value());
}

TEST(Catalog, AnOlderDatabaseGetsThePackagesTheClientSellsAndKeepsHandChangedRows) {
  TestDatabase where;
  auto db = OpenWithSchema(where, 1);
  ASSERT_TRUE(db);
  {
    auto lock = db->Lock();
    // What the first releases seeded; pkg-3 was then changed by hand.
    ASSERT_TRUE(db->Exec(lock, "INSERT INTO products(id, price, gold) VALUES ('pkg-1', 1, 50), ('pkg-2', 2, 120), "
                               "('pkg-3', 3, 999), ('pkg-4', 5, 400)"));
  }
  CatalogStore catalog(*db);
  ASSERT_TRUE(catalog.Seed().ok());
  auto products = catalog.Products();
  ASSERT_EQ(products.size(), 4u);
  const ProductEntry expected[] = {{"pkg-1", 5, 5000}, {"pkg-2", 10, 25000}, {"pkg-3", 3, 999}, {"pkg-4", 25, 200000}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(products[i].id, expected[i].id);
    EXPECT_EQ(products[i].price, expected[i].price) << products[i].id;
    EXPECT_EQ(products[i].gold, expected[i].gold) << products[i].id;
  }
}

// 60 claims of one package at once, 12 for each of 5 accounts, against a limit of 10: each
// account gets exactly 10, and its gold says so.
TEST(Catalog, ParallelClaimsNeverPassTheDailyLimit) {
  constexpr int kAccounts = 5, kClaimsEach = 12, kLimit = 10;
  TestDatabase where;
  auto first = OpenWithSchema(where, 8);
  auto second = OpenWithSchema(where, 8);  // another node's pool on the same database
  ASSERT_TRUE(first && second);
  CatalogStore seeding(*first);
  ASSERT_TRUE(seeding.Seed().ok());
  AccountStore accounts(*first);
  const TimePoint now{};
  std::vector<AccountId> ids;
  for (int i = 0; i < kAccounts; ++i) {
    auto made = accounts.Create(AccountKind::Guest, "p" + std::to_string(i), 0, now);
    ASSERT_TRUE(made.ok()) << made.error().message;
    ids.push_back(made->id);
  }
  std::atomic<int> granted[kAccounts] = {}, refused[kAccounts] = {}, failed{0};
  std::latch go(kAccounts * kClaimsEach);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAccounts * kClaimsEach; ++t)
    threads.emplace_back([&, t] {
      CatalogStore catalog(t % 2 ? *second : *first);
      go.arrive_and_wait();
      switch (catalog.Claim(ids[static_cast<std::size_t>(t % kAccounts)], "pkg-1", kLimit, now)) {
        case ClaimOutcome::Claimed: ++granted[t % kAccounts]; break;
        case ClaimOutcome::LimitReached: ++refused[t % kAccounts]; break;
        default: ++failed;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  for (int i = 0; i < kAccounts; ++i) {
    EXPECT_EQ(granted[i], kLimit) << "account " << i;
    EXPECT_EQ(refused[i], kClaimsEach - kLimit) << "account " << i;
    auto account = accounts.Get(ids[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->gold, kLimit * 5000) << "account " << i;
  }
}

}  // namespace
}  // namespace wordgame::server
