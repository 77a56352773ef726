// NetHandler's catalogue and social requests: leaderboards, match history and its unseen count,
// news, the avatar catalogue with unlock and selection, the advert-reward packages and their
// claim, and another player's profile. Each answer fills its holder on "Gamemanager" and calls
// the screen that asked. Screens are reached by the names of their objects and operations, so
// this folder does not depend on the menu's.
#include <charconv>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/common/preference_keys.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/user_info.h"
#include "platform/json_read.h"
#include "game/common/game_constants.h"

namespace wordgame {
namespace {

// Any other code, 204 included, counts as a failure. Handlers that expect a particular refusal,
// such as 402 or 429, therefore test for it before they call this.
bool succeeded(const HttpResponse& answer) { return answer.status == 200 || answer.status == 201; }

// A text cell that may be null: null reads as "0" (an avatar number the server left out).
Result<std::string> textOrZero(const Json& value) {
  if (value.is_null()) return std::string("0");
  return textFromValue(value);
}

// "unit.amount" → amount. A text without "." has no amount.
Result<int> amountOf(const std::string& text, std::string_view what) {
  const auto dot = text.find('.');
  if (dot == std::string::npos) return fail(std::string(what) + " \"" + text + "\" has no \".\"");
  // A second dot ends the amount and what follows it is dropped. In "gold.250.7" the dots are at 4
  // and 8, so 8 - 4 - 1 = 3 characters are taken and the piece is "250"; "gold.250" gives the same
  // through npos.
  const auto next = text.find('.', dot + 1);
  const std::string piece = text.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
  // The piece is wrapped as a JSON string so that the conversion is the one used for table cells.
  // Its failure is passed on with the whole text quoted, which shows which price or value was bad.
  auto amount = int32FromValue(Json(piece));
  if (!amount.ok()) return fail(std::string(what) + " \"" + text + "\": " + amount.error().message);
  return amount.value();
}

// One line of a leaderboard, used both for the listed players and for the player's own line. The
// score stays text from the server's cell to the board; the rank stays 0 unless the row carries
// one.
struct BoardRow {
  std::string userid, avatar, username, score;
  int level = 0;
  int rank = 0;
};

// Reads the cells by position: user id, avatar, user name, level, score and, with `withRank`, the
// rank. The first unreadable cell ends the read with an error naming that cell, so a caller never
// gets a half-filled row.
Result<BoardRow> boardRow(const Json& cells, bool withRank) {
  const std::size_t needed = withRank ? 6 : 5;
  // This has to come before any indexing, because the reads below go up to cells[4], or cells[5]
  // with a rank. Extra cells are allowed and ignored, so the server may append columns.
  if (!cells.is_array() || cells.size() < needed)
    return fail("a row is not an array of " + std::to_string(needed) + " cells");
  BoardRow row;
  auto userid = textFromValue(cells[0]);
  if (!userid.ok()) return fail("user id: " + userid.error().message);
  auto avatar = textOrZero(cells[1]);
  if (!avatar.ok()) return fail("avatar: " + avatar.error().message);
  auto username = textFromValue(cells[2]);
  if (!username.ok()) return fail("user name: " + username.error().message);
  auto level = int32FromValue(cells[3]);
  if (!level.ok()) return fail("level: " + level.error().message);
  auto score = textFromValue(cells[4]);
  if (!score.ok()) return fail("score: " + score.error().message);
  // The struct holds its four texts first, so the score is given before the level here although
  // the level comes first in the row. Reordering the members of BoardRow would break this line.
  row = BoardRow{userid.value(), avatar.value(), username.value(), score.value(), level.value(), 0};
  if (withRank) {
    auto rank = int32FromValue(cells[5]);
    if (!rank.ok()) return fail("rank: " + rank.error().message);
    row.rank = rank.value();
  }
  return row;
}

// An empty body is blank too, since the search then finds nothing and returns npos.
bool blank(const std::string& body) {
  return body.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A panel of the current screen's controller (its field of that name, else an object so named).
Object* screenPanel(Engine& engine, std::string_view name) {
  // The scene is looked up at each call, so an answer that arrives late works on the screen
  // showing now, not on the one that sent the request. Callers must test the result for null.
  return controllerPanel(engine, engine.activeSceneName(), name);
}

}  // namespace

// A missing menu or a failed operation is only logged. Handlers call this after they have stored
// their data, and the steps that follow still run.
void NetHandler::callMenu(std::string_view method, const ActionArg& arg) {
  ObjectRef menu = engine().find("Canvas_MainMenu");
  if (!menu) {
    engine().log().line("NetHandler: no \"Canvas_MainMenu\" for " + std::string(method));
    return;
  }
  auto called = invokeAction(*menu, "MainMenuHandler", method, arg);
  if (!called.ok()) engine().log().line(called.error().message);
}

// --- Leaderboards ----------------------------------------------------------------------------

void NetHandler::Bestuserweekly() {
  // Both leaderboard requests share onLeaderboard. The flag fixed in the lambda is what tells it
  // which list and which player line the answer belongs to.
  send(HttpMethod::Get, "api/leaderboard/user-weekly/compound", "",
       Handler([](NetHandler& me, const HttpResponse& answer) { me.onLeaderboard(answer, true); }));
}

void NetHandler::BestAllUser() {
  send(HttpMethod::Get, "api/leaderboard/user-total/compound", "",
       Handler([](NetHandler& me, const HttpResponse& answer) { me.onLeaderboard(answer, false); }));
}

void NetHandler::onLeaderboard(const HttpResponse& answer, bool weekly) {
  const char* what = weekly ? "weekly leaderboard" : "leaderboard";
  if (!succeeded(answer)) return OpenErrorConnection();
  if (!parseResponse(answer, what)) return;
  if (!response.is_object()) return stopAt(what, "body is not an object");
  // The list is emptied only once the body has proved to be an object, so a failed request or an
  // unparsable body leaves the previous rows in place.
  auto* board = object().get<leaderboards>();
  if (board == nullptr) return stopAt(what, "no leaderboards on the manager");
  (weekly ? board->BestuserweeklyList : board->BestAllUserList).clear();
  // An answer without "board" is accepted and leaves the list empty; a "board" of another type is
  // an error.
  if (hasField(response, "board")) {
    const Json& rows = response.at("board");
    if (!rows.is_array()) return stopAt(what, "field \"board\": not an array");
    // Rows are added as they are read, in the server's order. A bad row stops the handler before
    // the leaderboard screen is opened.
    for (const Json& cells : rows) {
      auto row = boardRow(cells, false);
      if (!row.ok()) return stopAt(what, "field \"board\": " + row.error().message);
      const BoardRow& r = row.value();
      if (weekly) board->AddUserLeaderboardItems(r.userid, r.avatar, r.username, r.level, r.score);
      else board->AddAllUserItems(r.userid, r.avatar, r.username, r.level, r.score);
    }
  }
  // The player's own line comes from "me", the only row that must have a sixth cell for the rank.
  // Without "me" it is built from userInfo with score "0" and rank 0, and without userInfo either
  // it keeps the empty texts and zeros set here.
  BoardRow mine;
  if (hasField(response, "me")) {
    auto row = boardRow(response.at("me"), true);
    if (!row.ok()) return stopAt(what, "field \"me\": " + row.error().message);
    mine = row.value();
  } else if (userInfo* info = holder()) {
    mine = BoardRow{info->Id, std::to_string(info->Avatar), info->Displayname, "0", info->level, 0};
  }
  if (weekly) board->SetPlayerWeeklyscore(mine.userid, mine.avatar, mine.username, mine.level, mine.score, mine.rank);
  else board->SetPlayerAllscore(mine.userid, mine.avatar, mine.username, mine.level, mine.score, mine.rank);
  // The argument tells the screen which board was loaded: 1 for the weekly one, 0 for the total.
  callMenu("OpenUI_Leaderboards", ActionArg(weekly ? 1 : 0));
}

// --- History and its unseen count ------------------------------------------------------------

void NetHandler::History() { send(HttpMethod::Get, "api/match/history", "", &NetHandler::onHistory); }

void NetHandler::onHistory(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  auto* lists = object().get<HistoryLists>();
  if (lists == nullptr) return stopAt("history", "no HistoryLists on the manager");
  // Unlike the leaderboard, the old rows go before the body is parsed, because a blank body is a
  // valid answer meaning no matches. That case skips the parsing and still opens the results
  // screen.
  lists->histories.clear();
  if (!blank(answer.body)) {
    if (!parseResponse(answer, "history")) return;
    if (!response.is_array()) return stopAt("history", "body is not an array");
    for (const Json& cells : response) {
      if (!cells.is_array() || cells.size() < 6) return stopAt("history", "a row is not an array of 6 cells");
      // The six texts are gathered before SetList is called, so a row with an unreadable cell adds
      // nothing. Cell 2 alone may be null and then reads as "0".
      std::string text[6];
      for (std::size_t i = 0; i < 6; ++i) {
        auto cell = i == 2 ? textOrZero(cells[i]) : textFromValue(cells[i]);
        if (!cell.ok()) return stopAt("history", "cell " + std::to_string(i) + ": " + cell.error().message);
        text[i] = cell.value();
      }
      lists->SetList(text[0], text[1], text[2], text[3], text[4], text[5]);
    }
  }
  callMenu("OpenUI_Results");
  if (Object* loading = screenPanel(engine(), "UI_Loading")) loading->setActive(false);
  // Reached only when the whole history was read and the results screen was asked to open. On the
  // error returns above no clear request is sent, so the server keeps its unseen count.
  ClearNotifHistory();
}

void NetHandler::NotifHistory() {
  send(HttpMethod::Get, "api/match/history/notification", "", &NetHandler::onUnseenCount);
}

void NetHandler::onUnseenCount(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  // The body is a bare number, read without the JSON parser. std::from_chars does not skip leading
  // white space, so the text is trimmed by hand first.
  const auto first = answer.body.find_first_not_of(" \t\r\n");
  const auto last = answer.body.find_last_not_of(" \t\r\n");
  int count = 0;
  if (first != std::string::npos) {
    const char* begin = answer.body.data() + first;
    // The end pointer is exclusive, hence the + 1. For " 12\n" first is 1 and last is 2, so the
    // range covers the characters at 1 and 2 and the count is 12.
    const char* end = answer.body.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, count);
    // Both tests are needed: the error code catches text that is no number or does not fit an int,
    // and the pointer comparison catches trailing characters, as in "3x". These cases and a blank
    // body end in stopAt below.
    if (error == std::errc() && stop == end) {
      callMenu("ChangeImageNotificationStatus", ActionArg(count));
      return;
    }
  }
  stopAt("unseen count", "body is not an integer");
}

void NetHandler::ClearNotifHistory() {
  send(HttpMethod::Get, "api/match/history/notification/clear", "", &NetHandler::onClearUnseen);
}

void NetHandler::onClearUnseen(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  // The badge is hidden only after the server has confirmed the clearing, so a failed request
  // leaves it showing.
  if (Object* badge = screenPanel(engine(), "ImageNotification")) badge->setActive(false);
}

// --- News --------------------------------------------------------------------------------------

void NetHandler::GetNews() { send(HttpMethod::Get, "api/news/current", "", &NetHandler::onNews); }

void NetHandler::onNews(const HttpResponse& answer) {
  if (!succeeded(answer)) return;  // no news is no error: the menu simply offers none
  if (!parseResponse(answer, "news")) return;
  auto* news = object().get<News>();
  if (news == nullptr) return stopAt("news", "no News on the manager");
  auto id = readText(response, "id");
  if (!id.ok()) return stopAt("news", id.error().message);
  news->id = id.value();
  auto body = readText(response, "body");
  if (!body.ok()) return stopAt("news", body.error().message);
  news->Body = body.value();
  // The current link is passed as the fallback, so news without a link keeps the one already held.
  // The id and the body are required.
  auto link = readOr(response, "link", &readText, news->Link);
  if (!link.ok()) return stopAt("news", link.error().message);
  news->Link = link.value();
}

// --- Avatars -----------------------------------------------------------------------------------

void NetHandler::AvatarList() { send(HttpMethod::Post, "api/assets/list", "[1]", &NetHandler::onAvatarList); }

void NetHandler::onAvatarList(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  if (!parseResponse(answer, "avatar list")) return;
  if (!response.is_array()) return stopAt("avatar list", "body is not an array");
  auto* catalogue = object().get<AvatarsStatus>();
  if (catalogue == nullptr) return stopAt("avatar list", "no AvatarsStatus on the manager");
  for (const Json& element : response) {
    auto id = readInt32(element, "id");
    if (!id.ok()) return stopAt("avatar list", id.error().message);
    // An avatar without an "unlock" member is treated as locked.
    auto unlock = readOr(element, "unlock", &readBool, false);
    if (!unlock.ok()) return stopAt("avatar list", unlock.error().message);
    auto price = readText(element, "price");
    if (!price.ok()) return stopAt("avatar list", price.error().message);
    // The price comes as text with its unit, so "gold.300" is handed to the catalogue as 300. All
    // three values must be read before checkStatus sees the entry.
    auto gold = amountOf(price.value(), "price");
    if (!gold.ok()) return stopAt("avatar list", gold.error().message);
    catalogue->checkStatus(id.value(), unlock.value(), gold.value());
  }
}

void NetHandler::UnlockAvatar(int id) {
  // The id is captured because the handler takes nothing from the answer's body and still needs to
  // know which avatar was bought.
  send(HttpMethod::Post, "api/assets/unlock?assetId=" + std::to_string(id), "{}",
       Handler([id](NetHandler& me, const HttpResponse& answer) { me.onUnlockAvatar(answer, id); }));
}

void NetHandler::onUnlockAvatar(const HttpResponse& answer, int id) {
  // This must come before the general test, which would report a refusal for lack of gold as a
  // connection error.
  if (answer.status == 402) return refusedForGold();
  if (!succeeded(answer)) return OpenErrorConnection();
  // Buying also selects the avatar, through a request of its own. When that one succeeds,
  // onChangeAvatar updates the header and has the shop rebuild its list.
  ChangeAvatar(id);
  callMenu("BackBtn");
  auto* catalogue = object().get<AvatarsStatus>();
  userInfo* info = holder();
  // The purchase is already settled on the server, so a missing holder just ends the local
  // bookkeeping without an error.
  if (catalogue == nullptr || info == nullptr) return;
  for (AvatarsInfo& entry : catalogue->avatars) {
    if (entry.Id != id) continue;
    // The server now counts it as owned; marking it here keeps the shop from offering it again
    // until the next start-up.
    entry.Unlock = true;
    // The price goes in negated, so an avatar costing 300 changes the gold by -300.
    info->startCountGold(-entry.value);
  }
}

// The server holds less gold than the screen showed: the buy question gives way to the no-gold
// notice over the shop, and the gold shown is brought back to the server's.
void NetHandler::refusedForGold() {
  if (Object* loading = screenPanel(engine(), "UI_Loading")) loading->setActive(false);
  callMenu("Back");
  callMenu("OpenUI_PanelNoCoin");
  // The answer goes to onProfile, which stores the server's gold through setServerGold and, in the
  // main menu, calls the header's setTextsValue.
  GetUserInfo();
}

void NetHandler::ChangeAvatar(int id) {
  Json body;
  body["avatar"] = id;
  send(HttpMethod::Post, "api/account", writeJson(body),
       Handler([id](NetHandler& me, const HttpResponse& answer) { me.onChangeAvatar(answer, id); }));
}

// Nothing local changes until the server has accepted the choice. The header and the shop are
// handled separately, so a missing panel does not hold up the other steps.
void NetHandler::onChangeAvatar(const HttpResponse& answer, int id) {
  if (!succeeded(answer)) return OpenErrorConnection();
  if (Object* header = screenPanel(engine(), "UI_Header")) {
    auto shown = invokeAction(*header, "Header", "SetAvatar", ActionArg(id));
    if (!shown.ok()) engine().log().line(shown.error().message);
  }
  // Set before the shop is told to rebuild its list, so that a rebuild reading userInfo finds the
  // new avatar.
  if (userInfo* info = holder()) info->Avatar = id;
  if (Object* shop = screenPanel(engine(), "UI_Shop")) {
    auto rebuilt = invokeAction(*shop, "Shop", "SetAvatarList");
    if (!rebuilt.ok()) engine().log().line(rebuilt.error().message);
  }
}

// --- Advert-reward packages ------------------------------------------------------------------

void NetHandler::products() { send(HttpMethod::Get, "api/products", "", &NetHandler::onProducts); }

void NetHandler::onProducts(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  if (!parseResponse(answer, "products")) return;
  if (!response.is_array()) return stopAt("products", "body is not an array");
  // The namespace is spelled out because inside this class the plain name `products` finds the
  // method of that name, not the holder type.
  auto* list = object().get<wordgame::products>();
  if (list == nullptr) return stopAt("products", "no products on the manager");
  for (const Json& element : response) {
    auto id = readText(element, "id");
    if (!id.ok()) return stopAt("products", id.error().message);
    auto price = readInt32(element, "price");
    if (!price.ok()) return stopAt("products", price.error().message);
    // Only the value carries a unit before its dot and goes through amountOf; the price is a plain
    // integer.
    auto valueText = readText(element, "value");
    if (!valueText.ok()) return stopAt("products", valueText.error().message);
    auto value = amountOf(valueText.value(), "value");
    if (!value.ok()) return stopAt("products", value.error().message);
    list->SetProductsValue(id.value(), price.value(), value.value());
  }
}

// A row of -1 means the claim belongs to no shop counter. onClaim then resets no preference and
// calls the shop without an argument.
void NetHandler::CheckAdPackage(const std::string& productId) { claimAdPackage(productId, -1); }

void NetHandler::claimAdPackage(const std::string& productId, int row) {
  // sceneName is read just below, so the scene has to be recorded first.
  recordScene();
  // The overlay of the screen that asked; the scenes without one show nothing.
  if (sceneName == scenes::kMainMenu || sceneName == scenes::kMultiplayer || sceneName == scenes::kSingleplayer) {
    if (Object* loading = screenPanel(engine(), "UI_Loading")) loading->setActive(true);
  }
  send(HttpMethod::Get, "api/products/" + productId + "/claim", "",
       [row](NetHandler& me, const HttpResponse& answer) { me.onClaim(answer, row); });
}

void NetHandler::onClaim(const HttpResponse& answer, int row) {
  constexpr long kTooManyRequests = 429;  // the server's daily limit of claims
  // 429 is let through along with success: it is a real answer to the claim, and the shop shows it
  // as the daily limit instead of a connection error.
  if (answer.status != kTooManyRequests && !succeeded(answer)) return OpenErrorConnection();
  // Recorded again because the player may have changed scenes between the request and its answer.
  recordScene();
  const bool shopScene = sceneName == scenes::kMainMenu || sceneName == scenes::kMultiplayer || sceneName == scenes::kSingleplayer;
  Object* shop = shopScene ? screenPanel(engine(), "UI_Shop") : nullptr;
  if (shop == nullptr) {
    // The shop's screen has gone meanwhile: the claim is settled all the same, so the counter
    // must not claim again (the server's gold arrives with the next profile).
    if (row >= 0) engine().prefs().setInt(prefkeys::shopCounterKey(row), 0);
    engine().log().line("NetHandler: claim answered " + std::to_string(answer.status) + " with no shop on screen; counter " +
                        std::to_string(row) + " reset");
    // With no shop to call, the overlay put up by claimAdPackage is taken down here. Outside the
    // three shop scenes there is no look-up at all.
    if (Object* loading = shopScene ? screenPanel(engine(), "UI_Loading") : nullptr) loading->setActive(false);
    return;
  }
  const char* action = answer.status == kTooManyRequests ? "DailyLimitReached" : "GetReward";
  // The row is passed on so that the shop knows which counter the answer is for; a claim without a
  // row uses the form without an argument.
  auto handled = row >= 0 ? invokeAction(*shop, "Shop", action, ActionArg(row)) : invokeAction(*shop, "Shop", action);
  if (!handled.ok()) engine().log().line(handled.error().message);
}

// --- Another player's profile ----------------------------------------------------------------

void NetHandler::GetOtheruserProfile(const std::string& id) {
  send(HttpMethod::Get, "api/users/" + id, "", &NetHandler::onOtherProfile);
}

void NetHandler::onOtherProfile(const HttpResponse& answer) {
  if (!succeeded(answer)) return OpenErrorConnection();
  if (!parseResponse(answer, "other profile")) return;
  // Only the avatar may be missing and then reads as 0. Every other member is required, and all
  // five are read before the panel is touched, so a bad answer never shows a partly filled
  // profile.
  auto avatar = readOr(response, "avatar", &readInt32, 0);
  if (!avatar.ok()) return stopAt("other profile", avatar.error().message);
  auto loss = readInt32(response, "mloss");
  if (!loss.ok()) return stopAt("other profile", loss.error().message);
  auto win = readInt32(response, "mwin");
  if (!win.ok()) return stopAt("other profile", win.error().message);
  auto name = readText(response, "name");
  if (!name.ok()) return stopAt("other profile", name.error().message);
  auto level = readInt32(response, "level");
  if (!level.ok()) return stopAt("other profile", level.error().message);
  // One argument reaches a named operation, so the five values travel as one JSON array:
  // [avatar, loss, win, name, level].
  Json info = Json::array({avatar.value(), loss.value(), win.value(), name.value(), level.value()});
  // The panel is filled before the menu opens it below, so it does not come up with the previous
  // player's values. An avatar 3 with 10 losses, 12 wins, name "abc" and level 5 travels as
  // [3,10,12,"abc",5].
  if (Object* panel = screenPanel(engine(), "UI_OtherPlayerStats")) {
    auto set = invokeAction(*panel, "UI_OtherPlayerStats", "SetInfo", ActionArg(writeJson(info)));
    if (!set.ok()) engine().log().line(set.error().message);
  }
  callMenu("OpenUI_OtherPlayerStats");
}

}  // namespace wordgame
