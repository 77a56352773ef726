#pragma once
// The record holders on the manager object "Gamemanager", beside NetHandler and userInfo: the
// leaderboards, the match history, the current news item, the avatar catalogue and the
// advert-reward packages. NetHandler's answers fill them; the menu's screens read them when they
// open.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "game/common/avatar_catalogue.h"

namespace wordgame {

// One leaderboard row. `Rank` is set for the player's own entries only; list rows carry 0 and
// are numbered by position on screen.
struct userleaderboardsList {
  std::string Userid;
  std::int32_t avatar = 0;
  std::string username;
  std::string score;
  std::int32_t Rank = 0;
  std::int32_t Level = 0;
};

class leaderboards : public Component {
 public:
  std::vector<userleaderboardsList> BestuserweeklyList;
  std::vector<userleaderboardsList> BestAllUserList;
  userleaderboardsList PlayerWeeklyScore;
  userleaderboardsList PlayerAllScore;

  // `avatar` is the avatar number's text; text that is not a number counts as 0.
  void AddUserLeaderboardItems(const std::string& userid, const std::string& avatar,
                               const std::string& username, int Level, const std::string& score);
  void AddAllUserItems(const std::string& userid, const std::string& avatar, const std::string& username,
                       int Level, const std::string& score);
  void SetPlayerWeeklyscore(const std::string& userid, const std::string& avatar, const std::string& username,
                            int Level, const std::string& score, int Rank);
  void SetPlayerAllscore(const std::string& userid, const std::string& avatar, const std::string& username,
                         int Level, const std::string& score, int Rank);

  void fields(Fields& f) override;
};

// One finished match, from the player's side; every field as text.
struct History {
  std::string OpponentUserId;
  std::string OpponentName;
  std::string OpponentAvatar;  // "0" when the server sent null
  std::string matchAnswer;
  std::string matchStatus;     // "victory", "defeat" or "draw"
  std::string level;
};

class HistoryLists : public Component {
 public:
  std::vector<History> histories;

  void SetList(std::string OpponentUserId, std::string OpponentName, std::string OpponentAvatar,
               std::string level, std::string matchAnswer, std::string matchStatus);
  void fields(Fields& f) override;
};

class News : public Component {
 public:
  std::string id;
  std::string Body;
  std::string Link;

  void fields(Fields& f) override;
};

struct AvatarsInfo {
  std::int32_t Id = 0;
  SpriteRef avatarsprite;
  bool Free = false;  // once set it stays set
  std::int32_t value = 0;
  bool Unlock = false;
};

// The avatar catalogue. Its entries come from the scene, one picture each, with `Id` equal to
// the entry's position (the views look avatar numbers up by position, the server's answers by
// `Id`). The server's catalogue only updates entries; it never adds any.
class AvatarsStatus : public Component, public AvatarCatalogue {
 public:
  std::vector<AvatarsInfo> avatars;

  const SpriteRef* picture(int index) const override {
    const AvatarsInfo* entry = at(index);
    return entry ? &entry->avatarsprite : nullptr;
  }

  void checkStatus(int id, bool unlock, int gold);
  // The entry at position `index`, or null outside the catalogue.
  const AvatarsInfo* at(int index) const;

  void fields(Fields& f) override;
  void awake() override;

 private:
  std::vector<SpriteRef> sprites_;  // scene-set: the pictures in catalogue order
};

struct productItems {
  std::string id;
  std::int32_t price = 0;
  std::int32_t value = 0;
};

class products : public Component {
 public:
  std::vector<productItems> productsList;

  void SetProductsValue(std::string id, int price, int value);
  void fields(Fields& f) override;
};

}  // namespace wordgame
