// One-time codes: those of the development sign-in page (valid for a few minutes) and account
// recovery codes (valid for a day: the player carries one to another device). Stored hashed and
// consumed by the first exchange.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/result.h"
#include "core/clock.h"
#include "store/database.h"

namespace wordgame::server {

struct SignInIdentity {
  std::string email;
  std::string name;
};

class AuthCodeStore {
 public:
  explicit AuthCodeStore(Database& db) : db_(db) {}
  Result<std::string> Create(const SignInIdentity& who, TimePoint now);
  std::optional<SignInIdentity> Consume(const std::string& code, TimePoint now);
  // A recovery code for the account; a newer one does not void the older ones before they expire.
  Result<std::string> CreateRecovery(std::int64_t account, TimePoint now);
  // The account whose unused, unexpired recovery code this is; the code is used up.
  std::optional<std::int64_t> ConsumeRecovery(const std::string& code, TimePoint now);

 private:
  Database& db_;
};

}  // namespace wordgame::server
