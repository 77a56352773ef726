// One-time codes of the development sign-in page. Stored hashed, valid for a few minutes, and
// consumed by the first exchange.
#pragma once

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

 private:
  Database& db_;
};

}  // namespace wordgame::server
