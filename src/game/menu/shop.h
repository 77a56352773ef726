#pragma once
// Shop: the shop panel of the menu and of the match screens. Tab 1 lists the avatars of the
// catalogue (all but position 0) to choose or buy; the other tab offers four gold packages
// earned by watching rewarded adverts, each with a counter "Shop0".."Shop3" in the preferences
// that survives restarts and returns to 0 only when the server accepted the claim.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

// One package row: its gold text (scene data) and its progress text.
class ShopItems : public Component {
 public:
  ObjectRef RtlText_CoinNumber;
  ObjectRef RtlText_PriceNumber;

  void fields(Fields& f) override;
};

struct AdvertPackage {
  int advertsNeeded;
  int gold;
};
inline constexpr AdvertPackage kAdvertPackages[] = {{5, 5000}, {10, 25000}, {20, 120000}, {25, 200000}};

class Shop : public Component {
 public:
  static constexpr float kItemPitch = 450;
  static constexpr float kExtraHeight = 300;

  int product_index = 0;
  std::string sceneName;
  ObjectRef Button_AvatarShopItem;  // item template
  ObjectRef list;
  std::vector<ObjectRef> TabsActive;
  std::vector<ObjectRef> TabsDeActive;
  std::vector<ObjectRef> Panels;
  std::vector<ObjectRef> ShopItems;  // the four package rows, each carrying ShopItems
  ObjectRef DailyLimitNotice;        // shown for a few seconds when the day's claims are used up

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;

  void EnablePanel(int index);
  void SetShopItems();
  void Product(int id);
  void pay();
  void purchasedSuccessful();
  void GetReward();
  void DeactiveLoading();
  void DailyLimitReached();
  void SetAvatarList();

  // The counter of package `index` ("Shop" + index; absent = 0).
  int counter(int index);

 private:
  void showLoading(bool shown);
  int noticesShown_ = 0;
};

}  // namespace wordgame
