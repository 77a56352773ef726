// The avatar catalogue and the advert-reward packages, their ownership and claims, all in the
// database. The first start fills the catalogue with the entries below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "core/clock.h"
#include "store/accounts.h"

namespace wordgame::server {

struct AvatarEntry {
  int id;
  int price;  // 0 for a free avatar
};

struct ProductEntry {
  std::string id;
  int price;  // rewarded adverts the package stands for
  int gold;
};

const std::vector<AvatarEntry>& DefaultAvatars();
const std::vector<ProductEntry>& DefaultProducts();

enum class UnlockOutcome { Unlocked, AlreadyOwned, UnknownAvatar, NotEnoughGold, Failed };
enum class ClaimOutcome { Claimed, UnknownProduct, LimitReached, Failed };

class CatalogStore {
 public:
  explicit CatalogStore(Database& db) : db_(db) {}
  // Adds the default entries that are missing; existing rows (prices changed by hand) stay.
  Result<void> Seed();
  std::vector<AvatarEntry> Avatars();
  std::vector<ProductEntry> Products();
  std::optional<AvatarEntry> FindAvatar(int id);
  std::optional<ProductEntry> FindProduct(const std::string& id);
  bool Owns(AccountId account, int avatar);
  std::vector<int> Owned(AccountId account);
  UnlockOutcome Unlock(AccountId account, int avatar);
  ClaimOutcome Claim(AccountId account, const std::string& product, int daily_limit, TimePoint now);

 private:
  Database& db_;
};

}  // namespace wordgame::server
