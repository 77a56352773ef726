/*
 * Supplies random numbers for game choices from a seeded engine, and secrets and digests from
 * OpenSSL as hex text. The two sources are separate: the engine's output is predictable to whoever
 * knows its state, so it does not suit secrets.
 */
#include "core/random.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace wordgame::server {

Random::Random() : engine_(std::random_device{}()) {}

std::size_t Random::Below(std::size_t bound) {
  if (bound == 0) return 0;
  // Drawing changes the engine's state, so threads take turns.
  std::lock_guard lock(mutex_);
  // The distribution includes both ends, hence bound - 1: bound 3 gives 0, 1 or 2. Bound 0 would
  // wrap around here, so it returns earlier.
  return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
}

double Random::Between(double low, double high) {
  std::lock_guard lock(mutex_);
  return std::uniform_real_distribution<double>(low, high)(engine_);
}

namespace {
// Two digits per byte, high half first: 0xAF becomes "af".
std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0xF]);
  }
  return out;
}
}  // namespace

std::string SecretHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) return {};
  return ToHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  return ToHex(digest, length);
}

std::int64_t SecretPositive64() {
  std::uint64_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) return 1;
  // Clears the top bit, so the value fits a signed 64-bit integer without turning negative.
  value &= 0x7FFFFFFFFFFFFFFFull;
  return value == 0 ? 1 : static_cast<std::int64_t>(value);
}

}  // namespace wordgame::server
