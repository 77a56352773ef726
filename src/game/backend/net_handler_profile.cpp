// NetHandler's profile and settings requests: the profile fills userInfo and, on the loading
// screen, asks for the game settings, whose answer ends the start-up in the main menu.
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

#include "common/utf8.h"
#include "engine/engine.h"
#include "game/backend/friend_code.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/json_read.h"
#include "game/common/game_constants.h"

namespace wordgame {
namespace {

// A setting whose value is a string holding JSON: the text parsed again into `reparsed`, which
// must be an array.
Result<void> arrayFromText(const Json& value, Json& reparsed) {
  if (!value.is_string()) return fail("value is not a string holding JSON");
  WORDGAME_TRY_VALUE(parsed, parseJson(value.get_ref<const std::string&>()));
  reparsed = std::move(parsed);
  if (!reparsed.is_array()) return fail("value is not a JSON array");
  return {};
}

// Reads a setting whose value is a string holding a JSON array of integers.
Result<std::vector<int>> intListFromText(const Json& value, Json& reparsed) {
  if (Result<void> r = arrayFromText(value, reparsed); !r.ok()) return r.error();
  std::vector<int> numbers;
  for (const Json& element : reparsed) {
    WORDGAME_TRY_VALUE(number, int32FromValue(element));
    numbers.push_back(number);
  }
  return numbers;
}

Result<std::vector<std::vector<int>>> hintCostsFromText(const Json& value, Json& reparsed) {
  if (Result<void> r = arrayFromText(value, reparsed); !r.ok()) return r.error();
  std::vector<std::vector<int>> leagues;
  for (const Json& league : reparsed) {
    if (!league.is_array() || league.size() < 3) return fail("a league's hint prices are not three integers");
    std::vector<int> prices;
    for (std::size_t i = 0; i < 3; ++i) {
      WORDGAME_TRY_VALUE(price, int32FromValue(league[i]));
      prices.push_back(price);
    }
    leagues.push_back(std::move(prices));
  }
  return leagues;
}

// The profile members kept in the preferences, read in this order; userInfo copies them from
// there. The friend code is the numeric tag written in base 36.
// Texts from the server are bounded before they are kept: the display name is cut to
// kMaxNameLetters letters (a name is a few dozen), an id longer than kMaxIdBytes is refused
// (cut, it would name another player).
constexpr std::size_t kMaxNameLetters = 64;
constexpr std::size_t kMaxIdBytes = 128;
struct StoredProfileField {
  std::string_view member;
  std::string_view key;
  enum class As { Name, Id, Int32, Base36 } as;
};
constexpr StoredProfileField kStoredProfile[] = {
    {"name", prefkeys::kDisplayName, StoredProfileField::As::Name},
    {"id", prefkeys::kUserName, StoredProfileField::As::Id},
    {"gold", prefkeys::kGold, StoredProfileField::As::Int32},
    {"tag", prefkeys::kTag, StoredProfileField::As::Base36},
};

// The first `letters` code points of `text` (invalid bytes count as one letter each).
std::string firstLetters(const std::string& text, std::size_t letters) {
  const std::u32string decoded = utf8::decodeLossy(text);
  if (decoded.size() <= letters) return text;
  return utf8::encode(std::u32string_view(decoded).substr(0, letters));
}

Result<void> storeProfileField(const Json& body, const StoredProfileField& field, Preferences& prefs,
                               Log& log) {
  switch (field.as) {
    case StoredProfileField::As::Name: {
      WORDGAME_TRY_VALUE(text, readText(body, field.member));
      std::string name = firstLetters(text, kMaxNameLetters);
      if (name.size() != text.size()) {
        log.line("NetHandler: profile: the name of " + std::to_string(text.size()) + " bytes is cut to " +
                 std::to_string(kMaxNameLetters) + " letters");
      }
      prefs.setString(field.key, std::move(name));
      break;
    }
    case StoredProfileField::As::Id: {
      WORDGAME_TRY_VALUE(text, readText(body, field.member));
      if (text.size() > kMaxIdBytes) {
        return fail("field \"" + std::string(field.member) + "\": longer than " + std::to_string(kMaxIdBytes) + " bytes");
      }
      prefs.setString(field.key, text);
      break;
    }
    case StoredProfileField::As::Int32: {
      WORDGAME_TRY_VALUE(number, readInt32(body, field.member));
      prefs.setInt(field.key, number);
      break;
    }
    case StoredProfileField::As::Base36: {
      WORDGAME_TRY_VALUE(number, readInt64(body, field.member));
      prefs.setString(field.key, toBase36(number));
      break;
    }
  }
  return {};
}

// The profile members read straight into userInfo, in this order. Optional ones are read only
// when present; an unreadable one stops the handler like a required one. Numbers are 32-bit,
// the experience too.
struct ProfileField {
  std::string_view member;
  enum class Presence { Required, Optional } presence;
  std::variant<std::int32_t userInfo::*, std::int64_t userInfo::*, std::string userInfo::*> target;
};
const ProfileField kProfileFields[] = {
    {"level", ProfileField::Presence::Required, &userInfo::level},
    {"mwin", ProfileField::Presence::Required, &userInfo::win},
    {"mloss", ProfileField::Presence::Required, &userInfo::loss},
    {"avatar", ProfileField::Presence::Optional, &userInfo::Avatar},
    {"email", ProfileField::Presence::Optional, &userInfo::Email},
    {"xp", ProfileField::Presence::Optional, &userInfo::xp},
};

Result<void> readProfileField(const Json& body, const ProfileField& field, userInfo& info) {
  if (field.presence == ProfileField::Presence::Optional && !hasField(body, field.member)) return {};
  return std::visit(
      [&](auto target) -> Result<void> {
        using Member = std::remove_reference_t<decltype(info.*target)>;
        if constexpr (std::is_same_v<Member, std::string>) {
          WORDGAME_TRY_VALUE(text, readText(body, field.member));
          info.*target = text;
        } else {
          WORDGAME_TRY_VALUE(number, readInt32(body, field.member));
          info.*target = number;
        }
        return {};
      },
      field.target);
}

// The settings the client asks for, in request order, and where each goes; the member's type says
// how its value is read: a list of integers (appended), one integer, or three hint prices per
// league (appended). Other keys in the answer are ignored.
struct SettingField {
  std::string_view key;
  std::variant<std::vector<int> userInfo::*, std::int32_t userInfo::*,
               std::vector<std::vector<int>> userInfo::*>
      target;
};
const SettingField kSettingFields[] = {
    {"match.prize.winner.grail", &userInfo::LeaguesGrail},
    {"match.prize.winner.gold", &userInfo::LeaguesWinnerGold},
    {"match.entry.gold", &userInfo::LeaguesEntryGold},
    {"match.duration.seconds", &userInfo::LeaguesTime},
    {"xp.formula.x", &userInfo::formulaX},
    {"xp.formula.y", &userInfo::formulaY},
    {"match.hint.cost.gold", &userInfo::HintCost},
    {"leaderboard.user.weekly.prize.gold", &userInfo::weeklyChampions},
};

Result<void> readSetting(const Json& value, const SettingField& field, userInfo& info, Json& reparsed) {
  return std::visit(
      [&](auto target) -> Result<void> {
        using Member = std::remove_reference_t<decltype(info.*target)>;
        auto& into = info.*target;
        if constexpr (std::is_same_v<Member, std::vector<int>>) {
          WORDGAME_TRY_VALUE(numbers, intListFromText(value, reparsed));
          into.insert(into.end(), numbers.begin(), numbers.end());
        } else if constexpr (std::is_same_v<Member, std::int32_t>) {
          WORDGAME_TRY_VALUE(number, int32FromValue(value));
          into = number;
        } else {
          WORDGAME_TRY_VALUE(costs, hintCostsFromText(value, reparsed));
          for (auto& prices : costs) into.push_back(std::move(prices));
        }
        return {};
      },
      field.target);
}

}  // namespace

void NetHandler::GetUserInfo() {
  recordScene();
  send(HttpMethod::Get, "api/account", "", &NetHandler::onProfile);
}

void NetHandler::onProfile(const HttpResponse& answer) {
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorConnection();
    return;
  }
  if (!parseStartupResponse(answer, "profile")) return;
  if (!response.is_object()) return stopStartup("profile", "body is not an object");
  Preferences& prefs = engine().prefs();
  for (const StoredProfileField& field : kStoredProfile) {
    if (Result<void> r = storeProfileField(response, field, prefs, engine().log()); !r.ok()) {
      return stopStartup("profile", r.error().message);
    }
  }

  userInfo* info = holder();
  if (info == nullptr) return stopStartup("profile", "no userInfo on the manager");
  info->Displayname = prefs.getString(prefkeys::kDisplayName);
  info->Id = prefs.getString(prefkeys::kUserName);
  info->setServerGold(prefs.getInt(prefkeys::kGold));
  info->FriendCode = prefs.getString(prefkeys::kTag);
  for (const ProfileField& field : kProfileFields) {
    if (Result<void> r = readProfileField(response, field, *info); !r.ok()) {
      return stopStartup("profile", r.error().message);
    }
  }

  recordScene();
  if (sceneName == scenes::kLoading) {
    SetLeagueInfo();
    AvatarList();
    products();
    GetNews();
  } else if (sceneName == scenes::kMainMenu) {
    if (ObjectRef header = engine().find("UI_Header"))
      (void)invokeAction(*header, "Header", "setTextsValue");
  } else if (sceneName == scenes::kSingleplayer) {
    if (ObjectRef header = engine().find("UI_Header_Singleplayer"))
      (void)invokeAction(*header, "UI_Header_Multiplayer", "setGoldNum");
  }
}

void NetHandler::SetLeagueInfo() {
  recordScene();
  Json body;
  Json& ids = body["ids"] = Json::array();
  for (const SettingField& field : kSettingFields) ids.push_back(std::string(field.key));
  send(HttpMethod::Post, "api/settings/list", writeJson(body), &NetHandler::onSettings);
}

void NetHandler::onSettings(const HttpResponse& answer) {
  // A failed settings request would otherwise leave the loading screen up with nothing to do:
  // it is reported like every other failed request, with the lists left as they were.
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorConnection();
    return;
  }
  userInfo* info = holder();
  if (info == nullptr) return stopStartup("settings", "no userInfo on the manager");
  // Kept on purpose, for compatibility: only these three lists are emptied before the answer is
  // appended; the durations, weekly prizes and hint prices grow with every settings answer.
  info->LeaguesWinnerGold.clear();
  info->LeaguesGrail.clear();
  info->LeaguesEntryGold.clear();
  if (!parseStartupResponse(answer, "settings")) return;
  if (!response.is_array()) return stopStartup("settings", "body is not an array");
  for (const Json& element : response) {
    auto id = readText(element, "id");
    if (!id.ok()) return stopStartup("settings", id.error().message);
    const std::string& key = id.value();
    const auto field = std::find_if(std::begin(kSettingFields), std::end(kSettingFields),
                                    [&](const SettingField& f) { return f.key == key; });
    // A setting this client does not know is skipped whatever its shape: a server that adds one
    // must not hold older clients on the loading screen.
    if (field == std::end(kSettingFields)) continue;
    if (!hasField(element, "value")) return stopStartup("settings", "field \"value\": missing");
    if (Result<void> r = readSetting(element.at("value"), *field, *info, response1); !r.ok()) {
      return stopStartup("settings", "setting \"" + key + "\": " + r.error().message);
    }
  }
  startRoutine([this] { return ChangeScene(scenes::kMainMenu); });
}

}  // namespace wordgame
