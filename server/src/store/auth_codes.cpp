/*
 * Issues and redeems two kinds of single-use code, each kept in its own table under its SHA-256.
 * Creating one draws random text, stores its hash with an absolute expiry in milliseconds, and
 * returns the plain text, which is not written to the table. Redeeming hashes what the client sent
 * and marks the matching row used in the same statement that returns its owner. Recovery codes are
 * first reduced to plain ASCII digits, so the hash is taken over the same form at both ends.
 */
#include "store/auth_codes.h"

#include "core/random.h"
#include "core/time_text.h"

namespace wordgame::server {

namespace {
constexpr long long kCodeLifetimeMillis = 5 * 60 * 1000;
constexpr long long kRecoveryLifetimeMillis = 24 * 60 * 60 * 1000;
// Sixteen decimal digits (about 53 bits): typed by a person on a keyboard that may write Persian
// digits, so digits only, yet not guessable within a day.
constexpr int kRecoveryDigits = 16;

// The code as ASCII digits: Persian and Arabic-Indic digits read as their ASCII ones, blanks and
// dashes a player adds are dropped; empty for anything else.
std::string NormalisedRecoveryCode(const std::string& code) {
  std::string out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (c == ' ' || c == '-') continue;
    if (c >= '0' && c <= '9') {
      out += static_cast<char>(c);
      continue;
    }
    // U+06F0..U+06F9 are DB B0..DB B9; U+0660..U+0669 are D9 A0..D9 A9.
    if (i + 1 < code.size()) {
      const unsigned char next = static_cast<unsigned char>(code[i + 1]);
      if (c == 0xDB && next >= 0xB0 && next <= 0xB9) {
        // The second byte carries the digit: DB B7 gives 0xB7 - 0xB0 = 7, stored as '7'. The extra
        // ++i skips that byte.
        out += static_cast<char>('0' + (next - 0xB0));
        ++i;
        continue;
      }
      if (c == 0xD9 && next >= 0xA0 && next <= 0xA9) {
        out += static_cast<char>('0' + (next - 0xA0));
        ++i;
        continue;
      }
    }
    // Any other byte, or half a digit at the end, rejects the whole code; the empty result then
    // fails the length check in ConsumeRecovery.
    return {};
  }
  return out;
}

std::string NewRecoveryCode() {
  const std::string hex = SecretHex(8);
  if (hex.size() != 16) return {};
  std::uint64_t value = std::stoull(hex, nullptr, 16);
  std::string digits(kRecoveryDigits, '0');
  // Fills from the right with the value's lowest 16 decimal digits, so small values keep their
  // leading zeros: 256 becomes 0000000000000256.
  for (int i = kRecoveryDigits - 1; i >= 0; --i, value /= 10) digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  return digits;
}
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
  // Test and mark are one statement, so two exchanges of the same code cannot both get the row.
  // The expiry is exclusive: a code made at 1,000,000 expires at 1,300,000 and is refused from
  // that millisecond on.
  auto stmt = db_.Prepare(lock,
      "UPDATE auth_codes SET used = 1 WHERE hash = ?1 AND used = 0 AND expires > ?2 RETURNING email, name");
  stmt.Bind(1, Sha256Hex(code)).Bind(2, UnixMillis(now));
  if (!stmt.Step()) return std::nullopt;
  SignInIdentity who{stmt.Text(0), stmt.Text(1)};
  stmt.Run();
  return who;
}

Result<std::string> AuthCodeStore::CreateRecovery(std::int64_t account, TimePoint now) {
  std::string code = NewRecoveryCode();
  if (code.empty()) return Error{"random generator failed"};
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "INSERT INTO recovery_codes(hash, account_id, expires) VALUES (?1, ?2, ?3)");
  if (!stmt.Bind(1, Sha256Hex(code)).Bind(2, account).Bind(3, UnixMillis(now) + kRecoveryLifetimeMillis).Run())
    return Error{db_.LastError()};
  return code;
}

std::optional<std::int64_t> AuthCodeStore::ConsumeRecovery(const std::string& code, TimePoint now) {
  // Sixteen two-byte digits take 32 bytes, so 128 leaves ample room for blanks and dashes while
  // bounding the work.
  if (code.empty() || code.size() > 128) return std::nullopt;
  const std::string normal = NormalisedRecoveryCode(code);
  if (normal.size() != static_cast<std::size_t>(kRecoveryDigits)) return std::nullopt;
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock,
      "UPDATE recovery_codes SET used = 1 WHERE hash = ?1 AND used = 0 AND expires > ?2 RETURNING account_id");
  // The hash must be of the normalised text, since CreateRecovery hashed bare ASCII digits.
  stmt.Bind(1, Sha256Hex(normal)).Bind(2, UnixMillis(now));
  if (!stmt.Step()) return std::nullopt;
  std::int64_t account = stmt.Int(0);
  stmt.Run();
  return account;
}

}  // namespace wordgame::server
