/*
 * Keeps the player's profile and game settings and animates changes of gold. addGold starts a
 * CountGold routine through startCountGold; the routine moves Gold step by step and refreshes the
 * current screen's header after each step. Several counts may run at once on the same Gold, and
 * counts_ remembers their ids so that setServerGold can stop them before it writes a final
 * balance.
 */
#include "game/backend/user_info.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/preference_keys.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void userInfo::fields(Fields& f) {
  f("Id", Id);
  f("Displayname", Displayname);
  f("Gold", Gold);
  f("level", level);
  f("FriendCode", FriendCode);
  f("win", win);
  f("loss", loss);
  f("Avatar", Avatar);
  f("Email", Email);
  f("xp", xp);
  f("formulaX", formulaX);
  f("formulaY", formulaY);
  f("GoldLessSound", GoldLessSound);
  f("sceneName", sceneName);
  f("LeaguesGrail", LeaguesGrail);
  f("LeaguesWinnerGold", LeaguesWinnerGold);
  // The key is spelled differently from the member, so a search for one does not find the other.
  f("LeaguesEnteryGold", LeaguesEntryGold);
  f("LeaguesTime", LeaguesTime);
  f("HintCost", HintCost);
  f("weeklyChampions", weeklyChampions);
}

void userInfo::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("addGold", &userInfo::addGold);
  a("addLevel", &userInfo::addLevel);
  a("playGoldSound", &userInfo::playGoldSound);
}

void userInfo::awake() { engine().dontDestroyOnLoad(object().ref()); }

// Replaces the name and token held so far with the ones stored in the preferences.
void userInfo::start() {
  Displayname = engine().prefs().getString(prefkeys::kDisplayName);
  Token = engine().prefs().getString(prefkeys::kToken);
}

void userInfo::addGold(int number) { startCountGold(number); }

void userInfo::addLevel(int number) { level += number; }

RoutineId userInfo::startCountGold(int num) {
  if (num == 0) return 0;
  // Ids of finished counts are dropped here, so the list does not grow with every change of gold.
  std::erase_if(counts_, [this](RoutineId id) { return !isRoutineRunning(id); });
  const RoutineId id = startRoutine([this, num] { return CountGold(num); });
  counts_.push_back(id);
  return id;
}

void userInfo::setServerGold(std::int32_t gold) {
  // The counts must stop before Gold is set, or their next steps would shift the new balance.
  for (RoutineId id : counts_) stopRoutine(id);
  counts_.clear();
  Gold = gold;
}

Routine userInfo::CountGold(int num) {
  sceneName = engine().activeSceneName();
  // About a hundred steps for large amounts: 1000 moves by 10 in 100 steps. Below 100 the division
  // gives 0, so the step becomes 1 and 50 takes 50 steps.
  int step = num / 100;  // truncates toward zero
  if (num == 0) co_return;
  if (num > 0) {
    if (step <= 0) step = 1;
    while (num > 0) {
      co_await realSeconds(0.001);
      // The last step takes only what is left: 205 moves by 2 for 102 steps, then by 1, so the
      // total is exact.
      const int amount = std::min(num, step);
      Gold += amount;
      num -= amount;
      updateHeader();
    }
  } else {
    if (step >= 0) step = -1;
    playGoldSound();
    while (num < 0) {
      co_await realSeconds(0.001);
      // Both values are negative, so max picks the one nearer zero and the count does not
      // overshoot.
      const int amount = std::max(num, step);
      Gold += amount;
      num -= amount;
      updateHeader();
    }
  }
}

// The header of the screen recorded when the count started; the screens that own these
// operations come later, so a missing object is no error.
void userInfo::updateHeader() {
  const char* objectName = nullptr;
  const char* component = nullptr;
  const char* method = nullptr;
  if (sceneName == scenes::kMainMenu) {
    objectName = "UI_Header";
    component = "Header";
    method = "setTextsValue";
  } else if (sceneName == scenes::kSingleplayer) {
    objectName = "UI_Header_Singleplayer";
    component = "UI_Header_Multiplayer";
    method = "setGoldNum";
  } else {
    // In any other scene, the multiplayer one included, Gold still changes but no header is
    // refreshed from here.
    return;
  }
  ObjectRef header = engine().find(objectName);
  if (header) (void)invokeAction(*header, component, method);
}

void userInfo::playGoldSound() {
  // Counted before the checks, so the number rises even when no sound object is set or creating it
  // fails.
  ++goldSounds_;
  if (GoldLessSound.name.empty()) return;
  auto sound = engine().instantiate(GoldLessSound);
  if (!sound.ok()) {
    engine().log().line("userInfo: gold sound: " + sound.error().message);
    return;
  }
  ObjectRef made = sound.value();
  invoke([this, made] { engine().destroy(made); }, 2.0);
}

}  // namespace wordgame
