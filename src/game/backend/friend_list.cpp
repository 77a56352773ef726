/*
 * Appends friend records, turning the textual level and status into numbers on the way.
 */
#include "game/backend/friend_list.h"

#include <charconv>

namespace wordgame {
namespace {

std::int32_t decimal(const std::string& text) {
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" gives 12, while "12x", "", "+5" and a value beyond 32
  // bits all give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void FriendList::AddFriendList(const std::string& id, const std::string& userid, const std::string& name,
                               const std::string& level, const std::string& avatar, const std::string& status) {
  friends.push_back(Friends{id, userid, name, decimal(level), avatar, decimal(status)});
}

}  // namespace wordgame
