/*
 * Keeps leaderboard, match, avatar and product rows in public vectors and single records that
 * other code can read directly. The add and set methods build a row from their arguments and
 * append or overwrite it, without looking for duplicates. The avatar catalogue works the other way
 * round: awake makes one entry per picture, and checkStatus then only changes entries that exist.
 * Loading never restores rows; their fields methods write sizes or parallel columns for snapshots
 * instead.
 */
#include "game/backend/record_holders.h"

#include <charconv>

#include "engine/fields.h"

namespace wordgame {
namespace {

int avatarNumber(const std::string& text) {
  int number = 0;
  // The number must span the whole text: "12" gives 12, while "12a", " 7", an empty text and a
  // value too large for int all give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

userleaderboardsList row(const std::string& userid, const std::string& avatar, const std::string& username,
                         int level, const std::string& score, int rank) {
  // The struct stores rank before level, but the parameters run level, score, rank. Both are ints,
  // so a swap here would compile unnoticed.
  return userleaderboardsList{userid, avatarNumber(avatar), username, score, rank, level};
}

}  // namespace

void leaderboards::AddUserLeaderboardItems(const std::string& userid, const std::string& avatar,
                                           const std::string& username, int Level, const std::string& score) {
  BestuserweeklyList.push_back(row(userid, avatar, username, Level, score, 0));
}

void leaderboards::AddAllUserItems(const std::string& userid, const std::string& avatar,
                                   const std::string& username, int Level, const std::string& score) {
  BestAllUserList.push_back(row(userid, avatar, username, Level, score, 0));
}

void leaderboards::SetPlayerWeeklyscore(const std::string& userid, const std::string& avatar,
                                        const std::string& username, int Level, const std::string& score,
                                        int Rank) {
  PlayerWeeklyScore = row(userid, avatar, username, Level, score, Rank);
}

void leaderboards::SetPlayerAllscore(const std::string& userid, const std::string& avatar,
                                     const std::string& username, int Level, const std::string& score, int Rank) {
  PlayerAllScore = row(userid, avatar, username, Level, score, Rank);
}

void leaderboards::fields(Fields& f) {
  if (f.loading()) return;  // filled by the server only; snapshots show the sizes
  int weekly = static_cast<int>(BestuserweeklyList.size());
  int all = static_cast<int>(BestAllUserList.size());
  f("BestuserweeklyList", weekly);
  f("BestAllUserList", all);
}

void HistoryLists::SetList(std::string OpponentUserId, std::string OpponentName, std::string OpponentAvatar,
                           std::string level, std::string matchAnswer, std::string matchStatus) {
  // The struct's order differs from the parameters': level comes last. All six are strings, so the
  // compiler cannot catch a mix-up.
  histories.push_back(History{std::move(OpponentUserId), std::move(OpponentName), std::move(OpponentAvatar),
                              std::move(matchAnswer), std::move(matchStatus), std::move(level)});
}

void HistoryLists::fields(Fields& f) {
  if (f.loading()) return;
  int rows = static_cast<int>(histories.size());
  f("histories", rows);
}

void News::fields(Fields& f) {
  f("id", id);
  f("Body", Body);
  f("Link", Link);
}

void AvatarsStatus::checkStatus(int id, bool unlock, int gold) {
  for (AvatarsInfo& entry : avatars) {
    // There is no early exit, so entries sharing an Id all change; an unknown id changes nothing.
    if (entry.Id != id) continue;
    // A price of 0 followed by one of 50 leaves Free true with value 50.
    if (gold == 0) entry.Free = true;
    entry.Unlock = unlock;
    entry.value = gold;
  }
}

const AvatarsInfo* AvatarsStatus::at(int index) const {
  // The sign is tested before the cast, because -1 as size_t would become a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= avatars.size()) return nullptr;
  return &avatars[static_cast<std::size_t>(index)];
}

void AvatarsStatus::awake() {
  avatars.clear();
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    avatars.push_back(AvatarsInfo{static_cast<std::int32_t>(i), sprites_[i], false, 0, false});
}

void AvatarsStatus::fields(Fields& f) {
  // Must stay above the loading check: awake builds the catalogue from these pictures, and nothing
  // else here fills them.
  f("avatarsprite", sprites_);
  if (f.loading()) return;
  // What the server set, entry by entry, for snapshots.
  std::vector<int> free, value, unlock;
  for (const AvatarsInfo& entry : avatars) {
    free.push_back(entry.Free ? 1 : 0);
    value.push_back(entry.value);
    unlock.push_back(entry.Unlock ? 1 : 0);
  }
  f("Free", free);
  f("value", value);
  f("Unlock", unlock);
}

void products::SetProductsValue(std::string id, int price, int value) {
  productsList.push_back(productItems{std::move(id), price, value});
}

void products::fields(Fields& f) {
  if (f.loading()) return;
  std::vector<std::string> ids;
  std::vector<int> values;
  // One pass fills both columns, so ids[i] and values[i] describe the same product; the price is
  // not shown.
  for (const productItems& item : productsList) {
    ids.push_back(item.id);
    values.push_back(item.value);
  }
  f("ids", ids);
  f("values", values);
}

}  // namespace wordgame
