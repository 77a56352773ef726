#include "store/catalog.h"

#include "core/time_text.h"

namespace wordgame::server {

const std::vector<AvatarEntry>& AvatarCatalogue() {
  static const std::vector<AvatarEntry> avatars = {
      {0, 0},   {1, 0},   {2, 0},   {3, 0},   {4, 100}, {5, 150},
      {6, 200}, {7, 300}, {8, 400}, {9, 500}, {10, 750}, {11, 1000},
  };
  return avatars;
}

const std::vector<ProductEntry>& ProductCatalogue() {
  static const std::vector<ProductEntry> products = {
      {"pkg-1", 1, 50}, {"pkg-2", 2, 120}, {"pkg-3", 3, 200}, {"pkg-4", 5, 400}};
  return products;
}

std::optional<AvatarEntry> FindAvatar(int id) {
  for (const auto& avatar : AvatarCatalogue())
    if (avatar.id == id) return avatar;
  return std::nullopt;
}

std::optional<ProductEntry> FindProduct(const std::string& id) {
  for (const auto& product : ProductCatalogue())
    if (product.id == id) return product;
  return std::nullopt;
}

bool CatalogStore::Owns(AccountId account, int avatar) {
  auto entry = FindAvatar(avatar);
  if (!entry) return false;
  if (entry->price == 0) return true;
  auto lock = db_.Lock();
  auto stmt = db_.Prepare("SELECT 1 FROM avatar_owned WHERE account_id = ?1 AND avatar_id = ?2");
  stmt.Bind(1, account).Bind(2, static_cast<std::int64_t>(avatar));
  return stmt.Step();
}

std::vector<int> CatalogStore::Owned(AccountId account) {
  std::vector<int> owned;
  for (const auto& avatar : AvatarCatalogue())
    if (Owns(account, avatar.id)) owned.push_back(avatar.id);
  return owned;
}

UnlockOutcome CatalogStore::Unlock(AccountId account, int avatar) {
  auto entry = FindAvatar(avatar);
  if (!entry) return UnlockOutcome::UnknownAvatar;
  auto lock = db_.Lock();
  if (Owns(account, avatar)) return UnlockOutcome::AlreadyOwned;
  Transaction tx(db_);
  auto spend = db_.Prepare("UPDATE accounts SET gold = gold - ?1 WHERE id = ?2 AND gold >= ?1");
  if (!spend.Bind(1, static_cast<std::int64_t>(entry->price)).Bind(2, account).Run())
    return UnlockOutcome::Failed;
  if (db_.Changes() != 1) return UnlockOutcome::NotEnoughGold;
  auto own = db_.Prepare("INSERT INTO avatar_owned(account_id, avatar_id) VALUES (?1, ?2)");
  if (!own.Bind(1, account).Bind(2, static_cast<std::int64_t>(avatar)).Run()) return UnlockOutcome::Failed;
  return tx.Commit() ? UnlockOutcome::Unlocked : UnlockOutcome::Failed;
}

ClaimOutcome CatalogStore::Claim(AccountId account, const std::string& product, int daily_limit,
                                 TimePoint now) {
  auto entry = FindProduct(product);
  if (!entry) return ClaimOutcome::UnknownProduct;
  auto lock = db_.Lock();
  Transaction tx(db_);
  auto count = db_.Prepare(
      "SELECT COUNT(*) FROM product_claims WHERE account_id = ?1 AND product_id = ?2 AND at > ?3");
  count.Bind(1, account).Bind(2, product).Bind(3, UnixMillis(now) - 24LL * 3600 * 1000);
  if (!count.Step()) return ClaimOutcome::Failed;
  if (count.Int(0) >= daily_limit) return ClaimOutcome::LimitReached;
  auto insert = db_.Prepare("INSERT INTO product_claims(account_id, product_id, at) VALUES (?1, ?2, ?3)");
  if (!insert.Bind(1, account).Bind(2, product).Bind(3, UnixMillis(now)).Run()) return ClaimOutcome::Failed;
  auto credit = db_.Prepare("UPDATE accounts SET gold = gold + ?1 WHERE id = ?2");
  if (!credit.Bind(1, static_cast<std::int64_t>(entry->gold)).Bind(2, account).Run())
    return ClaimOutcome::Failed;
  return tx.Commit() ? ClaimOutcome::Claimed : ClaimOutcome::Failed;
}

}  // namespace wordgame::server
