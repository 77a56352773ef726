/*
 * Runs the shop's two halves: gold packages earned by watching adverts, and a grid of avatars
 * built from the catalogue. Product and pay ask for an advert, purchasedSuccessful counts it in
 * the preferences, and a full counter sends a claim through NetHandler. GetReward then pays the
 * gold, or DailyLimitReached gives none and shows a notice; both redraw the rows. product_index
 * carries the chosen package through these steps, so it must name the right row before each of
 * them runs.
 */
#include "game/menu/shop.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/common/preference_keys.h"
#include "game/menu/avatar_shop_item.h"
#include "game/menu/meta_list.h"
#include "game/menu/meta_scene.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// Loops and range checks use this count, 4 for the present table. A new package also needs an
// entry in kTargets in SetShopItems, which is indexed by the same number.
constexpr int kPackages = static_cast<int>(std::size(kAdvertPackages));

std::string counterKey(int index) { return prefkeys::shopCounterKey(index); }
constexpr double kNoticeSeconds = 5.0;

}  // namespace

void ShopItems::fields(Fields& f) {
  f("RtlText_CoinNumber", RtlText_CoinNumber);
  f("RtlText_PriceNumber", RtlText_PriceNumber);
}

void Shop::fields(Fields& f) {
  f("protect_index", product_index);
  f("DailyLimitNotice", DailyLimitNotice);
  f("sceneName", sceneName);
  f("Button_AvatarShopItem", Button_AvatarShopItem);
  f("list", list);
  f("TabsActive", TabsActive);
  f("TabsDeActive", TabsDeActive);
  f("Panels", Panels);
  f("ShopItems", ShopItems);
}

void Shop::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("EnablePanel", &Shop::EnablePanel);
  a("SetShopItems", &Shop::SetShopItems);
  a("protecut", [this](const ActionArg& x) { Product(x.asInt(-1)); });
  a("pay", &Shop::pay);
  a("purchasedSuccessful", &Shop::purchasedSuccessful);
  // The claim's answer names the package row it was for (the row shown may have changed).
  a("GetReward", [this](const ActionArg& row) {
    if (row.asInt(-1) >= 0) product_index = row.asInt();
    GetReward();
  });
  a("DeactiveLoading", &Shop::DeactiveLoading);
  a("DailyLimitReached", [this](const ActionArg& row) {
    if (row.asInt(-1) >= 0) product_index = row.asInt();
    DailyLimitReached();
  });
  a("SetAvatarList", &Shop::SetAvatarList);
}

void Shop::start() {
  SetAvatarList();
  SetShopItems();
}

int Shop::counter(int index) { return engine().prefs().getInt(counterKey(index), 0); }

void Shop::showLoading(bool shown) {
  // Taken afresh on each call, because the panel is used in the menu and in match scenes; a name
  // from the scene data is overwritten.
  sceneName = engine().activeSceneName();
  showSceneLoading(engine(), sceneName, shown);
}

// An index that fits no entry, such as -1, hides each panel and active look and shows each
// inactive one. Each group is walked by its own size, so their lengths may differ.
void Shop::EnablePanel(int index) {
  for (auto* group : {&TabsActive, &TabsDeActive, &Panels}) {
    for (std::size_t i = 0; i < group->size(); ++i) {
      const bool selected = static_cast<int>(i) == index;
      // The "active" tab look shows on the selected tab, the "inactive" look on the others.
      setShown((*group)[i], group == &TabsDeActive ? !selected : selected);
    }
  }
}

void Shop::SetShopItems() {
  // These must agree with advertsNeeded in kAdvertPackages. After three adverts for package 0 its
  // row reads "3/5".
  static const char* const kTargets[] = {"/5", "/10", "/20", "/25"};
  for (int a = 0; a < kPackages && a < static_cast<int>(ShopItems.size()); ++a) {
    const ObjectRef& row = ShopItems[static_cast<std::size_t>(a)];
    const wordgame::ShopItems* item = row ? row->get<wordgame::ShopItems>() : nullptr;
    if (item != nullptr) setTextOf(item->RtlText_PriceNumber, std::to_string(counter(a)) + kTargets[a]);
  }
}

void Shop::Product(int id) {
  showLoading(true);
  if (id < 0 || id >= kPackages) return;
  product_index = id;
  pay();
}

void Shop::pay() {
  ObjectRef admin = engine().find(persistent::kAdAdmin);
  if (!admin) {
    engine().log().line("Shop: no \"AdAdmin\" to show an advert");
    showLoading(false);
    return;
  }
  if (auto shown = invokeAction(*admin, "AdAdmin", "ShowAdBtn"); !shown.ok()) {
    engine().log().line("Shop: " + shown.error().message);
    showLoading(false);
  }
}

void Shop::purchasedSuccessful() {
  const int i = product_index;
  if (i < 0 || i >= kPackages) return;
  const int count = counter(i) + 1;
  engine().prefs().setInt(counterKey(i), count);
  // At 4 of 5 the next advert gives 5 and claims. With >= a claim that could not be sent is tried
  // again on the next advert, at 6.
  if (count >= kAdvertPackages[i].advertsNeeded) {
    const Handle<products> offered = findOnGameManager<products>(engine());
    Handle<NetHandler> net = findOnGameManager<NetHandler>(engine());
    if (!offered || !net || static_cast<int>(offered->productsList.size()) <= i) {
      // Without the server's package the claim waits; the counter keeps its value.
      engine().log().line("Shop: no server package for row " + std::to_string(i) + " to claim");
    } else {
      net->claimAdPackage(offered->productsList[static_cast<std::size_t>(i)].id, i);
    }
  }
  SetShopItems();
}

void Shop::GetReward() {
  const int i = product_index;
  // The counter is checked again here: the first answer sets it to 0, so a repeated one for the
  // same row finds 0 < 5 and pays nothing.
  if (i >= 0 && i < kPackages && counter(i) >= kAdvertPackages[i].advertsNeeded) {
    if (Handle<userInfo> profile = findOnGameManager<userInfo>(engine())) profile->startCountGold(kAdvertPackages[i].gold);
    engine().prefs().setInt(counterKey(i), 0);
  }
  SetShopItems();
  DeactiveLoading();
}

void Shop::DeactiveLoading() { showLoading(false); }

// The server refused the claim for its daily limit: the package starts again from 0 (its
// adverts were watched, but the gold will not come today), and the player is told why.
void Shop::DailyLimitReached() {
  const int i = product_index;
  if (i >= 0 && i < kPackages) engine().prefs().setInt(counterKey(i), 0);
  SetShopItems();
  DeactiveLoading();
  setShown(DailyLimitNotice, true);
  // Each notice takes its own number, so an old timer can't hide a newer notice. With notices at 0
  // s and 3 s, the timer at 5 s holds 1 while the field is 2 and does nothing; the one at 8 s
  // hides it.
  const int shown = ++noticesShown_;
  invoke([this, shown] {
    if (shown == noticesShown_) setShown(DailyLimitNotice, false);
  }, kNoticeSeconds);
}

void Shop::SetAvatarList() {
  // The match screens' shop has the packages only: no avatar tab to build.
  if (!list && !Button_AvatarShopItem) return;
  clearRows(list);
  const Handle<AvatarsStatus> catalogue = findOnGameManager<AvatarsStatus>(engine());
  const int entries = catalogue ? static_cast<int>(catalogue->avatars.size()) : 0;
  // Position 0 is skipped, so entries / 2 is the number of rows, a half-filled last one included:
  // 8 entries give 7 items in 4 rows and a height of 4 × 450 + 300 = 2100.
  setContentHeight(list, static_cast<float>(entries / 2) * kItemPitch + kExtraHeight);
  for (int k = 1; k < entries; ++k) {
    const AvatarsInfo& entry = catalogue->avatars[static_cast<std::size_t>(k)];
    // Two items a row, right to left.
    Object* made = copyRowObject(engine(), Button_AvatarShopItem, list, (k - 1) / 2, kItemPitch,
                                 "AvatarItem" + std::to_string(entry.Id), "Shop");
    if (made == nullptr) break;
    // Every second item has its x negated, so k = 1 and k = 2 share row 0 on opposite sides and k
    // = 3 starts row 1.
    if ((k - 1) % 2 == 1) made->rect().position.x = -made->rect().position.x;
    auto* item = made->get<wordgame::Button_AvatarShopItem>();
    if (item == nullptr) continue;
    if (Image* picture = item->AvatarPlace ? item->AvatarPlace->get<Image>() : nullptr)
      picture->sprite = entry.avatarsprite;
    setTextOf(item->AvatarPrice, std::to_string(entry.value));
    item->AvatarID = entry.Id;
    item->Unlock = entry.Unlock;
    item->free = entry.Free;
    item->price = entry.value;
    item->shop = object().ref();
  }
  showLoading(false);
}

}  // namespace wordgame
