#pragma once
// FriendList: the friends holder on "Gamemanager". Nothing fills or reads it yet; it keeps the
// records in the shape the friends interface will use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"

namespace wordgame {

struct Friends {
  std::string FriendShipId;
  std::string UserId;
  std::string Name;
  std::int32_t Level = 0;
  std::string Avatar;
  std::int32_t Status = 0;
};

class FriendList : public Component {
 public:
  std::vector<Friends> friends;

  // `level` and `status` are decimal texts; one that is not a number counts as 0.
  void AddFriendList(const std::string& id, const std::string& userid, const std::string& name,
                     const std::string& level, const std::string& avatar, const std::string& status);
};

}  // namespace wordgame
