// The avatar catalogue and the advert-reward packages: fixed entries in code, ownership and
// claims in the database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/result.h"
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

const std::vector<AvatarEntry>& AvatarCatalogue();
const std::vector<ProductEntry>& ProductCatalogue();
std::optional<AvatarEntry> FindAvatar(int id);
std::optional<ProductEntry> FindProduct(const std::string& id);

enum class UnlockOutcome { Unlocked, AlreadyOwned, UnknownAvatar, NotEnoughGold, Failed };
enum class ClaimOutcome { Claimed, UnknownProduct, LimitReached, Failed };

class CatalogStore {
 public:
  explicit CatalogStore(Database& db) : db_(db) {}
  bool Owns(AccountId account, int avatar);
  std::vector<int> Owned(AccountId account);
  UnlockOutcome Unlock(AccountId account, int avatar);
  ClaimOutcome Claim(AccountId account, const std::string& product, int daily_limit, TimePoint now);

 private:
  Database& db_;
};

}  // namespace wordgame::server
