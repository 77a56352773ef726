#pragma once
// The rival's public profile, as the match record gives it.
#include <cstdint>
#include <string>

namespace wordgame {

struct OtherPlayerInfo {
  std::string Id;           // user id
  std::string Displayname;
  std::int32_t level = 0;
  std::string FriendCode;   // the player's tag
  std::int32_t win = 0;
  std::int32_t loss = 0;
  std::int32_t Avatar = 0;  // avatar number
};

}  // namespace wordgame
