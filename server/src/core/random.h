// Randomness: a locked pseudo-random source for game choices, and OpenSSL's generator for secrets.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace wordgame::server {

class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [0, bound); bound 0 gives 0.
  std::size_t Below(std::size_t bound);
  double Between(double low, double high);

 private:
  std::mutex mutex_;
  std::mt19937_64 engine_;
};

// Lower-case hex of `bytes` bytes from the cryptographic generator; empty on failure.
std::string SecretHex(std::size_t bytes);
// SHA-256 of the text in lower-case hex: tokens and codes are stored only in this form.
std::string Sha256Hex(const std::string& text);
// A positive 63-bit value from the cryptographic generator (friend tags).
std::int64_t SecretPositive64();

}  // namespace wordgame::server
