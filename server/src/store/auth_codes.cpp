/*
 * Issues and redeems sign-in codes: Create stores a code's hash with the identity and expiry, and
 * Consume hashes the presented code to find that row and return the identity.
 */
#include "store/auth_codes.h"

#include "core/random.h"
#include "core/time_text.h"

namespace wordgame::server {

namespace {
constexpr long long kCodeLifetimeMillis = 5 * 60 * 1000;
}

Result<std::string> AuthCodeStore::Create(const SignInIdentity& who, TimePoint now) {
  std::string code = SecretHex(24);
  if (code.empty()) return Error{"random generator failed"};
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "INSERT INTO auth_codes(hash, email, name, expires) VALUES (?1, ?2, ?3, ?4)");
  if (!stmt.Bind(1, Sha256Hex(code)).Bind(2, who.email).Bind(3, who.name)
           .Bind(4, UnixMillis(now) + kCodeLifetimeMillis).Run())
    return Error{db_.LastError()};
  return code;
}

std::optional<SignInIdentity> AuthCodeStore::Consume(const std::string& code, TimePoint now) {
  if (code.empty() || code.size() > 256) return std::nullopt;
  auto lock = db_.Lock();
  // Checking and marking are one statement, so of two simultaneous exchanges just one gets the
  // row. Unknown, used and expired codes all give nullopt.
  auto stmt = db_.Prepare(lock,
      "UPDATE auth_codes SET used = 1 WHERE hash = ?1 AND used = 0 AND expires > ?2 RETURNING email, name");
  stmt.Bind(1, Sha256Hex(code)).Bind(2, UnixMillis(now));
  if (!stmt.Step()) return std::nullopt;
  SignInIdentity who{stmt.Text(0), stmt.Text(1)};
  // The texts are copied out first, as running on leaves the current row.
  stmt.Run();
  return who;
}

}  // namespace wordgame::server
