// NetHandler's profile and settings requests: the profile fills userInfo and, on the loading
// screen, asks for the game settings, whose answer ends the start-up in the main menu.
#include <algorithm>

#include "engine/engine.h"
#include "game/backend/friend_code.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/json_read.h"

namespace wordgame {
namespace {

// Reads a setting whose value is a string holding a JSON array of integers.
Result<std::vector<int>> intListFromText(const Json& value, Json& reparsed) {
  if (!value.is_string()) return fail("value is not a string holding JSON");
  auto parsed = parseJson(value.get_ref<const std::string&>());
  if (!parsed.ok()) return parsed.error();
  reparsed = std::move(parsed.value());
  if (!reparsed.is_array()) return fail("value is not a JSON array");
  std::vector<int> numbers;
  for (const Json& element : reparsed) {
    auto number = int32FromValue(element);
    if (!number.ok()) return number.error();
    numbers.push_back(number.value());
  }
  return numbers;
}

Result<std::vector<std::vector<int>>> hintCostsFromText(const Json& value, Json& reparsed) {
  if (!value.is_string()) return fail("value is not a string holding JSON");
  auto parsed = parseJson(value.get_ref<const std::string&>());
  if (!parsed.ok()) return parsed.error();
  reparsed = std::move(parsed.value());
  if (!reparsed.is_array()) return fail("value is not a JSON array");
  std::vector<std::vector<int>> leagues;
  for (const Json& league : reparsed) {
    if (!league.is_array() || league.size() < 3) return fail("a league's hint prices are not three integers");
    std::vector<int> prices;
    for (std::size_t i = 0; i < 3; ++i) {
      auto price = int32FromValue(league[i]);
      if (!price.ok()) return price.error();
      prices.push_back(price.value());
    }
    leagues.push_back(std::move(prices));
  }
  return leagues;
}

void append(std::vector<int>& to, const std::vector<int>& values) {
  to.insert(to.end(), values.begin(), values.end());
}

}  // namespace

void NetHandler::GetUserInfo() {
  recordScene();
  send(HttpMethod::Get, "api/account", "", &NetHandler::onProfile);
}

void NetHandler::onProfile(const HttpResponse& answer) {
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorconnection();
    return;
  }
  if (!parseResponse(answer, "profile")) return;
  if (!response.is_object()) return stopAt("profile", "body is not an object");
  Preferences& prefs = engine().prefs();
  auto name = readText(response, "name");
  if (!name.ok()) return stopAt("profile", name.error().message);
  prefs.setString(prefkeys::kDisplayName, name.value());
  auto id = readText(response, "id");
  if (!id.ok()) return stopAt("profile", id.error().message);
  prefs.setString(prefkeys::kUserName, id.value());
  auto gold = readInt32(response, "gold");
  if (!gold.ok()) return stopAt("profile", gold.error().message);
  prefs.setInt(prefkeys::kGold, gold.value());
  auto tag = readInt64(response, "tag");
  if (!tag.ok()) return stopAt("profile", tag.error().message);
  prefs.setString(prefkeys::kTag, toBase36(tag.value()));

  userInfo* info = holder();
  if (info == nullptr) return stopAt("profile", "no userInfo on the manager");
  info->Displayname = prefs.getString(prefkeys::kDisplayName);
  info->Id = prefs.getString(prefkeys::kUserName);
  info->setServerGold(prefs.getInt(prefkeys::kGold));
  info->FriendCode = prefs.getString(prefkeys::kTag);
  auto level = readInt32(response, "level");
  if (!level.ok()) return stopAt("profile", level.error().message);
  info->level = level.value();
  auto won = readInt32(response, "mwin");
  if (!won.ok()) return stopAt("profile", won.error().message);
  info->win = won.value();
  auto lost = readInt32(response, "mloss");
  if (!lost.ok()) return stopAt("profile", lost.error().message);
  info->loss = lost.value();

  // Optional fields: each only when present; an unreadable one stops here like a required one.
  if (hasField(response, "avatar")) {
    auto avatar = readInt32(response, "avatar");
    if (!avatar.ok()) return stopAt("profile", avatar.error().message);
    info->Avatar = avatar.value();
  }
  if (hasField(response, "email")) {
    auto email = readText(response, "email");
    if (!email.ok()) return stopAt("profile", email.error().message);
    info->Email = email.value();
  }
  if (hasField(response, "xp")) {
    auto xp = readInt32(response, "xp");
    if (!xp.ok()) return stopAt("profile", xp.error().message);
    info->xp = xp.value();
  }

  recordScene();
  if (sceneName == "Loading") {
    SetLeaugeInfo();
    AvatarList();
    products();
    GetNews();
  } else if (sceneName == "MainMenu") {
    if (ObjectRef header = engine().find("UI_Header"))
      (void)invokeAction(*header, "Header", "setTextsValue");
  } else if (sceneName == "Singleplayer") {
    if (ObjectRef header = engine().find("UI_Header_Singleplayer"))
      (void)invokeAction(*header, "UI_Header_Multiplayer", "setGoldNum");
  }
}

void NetHandler::SetLeaugeInfo() {
  recordScene();
  Json body;
  Json& ids = body["ids"] = Json::array();
  for (std::string_view key : kSettingKeys) ids.push_back(std::string(key));
  send(HttpMethod::Post, "api/settings/list", writeJson(body), &NetHandler::onSettings);
}

void NetHandler::onSettings(const HttpResponse& answer) {
  // A failed settings request would otherwise leave the loading screen up with nothing to do:
  // it is reported like every other failed request, with the lists left as they were.
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorconnection();
    return;
  }
  userInfo* info = holder();
  if (info == nullptr) return stopAt("settings", "no userInfo on the manager");
  info->LeaguesWinnerGold.clear();
  info->LeaguesGrail.clear();
  info->LeaguesEnteryGold.clear();
  if (!parseResponse(answer, "settings")) return;
  if (!response.is_array()) return stopAt("settings", "body is not an array");
  for (const Json& element : response) {
    auto id = readText(element, "id");
    if (!id.ok()) return stopAt("settings", id.error().message);
    if (!hasField(element, "value")) return stopAt("settings", "field \"value\": missing");
    const Json& value = element.at("value");
    const std::string& key = id.value();
    const std::string where = "setting \"" + key + "\": ";
    if (key == "match.prize.winner.gold" || key == "match.prize.winner.grail" ||
        key == "match.entry.gold" || key == "match.duration.seconds" ||
        key == "leaderboard.user.weekly.prize.gold") {
      auto numbers = intListFromText(value, response1);
      if (!numbers.ok()) return stopAt("settings", where + numbers.error().message);
      if (key == "match.prize.winner.gold") append(info->LeaguesWinnerGold, numbers.value());
      else if (key == "match.prize.winner.grail") append(info->LeaguesGrail, numbers.value());
      else if (key == "match.entry.gold") append(info->LeaguesEnteryGold, numbers.value());
      else if (key == "match.duration.seconds") append(info->LeaguesTime, numbers.value());
      else append(info->weeklyChampions, numbers.value());
    } else if (key == "xp.formula.x" || key == "xp.formula.y") {
      auto number = int32FromValue(value);
      if (!number.ok()) return stopAt("settings", where + number.error().message);
      (key == "xp.formula.x" ? info->formulaX : info->formulaY) = number.value();
    } else if (key == "match.hint.cost.gold") {
      auto costs = hintCostsFromText(value, response1);
      if (!costs.ok()) return stopAt("settings", where + costs.error().message);
      for (auto& prices : costs.value()) info->HintCost.push_back(std::move(prices));
    }
  }
  startRoutine([this] { return ChangeScene("MainMenu"); });
}

}  // namespace wordgame
