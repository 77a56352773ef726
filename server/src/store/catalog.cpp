#include "store/catalog.h"

#include "core/time_text.h"

namespace wordgame::server {

const std::vector<AvatarEntry>& DefaultAvatars() {
  static const std::vector<AvatarEntry> avatars = {
      {0, 0},   {1, 0},   {2, 0},   {3, 0},   {4, 100}, {5, 150},
      {6, 200}, {7, 300}, {8, 400}, {9, 500}, {10, 750}, {11, 1000},
      {12, 1250}, {13, 1500}, {14, 2000}, {15, 2500},
  };
  return avatars;
}

const std::vector<ProductEntry>& DefaultProducts() {
  // What the client's shop sells: it counts the watched adverts up to `price` and then claims.
  static const std::vector<ProductEntry> products = {
      {"pkg-1", 5, 5000}, {"pkg-2", 10, 25000}, {"pkg-3", 20, 120000}, {"pkg-4", 25, 200000}};
  return products;
}

namespace {
// The packages the first releases seeded, which the client never sold. A database that still
// holds one of them unchanged gets the package of the same id from DefaultProducts(); a row
// changed by hand is left as it is.
const ProductEntry kFormerProducts[] = {{"pkg-1", 1, 50}, {"pkg-2", 2, 120}, {"pkg-3", 3, 200}, {"pkg-4", 5, 400}};

const ProductEntry* DefaultProduct(const std::string& id) {
  for (const auto& product : DefaultProducts())
    if (product.id == id) return &product;
  return nullptr;
}
}  // namespace

Result<void> CatalogStore::Seed() {
  Transaction tx(db_);
  if (!tx.ok()) return Error{db_.LastError()};
  const auto& lock = tx.lock();
  for (const auto& avatar : DefaultAvatars()) {
    auto stmt = db_.Prepare(lock, "INSERT INTO avatars(id, price) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    if (!stmt.Bind(1, static_cast<std::int64_t>(avatar.id)).Bind(2, static_cast<std::int64_t>(avatar.price)).Run())
      return Error{db_.LastError()};
  }
  for (const auto& product : DefaultProducts()) {
    auto stmt = db_.Prepare(lock, "INSERT INTO products(id, price, gold) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING");
    if (!stmt.Bind(1, product.id).Bind(2, static_cast<std::int64_t>(product.price))
             .Bind(3, static_cast<std::int64_t>(product.gold)).Run())
      return Error{db_.LastError()};
  }
  for (const auto& former : kFormerProducts) {
    const ProductEntry* now = DefaultProduct(former.id);
    if (!now) continue;
    auto stmt = db_.Prepare(lock, "UPDATE products SET price = ?1, gold = ?2 WHERE id = ?3 AND price = ?4 AND gold = ?5");
    if (!stmt.Bind(1, static_cast<std::int64_t>(now->price)).Bind(2, static_cast<std::int64_t>(now->gold))
             .Bind(3, former.id).Bind(4, static_cast<std::int64_t>(former.price))
             .Bind(5, static_cast<std::int64_t>(former.gold)).Run())
      return Error{db_.LastError()};
  }
  if (!tx.Commit()) return Error{db_.LastError()};
  return {};
}

std::vector<AvatarEntry> CatalogStore::Avatars() {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT id, price FROM avatars ORDER BY id");
  std::vector<AvatarEntry> avatars;
  while (stmt.Step()) avatars.push_back({static_cast<int>(stmt.Int(0)), static_cast<int>(stmt.Int(1))});
  return avatars;
}

std::vector<ProductEntry> CatalogStore::Products() {
  auto lock = db_.Lock();
  // Sorting by length first puts "pkg-2" before "pkg-10"; plain text order would reverse them.
  auto stmt = db_.Prepare(lock, "SELECT id, price, gold FROM products ORDER BY LENGTH(id), id");
  std::vector<ProductEntry> products;
  while (stmt.Step()) products.push_back({stmt.Text(0), static_cast<int>(stmt.Int(1)), static_cast<int>(stmt.Int(2))});
  return products;
}

std::optional<AvatarEntry> CatalogStore::FindAvatar(int id) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT id, price FROM avatars WHERE id = ?1");
  stmt.Bind(1, static_cast<std::int64_t>(id));
  if (!stmt.Step()) return std::nullopt;
  return AvatarEntry{static_cast<int>(stmt.Int(0)), static_cast<int>(stmt.Int(1))};
}

std::optional<ProductEntry> CatalogStore::FindProduct(const std::string& id) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT id, price, gold FROM products WHERE id = ?1");
  stmt.Bind(1, id);
  if (!stmt.Step()) return std::nullopt;
  return ProductEntry{stmt.Text(0), static_cast<int>(stmt.Int(1)), static_cast<int>(stmt.Int(2))};
}

bool CatalogStore::Owns(AccountId account, int avatar) {
  auto entry = FindAvatar(avatar);
  if (!entry) return false;
  // A free avatar belongs to everyone and needs no row in avatar_owned.
  if (entry->price == 0) return true;
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT 1 FROM avatar_owned WHERE account_id = ?1 AND avatar_id = ?2");
  stmt.Bind(1, account).Bind(2, static_cast<std::int64_t>(avatar));
  return stmt.Step();
}

std::vector<int> CatalogStore::Owned(AccountId account) {
  std::vector<int> owned;
  // Owns() looks each avatar up again, so the 16 defaults cost 29 queries: the list, 16 lookups,
  // and 12 ownership checks for those with a price.
  for (const auto& avatar : Avatars())
    if (Owns(account, avatar.id)) owned.push_back(avatar.id);
  return owned;
}

UnlockOutcome CatalogStore::Unlock(AccountId account, int avatar) {
  auto entry = FindAvatar(avatar);
  if (!entry) return UnlockOutcome::UnknownAvatar;
  // Held to the end, so Owns() and the transaction reuse this connection instead of waiting for
  // another.
  auto lock = db_.Lock();
  if (Owns(account, avatar)) return UnlockOutcome::AlreadyOwned;
  Transaction tx(db_);
  if (!tx.ok()) return UnlockOutcome::Failed;
  // The balance test and the deduction are one statement, so gold cannot change between them. With
  // 120 gold, a price of 100 leaves 20, while a price of 150 matches no row and Changes() is 0.
  auto spend = db_.Prepare(lock, "UPDATE accounts SET gold = gold - ?1 WHERE id = ?2 AND gold >= ?1");
  if (!spend.Bind(1, static_cast<std::int64_t>(entry->price)).Bind(2, account).Run())
    return UnlockOutcome::Failed;
  if (db_.Changes() != 1) return UnlockOutcome::NotEnoughGold;
  // If this insert fails, the rollback gives the gold back. Inside a caller's transaction nothing
  // is undone here, so that caller must roll back on Failed.
  auto own = db_.Prepare(lock, "INSERT INTO avatar_owned(account_id, avatar_id) VALUES (?1, ?2)");
  if (!own.Bind(1, account).Bind(2, static_cast<std::int64_t>(avatar)).Run()) return UnlockOutcome::Failed;
  return tx.Commit() ? UnlockOutcome::Unlocked : UnlockOutcome::Failed;
}

ClaimOutcome CatalogStore::Claim(AccountId account, const std::string& product, int daily_limit,
                                 TimePoint now) {
  auto entry = FindProduct(product);
  if (!entry) return ClaimOutcome::UnknownProduct;
  Transaction tx(db_);
  if (!tx.ok()) return ClaimOutcome::Failed;
  const auto& lock = tx.lock();
  // The credit comes first: its UPDATE locks the account's row until the unit ends, so claims of
  // one account run one at a time, and the count below (a statement of its own, which at READ
  // COMMITTED sees every claim committed before the lock was granted) cannot miss one that ran
  // alongside. SQLite's BEGIN IMMEDIATE serialises the whole unit anyway. Over the limit, the
  // unit is rolled back with the credit.
  auto credit = db_.Prepare(lock, "UPDATE accounts SET gold = gold + ?1 WHERE id = ?2");
  if (!credit.Bind(1, static_cast<std::int64_t>(entry->gold)).Bind(2, account).Run() || db_.Changes() != 1)
    return ClaimOutcome::Failed;
  auto count = db_.Prepare(lock,
      "SELECT COUNT(*) FROM product_claims WHERE account_id = ?1 AND product_id = ?2 AND at > ?3");
  count.Bind(1, account).Bind(2, product).Bind(3, UnixMillis(now) - 24LL * 3600 * 1000);
  if (!count.Step()) return ClaimOutcome::Failed;
  if (count.Int(0) >= daily_limit) return ClaimOutcome::LimitReached;
  auto insert = db_.Prepare(lock, "INSERT INTO product_claims(account_id, product_id, at) VALUES (?1, ?2, ?3)");
  if (!insert.Bind(1, account).Bind(2, product).Bind(3, UnixMillis(now)).Run()) return ClaimOutcome::Failed;
  return tx.Commit() ? ClaimOutcome::Claimed : ClaimOutcome::Failed;
}

}  // namespace wordgame::server
