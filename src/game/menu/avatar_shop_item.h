#pragma once
// Button_AvatarShopItem: one avatar of the shop's avatar tab: the player's current one (marked
// selected), one the player may choose (free or owned), or a locked one with its gold price.
// UI_PanelBuyAvatar: the confirmation before a locked avatar is bought.
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class Button_AvatarShopItem : public Component {
 public:
  ObjectRef AvatarPlace;  // Image
  ObjectRef AvatarPrice;  // Text
  ObjectRef ImageSelect;
  ObjectRef ImageSelected;
  int AvatarID = 0;
  ObjectRef shop;  // the object of the owning Shop
  bool free = false;
  bool Unlock = false;
  int price = 0;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;

  void SelectBtn();
};

class UI_PanelBuyAvatar : public Component {
 public:
  int id = 0;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void SetId(int avatarId) { id = avatarId; }
  void SetAvatar();
};

}  // namespace wordgame
