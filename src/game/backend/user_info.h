#pragma once
// userInfo: the player's profile and the game settings the server sends, on the persistent
// manager object "Gamemanager". Its gold counter moves the shown gold in small steps, one per
// frame, so a change is seen counting up or down.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace wordgame {

class userInfo : public Component {
 public:
  // Profile.
  std::string Id;
  std::string Displayname;
  std::string Token;  // not declared as a field: snapshots must not show it
  std::int32_t Gold = 0;
  std::int32_t level = 0;
  std::string FriendCode;
  std::int32_t win = 0;
  std::int32_t loss = 0;
  std::int32_t Avatar = 0;
  std::string Email;
  std::int64_t xp = 0;
  std::int32_t formulaX = 0;
  std::int32_t formulaY = 0;

  // Scene-set: the sound object played when gold is spent.
  PrefabRef GoldLessSound;
  std::string sceneName;

  // Game settings, per league index (0-2 leagues, 3 the solo match).
  std::vector<int> LeaguesGrail;
  std::vector<int> LeaguesWinnerGold;
  std::vector<int> LeaguesEntryGold;
  std::vector<int> LeaguesTime;
  std::vector<std::vector<int>> HintCost;  // three prices per league, in LetterStatus order
  std::vector<int> weeklyChampions;        // weekly prizes for ranks 1, 2, 3

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void awake() override;
  void start() override;

  void addGold(int number);
  void addLevel(int number);
  // Starts the gold counter; returns its routine id (0 when nothing was started).
  RoutineId startCountGold(int num);
  // The balance a profile from the server carries. It already holds every change the server
  // made, so counts still running stop: their remaining steps would take it off a second time.
  void setServerGold(std::int32_t gold);
  void playGoldSound();

  // How many times the gold sound was started (for tests).
  int goldSoundsPlayed() const { return goldSounds_; }

 private:
  Routine CountGold(int num);
  void updateHeader();

  int goldSounds_ = 0;
  std::vector<RoutineId> counts_;
};

}  // namespace wordgame
