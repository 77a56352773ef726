/*
 * Converts between UTF-8 bytes and code points. next() reads one sequence and reports its value,
 * byte length and validity, and decode(), decodeLossy() and count() walk a text by adding that
 * length to their index. The length is at least 1 even for malformed input, which is what makes
 * those loops end. decode() gives up at the first malformed sequence, while the other two take it
 * as one point and go on. Both encode() forms go through append().
 */
#include "common/utf8.h"

namespace wordgame::utf8 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length a lead byte announces (1 to 4), or 0 for a byte that cannot start a sequence.
std::size_t leadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement is written for them.
// U+0641 takes the two-byte branch: 0xC0 | 0x19 and 0x80 | 0x01 give D9 81.
void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// `at` must be below text.size(), because the lead byte is read without a check; decode() returns
// an empty result for empty text without coming here.
CodePoint next(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  const std::size_t length = leadLength(lead);
  if (length == 1) return {lead, 1, true};

  // The malformed outcome: the lead byte and the continuation bytes that follow it, up to the
  // length it announced.
  std::size_t claimed = 1;
  while (claimed < length && at + claimed < text.size() && isContinuation(byte(at + claimed))) ++claimed;
  const CodePoint malformed{kReplacement, claimed, false};
  if (length == 0 || claimed < length) return malformed;

  static constexpr char32_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The smallest value that needs each length. C0 80 would decode to 0, below 0x80, and is refused
  // as an overlong form.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t value = lead & kLeadMask[length];
  for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (byte(at + k) & 0x3F);
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return malformed;
  return {value, length, true};
}

std::optional<std::u32string> decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint point = next(text, i);
    if (!point.valid) return std::nullopt;
    out.push_back(point.value);
    i += point.length;
  }
  return out;
}

std::u32string decodeLossy(std::string_view text) {
  std::u32string out;
  // A point takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint point = next(text, i);
    out.push_back(point.value);
    i += point.length;
  }
  return out;
}

std::string encode(char32_t codePoint) {
  std::string out;
  append(out, codePoint);
  return out;
}

std::string encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size() * 2);
  for (char32_t cp : codePoints) append(out, cp);
  return out;
}

std::size_t count(std::string_view text) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++points) i += next(text, i).length;
  return points;
}

// `at` must be a valid index unless it is 0. The walk stops at 0 even when that byte is itself a
// continuation byte.
std::size_t sequenceStart(std::string_view text, std::size_t at) {
  while (at > 0 && isContinuation(static_cast<unsigned char>(text[at]))) --at;
  return at;
}

}  // namespace wordgame::utf8
