#include "platform/loggable_body.h"

#include <algorithm>
#include <array>

#include "common/utf8.h"
#include "engine/log.h"
#include "platform/json_read.h"

namespace wordgame {
namespace {

constexpr std::string_view kMask = "***";

// Members whose values are bearer tokens or codes that can be exchanged for one.
// "code": an account's recovery code, which hands the account to whoever types it.
constexpr std::array<std::string_view, 7> kSecretMembers = {
    "id_token", "access_token", "refresh_token", "token", "authCode", "auth_code", "code"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool isEmailMember(std::string_view name) { return equalsIgnoreCase(name, "email"); }

// "someone@example.test" → "s***@example.test"; text without "@" is masked whole.
std::string maskedEmail(const std::string& address) {
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos || at == 0) return std::string(kMask);
  return address.substr(0, 1) + std::string(kMask) + address.substr(at);
}

void maskMembers(Json& value) {
  if (value.is_object()) {
    for (auto member = value.begin(); member != value.end(); ++member) {
      if (isSecretMember(member.key())) {
        if (!member->is_null()) *member = std::string(kMask);
      } else if (isEmailMember(member.key()) && member->is_string()) {
        *member = maskedEmail(member->get<std::string>());
      } else {
        maskMembers(*member);
      }
    }
  } else if (value.is_array()) {
    for (Json& element : value) maskMembers(element);
  }
}

// For text that is not JSON (a cut or malformed body): the value after a secret member's name
// written plainly ("id_token": "...") is masked up to its closing quote.
void maskWrittenMembers(std::string& text) {
  for (std::string_view name : kSecretMembers) {
    const std::string key = "\"" + std::string(name) + "\"";
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
      std::size_t i = at + key.size();
      while (i < text.size() && (text[i] == ' ' || text[i] == ':' || text[i] == '\t')) ++i;
      at = i;
      if (i >= text.size() || text[i] != '"') continue;
      const std::size_t start = i + 1;
      std::size_t end = start;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end, text.size());
      text.replace(start, end - start, kMask);
      at = start + kMask.size();
    }
  }
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string cut(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  text.resize(utf8::sequenceStart(text, limit));
  return text + "...";
}

}  // namespace

bool isSecretMember(std::string_view name) {
  return std::any_of(kSecretMembers.begin(), kSecretMembers.end(),
                     [name](std::string_view secret) { return equalsIgnoreCase(name, secret); });
}

std::string loggableBody(std::string_view body, std::size_t limit, const Log& log) {
  std::string text;
  if (auto parsed = parseJson(body); parsed.ok()) {
    maskMembers(parsed.value());
    text = writeJson(parsed.value());
  } else {
    text = std::string(body);
    maskWrittenMembers(text);
  }
  return cut(log.redacted(std::move(text)), limit);
}

}  // namespace wordgame
